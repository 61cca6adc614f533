// page.js: itersolve in the page. The program's output is the transcript;
// the answer line is a native text field, edited as any is (cursor keys,
// selection, undo, a phone's keyboard, voice), and Enter hands exactly what
// it shows to the program. A paste hands over what it holds, tabs and line
// ends included, as a file of that text would. Ctrl+C copies a selection, and
// without one stops the passes (at a prompt it ends the run, as in a
// terminal); Ctrl+D on an empty line ends the input. The progress line is a
// line of the page's own, never part of the transcript. After each run the
// history of its passes is drawn as a chart.
(function () {
  'use strict';

  const kStartAgain = 'Нажмите Enter, чтобы начать заново.';
  const kMethods = { 1: 'Простая итерация', 2: 'Метод Зейделя' };
  // The example of the README: a 2x2 system by Seidel iteration.
  const kExample = ['2', '0.001', '0.1', '0.4', '0.1', '0.2', '1', '1', '2'];

  const $ = (id) => document.getElementById(id);
  const transcript = $('transcript'), promptText = $('prompt'), field = $('line'), form = $('answer');
  const statusLine = $('status'), loading = $('loading'), failure = $('failure');
  const buttons = {
    example: $('example'), interrupt: $('interrupt'), endInput: $('end-input'), otherMethod: $('other-method'),
    copy: $('copy'), save: $('save'),
  };
  const encoder = new TextEncoder();

  let run = null;      // the run the keys go to
  let compared = [];   // the histories the chart shows: this run's, and the one it is compared with

  // ---- The transcript ------------------------------------------------------

  // Output as a terminal shows it: the open line is the prompt beside the
  // answer field; a line end moves it into the transcript.
  function show(text) {
    const lines = text.split('\n');
    for (let i = 0; i < lines.length; i++) {
      promptText.textContent += lines[i];
      if (i + 1 < lines.length) closeLine();
    }
    field.scrollIntoView({ block: 'nearest' });
  }

  function closeLine() {
    const line = document.createElement('div');
    line.textContent = promptText.textContent;
    transcript.appendChild(line);
    promptText.textContent = '';
  }

  function transcriptText() {
    const lines = Array.from(transcript.children, (line) => line.textContent);
    if (promptText.textContent) lines.push(promptText.textContent);
    return lines.join('\n') + '\n';
  }

  function showFailure(message) {
    loading.hidden = true;
    failure.hidden = false;
    failure.textContent = message;
    field.disabled = true;
  }

  // ---- A run of the program ------------------------------------------------

  // The run's side of the standard streams, of Ctrl-C, of the status line
  // and of the history (terminal_library.js, terminal_web.cpp,
  // interrupt_web.cpp, trace_page.cpp).
  function bridgeFor(r) {
    return {
      columns: () => columnsOfStatus(),
      write: (bytes) => { if (run === r) show(r.decoder.decode(bytes, { stream: true })); },
      read: (room) => new Promise((resolve) => {
        r.reader = { resolve, room };
        ready(r);
        deliver(r);
      }),
      catching: (on) => {
        r.catching = on;
        if (on) r.interrupted = false;
        updateButtons();
      },
      interrupted: () => r.interrupted,
      wantsItsTurn: () => {
        const now = performance.now();
        if (now - r.lastTurn < 100) return false;
        r.lastTurn = now;
        return true;
      },
      status: (text) => { if (run === r) statusLine.textContent = text; },
      system: (N, eps, values) => { r.system = { N, eps, values: Array.from(values) }; },
      historyBegins: (method) => { r.history = { method, points: [], bound: NaN }; },
      historyRow: (pass, change, bound) => {
        r.history.bound = bound;
        r.history.points.push([pass, change]);
      },
    };
  }

  // The program is running and asks for its first line: it has loaded.
  function ready(r) {
    if (r.loaded) return;
    r.loaded = true;
    loading.hidden = true;
    field.disabled = false;
    if (document.activeElement === document.body || !document.activeElement) field.focus();
  }

  // Hands the program what it waits for: queued bytes up to its room, or the
  // end of input; or, while the example is being typed, its next answer.
  function deliver(r) {
    if (!r.reader) { updateButtons(); return; }
    if (r.pending.length === 0 && !r.ended && r.typing.length > 0) typeLine(r, r.typing.shift());
    if (r.pending.length === 0 && !r.ended) { updateButtons(); return; }
    const n = Math.min(r.reader.room, r.pending.length);
    const bytes = Uint8Array.from(r.pending.splice(0, n));
    const reader = r.reader;
    r.reader = null;
    updateButtons();
    reader.resolve(bytes);
  }

  function push(r, text) {
    for (const byte of encoder.encode(text)) r.pending.push(byte);
  }

  function queue(r, text) {
    push(r, text);
    deliver(r);
  }

  // A line as if typed: shown after the prompt, then handed over.
  function typeLine(r, text) {
    show(text + '\n');
    push(r, text + '\n');
  }

  // The field's text and then end, shown and handed over; the field is
  // emptied for the next answer.
  function sendField(r, end) {
    const text = field.value + end;
    field.value = '';
    show(text);
    queue(r, text);
  }

  function over(r, status) {
    if (r.over) return;
    r.over = true;
    r.status = status;
    statusLine.textContent = '';
    if (r.history && r.history.points.length > 0) {
      compared = r.compareWith && r.compareWith.history ? [r.compareWith.history, r.history] : [r.history];
      drawChart(compared);
    }
    if (promptText.textContent) closeLine();
    show(kStartAgain + '\n');
    updateButtons();
  }

  function startRun(typing, compareWith) {
    statusLine.textContent = '';
    const r = {
      pending: [], reader: null, ended: false, catching: false, interrupted: false, lastTurn: performance.now(),
      over: false, loaded: run !== null && run.loaded, decoder: new TextDecoder('utf-8'), typing: typing || [],
      history: null, system: null, compareWith: compareWith || null,
    };
    run = r;
    updateButtons();
    let created;
    try {
      created = createItersolve({
        terminal: bridgeFor(r),
        onExit: (status) => over(r, status),
        onAbort: (what) => loadFailed(what),
      });
    } catch (error) {
      loadFailed(error);
      return;
    }
    if (created && typeof created.catch === 'function') created.catch(loadFailed);
  }

  function loadFailed(error) {
    if (run && run.loaded) return;
    const why = String(error && error.message ? error.message : error);
    if (location.protocol === 'file:') {
      showFailure('Программа не загрузилась: страница открыта как файл, а браузер не загружает из файла ' +
                  'модуль WebAssembly (' + why + '). Откройте файл itersolve.html — в нём всё в одном ' +
                  'файле, — или эту страницу через веб-сервер (например, python3 -m http.server в её папке).');
    } else {
      showFailure('Программа не загрузилась (' + why + '). Проверьте, что рядом со страницей лежат файлы ' +
                  'itersolve.js и itersolve.wasm, и обновите страницу; нужен браузер с поддержкой ' +
                  'WebAssembly SIMD (Chrome или Edge 91, Firefox 89, Safari 16.4 и новее).');
    }
  }

  function updateButtons() {
    const r = run;
    const waiting = r && !r.over && r.reader !== null && r.pending.length === 0;
    buttons.interrupt.hidden = !(r && !r.over && r.catching);
    buttons.endInput.hidden = !waiting;
    buttons.otherMethod.hidden = !(r && r.over && r.system && r.history);
  }

  // ---- What is typed -------------------------------------------------------

  // Enter: the line goes to the program exactly as the field shows it.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const r = run;
    if (!r || !r.loaded) return;
    if (r.over) {
      if (field.value === '') startRun();
      return;
    }
    sendField(r, '\n');
  });

  // A paste is what a file of that text would give: line ends and tabs stay.
  // Whole lines go to the program at once; what follows the last line end
  // stays in the field.
  field.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!text) return;
    event.preventDefault();
    const before = field.value.slice(0, field.selectionStart), after = field.value.slice(field.selectionEnd);
    const whole = before + text + after;
    const end = Math.max(whole.lastIndexOf('\n'), whole.lastIndexOf('\r'));
    const r = run;
    if (end < 0 || !r || r.over) {
      field.value = whole.replace(/[\r\n]/g, ' ');
      field.setSelectionRange(before.length + text.length, before.length + text.length);
      return;
    }
    const lines = whole.slice(0, end + 1);
    field.value = whole.slice(end + 1);
    show(lines.replace(/\r\n?/g, '\n'));
    queue(r, lines);
  });

  function hasSelection() {
    const active = document.activeElement;
    if (active && active.tagName === 'INPUT' && active.selectionStart !== active.selectionEnd) return true;
    const selection = document.getSelection();
    return selection !== null && selection.toString() !== '';
  }

  // Ctrl+C without a selection, as a terminal's: stops the passes, or at a
  // prompt ends the run. The browser's own keys (Ctrl+F, Ctrl+R, Ctrl+P,
  // Ctrl+S, Ctrl+L, Ctrl+V...) are left to it.
  function interruptOrEnd() {
    const r = run;
    if (!r || r.over || !r.loaded) return false;
    if (r.catching) {
      r.interrupted = true;
    } else {
      show(field.value + '^C\n');
      field.value = '';
      over(r, 130);
    }
    return true;
  }

  function endInput() {
    const r = run;
    if (!r || r.over) return;
    if (field.value !== '') {  // as a terminal: the line so far, without its end
      sendField(r, '');
      return;
    }
    r.ended = true;
    deliver(r);
  }

  document.addEventListener('keydown', (event) => {
    // The keys by their place, whatever the layout (Ctrl+С on a Russian one).
    if (!event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) return;
    if (event.code === 'KeyC' && !hasSelection()) {
      if (interruptOrEnd()) event.preventDefault();
    } else if (event.code === 'KeyD' && document.activeElement === field) {
      event.preventDefault();
      endInput();
    }
  });

  // The keys a phone's decimal keyboard may lack.
  $('keys').addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (!key || field.disabled) return;
    field.setRangeText(key.dataset.key, field.selectionStart, field.selectionEnd, 'end');
    field.focus();
  });

  // ---- Buttons -------------------------------------------------------------

  buttons.example.addEventListener('click', () => {
    const r = run;
    if (r && !r.over && r.loaded && r.pending.length === 0) {
      r.typing = kExample.slice();
      deliver(r);
    } else {
      startRun(kExample.slice());
    }
    field.focus();
  });
  buttons.interrupt.addEventListener('click', () => { if (run && run.catching) run.interrupted = true; });
  buttons.endInput.addEventListener('click', () => { endInput(); field.focus(); });
  buttons.otherMethod.addEventListener('click', () => {
    const r = run;
    if (!r || !r.over || !r.system || !r.history) return;
    const s = r.system, typing = [String(s.N), String(s.eps)];
    for (const value of s.values) typing.push(String(value));
    typing.push(r.history.method === 1 ? '2' : '1');
    startRun(typing, r);
    field.focus();
  });
  buttons.copy.addEventListener('click', () => {
    const text = transcriptText();
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => copyByHand(text));
    } else {
      copyByHand(text);
    }
  });
  buttons.save.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([transcriptText()], { type: 'text/plain;charset=utf-8' }));
    link.download = 'itersolve.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });

  function copyByHand(text) {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }

  // ---- The status line -----------------------------------------------------

  // Columns of the status line in the screen's monospace font.
  function columnsOfStatus() {
    const probe = document.createElement('span');
    probe.textContent = '0000000000';
    probe.style.visibility = 'hidden';
    statusLine.appendChild(probe);
    const width = probe.getBoundingClientRect().width / 10;
    probe.remove();
    return width > 0 ? Math.max(1, Math.floor(statusLine.clientWidth / width)) : 80;
  }

  // ---- The chart -----------------------------------------------------------

  const kSvg = 'http://www.w3.org/2000/svg';
  const kWidth = 760, kHeight = 320, kLeft = 60, kRight = 20, kTop = 20, kBottom = 48;
  const kMostPoints = 2000;  // drawn; a longer history is thinned for the curve alone

  function node(name, attributes, parent, text) {
    const element = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    if (parent) parent.appendChild(element);
    return element;
  }

  function plural(n) {
    const tens = n % 100, ones = n % 10;
    if (tens >= 11 && tens <= 14) return 'итераций';
    if (ones === 1) return 'итерация';
    return ones >= 2 && ones <= 4 ? 'итерации' : 'итераций';
  }

  function describe(history) {
    const first = history.points[0], last = history.points[history.points.length - 1];
    const iterations = last[0] - 1;
    return kMethods[history.method] + ': ' + iterations + ' ' + plural(iterations) + ', изменение от ' +
           formatShort(first[1]) + ' до ' + formatShort(last[1]);
  }

  function formatShort(value) {
    if (value === 0) return '0';
    if (!Number.isFinite(value)) return String(value);
    return Number(value.toPrecision(2)).toString();
  }

  function drawChart(histories) {
    const svg = $('chart');
    svg.replaceChildren();
    svg.setAttribute('viewBox', `0 0 ${kWidth} ${kHeight}`);
    const positive = (value) => value > 0 && Number.isFinite(value);
    const drawable = (p) => positive(p[1]);
    let kMax = 1, low = Infinity, high = -Infinity;
    for (const h of histories) {
      for (const p of h.points) {
        kMax = Math.max(kMax, p[0]);
        if (drawable(p)) { low = Math.min(low, Math.log10(p[1])); high = Math.max(high, Math.log10(p[1])); }
      }
      if (positive(h.bound)) {
        low = Math.min(low, Math.log10(h.bound));
        high = Math.max(high, Math.log10(h.bound));
      }
    }
    if (!Number.isFinite(low)) { low = -1; high = 1; }
    low = Math.floor(low);
    high = Math.max(Math.ceil(high), low + 1);
    const x = (k) => kLeft + (kMax > 1 ? (k - 1) / (kMax - 1) : 0.5) * (kWidth - kLeft - kRight);
    const y = (lg) => kTop + (high - lg) / (high - low) * (kHeight - kTop - kBottom);
    // Axes, a grid line for each power of ten, and their labels.
    const step = Math.max(1, Math.ceil((high - low) / 8));
    for (let lg = low; lg <= high; lg += step) {
      node('line', { class: 'grid', x1: kLeft, x2: kWidth - kRight, y1: y(lg), y2: y(lg) }, svg);
      node('text', { x: kLeft - 6, y: y(lg) + 4, 'text-anchor': 'end' }, svg, '1e' + lg);
    }
    for (const k of [1, Math.round((1 + kMax) / 2), kMax]) {
      node('text', { x: x(k), y: kHeight - kBottom + 16, 'text-anchor': 'middle' }, svg, String(k));
    }
    node('line', { class: 'axis', x1: kLeft, x2: kLeft, y1: kTop, y2: kHeight - kBottom }, svg);
    node('line', { class: 'axis', x1: kLeft, x2: kWidth - kRight, y1: kHeight - kBottom, y2: kHeight - kBottom }, svg);
    node('text', { x: (kLeft + kWidth - kRight) / 2, y: kHeight - 10, 'text-anchor': 'middle' }, svg,
         'Номер итерации k');
    node('text', { x: 14, y: (kTop + kHeight - kBottom) / 2, 'text-anchor': 'middle',
                   transform: `rotate(-90 14 ${(kTop + kHeight - kBottom) / 2})` }, svg, 'Изменение d (log)');
    // The bound of the newest run, and the curves.
    const legend = [];
    const bound = histories[histories.length - 1].bound;
    if (positive(bound)) {
      node('line', { class: 'bound', x1: kLeft, x2: kWidth - kRight, y1: y(Math.log10(bound)),
                     y2: y(Math.log10(bound)) }, svg);
      legend.push(['bound', 'Граница: нужно меньше ' + formatShort(bound)]);
    }
    for (const h of histories) {
      const shown = h.points.filter(drawable);
      const every = Math.ceil(shown.length / kMostPoints);
      const kept = shown.filter((p, i) => i % every === 0 || i === shown.length - 1);
      const curve = node('polyline', {
        class: 'curve ' + (h.method === 1 ? 'simple' : 'seidel'),
        points: kept.map((p) => `${x(p[0]).toFixed(1)},${y(Math.log10(p[1])).toFixed(1)}`).join(' '),
        'data-points': String(h.points.length), 'data-method': String(h.method),
      }, svg);
      node('title', {}, curve, describe(h));
      legend.push([h.method === 1 ? 'simple' : 'seidel', kMethods[h.method]]);
    }
    legend.forEach(([kind, text], i) => {
      const top = kTop + 4 + i * 16;
      node('line', { class: kind === 'bound' ? 'bound' : 'curve ' + kind, x1: kWidth - kRight - 230, x2: kWidth - kRight - 206,
                     y1: top, y2: top }, svg);
      node('text', { x: kWidth - kRight - 200, y: top + 4 }, svg, text);
    });
    // The value under the pointer (a mouse, or a finger on a phone).
    const mark = node('circle', { class: 'mark', r: 4, visibility: 'hidden' }, svg);
    const label = node('text', { visibility: 'hidden', 'text-anchor': 'start' }, svg);
    const pick = (event) => {
      const box = svg.getBoundingClientRect();
      const px = (event.clientX - box.left) * kWidth / box.width, py = (event.clientY - box.top) * kHeight / box.height;
      let best = null;
      for (const h of histories)
        for (const p of h.points) {
          if (!drawable(p)) continue;
          const distance = Math.hypot(x(p[0]) - px, y(Math.log10(p[1])) - py);
          if (!best || distance < best.distance) best = { p, distance };
        }
      if (!best) return;
      const [k, d] = best.p;
      mark.setAttribute('cx', x(k));
      mark.setAttribute('cy', y(Math.log10(d)));
      mark.setAttribute('visibility', 'visible');
      label.textContent = `k = ${k}, d = ${formatShort(d)}`;
      label.setAttribute('x', Math.min(x(k) + 8, kWidth - 170));
      label.setAttribute('y', Math.max(y(Math.log10(d)) - 8, kTop + 12));
      label.setAttribute('visibility', 'visible');
    };
    svg.onpointermove = pick;
    svg.onpointerdown = pick;
    $('chart-text').textContent = histories.map(describe).join('; ') + '.';
    $('chart-section').hidden = false;
  }

  // ---- Start ---------------------------------------------------------------

  if (typeof createItersolve !== 'function') {
    loadFailed('itersolve.js не найден');
  } else {
    startRun();
  }
})();
