// page_test.mjs SITE ONE_FILE NODE_PROGRAM [SCREENSHOTS]: the page in headless
// Chromium, as a student meets it on a laptop and on a phone, light and
// dark. Serves SITE from a plain static server on 127.0.0.1 and opens
// ONE_FILE and SITE's index.html from file://; NODE_PROGRAM (the program
// under Node.js) gives the bytes the page's must equal. Chromium is found on
// PATH, or in CHROMIUM. Each case is a row of the table below; a wait that
// fails ends its case at once, and the whole run is bounded, so a frozen
// page fails in minutes, not hours. Screenshots of the moments a student
// sees go to SCREENSHOTS. Exits 0 when every check holds.
import { mkdtempSync, readFileSync, rmSync, existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { spawnSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { chromiumPath, serveSite } from './static_site.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || 'build/web/site');
const oneFile = path.resolve(process.argv[3] || 'build/web/itersolve.html');
const nodeProgram = path.resolve(process.argv[4] || 'build/web/itersolve.js');
const shots = path.resolve(process.argv[5] || 'build/web/screenshots');
const axeSource = path.join(here, 'node_modules', 'axe-core', 'axe.min.js');
const kWait = 30000;          // one wait
const kWholeRun = 480000;     // every case together
const kDevices = {
  laptop: { viewport: { width: 1280, height: 800 } },
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

// ---- Checks ------------------------------------------------------------------

let failures = 0;
function check(ok, what, detail) {
  if (ok) { console.log('ok   ' + what); return; }
  failures++;
  console.log('FAIL ' + what + (detail !== undefined ? '\n--- ---\n' + detail + '\n---' : ''));
}

// A wait that failed: the case ends here.
class Stop extends Error {}

// ---- The browser and the native program --------------------------------------

// The program under Node.js on input, with args: its output and, asked
// for, the history it writes (--trace). Killed if it outlives the wait.
function native(input, args = [], withTrace = false) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'itersolve-page-'));
  try {
    const trace = path.join(folder, 'trace.csv');
    const result = spawnSync(process.execPath, [nodeProgram, ...args, ...(withTrace ? ['--trace=' + trace] : [])],
                             { input, timeout: kWait, killSignal: 'SIGKILL', maxBuffer: 1 << 26 });
    return { stdout: result.stdout.toString('utf8'), status: result.status,
             trace: withTrace && existsSync(trace) ? readFileSync(trace) : null };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The text of a PDF, by poppler's pdftotext (tools/install-deps web); a
// missing pdftotext fails the check that needs it, by name.
function pdftotextMissing() { return spawnSync('pdftotext', ['-v']).error !== undefined; }
function pdfText(pdf) {
  if (pdftotextMissing()) return 'pdftotext is missing: tools/install-deps web';
  const result = spawnSync('pdftotext', ['-layout', '-enc', 'UTF-8', '-', '-'], { input: pdf, timeout: kWait, killSignal: 'SIGKILL' });
  return result.status === 0 ? result.stdout.toString('utf8') : 'pdftotext failed: ' + result.stderr;
}

// ---- A page under test -----------------------------------------------------------

const kTextOf = `(() => {
  const lines = Array.from(document.querySelectorAll('#transcript .line, #transcript .note, #transcript > div:not(.run)'),
                          (l) => l.textContent);
  return lines.join('\\n') + '\\n' + document.getElementById('prompt').textContent;
})()`;

class Page {
  constructor(page, kind) {
    this.page = page;
    this.kind = kind;
    page.on('pageerror', (error) => check(false, 'no error in the page: ' + error.message));
  }

  // The transcript as the page shows it, its notes too, with the open line and the field.
  async text() {
    return await this.page.evaluate(kTextOf) + await this.page.locator('#line').inputValue();
  }

  // Waits for fn(arg) in the page to be true; what says what failed.
  async until(fn, arg, what) {
    try {
      await this.page.waitForFunction(fn, arg, { timeout: kWait });
    } catch {
      check(false, what, await this.text().catch(() => '(no page)'));
      throw new Stop();
    }
  }

  // Waits for a condition on the transcript: a text it holds, or a RegExp.
  async waitFor(wanted, what) {
    const source = wanted instanceof RegExp ? wanted.source : null;
    await this.until(([text, pattern, textOf]) => {
      // eslint-disable-next-line no-eval
      const shown = eval(textOf);
      return pattern !== null ? new RegExp(pattern).test(shown) : shown.includes(text);
    }, [wanted instanceof RegExp ? null : wanted, source, kTextOf], what);
  }

  async waitForSelector(selector, what, state = 'visible') {
    try {
      await this.page.waitForSelector(selector, { state, timeout: kWait });
    } catch {
      check(false, what, await this.text().catch(() => '(no page)'));
      throw new Stop();
    }
  }

  async waitForStatus(pattern, what) {
    await this.until((p) => new RegExp(p).test(document.getElementById('status').innerText), pattern.source, what);
  }

  async answer(text) {
    await this.page.locator('#line').fill(text);
    await this.page.keyboard.press('Enter');
  }

  async typeSystem(lines) {
    for (const line of lines) await this.answer(line);
  }

  async paste(text) {
    await this.page.evaluate((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      document.getElementById('line')
          .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
  }

  // A press as the device makes it: a tap on a phone, a click elsewhere.
  async press(selector) {
    const target = this.page.locator(selector);
    if (this.kind.startsWith('phone')) await target.tap(); else await target.click();
  }

  async newRun() {
    await this.waitFor('Нажмите Enter, чтобы начать заново', 'the offer to start again');
    await this.page.locator('#line').press('Enter');
    await this.waitFor(/начать заново[^\n]*\n+Введите размер квадратной матрицы: $/, 'a new run');
  }

  async focused() { return this.page.evaluate(() => document.activeElement && document.activeElement.id); }

  // «Ввод таблицей» opened, and a system put in its controls and cells: s
  // is { form, N, eps, method, a: [[...]], b: [...] } of texts.
  async fillGrid(s) {
    if (await this.page.locator('#grid-panel').isHidden()) await this.press('#grid-toggle');
    await this.page.locator(`input[name="grid-form"][value="${s.form}"]`).check();
    await this.page.locator('#grid-size').selectOption(String(s.N));
    await this.page.locator('#grid-eps').selectOption(s.eps);
    await this.page.locator(`input[name="grid-method"][value="${s.method}"]`).check();
    const cells = this.page.locator('#grid-cells input');
    const values = [...s.a.flat(), ...s.b];
    for (let i = 0; i < values.length; i++) await cells.nth(i).fill(values[i]);
  }

  async gridValues() {
    return this.page.evaluate(() => Array.from(document.querySelectorAll('#grid-cells input'),
                                               (c) => [c.getAttribute('aria-label'), c.value]));
  }

  // The runs' texts as «Копировать всё» copies them.
  async runTexts() {
    await this.page.evaluate(() => { document.getElementById('said').textContent = ''; });
    await this.page.locator('#copy').click();
    await this.until(() => document.getElementById('said').textContent !== '', null, '«Копировать всё»');
    return (await this.clipboard()).split('-'.repeat(40) + '\n');
  }

  async reports() {
    return this.page.evaluate((t) => Array.from(document.querySelectorAll('#transcript .note'))
      .filter((n) => n.textContent.startsWith(t)).length, kStartAgain);
  }

  async waitForReports(n, what) {
    await this.until(([t, count]) => Array.from(document.querySelectorAll('#transcript .note'))
      .filter((note) => note.textContent.startsWith(t)).length === count, [kStartAgain, n], what);
  }

  async clipboard() { return this.page.evaluate(() => navigator.clipboard.readText()); }

  async shot(name) {
    await this.page.screenshot({ path: path.join(shots, `${this.kind}-${name}.png`) });
  }

  // axe-core's every rule at this moment: no violation.
  async accessible(moment) {
    if (!await this.page.evaluate(() => typeof window.axe === 'object')) {
      await this.page.addScriptTag({ content: readFileSync(axeSource, 'utf8') });
    }
    const violations = await this.page.evaluate(async () => {
      const result = await window.axe.run(document, { resultTypes: ['violations'] });
      return result.violations.map((v) => `${v.id} (${v.impact}): ${v.help} — ` +
                                          v.nodes.map((n) => n.target.join(' ') + ' ' + n.failureSummary).join('; '));
    });
    check(violations.length === 0, `${this.kind}: axe finds no violation ${moment}`, violations.join('\n'));
  }

  // The chart's k labels and caption, the history's rows, as the page has them.
  async chart() {
    return this.page.evaluate(() => ({
      kLabels: Array.from(document.querySelectorAll('#chart .k-label'), (t) => t.textContent),
      dLabels: Array.from(document.querySelectorAll('#chart .d-label'), (t) => t.textContent),
      caption: document.getElementById('chart-text').textContent,
      legend: document.getElementById('legend').textContent,
      shown: !document.getElementById('history').hidden && !document.getElementById('figure').hidden,
    }));
  }
}

const kReport = ['X0 = 1.764', 'X1 = 1.47', 'Число итераций: 5', 'Первая норма матрицы A: 0.5',
                 'Вторая норма матрицы A: 0.6', 'Третья норма матрицы A: 0.469042'];
const kSystem = ['2', '0.001', '0.1', '0.4', '0.1', '0.2', '1', '1', '2'];
const kSystemText = kSystem.join('\n') + '\n';
const kEndless = '1 0.1\n0.999999999999\n1 1\n';
const kRefused = '2 0.001\n1 0.9\n0.1 0.2\n1 1\n2\n';
// 206 784 830 passes, the last of which leaves X as it was.
const kStops = '1 1e-9\n0.9999999\n1 1\n';
const kTenByTen = (() => {
  const rows = [];
  for (let i = 0; i < 10; i++) rows.push(Array.from({ length: 10 }, (_, j) => (i === j ? '0.05' : '0.025')).join(' '));
  return '10 0.001\n' + rows.join('\n') + '\n' + Array(10).fill('1').join(' ') + '\n1\n';
})();
const kStartAgain = 'Нажмите Enter, чтобы начать заново';
// What the page gives every run by default, besides --ax-b: the details after the report.
const kPageOptions = ['--details'];

// Relative luminance and contrast, as WCAG defines them, of CSS rgb() colours.
function contrast(a, b) {
  const lum = (c) => {
    const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map(Number).map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// Waits for a download started by press, and gives its bytes.
async function download(p, press) {
  let saved;
  try {
    [saved] = await Promise.all([p.page.waitForEvent('download', { timeout: kWait }), press()]);
  } catch {
    check(false, 'a download', await p.text());
    throw new Stop();
  }
  return { name: saved.suggestedFilename(), bytes: await readFile(await saved.path()) };
}

// A textbook's 4 x 4 system A·x = b, diagonally dominant, x = (1, 2, -1, 1).
const kTextbook = { form: 'ax-b', N: 4, eps: '0.0001', method: '2',
                    a: [['10', '-1', '2', '0'], ['-1', '11', '-1', '3'], ['2', '-1', '10', '-1'], ['0', '3', '-1', '8']],
                    b: ['6', '25', '-11', '15'] };
const kTextbookAnswers = [String(kTextbook.N), kTextbook.eps, ...kTextbook.a.flat(), ...kTextbook.b, kTextbook.method];

// Whether each of the elements is inside the window.
const kInWindow = `((ids) => ids.map((id) => {
  const box = document.getElementById(id).getBoundingClientRect();
  return box.height > 0 && box.top >= 0 && box.bottom <= innerHeight;
}))`;

// ---- The cases -------------------------------------------------------------------

// The editing keys on an answer line: each leaves the field showing what it
// shows, and Enter sends exactly that, so every element is taken. Typed at
// the element prompts of a 10x10 system.
const kEditingKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Delete', 'Insert',
                      'PageUp', 'PageDown', 'F2', 'F8', 'Control+ArrowLeft', 'Control+ArrowRight', 'Escape',
                      'Shift+Tab'];

const kCases = [
  ['a system typed key by key, mended with Backspace, gives the native report', async (p) => {
    await p.page.locator('#line').pressSequentially('3');
    await p.page.keyboard.press('Backspace');
    await p.page.keyboard.type('2');
    await p.page.keyboard.press('Enter');
    await p.typeSystem(kSystem.slice(1));
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the report');
    const text = await p.text();
    for (const line of ['Введите размер квадратной матрицы: 2\n', 'A[1][1] = 0.2\n', '0.1 0.4 \n', 'В[2] = 1\n', ...kReport])
      check(text.includes(line), 'the transcript shows ' + JSON.stringify(line), text);
    check(!/Неверное значение/.test(text), 'nothing refused', text);
  }],

  ['every editing key leaves the line as shown, and Enter sends only that', async (p) => {
    await p.typeSystem(['10', '0.1']);
    for (const key of kEditingKeys) {
      await p.waitFor(/A\[\d\]\[\d\] = $/, 'an element prompt before ' + key);
      await p.page.locator('#line').fill('');
      await p.page.locator('#line').pressSequentially('15');
      await p.page.keyboard.press(key);
      await p.page.locator('#line').focus();
      await p.page.keyboard.press('End');
      await p.page.keyboard.press('ArrowLeft');
      await p.page.keyboard.type('.');
      const shown = await p.page.locator('#line').inputValue();
      check(shown === '1.5', key + ': the field shows 1.5', shown);
      await p.page.keyboard.press('Enter');
    }
    await p.waitFor('A[1][5] = ', 'the prompt after the keys');
    const text = await p.text();
    check(!/Неверное значение/.test(text), 'no key sent what the field did not show', text);
    check((text.match(/\] = 1\.5\n/g) || []).length === kEditingKeys.length, 'each element taken as 1.5', text);
  }],

  ['cells pasted from a spreadsheet give the native report', async (p) => {
    await p.paste('2\t0.001\r\n0.1\t0.4\r\n0.1\t0.2\r\n1\t1\r\n2\r\n');
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the report of the pasted system');
    const text = await p.text();
    for (const line of kReport) check(text.includes(line), 'the pasted system shows ' + line, text);
    check(!/Неверное значение/.test(text), 'no pasted number refused', text);
  }],

  ['a paste with CR-only line ends, as an old Mac file, gives the native report', async (p) => {
    await p.paste(kSystem.join('\r') + '\r');
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the report of a CR-only paste');
    const text = await p.text();
    check(!/Неверное значение/.test(text) && text.includes('A[1][1] = \n'), 'every line taken', text);
  }],

  ['a paste whose last line is partial sends the whole lines and keeps the rest in the field', async (p) => {
    await p.paste('2 0.001\n0.1 0.4\n0.1');
    await p.waitFor('A[1][0] = ', 'the prompt after the whole lines');
    check(await p.page.locator('#line').inputValue() === '0.1', 'the partial line stays in the field',
          await p.page.locator('#line').inputValue());
    const text = await p.page.evaluate(kTextOf);
    check(!text.includes('A[1][0] = 0.1'), 'and is not sent', text);
    await p.page.locator('#line').press('Enter');
    await p.waitFor(/A\[1\]\[0\] = 0\.1\nA\[1\]\[1\] = $/, 'Enter sends it then');
  }],

  ['Ctrl+C copies a selection, and without one stops the passes; Ctrl+V pastes', async (p) => {
    await p.paste(kEndless);
    await p.waitForSelector('#interrupt', 'the «Прервать» button during the passes');
    await p.waitForStatus(/Итерации: /, 'the progress line');
    await p.page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('#transcript .line'));
      document.getSelection().removeAllRanges();
      document.getSelection().addRange(range);
    });
    await p.page.keyboard.press('Control+C');
    const copied = await p.clipboard();
    check(copied.startsWith('Введите размер квадратной матрицы:'), 'Ctrl+C copies the selection', copied);
    check(await p.page.locator('#interrupt').isVisible(), 'and the passes go on');
    await p.page.evaluate(() => document.getSelection().removeAllRanges());
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+C');
    await p.waitFor('Третья норма матрицы A: 1', 'the report after Ctrl-C');
    const text = await p.text();
    check(text.includes('Точность не достигнута: счёт прерван.\nРешение системы:'), 'the report says why', text);
    check(!text.includes('Итерации: '), 'no progress line in the transcript', text);
    check(await p.page.locator('#status').textContent() === '', 'the progress line is gone');
    const { caption } = await p.chart();
    check(/Простая итерация: [\d\u00a0]+ проход\S*; счёт прерван на проходе/.test(caption),
          'the chart says the run was interrupted', caption);
    await p.newRun();
    await p.page.evaluate(() => navigator.clipboard.writeText('2 0.001'));
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+V');
    check(await p.page.locator('#line').inputValue() === '2 0.001', 'Ctrl+V pastes into the line');
  }],

  ['a selection inside the field and Ctrl+C copies it, and the dialogue goes on', async (p) => {
    // Chromium's document selection holds the field's; Firefox's does not,
    // and the second time round the page meets one like it.
    for (const [n, documentSees] of [[1, true], [2, false]]) {
      if (!documentSees) {
        await p.page.evaluate(() => {
          const own = Document.prototype.getSelection;
          document.getSelection = function () {
            const selection = own.call(this);
            return document.activeElement.tagName === 'INPUT' ? { toString: () => '' } : selection;
          };
        });
      }
      await p.page.locator('#line').fill('0.125');
      const [from, to] = documentSees ? [2, 5] : [0, 3];
      await p.page.evaluate(([f, t]) => document.getElementById('line').setSelectionRange(f, t), [from, to]);
      await p.page.keyboard.press('Control+C');
      check(await p.clipboard() === '0.125'.slice(from, to), 'the selected part is copied', await p.clipboard());
      await p.page.locator('#line').press('Enter');
      await p.until(([n]) => (document.getElementById('transcript').textContent.match(/Неверное значение!/g) || []).length === n,
                    [n], 'the line sent afterwards');
      const text = await p.text();
      check(!text.includes('^C') && text.includes('Введите размер квадратной матрицы: 0.125\nНеверное значение!\n' +
                                                  'itersolve: размер матрицы - целое число от 1 до 10\n'),
            documentSees ? 'the run was not ended' : 'nor where the document\'s selection leaves out the field\'s', text);
    }
  }],

  ['Ctrl+Shift+C is the browser\'s: it never stops the passes', async (p) => {
    await p.paste(kEndless);
    await p.waitForStatus(/Итерации: /, 'the progress line');
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+Shift+C');
    // Each new drawing of the line comes after the passes have looked for a stop.
    for (let i = 0; i < 2; i++) {
      const before = await p.page.locator('#status').textContent();
      await p.until((b) => document.getElementById('status').textContent !== b, before, 'the passes go on');
    }
    check(await p.page.locator('#interrupt').isVisible() && !(await p.text()).includes('счёт прерван'),
          'the passes still run after Ctrl+Shift+C', await p.text());
  }],

  ['the buttons: «Пример», «Решить другим методом», the chart, copy and save', async (p) => {
    await p.page.locator('#example').click();
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the example\'s report');
    await p.waitForSelector('#chart polyline', 'the chart after the report');
    const points = await p.page.locator('#chart polyline').getAttribute('data-points');
    check(points === '6', 'the chart has a point for each of the 6 passes', points);
    const first = await p.chart();
    check(first.legend.includes('граница: d должно стать меньше 0.00113') &&
          await p.page.locator('#chart line.bound').count() === 1, 'the bound\'s line and its legend', first.legend);
    check(first.caption.includes('d = 0.00112 стало меньше границы 0.00113'),
          'the caption tells the last change from the bound', first.caption);
    await p.page.locator('#other-method').click();
    await p.waitFor(/Число итераций: 5[\s\S]*Число итераций: 7/, 'the report by the other method');
    const text = await p.text();
    check(text.includes('X0 = 1.765\nX1 = 1.47\nЧисло итераций: 7'), 'simple iteration\'s report', text);
    await p.until(() => document.querySelectorAll('#chart polyline').length === 2, null, 'both curves');
    const { caption } = await p.chart();
    check(caption.includes('Метод Зейделя: 6 проходов') && caption.includes('Простая итерация: 8 проходов'),
          'the chart says both curves in words', caption);
    await p.page.locator('#chart').hover({ position: { x: 100, y: 100 } });
    const label = await p.page.locator('#chart .tip').textContent();
    check(/^k = \d+, d = /.test(label) && await p.page.locator('#chart .tip').getAttribute('visibility') === 'visible',
          'the pointer shows k and d', label);
    await p.page.mouse.move(5, 5);
    check(await p.page.locator('#chart .tip').getAttribute('visibility') === 'hidden',
          'and the tip is gone when the pointer leaves');
    await p.page.locator('#copy').click();
    await p.until(() => document.getElementById('said').textContent !== '', null, '«Копировать всё» says it copied');
    const copied = await p.clipboard();
    const runs = copied.split('-'.repeat(40) + '\n');
    check(runs.length === 2 && runs.every((r) => r.startsWith('Введите размер квадратной матрицы: ')) &&
          runs[0].includes('Число итераций: 5') && runs[1].includes('Число итераций: 7'),
          'the copy holds each run\'s text, a separator between them', copied);
    check(!copied.includes('Нажмите Enter') && !copied.includes('← простая итерация'),
          'and none of the page\'s own lines', copied);
    const saved = await download(p, () => p.page.locator('#save').click());
    check(saved.name === 'itersolve.txt' && saved.bytes.toString('utf8') === copied,
          'the transcript is saved as a .txt file, as copied', saved.name);
  }],

  ['the menu says that its «Метод Гаусса» is simple iteration', async (p) => {
    await p.paste(kSystemText.replace(/2\n$/, ''));
    await p.waitFor('2. Метод Зейделя', 'the menu');
    const aside = await p.page.evaluate(() => {
      const line = Array.from(document.querySelectorAll('#transcript .line')).find((l) => l.textContent === '1. Метод Гаусса');
      return line ? getComputedStyle(line, '::after').content : '';
    });
    check(aside.includes('простая итерация'), 'beside item 1: it is simple iteration', aside);
  }],

  ['«Конец ввода» and Ctrl+D end the input; Ctrl+C at a prompt ends the run', async (p) => {
    await p.answer('2');
    await p.waitFor('Введите точность вычислений: ', 'the second prompt');
    await p.page.locator('#end-input').click();
    await p.waitForSelector('#ask', '«Конец ввода» in a dialogue begun asks first');
    await p.page.locator('#ask-yes').click();
    await p.waitFor('itersolve: ввод данных прерван\n' + kStartAgain, '«Конец ввода»');
    await p.newRun();
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+D');
    await p.waitFor(/матрицы: \nitersolve: ввод данных прерван\nНажмите Enter/, 'Ctrl+D on an empty line');
    await p.newRun();
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+C');
    await p.waitFor('Введите размер квадратной матрицы: ^C\n' + kStartAgain, 'Ctrl-C at a prompt');
  }],

  ['«Конец ввода» and Ctrl+D with a line typed send it without its end, as a terminal does', async (p) => {
    for (const [how, press] of [['«Конец ввода»', () => p.page.locator('#end-input').click()],
                                ['Ctrl+D', () => p.page.keyboard.press('Control+D')]]) {
      await p.page.locator('#line').fill('2');
      await press();
      // The program has the 2 and waits for more, as its word may go on.
      await p.until(() => document.getElementById('line').value === '' &&
                          !document.getElementById('end-input').hidden, null, how + ': the line is sent');
      await p.page.locator('#line').focus();
      await p.page.keyboard.press('Control+D');
      await p.waitFor(/матрицы: 2Введите точность вычислений: \nitersolve: ввод данных прерван\nНажмите Enter/,
                      how + ' with a typed line, then on an empty one');
      await p.newRun();
    }
  }],

  ['the browser keeps its own keys', async (p) => {
    const blocked = await p.page.evaluate(() => {
      const seen = [];
      for (const code of ['KeyF', 'KeyP', 'KeyS', 'KeyL', 'KeyR']) {
        const event = new KeyboardEvent('keydown', { code, key: code.slice(3).toLowerCase(), ctrlKey: true,
                                                     bubbles: true, cancelable: true });
        document.getElementById('line').dispatchEvent(event);
        if (event.defaultPrevented) seen.push(code);
      }
      return seen;
    });
    check(blocked.length === 0, 'Ctrl+F, Ctrl+P, Ctrl+S, Ctrl+L and Ctrl+R are left to the browser', blocked.join(' '));
    const icon = await p.page.locator('link[rel="icon"]').getAttribute('href');
    check(icon !== null && icon.startsWith('data:'), 'a favicon of its own, which costs no request');
  }],

  // ---- A long run in view, on a laptop and a phone --------------------------------
  ...['laptop', 'phone'].map((kind) => [`${kind}: a long run keeps its progress line and «Прервать» in view`, async (p) => {
    await p.page.locator('#example').click();  // a transcript taller than the window
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the example\'s report');
    await p.page.locator('#line').press('Enter');
    await p.waitFor(/начать заново[^\n]*\n+Введите размер квадратной матрицы: $/, 'a new run');
    await p.paste(kEndless);
    await p.waitForStatus(/Итер(ации:|\.) .*, (изменение|d =) .*, нужно (меньше|<) [^,]*, \S/,
                          'the whole progress line, time left too');
    const inView = await p.page.evaluate(() => {
      const inside = (id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return box.width > 0 && box.top >= 0 && box.bottom <= innerHeight && box.left >= 0 && box.right <= innerWidth;
      };
      const status = document.getElementById('status');
      const lines = Math.round(status.getBoundingClientRect().height / parseFloat(getComputedStyle(status).lineHeight));
      const above = document.getElementById('line').getBoundingClientRect().bottom <=
                    document.getElementById('run-bar').getBoundingClientRect().top;
      return { status: inside('status'), interrupt: inside('interrupt'), field: inside('line') && above, lines,
               fields: Array.from(status.querySelectorAll('.field'), (f) => f.getBoundingClientRect().right <= innerWidth) };
    });
    check(inView.status && inView.interrupt, 'the progress line and «Прервать» are inside the window', JSON.stringify(inView));
    check(inView.field, 'and so is the answer field, above them, uncovered', JSON.stringify(inView));
    check(inView.fields.length === 4 && inView.fields.every(Boolean) && inView.lines <= 2,
          'every field of the line shows whole, in two lines at most', JSON.stringify(inView));
    await p.shot('long-run');
    await p.press('#interrupt');
    await p.waitFor('Точность не достигнута: счёт прерван.', 'the report after «Прервать»');
    check(await p.focused() === 'line', 'the answer field has the focus after «Прервать»', await p.focused());
    check(await p.page.locator('#run-bar').isHidden(), 'and the bar is gone');
  }, kind]),

  // ---- Buttons that keep the dialogue ------------------------------------------
  ['«Пример» mid-dialogue asks first, and then starts afresh', async (p) => {
    await p.typeSystem(['3', '0.01', '0.2']);
    await p.waitFor('A[0][1] = ', 'the second element prompt');
    await p.page.locator('#example').click();
    await p.waitForSelector('#ask', 'a question before the dialogue is lost');
    await p.shot('ask');
    await p.page.locator('#ask-no').click();
    await p.waitForSelector('#ask', 'the question closed', 'hidden');
    check(await p.focused() === 'line', 'after «Отмена» the field has the focus', await p.focused());
    await p.answer('0.1');
    await p.waitFor('A[0][1] = 0.1\nA[0][2] = ', 'and the dialogue goes on');
    await p.page.locator('#example').click();
    await p.waitForSelector('#ask', 'the question again');
    await p.page.locator('#ask-yes').click();
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the example\'s report');
    const text = await p.text();
    check(/A\[0\]\[2\] = \nЭтот запуск прерван[^\n]*\nВведите размер квадратной матрицы: 2\n/.test(text) &&
          !text.includes('A[2][2]'), 'the example is a fresh run of its own', text);
    check(await p.focused() === 'line', 'the field has the focus', await p.focused());
    // During the passes too.
    await p.newRun();
    await p.paste(kEndless);
    await p.waitForStatus(/Итерации: /, 'the passes');
    await p.page.locator('#example').click();
    await p.waitForSelector('#ask', 'a question before the passes are stopped');
    check((await p.page.locator('#ask-text').textContent()).includes('вычисления'), 'it says the passes run');
    await p.page.locator('#ask-yes').click();
    await p.waitFor(/Этот запуск прерван[^\n]*\nВведите размер квадратной матрицы: 2\n[\s\S]*0\.469042/,
                    'the example after the passes');
  }],

  ['Enter after a button never presses it again; focus goes back to the field', async (p) => {
    await p.page.locator('#example').click();
    check(await p.focused() === 'line', '«Пример» leaves the focus in the field', await p.focused());
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the example\'s report');
    let downloads = 0;
    p.page.on('download', () => downloads++);
    await download(p, () => p.page.locator('#save').click());
    check(await p.focused() === 'line', '«Сохранить .txt» leaves the focus in the field', await p.focused());
    await p.page.keyboard.press('Enter');
    await p.waitFor(/начать заново[^\n]*\n+Введите размер квадратной матрицы: $/, 'Enter starts the next run');
    check(downloads === 1, 'and saves nothing again', String(downloads));
    // A button reached by Tab does its work and hands the focus back.
    await p.page.locator('#copy').focus();
    await p.page.keyboard.press('Enter');
    await p.until(() => document.getElementById('said').textContent !== '', null, 'the copy by the keyboard');
    check(await p.focused() === 'line', 'then the field has the focus', await p.focused());
  }],

  ['Enter and a paste after a report start the next run with them', async (p) => {
    await p.paste(kSystemText);
    await p.waitFor(kStartAgain, 'the first report');
    await p.page.locator('#line').fill('2 0.001');
    await p.page.keyboard.press('Enter');
    await p.waitFor(/начать заново[^\n]*\n+Введите размер квадратной матрицы: 2 0\.001\nВведите точность вычислений: Заполните/,
                    'the typed line answers the next run');
    await p.paste('0.1 0.4\n0.1 0.2\n1 1\n2\n');
    await p.waitFor(/0\.001\n[\s\S]*Третья норма матрицы A: 0\.469042\n[\s\S]*0\.469042/, 'its report');
    await p.waitFor(new RegExp(`${kStartAgain}[^\\n]*\\n[\\s\\S]*${kStartAgain}`), 'the second offer');
    await p.paste(kSystemText);
    await p.until((t) => (document.getElementById('transcript').textContent.match(new RegExp(t, 'g')) || []).length === 3,
                  'Третья норма матрицы A: 0.469042', 'a paste after the report is a third run');
    const text = await p.text();
    check(!/Неверное значение/.test(text), 'nothing refused', text);
  }],

  // ---- Decimal commas ---------------------------------------------------------------
  ['answers with decimal commas are offered «Заменить запятые на точки», never a row of refusals', async (p) => {
    await p.paste('2\t0,001\r\n0,1\t0,4\r\n0,1\t0,2\r\n1\t1\r\n2\r\n');
    await p.waitForSelector('#comma', 'the offer to mend the commas');
    check((await p.text()).trim() === 'Введите размер квадратной матрицы:', 'nothing is sent before the student says',
          await p.text());
    check((await p.page.locator('#comma-text').textContent()).includes('0,001'), 'the offer shows the comma');
    await p.shot('comma');
    await p.page.locator('#comma-fix').click();
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the report of the mended system');
    let text = await p.text();
    check(!/Неверное значение/.test(text), 'no number refused', text);
    check(await p.focused() === 'line', 'the field has the focus', await p.focused());
    await p.newRun();
    await p.page.locator('#line').fill('0,5');
    await p.page.keyboard.press('Enter');
    await p.waitForSelector('#comma', 'the offer for a typed comma');
    await p.page.keyboard.press('Enter');  // the offer says Enter mends and sends
    await p.waitFor('Введите размер квадратной матрицы: 0.5\nНеверное значение!', 'the point sent');
    text = await p.text();
    check(!text.includes('0,5'), 'and not the comma', text);
  }],

  // ---- Loading and leaving --------------------------------------------------------------
  ['leaving a half-typed dialogue or running passes asks first', async (p) => {
    const dialogs = [];
    const closeAsking = async () => {
      const asked = p.page.waitForEvent('dialog', { timeout: kWait });
      await p.page.close({ runBeforeUnload: true });
      const dialog = await asked;
      dialogs.push(dialog.type());
      await dialog.dismiss();
    };
    await p.answer('2');
    await p.waitFor('Введите точность вычислений: ', 'the second prompt');
    try { await closeAsking(); } catch { check(false, 'a half-typed dialogue asks before the page goes'); throw new Stop(); }
    check(dialogs[0] === 'beforeunload', 'a half-typed dialogue asks before the page goes', dialogs.join(' '));
    check(!p.page.isClosed(), 'and stays when the student says no');
    await p.page.keyboard.press('Control+D');
    await p.waitFor(kStartAgain, 'the run ended');
    await p.page.locator('#line').fill('');
    const closed = p.page.waitForEvent('close', { timeout: kWait });
    let asked = false;
    p.page.on('dialog', (d) => { asked = true; d.accept(); });
    await p.page.close({ runBeforeUnload: true });
    await closed.catch(() => {});
    check(!asked, 'after a report nothing is lost, and nothing is asked');
  }],

  ['the passes running ask before the page goes too', async (p) => {
    await p.paste(kEndless);
    await p.waitForStatus(/Итерации: /, 'the passes');
    const asked = p.page.waitForEvent('dialog', { timeout: kWait });
    await p.page.close({ runBeforeUnload: true });
    try {
      const dialog = await asked;
      check(dialog.type() === 'beforeunload', 'running passes ask before the page goes');
      await dialog.accept();
    } catch {
      check(false, 'running passes ask before the page goes');
    }
  }],

  // ---- The chart tells the truth ----------------------------------------------------------
  ['the chart of a long run: whole grouped k, every decade, and X that stopped changing', async (p) => {
    await p.paste(kStops);
    await p.waitFor(kStartAgain, 'the report of 206 784 830 passes');
    const shown = await p.chart();
    const decades = ['1', '10', '100', '1 000', '10 000', '100 000', '1 000 000', '10 000 000', '100 000 000']
      .map((s) => s.replace(/ /g, '\u00a0'));
    check(decades.every((d) => shown.kLabels.includes(d)) &&
          shown.kLabels.every((l) => /^\d{1,3}(\u00a0\d{3})*$/.test(l)),
          'every decade of k labelled, whole and grouped', shown.kLabels.join(' | '));
    const cut = await p.page.evaluate(() => {
      const box = document.getElementById('chart').getBoundingClientRect();
      return Array.from(document.querySelectorAll('#chart text'), (t) => t.getBoundingClientRect())
        .filter((b) => b.width > 0 && (b.left < box.left || b.right > box.right || b.top < box.top || b.bottom > box.bottom))
        .length;
    });
    check(cut === 0, 'no label is cut at the chart\'s edge', String(cut));
    const low = Math.min(...shown.dLabels.map((l) => (l === '1' ? 0 : l === '10' ? 1 : -Number(l.slice(3).replace(/[⁰¹²³⁴⁵⁶⁷⁸⁹]/g,
      (c) => '⁰¹²³⁴⁵⁶⁷⁸⁹'.indexOf(c))))));
    check(shown.dLabels.length >= 17 && low <= -16, 'every decade of d labelled, down to the bound', shown.dLabels.join(' | '));
    check(shown.caption.includes('206\u00a0784\u00a0830 проходов') && shown.caption.includes('X перестал меняться'),
          'the caption says X stopped changing at double precision', shown.caption);
    check(await p.page.locator('#chart path.zero').count() === 1, 'the d of 0 marked at the foot');
    const overlap = await p.page.evaluate(() => {
      const legend = document.getElementById('legend').getBoundingClientRect();
      const chartBox = document.getElementById('chart').getBoundingClientRect();
      return legend.bottom > chartBox.top && legend.top < chartBox.bottom;
    });
    check(!overlap, 'the legend is beside the chart, never over a curve');
    await p.page.locator('#history').scrollIntoViewIfNeeded();
    await p.shot('long-chart');
  }],

  ['a one-pass run draws a point; a cycle and an overflow say so; nothing to draw shows no chart', async (p) => {
    await p.paste('1 1\n0.1\n1\n1\n');
    await p.waitFor(kStartAgain, 'the one-pass report');
    check(await p.page.locator('#chart circle.dot[data-k="1"]').count() === 1, 'a one-pass run draws its point');
    await p.newRun();
    await p.paste('1 1e-9\n-0.9999\n1000\n1\n');
    await p.waitFor(/зациклились[\s\S]*Нажмите Enter/, 'the cycle\'s report');
    let shown = await p.chart();
    check(shown.caption.includes('X повторился в точности: итерации зациклились'), 'the caption says it cycled',
          shown.caption);
    await p.newRun();
    await p.paste('1 0.1\n0.5\n1.7e308\n1\n');
    await p.waitFor(/переполнение[\s\S]*Нажмите Enter/, 'the overflow\'s report');
    shown = await p.chart();
    check(!shown.shown && await p.page.locator('#chart *').count() === 0, 'no d to draw: no chart', shown.caption);
    const said = await p.page.locator('#no-chart').textContent();
    check(said.includes('переполнились'), 'the page says in words how it ended', said);
    // A new run clears the old chart: a refused system has none.
    await p.newRun();
    await p.paste(kSystemText);
    await p.waitFor(/0\.469042\n[\s\S]*Нажмите Enter/, 'a report with a chart');
    check((await p.chart()).shown, 'its chart');
    await p.newRun();
    check(!(await p.chart()).shown, 'a new run hides the old chart');
    await p.paste(kRefused);
    await p.waitFor('Условие сходимости по евклидовой метрике не выполняется!', 'the refusal');
    check(!(await p.chart()).shown, 'a refused system shows no chart');
  }],

  ['the count of passes against the report\'s count, said once beside the report', async (p) => {
    await p.paste(kSystemText);
    await p.waitFor(kStartAgain, 'the report');
    // The printed report's copy is for paper alone.
    const notes = await p.page.evaluate(() => Array.from(document.querySelectorAll('body *'))
      .filter((e) => e.children.length === 0 && /на единицу меньше/.test(e.textContent) && !e.closest('.print-report'))
      .map((e) => e.id + ': ' + e.textContent));
    check(notes.length === 1 && notes[0].includes('6 проходов') && notes[0].includes('«Число итераций: 5»'),
          'one note: 6 passes are 5 iterations', notes.join('\n'));
  }],

  // ---- The table of iterations --------------------------------------------------------------
  ['the table of iterations: the history\'s rows, copied as columns and saved as --trace writes them', async (p) => {
    const inputs = [kSystemText, '1 0.001\n0.99995\n1\n1\n'];
    for (const [n, input] of inputs.entries()) {
      await p.paste(input);
      await p.until(([wanted, n]) => Array.from(document.querySelectorAll('#transcript .note'))
        .filter((note) => note.textContent.startsWith(wanted)).length === n + 1, [kStartAgain, n], 'the report');
      const { trace } = native(input, [], true);
      const rows = trace.toString('utf8').trim().split('\n');
      await p.page.locator('#table-toggle').click();
      await p.waitForSelector('#table tbody tr', 'the table');
      check(await p.page.locator('#table').getAttribute('data-rows') === String(rows.length - 1),
            `the table holds the history's ${rows.length - 1} rows`, await p.page.locator('#table').getAttribute('data-rows'));
      if (!await p.page.locator('#table-more').isHidden()) await p.page.locator('#table-more').click();
      const shownRows = await p.page.locator('#table tbody tr').count();
      check(shownRows === rows.length - 1, 'and shows each of them', String(shownRows));
      const first = await p.page.locator('#table tbody tr').first().locator('th, td').allTextContents();
      check(first.join(',') === rows[1], 'a row as the history has it', first.join(',') + '\n' + rows[1]);
      await p.page.locator('#table-copy').click();
      await p.until(() => document.getElementById('table-said').textContent !== '', null, 'the table copied');
      const copied = (await p.clipboard()).split('\n').filter((l) => l !== '').map((l) => l.split('\t'));
      check(copied.length === rows.length && copied.every((cells, i) => cells.join(',') === rows[i]),
            'the copied table pastes as columns: a header line, then each row\'s cells', copied.slice(0, 3).join('\n'));
      const saved = await download(p, () => p.page.locator('#table-save').click());
      check(saved.name.endsWith('.csv') && Buffer.compare(saved.bytes, trace) === 0,
            'the saved CSV is byte for byte what --trace writes', saved.bytes.subarray(0, 200).toString());
      if (n + 1 < inputs.length) await p.newRun();
    }
  }],

  // ---- A refusal explained ------------------------------------------------------------------
  ['a refused system is explained with the program\'s norms, and what to try', async (p) => {
    await p.paste(kRefused);
    await p.waitFor('Условие сходимости по евклидовой метрике не выполняется!\n', 'the refusal');
    const text = await p.text();
    const { stdout } = native(kRefused, kPageOptions);
    check(text.includes(stdout.slice(stdout.indexOf('Выберите метод')) + 'Почему программа не стала решать'),
          'the program\'s refusal as it was', text + '\n--- native ---\n' + stdout);
    await p.waitForSelector('#refusal', 'the explanation');
    const said = await p.page.locator('#refusal').textContent();
    check(said.includes('1.36382') && said.includes('по строкам): 1.9') && said.includes('по столбцам): 1.1') &&
          said.includes('(эту норму проверяла программа)'), 'the three norms, the one tested named', said);
    check(said.includes('достаточное, но не необходимое') && said.includes('ρ = 1.10978 не меньше 1') &&
          said.includes('расходятся') && !said.includes('сходятся.') && said.includes('переставьте') && said.includes('диагональ'),
          'sufficient, not necessary; here ρ ≥ 1, so it diverges: reorder for a dominant diagonal', said);
    check(await p.page.locator('#refusal button').count() === 0, 'and no norm offered that would not help');
    await p.shot('refusal');
    await p.newRun();
    await p.paste('2 0.001\n0.9 0\n0 0.9\n1 1\n1\n');
    await p.waitFor(/не выполняется![\s\S]*не выполняется!\n/, 'the second refusal');
    const second = await p.page.locator('#refusal').textContent();
    check(second.includes('по строкам): 0.9 — меньше 1') && second.includes('ρ = 0.9 меньше 1: итерации сходятся') &&
          second.includes('Достаточное условие выполнено по m-норме'), 'a norm below 1 and ρ < 1: it converges, by the m-norm',
          second);
    await p.press('#refusal button');
    await p.waitFor(/не выполняется![\s\S]*не выполняется![\s\S]*Решение системы:\n\nX0 = /, 'solved by the norm whose test holds');
    const runs = await p.runTexts();
    const byNorm = native('2\n0.001\n0.9\n0\n0\n0.9\n1\n1\n1\n', ['--norm=m', '--details']).stdout;
    check(runs[2].startsWith('Введите размер квадратной матрицы: 2\n') &&
          runs[2].endsWith(byNorm.slice(byNorm.indexOf('Решение системы:'))), 'the run with --norm=m, as the program writes it',
          runs[2] + '\n--- native ---\n' + byNorm);
    check(await p.page.locator('#grid-norm').inputValue() === 'm', 'and the norm control says so');
    // A norm of exactly 1 is not less than 1.
    await p.newRun();
    await p.paste('2 0.001\n0.5 0.6\n0.5 0.3\n1 1\n1\n');
    await p.waitForReports(4, 'the third refusal');
    const third = await p.page.locator('#refusal').textContent();
    check(third.includes('по столбцам): 1 — не меньше 1'), 'a norm of exactly 1 is not called less than 1', third);
  }],

  // ---- A system typed as A·x = b ---------------------------------------------------------------
  ['«A·x = b» runs the program with --ax-b: a system solved in that form, and its refusal explained', async (p) => {
    await p.page.locator('#ax-b').click();
    await p.waitFor('Введите размер квадратной матрицы: ', 'the first prompt in the A·x = b form');
    check(await p.page.locator('#ax-b').getAttribute('aria-pressed') === 'true', 'the button shows the form is on');
    const system = '3 0.000001\n5 -1 0\n2 -8 1\n1 3 -6\n6 12 -14\n2\n';
    await p.paste(system);
    await p.waitFor(kStartAgain, 'the report of the A·x = b system');
    await p.page.locator('#copy').click();
    await p.until(() => document.getElementById('said').textContent !== '', null, 'the copy');
    const { stdout } = native(system, ['--ax-b', ...kPageOptions]);
    const kFirst = 'Введите размер квадратной матрицы: ';
    const copied = await p.clipboard();
    check(copied === kFirst + system + stdout.slice(kFirst.length), 'the transcript is the program\'s with --ax-b, byte for byte',
          copied + '\n--- native ---\n' + stdout);
    check(copied.includes('Система приведена к виду X = AX + B') && copied.includes('X1 = -1\nX2 = 2'), 'the system solved');
    // The next run keeps the form; a bad order of the rows is refused and explained.
    const badOrder = '3 0.001\n0.09 3 -0.15\n4 0.24 -0.08\n0.04 -0.08 4\n9 8 20\n1\n';
    await p.newRun();
    await p.paste(badOrder);
    await p.waitFor('Условие сходимости по евклидовой метрике не выполняется!', 'the refusal in the A·x = b form');
    await p.waitForSelector('#refusal', 'its explanation');
    const said = await p.page.locator('#refusal').textContent();
    check(said.includes('переставьте уравнения системы A·x = b') && said.includes('диагональный'),
          'reorder the equations so that each diagonal element dominates its row', said);
    // Its press solves the system as typed with --reorder, and the printed report says how the equations were taken.
    await p.page.locator('#refusal button', { hasText: 'переставив' }).click();
    await p.waitFor(/Уравнения переставлены в порядке 2, 1, 3,\nчтобы матрица системы обладала диагональным преобладанием\.\n[\s\S]*X0 = 1\.909/,
                    'the equations reordered and solved');
    const printed = await p.page.locator('#print-report').textContent();
    check(printed.includes('Уравнения переставлены в порядке 2, 1, 3,') && printed.includes('0 -0.06 0.02') &&
          printed.includes('при необходимости переставляются'),
          'on paper the order taken stands above the form, and the options say the equations may be reordered', printed);
    // With --reorder on, a system no order makes dominant is told to take combinations of its equations.
    await p.newRun();
    await p.paste('3 0.001\n6 5 0\n4 -3 -2\n1 -1 3\n16 -8 8\n2\n');
    await p.waitFor(/Никакая перестановка уравнений не даёт диагонального преобладания\.[\s\S]*не выполняется!/,
                    'the program says no order gives dominance');
    await p.waitForSelector('#refusal', 'its explanation');
    const combine = await p.page.locator('#refusal').textContent();
    check(combine.includes('линейными комбинациями') && !combine.includes('переставьте') &&
          await p.page.locator('#refusal button', { hasText: 'переставив' }).count() === 0,
          'no order to try: combinations of the equations, and no press to reorder', combine);
    await p.newRun();
    await p.paste('3 0.001\n4 0.24 -0.08\n0.09 3 -0.15\n0.04 -0.08 4\n8 9 20\n1\n');
    await p.waitFor(/Решение системы:\n\nX0 = /, 'the reordered system solved');
    await p.waitForSelector('#chart polyline', 'its chart');
    // The example in this form, then back to X = A·X + B.
    await p.newRun();
    await p.page.locator('#example').click();
    await p.waitFor(/a\[1\]\[1\] = 3\n[\s\S]*Число итераций: /, 'the example in the A·x = b form');
    await p.page.locator('#ax-b').click();
    await p.waitFor(/начать заново[^\n]*\n+Введите размер квадратной матрицы: $/, 'a run in the X = A·X + B form');
    check(await p.page.locator('#ax-b').getAttribute('aria-pressed') === 'false', 'the button shows the form is off');
    await p.paste(kSystemText);
    await p.waitFor(/Заполните матрицу А: [\s\S]*0\.469042/, 'the plain dialogue again');
  }],

  // ---- The phone ------------------------------------------------------------------------------
  ['phone: a system from the soft keyboard, and the page\'s keys, which never take the focus', async (p) => {
    const field = p.page.locator('#line');
    check(await field.getAttribute('inputmode') === 'decimal', 'the keyboard offered is for numbers');
    check(await field.getAttribute('autocapitalize') === 'off' && await field.getAttribute('autocorrect') === 'off' &&
          await field.getAttribute('spellcheck') === 'false', 'nothing corrected or capitalised');
    check(await p.page.locator('#keys').isVisible(), 'keys for the minus, the point and e');
    await field.tap();
    await p.page.evaluate(() => {
      window.blurs = 0;
      document.getElementById('line').addEventListener('blur', () => window.blurs++);
    });
    for (const answer of kSystem) {
      await p.page.keyboard.insertText(answer.replace('.', ''));
      if (answer.includes('.')) {  // the point from the page's own key, where the keyboard's is a comma
        await p.page.keyboard.press('Home');
        await p.page.keyboard.press('ArrowRight');
        await p.page.locator('#keys button[data-key="."]').tap();
      }
      await p.page.locator('#enter').tap();
    }
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the report on a phone');
    const text = await p.text();
    for (const line of kReport) check(text.includes(line), 'the phone shows ' + line, text);
    check(await p.page.evaluate(() => window.blurs) === 0 && await p.focused() === 'line',
          'the page\'s keys and ⏎ never took the focus from the field', String(await p.page.evaluate(() => window.blurs)));
    const small = await p.page.evaluate(() => Array.from(document.querySelectorAll('button, input'))
      .filter((e) => e.offsetParent !== null)
      .map((e) => [e.id || e.textContent, e.getBoundingClientRect()])
      .filter(([, b]) => b.width < 44 || b.height < 44).map(([n, b]) => `${n} ${b.width}x${b.height}`));
    check(small.length === 0, 'every control is at least 44x44 px', small.join(', '));
    const tiny = await p.page.evaluate(() => {
      const svg = document.getElementById('chart');
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      return Array.from(svg.querySelectorAll('text'), (t) => parseFloat(getComputedStyle(t).fontSize) * scale)
        .concat([parseFloat(getComputedStyle(document.getElementById('legend')).fontSize)])
        .filter((size) => size < 12);
    });
    check(tiny.length === 0, 'the chart\'s text is at least 12 px', tiny.join(' '));
    const scrolls = await p.page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight);
    check(scrolls, 'the transcript scrolls as the page does');
  }, 'phone'],

  ['phone: a 10x10 system scrolls sideways, never wraps a row, and says so; so does its table', async (p) => {
    await p.paste(kTenByTen);
    await p.waitFor(kStartAgain, 'the 10x10 report');
    const shown = await p.page.evaluate(() => {
      const transcript = document.getElementById('transcript');
      const height = parseFloat(getComputedStyle(transcript).lineHeight);
      const lines = Array.from(transcript.querySelectorAll('.line'));
      const words = (l) => /[А-Яа-яЁё]{2,}/.test(l.textContent);
      return { wrapped: lines.filter((l) => !words(l) && l.getBoundingClientRect().height > height * 1.5)
                 .map((l) => l.textContent),
               cut: lines.filter((l) => words(l) && l.scrollWidth > l.clientWidth + 1).map((l) => l.textContent),
               scrolls: transcript.scrollWidth > transcript.clientWidth,
               cue: getComputedStyle(transcript.parentElement, '::after').content };
    });
    check(shown.wrapped.length === 0 && shown.scrolls, 'each row of numbers on one line, the transcript scrolling sideways',
          shown.wrapped.join('\n'));
    check(shown.cut.length === 0, 'a line of words wraps rather than hide its end', shown.cut.join('\n'));
    check(shown.cue.includes('→'), 'an arrow at the edge says the rows go on', shown.cue);
    await p.page.locator('#table-toggle').tap();
    await p.waitForSelector('#table tbody tr', 'the table');
    const table = await p.page.evaluate(() => {
      const box = document.querySelector('.table-scroll');
      return { scrolls: box.scrollWidth > box.clientWidth, inside: box.getBoundingClientRect().right <= innerWidth };
    });
    check(table.scrolls && table.inside, 'the table scrolls sideways inside the screen', JSON.stringify(table));
    await p.page.locator('#table-box').scrollIntoViewIfNeeded();
    await p.shot('table');
  }, 'phone'],

  // ---- «Ввод таблицей» ---------------------------------------------------------------------
  ...['laptop', 'phone'].map((kind) => [`${kind}: a system from the grid gives the bytes of the same answers typed`, async (p) => {
    await p.press('#ax-b');
    await p.waitFor('Введите размер квадратной матрицы: ', 'the A·x = b form');
    for (const answer of kTextbookAnswers) await p.answer(answer);
    await p.waitForReports(1, 'the typed system\'s report');
    await p.fillGrid(kTextbook);
    await p.press('#grid-solve');
    await p.waitForReports(2, 'the grid\'s report');
    const [typed, fromGrid] = await p.runTexts();
    check(typed === fromGrid && typed.includes('X3 = 1\n'), 'the grid\'s run is byte for byte the typed one',
          typed + '\n--- the grid ---\n' + fromGrid);
    if (kind === 'phone') await p.shot('grid-report');
  }, kind]),

  ['the grid: cells named as the prompts, in the dialogue\'s order by Tab and Enter', async (p) => {
    await p.fillGrid({ ...kTextbook, N: 2, a: [['4', '1'], ['1', '3']], b: ['1', '2'] });
    const names = (await p.gridValues()).map(([name]) => name);
    check(names.join(' ') === 'a[0][0] a[0][1] a[1][0] a[1][1] b[1] b[2]', 'A·x = b: a[i][j] and b[i], b from 1', names.join(' '));
    await p.page.locator('input[name="grid-form"][value="x"]').check();
    const plain = (await p.gridValues()).map(([name]) => name);
    check(plain.join(' ') === 'A[0][0] A[0][1] A[1][0] A[1][1] \u0412[1] \u0412[2]',
          'X = A·X + B: A[i][j] and the Cyrillic В[i] of the plain dialogue', plain.join(' '));
    for (const key of ['Tab', 'Enter']) {
      await p.page.locator('#grid-cells input').first().focus();
      const seen = [];
      for (let i = 0; i < 6; i++) {
        seen.push(await p.page.evaluate(() => document.activeElement.getAttribute('aria-label') || document.activeElement.id));
        await p.page.keyboard.press(key);
      }
      check(seen.join(' ') === plain.join(' '), `${key} goes through the cells in the dialogue's order`, seen.join(' '));
    }
    check(await p.focused() === 'grid-solve', 'and Enter from the last cell goes on to «Решить»', await p.focused());
  }],

  ['the grid: a number the program refuses is marked as it is typed, with the reason and a mend', async (p) => {
    await p.fillGrid({ ...kTextbook, N: 2, a: [['4', '1'], ['1', '3']], b: ['1', '2'] });
    const cell = p.page.locator('#grid-cells input').nth(1);
    for (const [typed, reason, mended] of [['0,5', 'запятая', '0.5'], ['\u22122', 'дефисом', '-2'], ['\u22121,25e-3', 'запятая', '-1.25e-3'],
                                          ['inf', 'бесконечность', null], ['0x10', 'шестнадцатеричная', null],
                                          ['1e400', 'больше наибольшего', null], ['1 2', 'одно число', null], ['abc', 'не десятичное', null]]) {
      await cell.fill(typed);
      const invalid = await cell.getAttribute('aria-invalid');
      const said = await p.page.locator('#grid-problem').textContent();
      check(invalid === 'true' && said.startsWith('a[0][1]: ') && said.includes(reason),
            `«${typed}» is marked at once: ${reason}`, `${invalid} ${said}`);
      check(await cell.getAttribute('aria-describedby') === 'grid-problem', 'the cell is described by its reason');
      const fix = p.page.locator('#grid-problem button', { hasText: 'Исправить' });
      check((await fix.count() === 1) === (mended !== null), `«${typed}»: a mend offered only where one is`, said);
      if (mended !== null) {
        await fix.click();
        check(await cell.inputValue() === mended && await cell.getAttribute('aria-invalid') === null,
              `the mend makes it ${mended}`, await cell.inputValue());
      }
    }
    for (const taken of ['-0', '+.5', '5.', '1E+3', '4.9e-324', '1.7976931348623157e308']) {
      await cell.fill(taken);
      check(await cell.getAttribute('aria-invalid') === null, `«${taken}», which the program takes, is not marked`);
    }
    // An empty cell is said at «Решить», with one press to make it a zero.
    await cell.fill('');
    await p.press('#grid-solve');
    check(await p.focused() !== 'line' && (await p.page.locator('#grid-problem').textContent()).includes('пуста'),
          '«Решить» names the empty cell and does not run', await p.page.locator('#grid-problem').textContent());
    await p.page.locator('#grid-problem button', { hasText: 'нул' }).click();
    check(await cell.inputValue() === '0', 'and fills it with 0 when asked');
  }],

  ['the grid: a block pasted from a spreadsheet, a PDF or Word fills it from the focused cell', async (p) => {
    await p.fillGrid({ ...kTextbook, N: 2, a: [['', ''], ['', '']], b: ['', ''] });
    const paste = (index, text) => p.page.evaluate(([i, t]) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      const target = document.querySelectorAll('#grid-cells input')[i];
      target.focus();
      target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, [index, text]);
    // A Russian spreadsheet's 3 x 4 block: tabs, CRLF, commas, U+2212 and a no-break space in 1 000.
    await paste(0, '4,5\t\u22121\t0\t1\u00a0000\r\n1\t3,25\t\u22120,5\t2\r\n0\t1\t5\t\u22123\r\n');
    const values = (await p.gridValues()).map(([, v]) => v);
    check(values.join(' ') === '4.5 -1 0 1 3.25 -0.5 0 1 5 1000 2 -3', 'the block sets the size to 3 and fills A and b',
          values.join(' '));
    check(await p.page.locator('#grid-cells input[aria-invalid]').count() === 0, 'every number taken');
    // A PDF's line of spaces, pasted into the second row.
    await paste(3, '7  8   9\n');
    const row = (await p.gridValues()).slice(3, 6).map(([, v]) => v);
    check(row.join(' ') === '7 8 9', 'spaces part the cells where no tab is', row.join(' '));
  }],

  ...['laptop', 'phone'].map((kind) => [`${kind}: corrected and solved again; the runs of one system compared`, async (p) => {
    await p.fillGrid(kTextbook);
    await p.press('#grid-solve');
    await p.waitForReports(1, 'the first report');
    // A typo mended, another eps, the other method.
    await p.page.locator('#grid-cells input').nth(5).fill('12');
    await p.press('#grid-solve');
    await p.waitForReports(2, 'the report after a changed cell');
    let [first, second] = await p.runTexts();
    check(first.includes('a[1][1] = 11\n') && second.includes('a[1][1] = 12\n') && first !== second,
          'a changed cell gives a new run', second);
    check((await p.gridValues())[5][1] === '12', 'the grid keeps the system after the report');
    await p.page.locator('#grid-cells input').nth(5).fill('11');
    await p.page.locator('#grid-eps').selectOption('0.01');
    await p.press('#grid-solve');
    await p.waitForReports(3, 'the report with another eps');
    await p.press('#other-method');
    await p.waitForReports(4, 'the report by the other method');
    const texts = await p.runTexts();
    check(texts[3].includes('Введите точность вычислений: 0.01\n') && texts[3].includes('a[1][1] = 11\n') &&
          /Метод Зейделя\n\n1\n/.test(texts[3]), '«Решить другим методом» types the same system, with method 1', texts[3]);
    const rows = await p.page.locator('#compare-table tbody tr').allTextContents();
    check(rows.length === 3 && rows[2].startsWith('простая итерация') && rows[1].startsWith('метод Зейделя') &&
          rows[1].includes('0.01') && rows[0].includes('0.0001') && rows.every((r) => r.includes('X0 = 1; X1 = 2; X2 = −1; X3 = 1')),
          'the runs of that system listed, the first with the typo left out: method, norm, eps, count, solution',
          rows.join('\n'));
    const { legend } = await p.chart();
    check(await p.page.locator('#chart polyline').count() === 3 && legend.includes('Метод Зейделя, ε = 0.0001') &&
          legend.includes('Метод Зейделя, ε = 0.01') && legend.includes('Простая итерация, ε = 0.01'),
          'and their curves drawn, each named by what tells it apart', legend);
    await p.page.locator('#history').evaluate((e) => e.scrollIntoView());
    await p.shot('compare');
  }, kind]),

  ['a system typed in the dialogue is put in the grid, to be solved again', async (p) => {
    await p.page.locator('#ax-b').click();
    await p.waitFor('Введите размер квадратной матрицы: ', 'the A·x = b form');
    await p.paste(kTextbookAnswers.join(' ').replace('10 -1 2 0', '10 -1 2 0,0') + '\n');
    await p.waitForSelector('#comma', 'the comma offer');
    await p.page.keyboard.press('Enter');
    await p.waitForReports(1, 'the typed report');
    const values = await p.gridValues();
    check(values.map(([, v]) => v).join(' ') === [...kTextbook.a.flat(), ...kTextbook.b].join(' ').replace('2 0', '2 0.0'),
          'the grid holds the system as typed', JSON.stringify(values));
    check(await p.page.locator('input[name="grid-method"][value="2"]').isChecked() &&
          await p.page.locator('#grid-eps').inputValue() === '0.0001', 'with its eps and method');
    const said = await p.text();
    check(said.includes('система перенесена в «Ввод таблицей»'), 'and the page says so', said);
  }],

  ['a refused word in the dialogue is left out of the grid, as the program leaves it', async (p) => {
    await p.paste('x 2 7 0.001 0.1 abc 0.4 0.1 0.2 1 1 5 2\n');
    await p.waitForReports(1, 'the report');
    const values = (await p.gridValues()).map(([, v]) => v);
    check(values.join(' ') === '0.1 0.4 0.1 0.2 1 1' && await p.page.locator('#grid-size').inputValue() === '2',
          'the grid holds the words the program took', values.join(' '));
  }],

  ...['laptop', 'phone'].map((kind) => [`${kind}: a link opened in a fresh page gives the same grid and report`, async (p) => {
    const s = { ...kTextbook, a: kTextbook.a.map((r) => r.slice()), b: kTextbook.b.slice(), eps: '0.001', method: '1' };
    s.a[0][1] = '-1e-0';       // typed so, read back as -1
    s.b[0] = '0.1000000000000000055511151231257827';  // the double 0.1, written long
    await p.fillGrid(s);
    await p.press('#grid-solve');
    await p.waitForReports(1, 'the report');
    const [report] = await p.runTexts();
    await p.press('#grid-link');
    await p.until(() => document.getElementById('grid-said').textContent.includes('скопирована'), null, 'the link copied');
    const link = await p.clipboard();
    check(link === await p.page.locator('#link-text').inputValue() && link.includes('#system:') &&
          link.includes('a=10,-1,2,0;') && link.includes('b=0.1,'), 'the link holds the system, each number as its shortest double', link);
    const fresh = new Page(await p.page.context().newPage(), p.kind);
    try {
      await fresh.page.goto(link);
      await fresh.waitForReports(1, 'the linked system solved');
      const [again] = await fresh.runTexts();
      const grid = await fresh.gridValues();
      check(grid.map(([, v]) => v).join(' ') === [...s.a.flat(), ...s.b].map((v) => String(Number(v))).join(' ') &&
            await fresh.page.locator('#grid-eps').inputValue() === '0.001' &&
            await fresh.page.locator('input[name="grid-method"][value="1"]').isChecked(), 'the same grid', JSON.stringify(grid));
      const solution = (text) => text.slice(text.indexOf('Решение системы:'));
      check(solution(again) === solution(report) && again.includes('X3 = '), 'and the same report', again + '\n---\n' + report);
      await fresh.page.goto('about:blank');
      await fresh.page.goto(link.replace('n=4', 'n=11'));
      await fresh.waitFor('Введите размер квадратной матрицы: ', 'a broken link opens the page as it is');
      check((await fresh.gridValues()).every(([, v]) => v === ''), 'and fills nothing');
    } finally {
      await fresh.page.close();
    }
  }, kind]),

  ['print: page.pdf has the lab report, the rounded table and the chart, and no buttons', async (p) => {
    await p.fillGrid(kTextbook);
    await p.press('#grid-solve');
    await p.waitForReports(1, 'the report');
    await p.page.emulateMedia({ media: 'print' });
    const seen = await p.page.evaluate(() => {
      const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
      return {
        buttons: Array.from(document.querySelectorAll('button, input, select')).filter(shown).map((b) => b.id || b.textContent),
        report: shown(document.getElementById('print-report')) ? document.getElementById('print-report').innerText : '',
        table: Array.from(document.querySelectorAll('#print-table tbody tr'), (r) => r.innerText.split('\t').join(' ')),
        chart: shown(document.getElementById('chart')),
        dialogue: shown(document.getElementById('screen')),
      };
    });
    check(seen.buttons.length === 0 && !seen.dialogue, 'on paper no button, field or dialogue', seen.buttons.join(', '));
    check(['Система A·x = b, как она введена', 'Вид X = A·X + B', 'Отчёт программы', 'Решение системы:', 'X3 = 1',
           'Третья норма матрицы A:', 'Неизвестные программа нумерует с нуля']
      .every((words) => seen.report.includes(words)), 'the system as typed, its form, the report and the notes', seen.report);
    check(seen.table.length > 3 && /^1 −?\d\.\d{6} −?\d\.\d{6} /.test(seen.table[0]),
          'the table of iterations to the decimals of eps and two more', seen.table.slice(0, 3).join('\n'));
    check(seen.chart, 'and the chart');
    const pdf = await p.page.pdf({ format: 'A4' });
    await p.page.emulateMedia({ media: 'screen' });
    const text = pdfText(pdf);
    check(text.includes('Отчёт о решении системы') && text.includes('Таблица итераций') && text.includes('Число итераций') &&
          !/Решить|Копировать|Пример|Ссылка на систему/.test(text), 'the PDF holds the report and the table, and no button',
          text.slice(0, 2000));
    if (process.env.PAGE_TEST_PDF) writeFileSync(path.join(shots, 'report.pdf'), pdf);
  }],

  ['phone: the keys and the comma offer stay in view at every prompt', async (p) => {
    const lost = [];
    const look = async (when) => {
      const [keys, field] = await p.page.evaluate(eval(kInWindow), ['keys', 'line']);
      if (!keys || !field) lost.push(when);
    };
    await p.page.locator('#line').tap();
    await look('the first prompt, the field tapped');
    for (const answer of ['3', '0.01', '5', '-1', '0', '2', '-8', '1', '1', '3', '-6', '6', '12']) {
      await p.page.locator('#line').fill(answer);
      await p.page.locator('#enter').tap();
      await look('after ' + answer);
    }
    await p.page.locator('#line').fill('');
    await p.page.locator('#enter').tap();
    check(lost.length === 0, 'the keys and the field are in the window at every prompt', lost.join(', '));
    check((await p.page.locator('#prompt-again').textContent()).includes('b[3] = ') ||
          (await p.page.locator('#prompt-again').textContent()).includes('\u0412[3] = '),
          'an empty Enter leaves the question beside the field', await p.page.locator('#prompt-again').textContent());
    await p.page.locator('#line').fill('-14,0');
    await p.page.locator('#enter').tap();
    await p.waitForSelector('#comma', 'the comma offer');
    const [offer] = await p.page.evaluate(eval(kInWindow), ['comma']);
    check(offer, 'the comma offer opens in view');
    await p.shot('comma-offer');
    await p.page.locator('#comma-fix').tap();
    await p.waitFor('2. Метод Зейделя', 'the menu');
    check((await p.page.locator('#prompt-again').textContent()).includes('Номер метода'), 'the menu\'s question beside the field');
    await look('the menu');
    await p.shot('menu');
    check(lost.length === 0, 'and at the menu', lost.join(', '));
    check(await p.page.locator('.touch-hint').isVisible() && await p.page.locator('.keyboard-hint').isHidden(),
          'a phone is told of «Прервать» and «Конец ввода», not of Ctrl+C and Ctrl+D');
  }, 'phone'],

  ['phone: the first visit opens at the top', async (p) => {
    check(await p.page.evaluate(() => scrollY) === 0, 'not scrolled down', String(await p.page.evaluate(() => scrollY)));
  }, 'phone'],

  ['«Конец ввода» asks first; the question holds the focus', async (p) => {
    await p.answer('2');
    await p.waitFor('Введите точность вычислений: ', 'the second prompt');
    await p.page.locator('#end-input').click();
    await p.waitForSelector('#ask', 'the question');
    const inside = [];
    for (let i = 0; i < 4; i++) {
      await p.page.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
      await p.page.keyboard.press('Tab');
      inside.push(await p.page.evaluate(() => document.activeElement.closest('dialog') !== null));
    }
    check(inside.every(Boolean), 'Tab and Shift+Tab stay in the question', inside.join(' '));
    await p.page.locator('#ask-no').click();
    await p.answer('0.01');
    await p.waitFor('Введите точность вычислений: 0.01\n', 'after «Отмена» the dialogue goes on');
    check(!(await p.text()).includes('ввод данных прерван'), 'and was not ended');
  }],

  ['the pressed «A·x = b» keeps its contrast under the pointer', async (p) => {
    await p.page.locator('#ax-b').click();
    await p.page.locator('#ax-b').hover();
    const colours = await p.page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('ax-b'));
      return [style.color, style.backgroundColor, document.getElementById('ax-b').getAttribute('aria-pressed')];
    });
    check(colours[2] === 'true' && contrast(colours[0], colours[1]) >= 4.5, 'at least 4.5:1, pressed and hovered',
          JSON.stringify(colours) + ' ' + contrast(colours[0], colours[1]).toFixed(2));
  }],

  ['the page\'s words: Russian plurals, the header «граница», N = 0', async (p) => {
    await p.paste('0 0.001 1\n');
    await p.waitForReports(1, 'the report of N = 0');
    const empty = await p.page.locator('#no-chart').textContent();
    check(empty.includes('N = 0') && !empty.includes('∞') && await p.page.locator('#other-method').isHidden() &&
          !(await p.chart()).shown, 'N = 0: no chart, no bound of ∞, no «Решить другим методом»', empty);
    await p.newRun();
    await p.paste('1 0.001\n0.99\n1\n1\n');   // 11 passes
    await p.waitForReports(2, 'the report of 11 passes');
    await p.page.locator('#table-toggle').click();
    const head = await p.page.locator('#table thead th').allTextContents();
    check(head.join(',') === 'k,x1,d,граница', 'the header says «граница»', head.join(','));
    const words = await p.page.evaluate(() => document.getElementById('chart-text').textContent + ' ' +
                                              document.getElementById('k-note').textContent);
    check(!/\b1[1-4] прохода\b/.test(words) && !/\b1[1-4] проход\b/.test(words), 'eleven to fourteen take «проходов»', words);
    const plurals = await p.page.evaluate(() => [1, 2, 4, 5, 11, 12, 14, 21, 22, 25, 101, 111, 10473]
      .map((n) => n + ' ' + window.itersolveChart.plural(n, 'строку', 'строки', 'строк')));
    check(plurals.join(', ') === '1 строку, 2 строки, 4 строки, 5 строк, 11 строк, 12 строк, 14 строк, 21 строку, ' +
          '22 строки, 25 строк, 101 строку, 111 строк, 10473 строки', 'the plural of a count', plurals.join(', '));
  }],

  // ---- Accessibility, light and dark, on a laptop and a phone ----------------------------------
  ...['laptop', 'phone', 'laptop-dark', 'phone-dark'].map((kind) => [`${kind}: axe at the start, mid-dialogue and after a report`, async (p) => {
    const dark = kind.endsWith('dark');
    const background = await p.page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    check(dark === (contrast(background, 'rgb(0, 0, 0)') < 3), `${kind}: the colours follow the system's scheme`, background);
    await p.accessible('at the start');
    await p.shot('start');
    await p.paste(kSystemText.replace(/2\n$/, ''));
    await p.waitFor('2. Метод Зейделя', 'the menu');
    await p.page.locator('#line').fill('2');
    await p.accessible('mid-dialogue');
    await p.shot('mid-dialogue');
    const rings = await p.page.evaluate(() => {
      const field = document.getElementById('line');
      const style = getComputedStyle(field);
      return { focus: getComputedStyle(document.documentElement).getPropertyValue('--focus'),
               border: style.borderTopColor, screen: getComputedStyle(document.getElementById('screen')).backgroundColor,
               fieldBackground: style.backgroundColor,
               button: getComputedStyle(document.getElementById('copy')).borderTopColor,
               page: getComputedStyle(document.body).backgroundColor };
    });
    const focusColour = await p.page.evaluate((c) => {
      const probe = document.createElement('div');
      probe.style.color = c;
      document.body.appendChild(probe);
      const rgb = getComputedStyle(probe).color;
      probe.remove();
      return rgb;
    }, rings.focus.trim());
    check(contrast(focusColour, rings.page) >= 3 && contrast(focusColour, rings.screen) >= 3,
          'the focus ring has 3:1 against the page and the screen', JSON.stringify(rings));
    check(contrast(rings.border, rings.screen) >= 3 && contrast(rings.border, rings.fieldBackground) >= 3 &&
          contrast(rings.button, rings.page) >= 3, 'the field\'s and buttons\' borders have 3:1', JSON.stringify(rings));
    await p.page.keyboard.press('Enter');
    await p.waitFor(kStartAgain, 'the report');
    await p.waitForSelector('#chart polyline', 'the chart');
    check(await p.page.evaluate(() => document.getElementById('line').labels !== null &&
                                      document.getElementById('line').getAttribute('aria-labelledby') !== null),
          'the field is named after a report too');
    await p.page.locator('#table-toggle').click();
    await p.accessible('after a report, with its chart and table');
    await p.shot('report');
    await p.page.locator('#history').scrollIntoViewIfNeeded();
    await p.shot('chart');
    // The grid, with a cell refused, two runs compared and a link shown.
    await p.fillGrid(kTextbook);
    await p.page.locator('#grid-cells input').nth(2).fill('2,5');
    await p.accessible('with the grid and a refused cell');
    await p.page.locator('#grid-problem').evaluate((e) => e.scrollIntoView({ block: 'center' }));
    await p.shot('grid');
    await p.page.locator('#grid-cells input').nth(2).fill('2');
    await p.press('#grid-solve');
    await p.waitForReports(2, 'the grid\'s report');
    await p.press('#other-method');
    await p.waitForReports(3, 'the other method\'s report');
    await p.press('#grid-link');
    await p.waitForSelector('#link-box', 'the link');
    await p.accessible('with the runs compared and the link');
    await p.page.locator('#compare').evaluate((e) => e.scrollIntoView());
    await p.shot('compare');
    await p.answer('2');
    await p.press('#example');
    await p.waitForSelector('#ask', 'the question before the dialogue is lost');
    await p.accessible('with a question open');
    await p.press('#ask-no');
  }, kind]),
];

// ---- Runs ------------------------------------------------------------------------

const contexts = {};
async function contextFor(browser, kind, url) {
  if (contexts[kind]) return contexts[kind];
  const [device, scheme] = kind.split('-');
  const context = await browser.newContext({ ...kDevices[device], colorScheme: scheme === 'dark' ? 'dark' : 'light',
                                             acceptDownloads: true });
  context.setDefaultTimeout(kWait);
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  contexts[kind] = context;
  return context;
}

async function runCases(browser, url) {
  const fetched = [];
  for (const [what, body, kind = 'laptop'] of kCases) {
    const context = await contextFor(browser, kind, url);
    const page = new Page(await context.newPage(), kind);
    page.page.on('request', (request) => fetched.push(request.url()));
    console.log('---- ' + what);
    try {
      await page.page.goto(url);
      await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt');
      await body(page);
    } catch (error) {
      if (!(error instanceof Stop)) check(false, what + ': ' + error.message);
    }
    if (!page.page.isClosed()) await page.page.close();
  }
  check(fetched.every((address) => address.startsWith(url) || address.startsWith('blob:') ||
                                   address.startsWith('data:')),
        'nothing fetched from elsewhere', fetched.filter((a) => !a.startsWith(url)).join(' '));
  for (const context of Object.values(contexts)) await context.close();
}

// While the program loads, every control waits for it.
async function whileLoading(browser, url) {
  console.log('---- while the program loads');
  const context = await browser.newContext();
  context.setDefaultTimeout(kWait);
  const page = new Page(await context.newPage(), 'laptop');
  let release;
  const loaded = new Promise((resolve) => { release = resolve; });
  await page.page.route('**/itersolve.wasm', async (route) => { await loaded; await route.continue(); });
  try {
    await page.page.goto(url);
    await page.waitForSelector('#loading', 'the loading notice');
    const live = await page.page.evaluate(() => Array.from(document.querySelectorAll('#line, #enter, .toolbar button'))
      .filter((e) => !e.hidden && !e.disabled && e.offsetParent !== null).map((e) => e.id));
    check(live.length === 0, 'every control is disabled until the program is ready', live.join(' '));
    check((await page.page.locator('#loading').textContent()).includes('Загрузка'), 'the page says it loads');
    release();
    await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt once loaded');
    check(await page.page.locator('#example').isEnabled() && await page.page.locator('#line').isEnabled(),
          'then the controls work');
    await page.page.locator('#example').click();
    await page.waitFor('Третья норма матрицы A: 0.469042', 'the example once loaded');
    check(await page.page.locator('#transcript .run').count() === 1, 'one copy of the program at a time');
  } catch (error) {
    release();
    if (!(error instanceof Stop)) check(false, 'while loading: ' + error.message);
  }
  await context.close();
}

// Words of Latin letters a Russian message may hold: the files' and the browsers' names.
const kNames = new Set(['itersolve', 'html', 'js', 'wasm', 'WebAssembly', 'SIMD', 'Chrome', 'Edge', 'Firefox',
                        'Safari', 'python3', 'm', 'http', 'server']);
function russian(message) {
  return (message.match(/[A-Za-z][A-Za-z0-9]*/g) || []).every((word) => kNames.has(word));
}

async function withoutItsWasm(browser) {
  console.log('---- the site without its .wasm');
  const server = await serveSite(site, new Set(['itersolve.wasm']));
  const context = await browser.newContext();
  context.setDefaultTimeout(kWait);
  const page = await context.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('#failure', { state: 'visible', timeout: kWait });
    const message = await page.locator('#failure').textContent();
    check(message.includes('Программа не загрузилась') && message.includes('itersolve.wasm'),
          'the page says it could not load, and why', message);
    check(russian(message), 'in Russian alone', message);
    check(await page.locator('#line').isDisabled() && await page.locator('#example').isDisabled(),
          'and takes no answers, and no «Пример»');
    check(await page.locator('#loading').isHidden(), 'and no longer says it loads');
  } catch (error) {
    check(false, 'the site without its .wasm says so: ' + error.message);
  }
  await context.close();
  server.close();
}

async function fromAFile(browser) {
  console.log('---- the one-file page from file://');
  const context = await browser.newContext();
  context.setDefaultTimeout(kWait);
  const page = new Page(await context.newPage(), 'laptop');
  const fetched = [];
  page.page.on('request', (request) => fetched.push(request.url()));
  try {
    await page.page.goto(pathToFileURL(oneFile).href);
    await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt of the one-file page');
    await page.typeSystem(kSystem);
    await page.waitFor('Третья норма матрицы A: 0.469042', 'the one-file page\'s report');
    await page.waitForSelector('#chart polyline', 'the one-file page\'s chart');
    check(fetched.every((address) => address.startsWith('file:') || address.startsWith('data:')),
          'the one-file page loads nothing', fetched.join(' '));
  } catch (error) {
    if (!(error instanceof Stop)) check(false, 'the one-file page: ' + error.message);
  }
  await context.close();
}

// The site's index.html opened as a file: the message names the one-file
// page beside it, which is there and works.
async function theSiteFromAFile(browser) {
  console.log('---- the site\'s index.html from file://');
  const context = await browser.newContext();
  context.setDefaultTimeout(kWait);
  const page = new Page(await context.newPage(), 'laptop');
  try {
    await page.page.goto(pathToFileURL(path.join(site, 'index.html')).href);
    await page.waitForSelector('#failure', 'the page says it could not load');
    const message = await page.page.locator('#failure').textContent();
    const named = await page.page.locator('#failure a').getAttribute('href');
    check(russian(message) && message.includes('itersolve.html'), 'the message, in Russian, names itersolve.html', message);
    check(named === 'itersolve.html' && existsSync(path.join(site, named)), 'which is there, beside the page', named);
    await page.page.locator('#failure a').click();
    await page.waitFor('Введите размер квадратной матрицы: ', 'the one-file page it names works');
  } catch (error) {
    if (!(error instanceof Stop)) check(false, 'the site from file://: ' + error.message);
  }
  await context.close();
}

// The guide's contents, on its page of the site and in the one-file page: a
// click on each entry brings its heading to the top of the window (or, for
// the last sections, the window to the end of the page). The links are
// GitHub's anchors, percent-encoded by cmark-gfm; the ids are the headings'.
async function theGuideContents(browser, url) {
  console.log('---- the guide\'s contents');
  const context = await browser.newContext();
  context.setDefaultTimeout(kWait);
  const page = await context.newPage();
  try {
    for (const address of [url + 'guide-ru.html', pathToFileURL(oneFile).href]) {
      await page.goto(address);
      const links = await page.locator('.guide ol a[href^="#"]').evaluateAll((as) => as.map((a) => a.getAttribute('href')));
      check(links.length === 14, `${address}: the contents have a link to each of the 14 sections`, links.join(' '));
      for (const href of links) {
        await page.evaluate(() => window.scrollTo(0, 0));
        await page.locator(`.guide ol a[href="${href}"]`).click();
        const where = await page.evaluate((id) => {
          const heading = document.getElementById(id);
          return heading && { tag: heading.tagName, top: heading.getBoundingClientRect().top,
                              atEnd: window.scrollY + window.innerHeight >= document.documentElement.scrollHeight - 1 };
        }, decodeURIComponent(href.slice(1)));
        check(where !== null && where.tag === 'H2' && (Math.abs(where.top) < 2 || (where.top > 0 && where.atEnd)),
              `${address}: ${decodeURIComponent(href)} leads to its section`, JSON.stringify(where));
      }
    }
  } catch (error) {
    if (!(error instanceof Stop)) check(false, 'the guide\'s contents: ' + error.message);
  }
  await context.close();
}

// ---- Main ------------------------------------------------------------------------

const watchdog = setTimeout(() => {
  console.log(`FAIL the page test did not end within ${kWholeRun / 1000} s`);
  process.exit(1);
}, kWholeRun);

if (!existsSync(axeSource)) {
  console.log('FAIL axe-core is missing: run npm ci in web/');
  process.exit(1);
}
mkdirSync(shots, { recursive: true });
const server = await serveSite(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
const only = process.env.PAGE_TEST_ONLY ? new RegExp(process.env.PAGE_TEST_ONLY) : null;
try {
  if (only) kCases.splice(0, kCases.length, ...kCases.filter(([what]) => only.test(what)));
  await runCases(browser, url);
  if (!only) {
    await whileLoading(browser, url);
    await withoutItsWasm(browser);
    await fromAFile(browser);
    await theSiteFromAFile(browser);
    await theGuideContents(browser, url);
  }
} finally {
  await browser.close();
  server.close();
  clearTimeout(watchdog);
}
console.log(failures === 0 ? 'page: all checks hold' : `page: ${failures} checks fail`);
process.exit(failures === 0 ? 0 : 1);
