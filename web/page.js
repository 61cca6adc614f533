// page.js: itersolve in the page's terminal widget. The widget is the
// terminal and this file its line discipline: what is typed is echoed and
// edited (Backspace) until Enter hands the line to the program, a paste is
// typed as it is, Ctrl-D at the start of a line ends the input, and Ctrl-C
// during the passes asks them to stop (at a prompt, it ends the run). After
// each run, Enter starts a new one.
(function () {
  'use strict';

  const kStartAgain = 'Нажмите Enter, чтобы начать заново.';

  const term = new Terminal({
    convertEol: true,       // the program ends its lines with \n alone
    screenReaderMode: true, // the screen's text is in the page, for readers and tests
    cursorBlink: true,
    fontSize: 15,
    scrollback: 5000,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));
  fit.fit();
  window.addEventListener('resize', () => fit.fit());
  term.focus();

  const encoder = new TextEncoder();
  let run = null;  // the run the keys go to

  // The run's side of the standard streams and of Ctrl-C (see
  // terminal_library.js, terminal_web.cpp and interrupt_web.cpp).
  function bridgeFor(r) {
    return {
      columns: () => term.cols,
      write: (bytes) => { if (run === r) term.write(bytes); },
      read: (room) => new Promise((resolve) => { r.reader = { resolve, room }; deliver(r); }),
      catching: (on) => { r.catching = on; if (on) r.interrupted = false; },
      interrupted: () => r.interrupted,
      wantsItsTurn: () => {
        const now = performance.now();
        if (now - r.lastTurn < 100) return false;
        r.lastTurn = now;
        return true;
      },
    };
  }

  // Hands the program what it waits for: queued bytes up to its room, or
  // the end of input.
  function deliver(r) {
    if (!r.reader) return;
    if (r.pending.length === 0 && !r.ended) return;
    const n = Math.min(r.reader.room, r.pending.length);
    const bytes = Uint8Array.from(r.pending.splice(0, n));
    const reader = r.reader;
    r.reader = null;
    reader.resolve(bytes);
  }

  function over(r) {
    if (r.over) return;
    r.over = true;
    term.write(kStartAgain + '\n');
  }

  function startRun() {
    const r = { pending: [], line: '', reader: null, ended: false, catching: false,
                interrupted: false, lastTurn: performance.now(), over: false };
    run = r;
    createItersolve({ terminal: bridgeFor(r), onExit: () => over(r) });
  }

  function queueLine(r, text) {
    for (const byte of encoder.encode(text)) r.pending.push(byte);
    deliver(r);
  }

  term.onData((data) => {
    for (const ch of data) {
      const r = run;
      if (r.over) {
        if (ch === '\r') { term.write('\n'); startRun(); }
        continue;
      }
      if (ch === '\r' || ch === '\n') {
        term.write('\n');
        queueLine(r, r.line + '\n');
        r.line = '';
      } else if (ch === '\x7f' || ch === '\b') {
        if (r.line.length > 0) {
          const letters = Array.from(r.line);
          letters.pop();
          r.line = letters.join('');
          term.write('\b \b');
        }
      } else if (ch === '\x03') {  // Ctrl-C
        if (r.catching) {
          r.interrupted = true;
        } else {
          term.write('^C\n');
          over(r);
        }
      } else if (ch === '\x04') {  // Ctrl-D
        if (r.line === '') {
          r.ended = true;
          deliver(r);
        } else {
          queueLine(r, r.line);
          r.line = '';
        }
      } else if (ch >= ' ') {
        r.line += ch;
        term.write(ch);
      }
    }
  });

  startRun();
})();
