// print_report.js: the newest run as a lab report for paper (page.css's
// print style shows it, and the chart, in place of the dialogue): the
// system as typed, its form X = A·X + B and the program's report as it
// wrote them, the page's notes, and the table of iterations rounded for
// reading, to the decimals of eps and two more (the CSV keeps every digit).
(function () {
  'use strict';

  const chart = window.itersolveChart, answers = window.itersolveAnswers, grid = window.itersolveGrid;
  const kHead = 40, kTail = 5;  // rows printed of a longer table: its first, then its last

  function element(name, text, className) {
    const e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  const minus = (text) => text.replace(/^-/, '\u2212');

  // The typed system as a table: A's rows with their free terms.
  function systemTable(s) {
    const table = element('table', undefined, 'print-system');
    const head = table.createTHead().insertRow();
    head.appendChild(element('th', ''));
    for (let j = 0; j < s.N; j++) head.appendChild(element('th', String(j)));
    head.appendChild(element('th', s.form === 'ax-b' ? 'b' : '\u0412'));
    const body = table.createTBody();
    for (let i = 0; i < s.N; i++) {
      const row = body.insertRow();
      row.appendChild(element('th', String(i)));
      for (let j = 0; j < s.N; j++) row.appendChild(element('td', minus(s.a[i][j])));
      row.appendChild(element('td', minus(s.b[i]), 'free'));
    }
    return table;
  }

  // The part of text from the first line that starts with from up to the
  // line that starts with to (or the end), trimmed.
  // The first words of the program's lines on the order of the equations (--reorder).
  const kOrderSaid = ['Уравнения переставлены', 'Никакая перестановка', 'У матрицы системы уже есть'];

  function part(text, from, to) {
    const start = text.indexOf(from);
    if (start < 0) return '';
    const stop = to ? text.indexOf(to, start) : -1;
    return text.slice(start, stop < 0 ? undefined : stop).replace(/\s+$/, '');
  }

  // A value of x rounded to decimals; d and the bound in three significant digits.
  function rounded(text, decimals) {
    const value = Number(text);
    if (!Number.isFinite(value)) return text === 'inf' ? '∞' : text;
    return minus(value.toFixed(decimals));
  }

  function iterationTable(h, eps) {
    const rows = h.csv.text().split('\n').filter((line) => line !== '').map((line) => line.split(','));
    const header = rows[0], body = rows.slice(1);
    const decimals = Math.max(answers.decimalCount(Number(eps)), 0) + 2;
    const table = element('table', undefined, 'print-iterations');
    const head = table.createTHead().insertRow();
    for (const name of header) head.appendChild(element('th', name === 'bound' ? 'граница' : name));
    const tbody = table.createTBody();
    const shown = body.length <= kHead + kTail + 1 ? body.map((r, i) => i)
      : [...Array(kHead).keys(), -1, ...Array.from({ length: kTail }, (_, i) => body.length - kTail + i)];
    for (const index of shown) {
      const tr = tbody.insertRow();
      if (index < 0) {
        const cell = element('td', `… строки с k = ${chart.grouped(Number(body[kHead][0]))} по k = ` +
          `${chart.grouped(Number(body[body.length - kTail - 1][0]))} пропущены: все строки — в CSV …`, 'skipped');
        cell.colSpan = header.length;
        tr.appendChild(cell);
        continue;
      }
      body[index].forEach((value, j) => {
        const last = j >= header.length - 2;
        tr.appendChild(element(j === 0 ? 'th' : 'td', j === 0 ? value
          : last ? (value === 'inf' ? '∞' : chart.number(Number(value), 3)) : rounded(value, decimals)));
      });
    }
    return { table, decimals, count: body.length };
  }

  // Fills section (before the chart) and tableSection (after it) for run:
  // { typed, text, history, notes: [elements to copy] }.
  function fill(section, tableSection, run) {
    section.replaceChildren();
    tableSection.replaceChildren();
    const s = run.typed;
    section.appendChild(element('h2', 'Отчёт о решении системы линейных уравнений', 'print-title'));
    section.querySelector('h2').id = 'print-heading';
    if (s && s.N > 0 && s.a && s.b) {
      section.appendChild(element('h3', s.form === 'ax-b' ? 'Система A·x = b, как она введена' : 'Система X = A·X + B, как она введена'));
      section.appendChild(systemTable(s));
      const words = [`Точность ε = ${s.eps}`];
      if (s.method === 1 || s.method === 2) {
        words.push(s.method === 1 ? 'метод простой итерации (в меню программы — «Метод Гаусса»)' : 'метод Зейделя');
      }
      if (run.options) words.push(...run.options);
      section.appendChild(element('p', words.join('; ') + '.'));
    }
    const form = part(run.text, 'Система приведена к виду', 'Выберите метод');
    if (form) {
      // What --reorder said of the order of the equations comes before the form it gave.
      const order = kOrderSaid.map((from) => part(run.text, from, 'Система приведена к виду')).find((t) => t !== '');
      section.appendChild(element('h3', 'Вид X = A·X + B'));
      section.appendChild(element('pre', order ? order + '\n\n' + form : form));
    }
    // After the menu and the code typed to it: the program's own lines.
    const menuEnd = run.text.lastIndexOf('2. Метод Зейделя\n');
    const after = menuEnd >= 0 ? run.text.slice(menuEnd) : '';
    const said = after.search(/^[А-ЯЁ]/m);
    const report = said >= 0 ? after.slice(said).trim()
      : part(run.text, 'Нуль на диагонали') || part(run.text, 'Переполнение');
    if (report) {
      section.appendChild(element('h3', 'Отчёт программы'));
      section.appendChild(element('pre', report));
    }
    for (const note of run.notes) {
      const copy = note.cloneNode(true);
      copy.removeAttribute('id');
      copy.querySelectorAll('[id]').forEach((e) => e.removeAttribute('id'));
      copy.querySelectorAll('button').forEach((e) => e.remove());
      copy.hidden = false;
      section.appendChild(copy);
    }
    if (run.history && run.history.points.length > 0) {
      const { table, decimals, count } = iterationTable(run.history, s ? s.eps : '1');
      tableSection.appendChild(element('h3', `Таблица итераций (${chart.grouped(count)} ` +
        `${chart.plural(count, 'строка', 'строки', 'строк')})`));
      tableSection.appendChild(element('p', `x1…xN округлены до ${decimals} ` +
        `${chart.plural(decimals, 'знака', 'знаков', 'знаков')} после точки (на два больше, чем у ε), d и граница — ` +
        'до трёх значащих цифр; все цифры — в CSV, который сохраняет кнопка «Сохранить CSV». ' +
        'x1 — это X0 отчёта программы, x2 — X1 и так далее.', 'print-note'));
      tableSection.appendChild(table);
    }
    section.hidden = false;
    tableSection.hidden = tableSection.childElementCount === 0;
  }

  window.itersolvePrint = { fill, nameOf: grid.nameOf };
})();
