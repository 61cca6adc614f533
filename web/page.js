// page.js: itersolve in the page. The program's output is the transcript;
// the answer line is a native text field, edited as any is (cursor keys,
// selection, undo, a phone's keyboard, voice), and Enter hands exactly what
// it shows to the program. A paste hands over what it holds, tabs and line
// ends included, as a file of that text would. Ctrl+C copies a selection, and
// without one stops the passes (at a prompt it ends the run, as in a
// terminal); Ctrl+D on an empty line ends the input. The progress line and
// «Прервать» are a bar at the window's foot while the passes run, never part
// of the transcript. After each run the history of its passes is drawn as a
// chart (chart.js) and kept as a table; a refused system is explained.
// Focus stays in the answer field: the page's buttons and keys never take it.
// «Ввод таблицей» (grid.js) types a whole system into a fresh run, as the
// dialogue's answers; a system typed in the dialogue is followed
// (answers.js) and put in the grid, to be corrected and solved again. The
// runs of one system are compared, a system travels in a link
// (system_link.js), and the newest run prints as a report (print_report.js).
(function () {
  'use strict';

  const chart = window.itersolveChart, answers = window.itersolveAnswers, grids = window.itersolveGrid;
  const links = window.itersolveLink, printing = window.itersolvePrint;
  const kStartAgain = 'Нажмите Enter, чтобы начать заново, или сразу введите ответы.';
  const kSeparator = '-'.repeat(40) + '\n';  // between runs in a copied or saved transcript
  const kTableRows = 1000;                    // table rows put on the page before «Показать все строки»
  // The examples typed by «Пример»: the README's 2x2 system by Seidel
  // iteration; in the A·x = b form, a diagonally dominant one.
  const kExample = ['2', '0.001', '0.1', '0.4', '0.1', '0.2', '1', '1', '2'];
  const kExampleAxB = ['2', '0.001', '4', '1', '1', '3', '1', '2', '2'];
  const kAxB = '--ax-b';
  // The options the page gives every run besides --ax-b: the norm of the
  // convergence test and the stopping rule, the details after the report,
  // the reordering of A·x = b and the start vector (false: a program
  // without them, whose runs get none).
  const kProgramOptions = true;
  const kMostCompared = 6;   // curves of one system drawn together
  const kNormNames = { k: 'k-норма (евклидова)', m: 'm-норма (по строкам)', l: 'l-норма (по столбцам)' };

  const $ = (id) => document.getElementById(id);
  const transcript = $('transcript'), promptText = $('prompt'), field = $('line'), form = $('answer');
  const statusLine = $('status'), runBar = $('run-bar'), loading = $('loading'), failure = $('failure');
  const buttons = {
    example: $('example'), axB: $('ax-b'), interrupt: $('interrupt'), endInput: $('end-input'),
    otherMethod: $('other-method'), copy: $('copy'), save: $('save'), enter: $('enter'),
    gridToggle: $('grid-toggle'), print: $('print'), solve: $('grid-solve'), link: $('grid-link'),
  };
  const entry = $('entry'), promptAgain = $('prompt-again');
  const encoder = new TextEncoder();

  let ready = false;    // the program has loaded and asked for its first line
  let axB = false;      // new runs take the system as A·x = b
  let run = null;       // the run the keys go to
  const runs = [];      // every run's text, for the copy and the file
  let shownHistory = null;  // the newest history shown, for the table
  let charted = null;       // the histories the chart shows, drawn again when its width changes
  let offer = null;     // answers with decimal commas, held until the student says what to send
  let engaged = false;  // the student has done something: until then the page is not scrolled

  // ---- The transcript ------------------------------------------------------

  // Output as a terminal shows it: the open line is the prompt beside the
  // answer field; a line end moves it into the run's part of the transcript.
  // The same text is the run's record, which the copy and the file hold.
  function show(r, text) {
    r.text += text;
    const lines = text.split('\n');
    for (let i = 0; i < lines.length; i++) {
      promptText.textContent += lines[i];
      if (i + 1 < lines.length) closeLine(r);
    }
    keepInView();
  }

  // The answer line and the page's keys above it in view, and an offer
  // below it once it opens; never before the student has begun.
  function keepInView() {
    if (!engaged) return;
    entry.scrollIntoView({ block: 'nearest' });
    if (!$('comma').hidden) $('comma').scrollIntoView({ block: 'nearest' });
  }

  function closeLine(r) {
    const line = document.createElement('div');
    line.className = 'line';
    line.textContent = promptText.textContent;
    // The menu's first item is the program's fixed text; what it means is the
    // page's, shown beside it and never part of the text copied.
    if (line.textContent === '1. Метод Гаусса') line.dataset.aside = '  ← простая итерация';
    // A line of words may wrap; a row of numbers stays one line and scrolls.
    if (/[А-Яа-яЁё]{2,}/.test(line.textContent)) line.classList.add('prose');
    r.box.appendChild(line);
    promptText.textContent = '';
  }

  // A line of the page's own in the transcript, outside every run's text.
  function note(text) {
    const line = document.createElement('p');
    line.className = 'note';
    line.textContent = text;
    transcript.appendChild(line);
    keepInView();
  }

  function noteWithLink(text, linkText, target, after = '.') {
    const line = document.createElement('p');
    line.className = 'note';
    const link = document.createElement('a');
    link.href = target;
    link.textContent = linkText;
    line.append(text, link, after);
    transcript.appendChild(line);
  }

  // The runs' texts, the program's own and the answers, one after another.
  function transcriptText() {
    return runs.filter((r) => r.text !== '')
      .map((r) => (r.text.endsWith('\n') ? r.text : r.text + '\n'))
      .join(kSeparator);
  }

  // A box that scrolls sideways shows an arrow at each edge that hides more.
  function cueScrolling(scroller) {
    const wrap = document.createElement('div');
    wrap.className = 'cue-wrap' + (scroller === transcript ? '' : ' paper');
    scroller.replaceWith(wrap);
    wrap.appendChild(scroller);
    const update = () => {
      wrap.classList.toggle('more-right', scroller.scrollLeft + scroller.clientWidth < scroller.scrollWidth - 1);
      wrap.classList.toggle('more-left', scroller.scrollLeft > 1);
    };
    scroller.addEventListener('scroll', update, { passive: true });
    new ResizeObserver(update).observe(scroller);
    new MutationObserver(update).observe(scroller, { childList: true, subtree: true, characterData: true });
  }
  for (const scroller of [transcript, ...document.querySelectorAll('.scroll-cue')]) cueScrolling(scroller);

  // A word beside a toolbar, gone after a few seconds.
  function say(where, text) {
    where.textContent = text;
    clearTimeout(where.timer);
    where.timer = setTimeout(() => { where.textContent = ''; }, 4000);
  }

  // ---- A run of the program ------------------------------------------------

  // The run's side of the standard streams, of Ctrl-C, of the status line
  // and of the history (terminal_library.js, terminal_web.cpp,
  // interrupt_web.cpp, trace_page.cpp). A run left for a newer one keeps
  // its data but shows nothing.
  function bridgeFor(r) {
    return {
      write: (bytes) => { if (run === r && !r.over) show(r, r.decoder.decode(bytes, { stream: true })); },
      read: (room) => new Promise((resolve) => {
        r.reader = { resolve, room };
        if (r.left) { endProgram(r); return; }
        becomeReady();
        deliver(r);
      }),
      catching: (on) => {
        r.catching = on;
        if (on) r.interrupted = r.left;
        updateControls();
      },
      interrupted: () => r.interrupted || r.left,
      wantsItsTurn: () => {
        const now = performance.now();
        if (now - r.lastTurn < 100) return false;
        r.lastTurn = now;
        return true;
      },
      status: (text) => { if (run === r && !r.over) showStatus(text); },
      system: (N, eps, values) => { r.system = { N, eps, values: Array.from(values) }; },
      refused: (norms) => { r.refusal = norms; },
      historyBegins: (method, header) => {
        r.history = { method, points: [], bound: NaN, ending: null, csv: new Bytes(header) };
      },
      historyRow: (pass, change, bound, row) => {
        r.history.bound = bound;
        r.history.points.push([pass, change]);
        r.history.csv.append(row);
      },
    };
  }

  // Bytes kept as they come, decoded once when they are asked for: the
  // first 10 000 passes each give a row.
  class Bytes {
    constructor(first) {
      this.data = new Uint8Array(Math.max(1 << 16, first.length * 2));
      this.length = 0;
      this.append(first);
    }
    append(bytes) {
      if (this.length + bytes.length > this.data.length) {
        const grown = new Uint8Array(Math.max(this.data.length * 2, this.length + bytes.length));
        grown.set(this.data.subarray(0, this.length));
        this.data = grown;
      }
      this.data.set(bytes, this.length);
      this.length += bytes.length;
    }
    bytes() { return this.data.subarray(0, this.length); }
    text() { return new TextDecoder('utf-8').decode(this.bytes()); }
  }

  // The program asks for its first line: it has loaded.
  function becomeReady() {
    if (ready) return;
    ready = true;
    loading.hidden = true;
    field.disabled = false;
    updateControls();
    if (document.activeElement === document.body || !document.activeElement) field.focus({ preventScroll: true });
  }

  // Hands the program what it waits for: queued bytes up to its room, or the
  // end of input; or, while lines are being typed for it, the next of them.
  function deliver(r) {
    if (!r.reader) { updateControls(); return; }
    if (r.pending.length === 0 && !r.ended && r.typing.length > 0) typeLine(r, r.typing.shift());
    if (r.pending.length === 0 && !r.ended) { updateControls(); return; }
    const n = Math.min(r.reader.room, r.pending.length);
    const bytes = Uint8Array.from(r.pending.splice(0, n));
    const reader = r.reader;
    r.reader = null;
    updateControls();
    reader.resolve(bytes);
  }

  function push(r, text) {
    r.sent = true;
    r.follower.feed(text);
    for (const byte of encoder.encode(text)) r.pending.push(byte);
  }

  function queue(r, text) {
    push(r, text);
    deliver(r);
  }

  // A line as if typed at the prompt that reads it; line holds its own end.
  function typeLine(r, line) {
    show(r, line.replace(/\r\n?/g, '\n'));
    push(r, line);
  }

  // Lines each with its end (\n, \r\n or a lone \r), the last maybe without.
  function splitLines(text) {
    return text.match(/[^\r\n]*(\r\n|\r|\n)|[^\r\n]+$/g) || [];
  }

  // The field's text and then end, shown and handed over; the field is
  // emptied for the next answer.
  function sendField(r, end) {
    const text = field.value + end;
    field.value = '';
    show(r, text);
    queue(r, text);
  }

  // The question the field answers, said beside it where the program's
  // prompt is not on its line: after an empty Enter, and at the menu.
  function questionAgain() {
    const r = run;
    const waiting = r !== null && !r.over && r.reader !== null && r.pending.length === 0 && r.typing.length === 0;
    let question = '';
    if (waiting && promptText.textContent === '') {
      const lines = r.text.split('\n').filter((line) => line.trim() !== '');
      const last = lines.length > 0 ? lines[lines.length - 1] : '';
      const item = last.match(/(?:[AaВb]\[\d+\](?:\[\d+\])? = |[^:]+: )(?=[^=:]*$)/);
      if (/^2\. Метод Зейделя/.test(last)) question = 'Номер метода (1 или 2): ';
      else if (item) question = '(снова) ' + item[0];
    }
    promptAgain.textContent = question;
  }

  // The program's input ends where it waits, so that a run left behind
  // exits, quietly, rather than waiting for ever.
  function endProgram(r) {
    r.ended = true;
    if (r.reader) deliver(r);
  }

  // The run is over: the program exited with status, or ^C at a prompt.
  function over(r, status) {
    if (r.over) return;
    r.over = true;
    r.status = status;
    if (!r.left) endProgram(r);
    r.left = true;
    if (run !== r) return;
    showStatus('');
    if (promptText.textContent) closeLine(r);
    knowSystem(r);
    showResults(r);
    if (r.refusal) noteWithLink('Почему программа не стала решать систему и что делать — в ', 'пояснении под диалогом', '#explain');
    if (r.charted) {
      noteWithLink('Ниже — пояснение к счёту итераций, ', 'график сходимости и таблица итераций', '#history',
                   r.fromDialogue && r.typed ? '; система перенесена в «Ввод таблицей», где её можно исправить и ' +
                   'решить снова.' : '.');
    }
    note(kStartAgain);
    if (r.refusal) $('explain').scrollIntoView({ block: 'nearest' });
    updateControls();
  }

  // The system the run was given, as typed: the grid's, or the one its
  // dialogue took, which then fills the grid.
  function knowSystem(r) {
    if (!r.typed) {
      const t = r.follower.typed();
      if (t.N === null || t.N < 1 || t.eps === null || !t.a) return;
      r.typed = { form: r.follower.fromAxB ? 'ax-b' : 'x', N: t.N, eps: t.eps, a: t.a, b: t.b,
                  method: t.method, ...optionsOfArgs(r.args) };
      r.fromDialogue = true;
      grid.fill({ ...r.typed, b: t.b || Array(t.N).fill(''), method: t.method === 1 || t.method === 2 ? t.method : null });
    }
    r.key = r.typed.b ? systemKey(r.typed) : null;
  }

  // Runs of one system share a key: its form and its numbers as doubles.
  function systemKey(s) {
    return [s.form, s.N, ...s.a.flat().map(links.exact), ...s.b.map(links.exact)].join(' ');
  }

  // A fresh run, in the form chosen (args), typing lines of its own first;
  // compareWith is the run whose history its chart is drawn beside.
  function startRun({ typing = [], compareWith = null, args = dialogueArgs(), typed = null } = {}) {
    const old = run;
    if (old && !old.over) {
      old.left = true;
      old.interrupted = true;
      if (old.sent) {
        if (promptText.textContent) closeLine(old);
        note('Этот запуск прерван: начат новый.');
      } else {  // nothing answered yet: the new run takes its place
        promptText.textContent = '';
        old.box.remove();
        runs.splice(runs.indexOf(old), 1);
      }
      endProgram(old);
    }
    showStatus('');
    if (!compareWith) hideResults();
    const box = document.createElement('div');
    box.className = 'run';
    transcript.appendChild(box);
    const r = {
      pending: [], reader: null, ended: false, catching: false, interrupted: false, lastTurn: performance.now(),
      over: false, left: false, sent: false, decoder: new TextDecoder('utf-8'), typing: typing.slice(),
      history: null, system: null, refusal: null, compareWith, args, text: '', box, status: null,
      follower: new answers.Follower(args.includes(kAxB)), typed, fromDialogue: false, key: null, charted: false,
    };
    run = r;
    runs.push(r);
    updateControls();
    let created;
    try {
      created = createItersolve({
        arguments: args,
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

  // Every word the student reads is Russian; the technical reason goes to
  // the console, for whoever looks there.
  function loadFailed(error) {
    if (ready) return;
    console.error('itersolve:', error);
    loading.hidden = true;
    failure.hidden = false;
    field.disabled = true;
    updateControls();
    failure.replaceChildren();
    if (location.protocol === 'file:') {
      const link = document.createElement('a');
      link.href = 'itersolve.html';
      link.textContent = 'itersolve.html';
      failure.append('Программа не загрузилась: страница открыта как файл, а из файла браузер не загружает ' +
                     'модуль WebAssembly. Откройте файл ', link, ' из той же папки — в нём страница и ' +
                     'программа в одном файле, — или откройте эту страницу через веб-сервер (например, ' +
                     'python3 -m http.server в её папке).');
    } else {
      failure.append('Программа не загрузилась. Проверьте, что рядом со страницей лежат файлы itersolve.js ' +
                     'и itersolve.wasm, и обновите страницу. Нужен браузер с поддержкой WebAssembly SIMD: ' +
                     'Chrome или Edge 91, Firefox 89, Safari 16.4 или новее.');
    }
  }

  // A dialogue half-typed, or passes running: what a reload or «Пример» would lose.
  function halfTyped() {
    const r = run;
    return (r !== null && !r.over && (r.sent || r.catching || r.typing.length > 0)) || field.value.trim() !== '' || offer !== null;
  }

  function updateControls() {
    const r = run;
    const live = r !== null && !r.over;
    const waiting = live && r.reader !== null && r.pending.length === 0 && r.typing.length === 0;
    const running = live && r.catching;
    for (const button of [buttons.example, buttons.axB, buttons.copy, buttons.save, buttons.enter,
                          buttons.gridToggle, buttons.print]) {
      button.disabled = !ready;
    }
    buttons.print.disabled = !ready || $('print-report').hidden;
    buttons.endInput.hidden = !waiting;
    buttons.otherMethod.hidden = !(r && r.over && r.system && r.history && r.system.N > 0);
    buttons.axB.setAttribute('aria-pressed', String(axB));
    questionAgain();
    if (runBar.hidden === running) {
      runBar.hidden = !running;
      fitBar();
    }
  }

  // The page's foot leaves room for the bar, and the field stays above it.
  function fitBar() {
    const height = runBar.hidden ? 0 : runBar.offsetHeight;
    if (height === fitBar.height) return;
    fitBar.height = height;
    document.documentElement.style.setProperty('--bar-height', height + 'px');
    if (height > 0) field.scrollIntoView({ block: 'nearest' });
  }

  // ---- The status line -----------------------------------------------------

  // The program's progress line, each of its fields kept whole, so that a
  // narrow screen wraps it between them rather than losing the time left;
  // there each field also has a shorter form (the CSS shows one of the two).
  const kShortFields = [[/^Итерации: /, 'Итер. '], [/^изменение (?=[\d.+-]|inf|nan)/, 'd = '],
                        [/^нужно меньше /, 'нужно < ']];
  function showStatus(text) {
    statusLine.replaceChildren();
    text.split(/(?<=,) /).forEach((part, i) => {
      if (i > 0) statusLine.append(' ');
      const span = document.createElement('span');
      span.className = 'field';
      const short = kShortFields.reduce((shown, [long, brief]) => shown.replace(long, brief), part);
      if (short === part) {
        span.textContent = part;
      } else {
        const full = document.createElement('span'), brief = document.createElement('span');
        full.className = 'full';
        full.textContent = part;
        brief.className = 'brief';
        brief.textContent = short;
        span.append(full, brief);
      }
      statusLine.appendChild(span);
    });
    fitBar();
  }

  // ---- What is typed -------------------------------------------------------

  // Numbers with a decimal comma, as a Russian spreadsheet copies them: 0,5.
  const kComma = /(^|[^\d,.])([-+]?\d*),(\d)/;
  const kCommas = /(^|[^\d,.])([-+]?\d*),(?=\d)/g;
  function withPoints(text) { return text.replace(kCommas, '$1$2.'); }

  // Holds answers with decimal commas and offers to mend them. send(text)
  // sends what the student chose.
  function offerPoints(text, send) {
    offer = { text, send };
    const example = text.match(/[-+]?\d*,\d+/)[0];
    $('comma-text').textContent = `В ответе есть числа с десятичной запятой, например «${example}». Программа ` +
      `принимает только десятичную точку (${withPoints(example)}) и число с запятой отвергнет. Enter — заменить ` +
      'запятые точками и отправить.';
    $('comma').hidden = false;
    engaged = true;
    keepInView();
  }

  function settleOffer(mend) {
    const held = offer;
    offer = null;
    $('comma').hidden = true;
    if (held) held.send(mend ? withPoints(held.text) : held.text);
  }

  // A line typed and Enter. After a report it starts the next run with it.
  function sendLine(text) {
    const r = run;
    field.value = r.over ? '' : text;
    if (r.over) startRun({ typing: text === '' ? [] : [text + '\n'] });
    else sendField(r, '\n');
  }

  // Pasted whole lines; rest stays in the field. After a report they start
  // the next run, each line typed at the prompt that reads it.
  function sendPasted(lines, rest) {
    const r = run;
    field.value = rest;
    field.setSelectionRange(rest.length, rest.length);
    if (r.over) {
      startRun({ typing: splitLines(lines) });
    } else {
      show(r, lines.replace(/\r\n?/g, '\n'));
      queue(r, lines);
    }
  }

  // Enter: the line goes to the program exactly as the field shows it;
  // with an offer standing, Enter takes it.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    engaged = true;
    if (!ready || !run) return;
    if (offer) { settleOffer(true); return; }
    const text = field.value;
    if (kComma.test(text)) { offerPoints(text, (chosen) => sendLine(chosen)); return; }
    sendLine(text);
  });

  // A paste is what a file of that text would give: line ends (\n, \r\n or
  // a lone \r) and tabs stay. Whole lines go to the program at once; what
  // follows the last line end stays in the field.
  field.addEventListener('input', () => { engaged = true; });
  // A tap on the field: the student is about to answer; the keys above it come into view.
  field.addEventListener('click', () => { engaged = true; keepInView(); });
  field.addEventListener('paste', (event) => {
    engaged = true;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (!text) return;
    event.preventDefault();
    const before = field.value.slice(0, field.selectionStart), after = field.value.slice(field.selectionEnd);
    const whole = before + text + after;
    const end = Math.max(whole.lastIndexOf('\n'), whole.lastIndexOf('\r'));
    if (end < 0 || !ready || !run) {
      field.value = whole.replace(/[\r\n]/g, ' ');
      field.setSelectionRange(before.length + text.length, before.length + text.length);
      return;
    }
    const lines = whole.slice(0, end + 1), rest = whole.slice(end + 1);
    if (kComma.test(lines)) {
      field.value = '';
      offerPoints(lines, (chosen) => sendPasted(chosen, rest));
      return;
    }
    sendPasted(lines, rest);
  });

  function hasSelection() {
    const active = document.activeElement;
    if (active && active.tagName === 'INPUT' && active.selectionStart !== active.selectionEnd) return true;
    const selection = document.getSelection();
    return selection !== null && selection.toString() !== '';
  }

  // Ctrl+C without a selection, as a terminal's: stops the passes, or at a
  // prompt ends the run. The browser's own keys (Ctrl+F, Ctrl+R, Ctrl+P,
  // Ctrl+S, Ctrl+L, Ctrl+V, Ctrl+Shift+C...) are left to it.
  function interruptOrEnd() {
    const r = run;
    if (!r || r.over || !ready) return false;
    if (r.catching) {
      r.interrupted = true;
    } else {
      show(r, field.value + '^C\n');
      field.value = '';
      over(r, 130);
    }
    return true;
  }

  // As a terminal's Ctrl+D: the line so far, without its end; on an empty
  // line, the end of input.
  function endInput() {
    const r = run;
    if (!r || r.over) return;
    if (field.value !== '') {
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

  // ---- Buttons -------------------------------------------------------------

  // A press of the page's keys and buttons leaves the focus where it is (a
  // phone keeps its keyboard open); a button reached by Tab hands it back to
  // the answer field once it has done its work.
  function keepFocus(element) {
    element.addEventListener('pointerdown', (event) => event.preventDefault());
    element.addEventListener('mousedown', (event) => event.preventDefault());
  }
  function onPress(button, action) {
    keepFocus(button);
    button.addEventListener('click', (event) => {
      engaged = true;
      action(event);
      if (!$('ask').open && !field.disabled) field.focus();
    });
  }
  keepFocus(buttons.enter);

  // The keys a phone's decimal keyboard may lack.
  for (const key of $('keys').querySelectorAll('button')) {
    onPress(key, () => {
      if (field.disabled) return;
      field.setRangeText(key.dataset.key, field.selectionStart, field.selectionEnd, 'end');
    });
  }

  // Asks before a fresh run would lose a half-typed dialogue or running passes.
  function startFresh(question, yes, start) {
    if (!halfTyped()) { start(); return; }
    askFirst(question, yes, start);
  }

  // The question in the page's own dialog, which holds the focus while it is
  // open; yes() once the student agrees.
  function askFirst(question, yesText, yes, focusAfter = field) {
    const ask = $('ask');
    $('ask-text').textContent = question;
    $('ask-yes').textContent = yesText;
    ask.returnValue = '';
    ask.onclose = () => {
      if (ask.returnValue === 'yes') yes();
      if (!field.disabled || focusAfter !== field) focusAfter.focus();
    };
    ask.showModal();
  }
  // Tab and Shift+Tab go round the dialog's buttons, never out of it.
  $('ask').addEventListener('keydown', (event) => {
    if (event.key !== 'Tab') return;
    const inside = Array.from($('ask').querySelectorAll('button'));
    const at = inside.indexOf(document.activeElement);
    event.preventDefault();
    inside[(at + (event.shiftKey ? -1 : 1) + inside.length) % inside.length].focus();
  });

  function dropOffer() {
    offer = null;
    $('comma').hidden = true;
  }

  onPress(buttons.example, () => {
    if (!ready) return;
    const question = run && run.catching && !run.over
      ? 'Идут вычисления. Прервать их и начать пример?'
      : 'Начатый диалог будет потерян. Начать пример?';
    startFresh(question, 'Начать пример', () => {
      dropOffer();
      field.value = '';
      startRun({ typing: (axB ? kExampleAxB : kExample).map((line) => line + '\n') });
    });
  });
  onPress(buttons.axB, () => {
    if (!ready) return;
    const wanted = !axB;
    const question = (wanted ? 'Ввести систему в виде A·x = b? ' : 'Ввести систему в виде X = A·X + B? ') +
                     'Начатый диалог будет потерян.';
    startFresh(question, wanted ? 'Ввести A·x = b' : 'Ввести X = A·X + B', () => {
      dropOffer();
      field.value = '';
      axB = wanted;
      startRun();
    });
  });
  onPress(buttons.interrupt, () => { if (run && run.catching) run.interrupted = true; });
  // «Конец ввода» on an empty line ends a dialogue begun: it asks first.
  onPress(buttons.endInput, () => {
    const r = run;
    if (!r || r.over) return;
    if (field.value !== '' || !r.sent) { endInput(); return; }
    askFirst('Закончить ввод? Программа получит конец ввода и завершит диалог, не решив систему.',
             'Закончить ввод', endInput);
  });
  onPress(buttons.otherMethod, () => {
    const r = run;
    if (!r || !r.over || !r.system || !r.history) return;
    const method = r.history.method === 1 ? 2 : 1;
    if (r.typed && r.typed.b) {  // the system as typed, in its form and with its options
      const s = { ...r.typed, method };
      startRun({ typing: grids.answersOf(s), compareWith: r, args: r.args, typed: s });
      return;
    }
    // The iteration form the program solved, each number in the digits
    // that read back to the same double: the same passes, by the other method.
    const s = r.system, typing = [String(s.N), String(s.eps)];
    for (const value of s.values) typing.push(String(value));
    typing.push(String(method));
    startRun({ typing: typing.map((line) => line + '\n'), compareWith: r, args: [] });
  });
  onPress(buttons.copy, () => copy(transcriptText(), $('said'), 'Весь текст диалога скопирован.'));
  onPress(buttons.save, () => saveFile(transcriptText(), 'itersolve.txt', 'text/plain;charset=utf-8'));
  onPress($('comma-fix'), () => settleOffer(true));
  onPress($('comma-keep'), () => settleOffer(false));

  function copy(text, where, done) {
    const copied = () => say(where, done);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(copied, () => { if (copyByHand(text)) copied(); });
    } else if (copyByHand(text)) {
      copied();
    }
  }

  function copyByHand(text) {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    const done = document.execCommand('copy');
    area.remove();
    return done;
  }

  function saveFile(content, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([content], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // Leaving a half-typed dialogue or running passes asks first.
  window.addEventListener('beforeunload', (event) => {
    if (!halfTyped()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- After a run: the chart, the table, what it means --------------------

  // How a run with a history ended, from its status and its last d: the
  // program ends by SIGINT's status when interrupted, with 2 on a cycle or
  // an overflow (whose d is no number), and with 0 when d fell below the
  // bound, or to 0 when X stopped changing first.
  function endingOf(r) {
    const points = r.history.points, d = points.length > 0 ? points[points.length - 1][1] : NaN;
    if (r.status === 130) return 'interrupted';
    if (r.status === 2) return Number.isFinite(d) ? 'cycle' : 'overflow';
    if (r.status === 0) return d === 0 ? 'stopped' : 'met';
    return null;
  }

  function hideResults() {
    $('explain').hidden = true;
    $('k-note').hidden = true;
    $('no-chart').hidden = true;
    $('refusal').hidden = true;
    $('history').hidden = true;
    $('table-box').hidden = true;
    $('table-toggle').setAttribute('aria-expanded', 'false');
    shownHistory = null;
    charted = null;
  }

  function showResults(r) {
    hideResults();
    if (r.refusal) explainRefusal(r);
    if (r.system && r.system.N <= 0) {  // nothing to solve, nothing to draw
      $('no-chart').textContent = `Система пуста (N = ${r.system.N}): неизвестных нет, решать нечего, и графика нет.`;
      $('no-chart').hidden = false;
      $('explain').hidden = false;
    } else if (r.history && r.history.points.length > 0) {
      r.history.ending = endingOf(r);
      const compared = comparedRuns(r);
      const histories = compared.filter((c) => c.history).map((c) => c.history);
      nameCurves(compared.filter((c) => c.history));
      shownHistory = r.history;
      explainCount(r);
      $('history').hidden = false;
      r.charted = true;
      charted = { histories, width: -1 };
      drawChart();
      showCompared(compared);
    }
    printing.fill($('print-report'), $('print-table'), {
      typed: r.typed, text: r.text, history: r.history && r.system && r.system.N > 0 ? r.history : null,
      options: optionWords(r.args),
      notes: [$('k-note'), $('no-chart'), $('refusal')].filter((e) => !e.hidden),
    });
  }

  // The runs of r's system, the newest of each method, norm, eps and start
  // once, r last: those the chart overlays and the table lists. A run of no
  // known system is compared with the one it was solved again from.
  function comparedRuns(r) {
    if (r.key === null) return r.compareWith && r.compareWith.history ? [r.compareWith, r] : [r];
    const seen = new Set(), kept = [];
    for (const other of runs.slice().reverse()) {
      if (other.key !== r.key || !other.over || (!other.history && !other.refusal)) continue;
      const what = `${methodOf(other)} ${other.args.join(' ')} ${other.typed.eps}`;
      if (seen.has(what)) continue;
      seen.add(what);
      kept.unshift(other);
    }
    return kept.slice(-kMostCompared);
  }

  const methodOf = (r) => (r.history ? r.history.method : r.typed && r.typed.method);

  // Each curve named by what tells it from the others: its method, and
  // its eps, norm or start where the runs differ in them.
  function nameCurves(compared) {
    const differs = (of) => new Set(compared.map(of)).size > 1;
    const epsDiffers = differs((c) => c.typed ? Number(c.typed.eps) : 0);
    const normDiffers = differs((c) => normOf(c.args)), startDiffers = differs((c) => c.args.includes('--start=0'));
    const kinds = { 1: ['simple', 'simple-2', 'simple-3'], 2: ['seidel', 'seidel-2', 'seidel-3'] };
    const used = { 1: 0, 2: 0 };
    for (const c of compared) {
      const h = c.history, words = [h.method === 1 ? 'Простая итерация' : 'Метод Зейделя'];
      if (epsDiffers) words.push(`ε = ${c.typed.eps}`);
      if (normDiffers) words.push(kNormNames[normOf(c.args)]);
      if (startDiffers) words.push(c.args.includes('--start=0') ? 'от X = 0' : 'от X = B');
      h.label = words.join(', ');
      h.kind = kinds[h.method][Math.min(used[h.method]++, 2)];
    }
  }

  // The runs of one system side by side: method, norm, eps, count, solution.
  function showCompared(compared) {
    const box = $('compare');
    box.hidden = compared.length < 2;
    if (box.hidden) return;
    const rows = compared.map((c) => {
      const tr = document.createElement('tr');
      const count = c.text.match(/Число итераций: (\d+)/);
      const xs = Array.from(c.text.matchAll(/^X(\d+) = (.*)$/gm), (m) => `X${m[1]} = ${m[2]}`);
      const cells = [methodOf(c) === 1 ? 'простая итерация' : methodOf(c) === 2 ? 'метод Зейделя' : '—',
                     kNormNames[normOf(c.args)], c.typed.eps,
                     c.refusal ? '—' : count ? chart.grouped(Number(count[1])) : '—',
                     c.refusal ? 'не решалась: условие сходимости не выполнено' : xs.join('; ') || '—'];
      cells.forEach((text, j) => {
        const cell = document.createElement(j === 0 ? 'th' : 'td');
        if (j === 0) cell.scope = 'row';
        cell.textContent = text.replace(/-/g, '−').replace(/−норма/, '-норма');
        tr.appendChild(cell);
      });
      return tr;
    });
    $('compare-table').tBodies[0].replaceChildren(...rows);
  }

  function drawChart() {
    const width = $('chart-box').clientWidth;
    if (!charted || charted.width === width) return;
    charted.width = width;
    const drawn = chart.draw({ svg: $('chart'), box: $('chart-box'), legend: $('legend'), caption: $('chart-text') },
                             charted.histories);
    $('figure').hidden = !drawn;
    // With no d to draw, the words alone.
    const newest = charted.histories[charted.histories.length - 1];
    $('no-chart').textContent = drawn ? '' : 'Графика нет: ни одно изменение d не было конечным положительным ' +
                                             'числом. ' + chart.describe(newest);
    $('no-chart').hidden = drawn;
  }
  new ResizeObserver(drawChart).observe($('chart-box'));
  // On paper the chart is drawn at the width of A4's text, so that its
  // text keeps its size; back on the screen, at the screen's.
  const kPaperWidth = 680;
  window.addEventListener('beforeprint', () => {
    if (!charted) return;
    chart.draw({ svg: $('chart'), box: { clientWidth: kPaperWidth }, legend: $('legend'), caption: $('chart-text') },
               charted.histories);
    charted.width = -1;
  });
  window.addEventListener('afterprint', drawChart);

  // The chart's and the table's k against the report's count, and the
  // report's X0... against the table's x1..., said once.
  function explainCount(r) {
    const h = r.history, k = h.points[h.points.length - 1][0];
    $('k-note').textContent = `На графике и в таблице k — номер прохода; первый проход (k = 1) вычисляет X(1) по ` +
      `${r.args.includes('--start=0') ? 'X(0) = 0' : 'X(0) = B'}. «Число итераций» в отчёте программы на единицу меньше ` +
      `числа проходов: здесь ${chart.passes(k)} — «Число итераций: ${chart.grouped(k - 1)}». Неизвестные ` +
      'программа нумерует с нуля (X0, X1, …), а таблица и CSV — с единицы (x1, x2, …): X0 отчёта — это x1 таблицы.';
    $('k-note').hidden = false;
    $('explain').hidden = false;
  }

  // Why the program refused the system: the norm it tested, the three
  // norms as it wrote them, and its verdict from the spectral radius of the
  // method's iteration matrix; what to try, with a press that does it: the
  // norm whose test holds, or, for A·x = b not diagonally dominant, the
  // equations reordered. A norm of exactly 1 is never called less than 1.
  const kNormWords = {
    m: ['m-норма ‖A‖∞ (наибольшая сумма модулей по строкам)', 'm-норме (по строкам)'],
    l: ['l-норма ‖A‖₁ (наибольшая сумма модулей по столбцам)', 'l-норме (по столбцам)'],
    k: ['k-норма, евклидова (норма Фробениуса)', 'k-норме (евклидовой, Фробениуса)'],
  };
  function explainRefusal(r) {
    const v = r.refusal, fromAxB = r.args.includes(kAxB), tested = v.norm || 'k';
    const shown = ([text, value]) => ((value < 1) === (Number(text) < 1) ? text : String(value)).replace('-', '−');
    const box = $('refusal');
    box.replaceChildren();
    const paragraph = (text) => { const p = document.createElement('p'); p.textContent = text; box.appendChild(p); return p; };
    paragraph(`Программа отказалась решать систему: она проверяет достаточное условие сходимости ‖A‖ < 1 по ` +
              `${kNormWords[tested][1]}, а здесь оно не выполнено. Нормы матрицы A, как их считает программа:`);
    const list = document.createElement('ul');
    list.className = 'norms';
    for (const [letter, norm] of [['m', v.rowSum], ['l', v.columnSum], ['k', v.euclidean]]) {
      const item = document.createElement('li');
      item.textContent = `${kNormWords[letter][0]}: ${shown(norm)} — ${norm[1] < 1 ? 'меньше 1' : 'не меньше 1'}` +
                         (letter === tested ? ' (эту норму проверяла программа)' : '');
      list.appendChild(item);
    }
    box.appendChild(list);
    const matrix = v.method === 1 ? 'метода простой итерации (это сама A)' : v.method === 2 ? 'метода Зейделя' : 'метода';
    const radius = v.radius ? shown(v.radius) : '';
    const dominant = v.rowSum[1] < 1;  // for A·x = b: |a_ii| > the sum of |a_ij| in every row
    const reorder = fromAxB && !dominant && !r.args.includes('--reorder');
    let verdict = 'Это условие достаточное, но не необходимое: итерации могут сходиться и тогда, когда оно не выполнено. ';
    if (v.verdict === 'diverges') {
      verdict += `Но здесь спектральный радиус матрицы перехода ${matrix} ρ = ${radius} не меньше 1: итерации, ` +
                 'вообще говоря, расходятся, и выбор нормы этого не изменит.';
    } else if (v.verdict === 'converges') {
      verdict += `Здесь спектральный радиус матрицы перехода ${matrix} ρ = ${radius} меньше 1: итерации сходятся. ` +
                 (v.holds ? `Достаточное условие выполнено по ${kNormWords[v.holds][1]}: с этой нормой программа ` +
                            'систему решит.'
                          : 'Но ни по одной из трёх норм достаточное условие не выполнено, и программа такую систему не решает.');
    } else if (v.verdict === 'unknown') {
      verdict += `Спектральный радиус матрицы перехода ${matrix} не удалось надёжно оценить${radius ? ` (${radius})` : ''}: ` +
                 'сойдутся ли итерации, неизвестно.';
    }
    paragraph(verdict);
    if (v.verdict !== 'converges' || !v.holds) {
      if (fromAxB && dominant) {
        paragraph('У матрицы системы уже есть диагональное преобладание: переставлять уравнения незачем.');
      } else if (fromAxB && r.args.includes('--reorder')) {
        // --reorder found no order: only other equations can give dominance.
        paragraph('Никакая перестановка уравнений не даёт диагонального преобладания. Что попробовать: замените ' +
                  'уравнения их линейными комбинациями (суммами и разностями уравнений, умноженных на числа) так, ' +
                  'чтобы в каждом новом уравнении преобладал коэффициент при своём неизвестном, и введите систему снова.');
      } else if (fromAxB) {
        paragraph('Что попробовать: переставьте уравнения системы A·x = b так, чтобы в каждой строке диагональный ' +
                  'элемент по модулю был больше суммы модулей остальных элементов строки (диагональное преобладание), ' +
                  'и введите её снова' + (kProgramOptions ? ' — или поручите перестановку программе.' : '.'));
      } else {
        paragraph('Что попробовать: если система получена из A·x = b, переставьте её уравнения так, чтобы в каждой ' +
                  'строке диагональный элемент по модулю был больше суммы модулей остальных (диагональное преобладание), ' +
                  'и приведите её к виду X = A·X + B заново — или введите её в виде A·x = b: программа приведёт её сама.');
      }
    }
    const actions = document.createElement('p');
    if (kProgramOptions && r.typed && r.typed.b && v.verdict === 'converges' && v.holds && v.holds !== tested) {
      actions.appendChild(solveAgainButton(`Решить по ${kNormWords[v.holds][1]}`, r, { norm: v.holds }));
    }
    if (kProgramOptions && r.typed && r.typed.b && reorder) {
      actions.appendChild(solveAgainButton('Решить, переставив уравнения', r, { reorder: true }));
    }
    if (actions.childElementCount > 0) box.appendChild(actions);
    box.hidden = false;
    $('explain').hidden = false;
  }

  // A press that solves r's system again with changes to its options, which
  // the page's controls then show too.
  function solveAgainButton(text, r, changes) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = text;
    onPress(button, () => {
      const s = { ...r.typed, ...changes };
      optionControls.write(s);
      grid.fill(s);
      startRun({ typing: grids.answersOf(s), args: argsOf(s.form, s), typed: s });
    });
    return button;
  }

  // The history's rows as the program wrote them: k,x1,...,xN,d,bound.
  function tableRows(h) {
    if (!h.rows) h.rows = h.csv.text().split('\n').filter((line) => line !== '').map((line) => line.split(','));
    return h.rows;
  }

  function fillTable(h, all) {
    const rows = tableRows(h), header = rows[0], body = rows.slice(1);
    const table = $('table');
    const count = all ? body.length : Math.min(body.length, kTableRows);
    $('table-caption').textContent = `${h.method === 1 ? 'Простая итерация' : 'Метод Зейделя'}: ` +
      `${chart.grouped(body.length)} ${chart.plural(body.length, 'строка', 'строки', 'строк')} истории`;
    const head = document.createElement('tr');
    for (const name of header) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = name === 'bound' ? 'граница' : name;
      head.appendChild(cell);
    }
    table.tHead.replaceChildren(head);
    const fragment = document.createDocumentFragment();
    for (let i = 0; i < count; i++) {
      const tr = document.createElement('tr');
      body[i].forEach((value, j) => {
        const cell = document.createElement(j === 0 ? 'th' : 'td');
        if (j === 0) cell.scope = 'row';
        cell.textContent = value;
        tr.appendChild(cell);
      });
      fragment.appendChild(tr);
    }
    table.tBodies[0].replaceChildren(fragment);
    table.dataset.rows = String(body.length);
    $('table-thinned').hidden = body.length <= 10000;
    $('table-more').hidden = count === body.length;
    $('table-more').textContent = `Показать все ${chart.grouped(body.length)} ` +
      chart.plural(body.length, 'строку', 'строки', 'строк');
  }

  onPress($('table-toggle'), () => {
    if (!shownHistory) return;
    const open = $('table-box').hidden;
    if (open) fillTable(shownHistory, false);
    $('table-box').hidden = !open;
    $('table-toggle').setAttribute('aria-expanded', String(open));
  });
  onPress($('table-more'), () => { if (shownHistory) fillTable(shownHistory, true); });
  onPress($('table-copy'), () => {
    if (!shownHistory) return;
    const text = tableRows(shownHistory).map((row) => row.join('\t')).join('\n') + '\n';
    copy(text, $('table-said'), 'Таблица скопирована: вставьте её в электронную таблицу.');
  });
  onPress($('table-save'), () => {
    if (shownHistory) saveFile(shownHistory.csv.bytes(), 'itersolve-trace.csv', 'text/csv');
  });


  // ---- The program's options ---------------------------------------------------

  // The options of the panel's controls (shown only where the program has them).
  const optionControls = {
    read: () => ({ norm: $('grid-norm').value, details: $('grid-details').checked,
                   reorder: $('grid-reorder').checked, start: $('grid-start').value }),
    write: (s) => {
      if (s.norm) $('grid-norm').value = s.norm;
      if (s.details !== undefined) $('grid-details').checked = s.details;
      if (s.reorder !== undefined) $('grid-reorder').checked = s.reorder;
      if (s.start) $('grid-start').value = s.start;
      sayOptions();
    },
  };
  $('options').hidden = !kProgramOptions;
  // The options in a few words, on the line that opens them.
  function sayOptions() {
    const o = optionControls.read();
    $('options-said').textContent = [kNormNames[o.norm], o.details ? 'подробный отчёт' : 'краткий отчёт',
      o.start === '0' ? 'X(0) = 0' : 'X(0) = B', ...(o.reorder ? ['перестановка уравнений'] : [])].join(', ');
  }
  for (const id of ['grid-norm', 'grid-start', 'grid-details', 'grid-reorder']) $(id).addEventListener('change', sayOptions);
  sayOptions();

  // The program's arguments for a run in form ('ax-b' or 'x') with the options o.
  function argsOf(form, o) {
    const args = form === 'ax-b' ? [kAxB] : [];
    if (!kProgramOptions) return args;
    if (o.norm !== 'k') args.push('--norm=' + o.norm);
    if (o.details) args.push('--details');
    if (o.reorder && form === 'ax-b') args.push('--reorder');
    if (o.start === '0') args.push('--start=0');
    return args;
  }
  // A dialogue's run: the form of «A·x = b», the panel's options.
  function dialogueArgs() { return argsOf(axB ? 'ax-b' : 'x', optionControls.read()); }
  function normOf(args) {
    const given = args.find((a) => a.startsWith('--norm='));
    return given ? given.slice('--norm='.length) : 'k';
  }
  function optionsOfArgs(args) {
    return { norm: normOf(args), details: args.includes('--details'), reorder: args.includes('--reorder'),
             start: args.includes('--start=0') ? '0' : 'b' };
  }
  // The options of a run in words, for its printed report.
  function optionWords(args) {
    const words = [`условие сходимости и правило остановки — по ${kNormWords[normOf(args)][1]}`];
    if (args.includes('--reorder')) words.push('уравнения при необходимости переставляются для диагонального преобладания');
    words.push(args.includes('--start=0') ? 'начальное приближение X(0) = 0' : 'начальное приближение X(0) = B');
    return words;
  }

  // ---- «Ввод таблицей» --------------------------------------------------------

  const grid = grids.create({
    size: $('grid-size'), forms: document.getElementsByName('grid-form'), precision: $('grid-eps'),
    methods: document.getElementsByName('grid-method'), cells: $('grid-cells'), problemBox: $('grid-problem'),
    solve: buttons.solve, said: (text) => say($('grid-said'), text), options: optionControls,
    onForm: () => {},
  }, solveFromGrid);

  function openGrid(open) {
    $('grid-panel').hidden = !open;
    buttons.gridToggle.setAttribute('aria-expanded', String(open));
  }
  buttons.gridToggle.addEventListener('click', () => {
    const open = $('grid-panel').hidden;
    openGrid(open);
    if (open) grid.first().focus();
  });

  // «Решить»: a fresh run typed the grid's answers, one at each prompt.
  function solveFromGrid(s) {
    if (!ready) return;
    engaged = true;
    const question = run && run.catching && !run.over
      ? 'Идут вычисления. Прервать их и решить систему из таблицы?'
      : 'Начатый диалог будет потерян. Решить систему из таблицы?';
    startFresh(question, 'Решить', () => {
      dropOffer();
      field.value = '';
      startRun({ typing: grids.answersOf(s), args: argsOf(s.form, s), typed: s });
      entry.scrollIntoView({ block: 'nearest' });
    });
  }

  // «Ссылка на систему»: the grid's system in a link's fragment, copied and shown.
  buttons.link.addEventListener('click', () => {
    if (grid.problems().length > 0) {
      say($('grid-said'), 'Сначала заполните таблицу: в ссылку попадает вся система.');
      buttons.solve.click();
      return;
    }
    const link = location.href.replace(/#.*$/, '') + links.encode(grid.system());
    $('link-text').value = link;
    $('link-box').hidden = false;
    copy(link, $('grid-said'), 'Ссылка скопирована: по ней откроется эта же система в таблице.');
  });
  $('link-text').addEventListener('focus', () => $('link-text').select());

  // A link's system: into the grid, and solved at once.
  function openLink(first) {
    const s = links.decode(location.hash);
    if (s === null) return false;
    if (s.broken) {
      if (!first) say($('said'), 'Ссылка на систему повреждена: таблица не изменена.');
      return false;
    }
    grid.fill(s);
    openGrid(true);
    if (first) {
      startRun({ typing: grids.answersOf(s), args: argsOf(s.form, s), typed: s });
    } else {
      solveFromGrid(s);
    }
    return true;
  }
  window.addEventListener('hashchange', () => openLink(false));

  onPress(buttons.print, () => window.print());

  // ---- Start ---------------------------------------------------------------

  if (typeof createItersolve !== 'function') {
    loadFailed('itersolve.js не найден');
  } else if (!openLink(true)) {
    startRun();
  }
})();
