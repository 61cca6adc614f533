// grid.js: «Ввод таблицей», a system typed as a grid of A and its column b
// (or B) with the dialogue's controls beside it. Each cell is named as the
// dialogue's prompt names it and reached in the dialogue's order (Tab and
// Enter), a number the program would refuse is marked as it is typed, with
// the reason and a mend where there is one, and a block pasted from a
// spreadsheet, a PDF or Word fills the cells from the focused one on. The
// system it holds is handed over as the dialogue's answers.
(function () {
  'use strict';

  const answers = window.itersolveAnswers;
  const plural = window.itersolveChart.plural;
  const kMostCells = answers.kCapacity;

  // The prompt's name of A's element i, j and of the free term i: the
  // A·x = b dialogue's a[i][j] and b[i + 1], the plain one's A[i][j] and
  // В[i + 1] (a Cyrillic В, as the program writes it).
  function nameOf(form, i, j) {
    if (form === 'ax-b') return j === null ? `b[${i + 1}]` : `a[${i}][${j}]`;
    return j === null ? `\u0412[${i + 1}]` : `A[${i}][${j}]`;
  }

  // A block of numbers as a spreadsheet, a PDF or Word copies it: rows by
  // line ends (\r\n, \r or \n), cells by tabs, or by spaces where no tab is;
  // a no-break or thin space between digit groups joined, a decimal comma
  // made a point, a typographic minus a hyphen-minus. mended says whether
  // any number needed that.
  function parseBlock(text) {
    let mended = false;
    const rows = text.replace(/(\r\n|\r|\n)+$/, '').split(/\r\n|\r|\n/).map((line) => {
      const tabbed = line.includes('\t');
      const joined = line.replace(/(\d)[\u00a0\u2007\u202f\u2009](?=\d{3}(?!\d))/g, '$1');
      const cells = (tabbed ? joined.split('\t') : joined.trim().split(/[\s\u00a0\u2007\u202f\u2009;]+/))
        .map((cell) => cell.replace(/[\s\u00a0\u2007\u202f\u2009]/g, ''));
      return cells.map((cell) => {
        const fixed = answers.mend(cell);
        if (fixed !== cell && answers.real(cell) === null) { mended = true; return fixed; }
        return cell;
      });
    });
    return { rows: rows.filter((row, i) => row.some((c) => c !== '') || i < rows.length - 1), mended };
  }

  // parts: the panel's elements by id (see index.html); onSolve(system) is
  // called with a system whose every cell the program takes.
  function create(parts, onSolve) {
    const { size, forms, precision, methods, cells, problemBox, solve, said } = parts;
    let N = 0, form = 'ax-b';
    let a = [], b = [];           // the cells' inputs: a[i][j], b[i]
    let strict = false;           // empty cells marked too, once «Решить» has found them

    for (let n = 1; n <= kMostCells; n++) size.add(new Option(String(n), String(n)));
    for (const eps of answers.kPrecisions) precision.add(new Option(eps, eps));
    precision.value = '0.001';

    // The cells in the dialogue's order: A by rows, then b.
    const ordered = () => [...a.flat(), ...b];

    function build(newN, keep) {
      const old = keep ? { a: a.map((row) => row.map((c) => c.value)), b: b.map((c) => c.value) } : null;
      N = newN;
      size.value = String(N);
      cells.replaceChildren();
      cells.style.setProperty('--n', N);
      const label = (text, row, column, kind) => {
        const span = document.createElement('span');
        span.className = 'cell-label ' + kind;
        span.textContent = text;
        span.setAttribute('aria-hidden', 'true');
        span.style.gridRow = row;
        span.style.gridColumn = column;
        cells.appendChild(span);
      };
      label('i\\j', 1, 1, 'corner');
      for (let j = 0; j < N; j++) label(String(j), 1, j + 2, 'column');
      label(form === 'ax-b' ? 'b' : '\u0412', 1, N + 3, 'column free');
      for (let i = 0; i < N; i++) label(String(i), i + 2, 1, 'row');
      const input = (row, column, value) => {
        const cell = document.createElement('input');
        cell.type = 'text';
        cell.inputMode = 'decimal';
        cell.autocomplete = 'off';
        cell.spellcheck = false;
        cell.setAttribute('autocapitalize', 'off');
        cell.setAttribute('autocorrect', 'off');
        cell.className = 'cell' + (column === N + 3 ? ' free' : '');
        cell.style.gridRow = row;
        cell.style.gridColumn = column;
        cell.value = value || '';
        cells.appendChild(cell);
        return cell;
      };
      a = [];
      for (let i = 0; i < N; i++) {
        a.push([]);
        for (let j = 0; j < N; j++) a[i].push(input(i + 2, j + 2, old && old.a[i] ? old.a[i][j] : ''));
      }
      b = [];
      for (let i = 0; i < N; i++) b.push(input(i + 2, N + 3, old ? old.b[i] : ''));
      name();
      checkAll();
    }

    // Every cell's accessible name and placeholder is its prompt's name.
    function name() {
      for (let i = 0; i < N; i++) {
        for (let j = 0; j < N; j++) a[i][j].setAttribute('aria-label', nameOf(form, i, j));
        b[i].setAttribute('aria-label', nameOf(form, i, null));
      }
      for (const cell of ordered()) cell.placeholder = cell.getAttribute('aria-label');
      const free = cells.querySelector('.cell-label.free');
      if (free) free.textContent = form === 'ax-b' ? 'b' : '\u0412';
    }

    // ---- Checking -----------------------------------------------------------

    function problemOf(cell) {
      const found = answers.problem(cell.value);
      return found && (strict || cell.value.trim() !== '') ? found : null;
    }

    function mark(cell) {
      const found = problemOf(cell);
      if (found) cell.setAttribute('aria-invalid', 'true'); else cell.removeAttribute('aria-invalid');
      return found;
    }

    function checkAll() {
      for (const cell of ordered()) mark(cell);
      explain(document.activeElement && ordered().includes(document.activeElement) ? document.activeElement : null);
    }

    // Says what is wrong with cell (or with the first cell that has a
    // fault), and offers its mend.
    function explain(cell) {
      const faulty = ordered().filter((c) => problemOf(c));
      const shown = cell && problemOf(cell) ? cell : faulty[0];
      for (const c of ordered()) {
        if (c === shown) c.setAttribute('aria-describedby', problemBox.id); else c.removeAttribute('aria-describedby');
      }
      problemBox.replaceChildren();
      problemBox.hidden = !shown;
      if (!shown) return;
      const found = problemOf(shown);
      const text = document.createElement('span');
      text.textContent = `${shown.getAttribute('aria-label')}: ${found.reason}.`;
      problemBox.appendChild(text);
      if (found.fix !== null) {
        const fix = document.createElement('button');
        fix.type = 'button';
        fix.textContent = `Исправить на ${found.fix}`;
        fix.addEventListener('click', () => {
          shown.value = found.fix;
          mark(shown);
          shown.focus();
          explain(shown);
        });
        problemBox.append(' ', fix);
      }
      const more = faulty.length - 1;
      if (more > 0) problemBox.append(` Ещё ${more} ${plural(more, 'клетка', 'клетки', 'клеток')} с ошибкой.`);
    }

    // ---- Moving and pasting ---------------------------------------------------

    // The place of a cell: [i, j], j = N for the free term.
    function placeOf(cell) {
      for (let i = 0; i < N; i++) {
        const j = a[i].indexOf(cell);
        if (j >= 0) return [i, j];
        if (b[i] === cell) return [i, N];
      }
      return null;
    }
    const cellAt = (i, j) => (i < 0 || i >= N || j < 0 || j > N ? null : j === N ? b[i] : a[i][j]);

    cells.addEventListener('input', (event) => {
      if (!event.target.classList.contains('cell')) return;
      mark(event.target);
      explain(event.target);
    });
    cells.addEventListener('focusin', (event) => { if (event.target.classList.contains('cell')) explain(event.target); });
    cells.addEventListener('keydown', (event) => {
      const cell = event.target;
      if (!cell.classList.contains('cell') || event.altKey || event.ctrlKey || event.metaKey) return;
      const list = ordered(), at = list.indexOf(cell), place = placeOf(cell);
      let next;
      if (event.key === 'Enter') {
        next = event.shiftKey ? list[at - 1] : list[at + 1] || solve;
      } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        next = cellAt(place[0] + (event.key === 'ArrowDown' ? 1 : -1), place[1]);
      } else {
        return;
      }
      event.preventDefault();
      if (next) {
        next.focus();
        if (next.select) next.select();
      }
    });

    // A block fills the cells from the focused one, rightwards and down (the
    // column b after A's last); a square block, or one with its column b,
    // pasted at the first cell sets the size.
    cells.addEventListener('paste', (event) => {
      const cell = event.target;
      if (!cell.classList.contains('cell') || !event.clipboardData) return;
      const text = event.clipboardData.getData('text/plain');
      if (!/[\t\r\n]/.test(text.replace(/(\r\n|\r|\n)+$/, '')) && !/\S\s+\S/.test(text.trim())) return;  // one number: as typed
      event.preventDefault();
      const { rows, mended } = parseBlock(text);
      let [i0, j0] = placeOf(cell);
      const R = rows.length, C = Math.max(...rows.map((r) => r.length));
      if (i0 === 0 && j0 === 0 && R <= kMostCells && (C === R || C === R + 1) && R !== N) {
        build(R, true);
        [i0, j0] = [0, 0];
      }
      let filled = 0, lost = 0;
      rows.forEach((row, di) => row.forEach((value, dj) => {
        const target = cellAt(i0 + di, j0 + dj);
        if (target) { target.value = value; filled++; } else if (value !== '') lost++;
      }));
      checkAll();
      const last = cellAt(Math.min(i0 + R - 1, N - 1), Math.min(j0 + C - 1, N));
      if (last) last.focus();
      let message = `Вставлено ${filled} ${plural(filled, 'число', 'числа', 'чисел')}`;
      if (mended) message += '; запятые заменены точками, знаки «−» — дефисами';
      if (lost > 0) message += `; ${lost} не ${lost % 10 === 1 && lost % 100 !== 11 ? 'поместилось' : 'поместились'} в таблицу`;
      said(message + '.');
    });

    size.addEventListener('change', () => build(Number(size.value), true));
    for (const radio of forms) {
      radio.addEventListener('change', () => {
        if (!radio.checked) return;
        form = radio.value;
        parts.onForm(form);
        name();
      });
    }

    solve.addEventListener('click', () => {
      strict = true;
      checkAll();
      const faulty = ordered().filter((c) => problemOf(c));
      if (faulty.length > 0) {
        faulty[0].focus();
        explain(faulty[0]);
        const empty = faulty.filter((c) => c.value.trim() === '');
        if (empty.length === faulty.length) offerZeros(empty.length);
        return;
      }
      onSolve(system());
    });

    // Empty cells only: one press makes them zeros, as a textbook leaves them.
    function offerZeros(count) {
      const zeros = document.createElement('button');
      zeros.type = 'button';
      zeros.textContent = `Заполнить ${count === 1 ? 'пустую клетку нулём' : 'пустые клетки нулями'}`;
      zeros.addEventListener('click', () => {
        for (const cell of ordered()) if (cell.value.trim() === '') cell.value = '0';
        checkAll();
        solve.focus();
      });
      problemBox.append(' ', zeros);
    }

    // ---- The system ---------------------------------------------------------------

    const checked = (group) => (Array.from(group).find((r) => r.checked) || {}).value;

    // The system as its cells and controls hold it.
    function system() {
      return {
        form, N, eps: precision.value, method: Number(checked(methods)),
        a: a.map((row) => row.map((cell) => cell.value.trim())), b: b.map((cell) => cell.value.trim()),
        ...parts.options.read(),
      };
    }

    // Puts a system in the cells and controls; missing parts left as they are.
    function fill(s) {
      if (s.form && s.form !== form) {
        form = s.form;
        for (const radio of forms) radio.checked = radio.value === form;
      }
      build(s.N, false);
      if (s.eps !== null && s.eps !== undefined) {
        const eps = answers.takes.precision(String(s.eps));
        const option = answers.kPrecisions.find((p) => Number(p) === eps);
        if (option) precision.value = option;
      }
      if (s.method === 1 || s.method === 2) for (const radio of methods) radio.checked = Number(radio.value) === s.method;
      if (s.a) s.a.forEach((row, i) => row.forEach((value, j) => { a[i][j].value = value; }));
      if (s.b) s.b.forEach((value, i) => { b[i].value = value; });
      parts.options.write(s);
      strict = false;
      checkAll();
    }

    build(3, false);
    return { system, fill, problems: () => ordered().map(problemOf).filter(Boolean), first: () => ordered()[0],
             get form() { return form; } };
  }

  // The dialogue's answers for a system, in its order, each a line: N, eps,
  // A by rows, b, the method.
  function answersOf(s) {
    return [String(s.N), s.eps, ...s.a.flat(), ...s.b, String(s.method)].map((word) => word + '\n');
  }

  window.itersolveGrid = { create, answersOf, nameOf, parseBlock };
})();
