// page_test.mjs SITE ONE_FILE: the page in headless Chromium, as a student
// meets it on a laptop and on a phone. Serves SITE from a plain static
// server on 127.0.0.1 and opens ONE_FILE from file://. Chromium is found on
// PATH, or in CHROMIUM. Each case is a row of the table below; a wait that
// fails ends its case at once, and the whole run is bounded, so a frozen page
// fails in minutes, not hours. Exits 0 when every check holds.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const site = path.resolve(process.argv[2] || 'build/web/site');
const oneFile = path.resolve(process.argv[3] || 'build/web/itersolve.html');
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm' };
const kWait = 30000;          // one wait
const kWholeRun = 300000;     // every case together

// ---- Checks ------------------------------------------------------------------

let failures = 0;
function check(ok, what, detail) {
  if (ok) { console.log('ok   ' + what); return; }
  failures++;
  console.log('FAIL ' + what + (detail !== undefined ? '\n--- ---\n' + detail + '\n---' : ''));
}

// A wait that failed: the case ends here.
class Stop extends Error {}

// ---- The server and the browser ------------------------------------------------

// Files as they are, with no header beyond their type: what any static host
// gives. Names in hidden are answered 404, as a site with a file missing.
function serve(hidden) {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep) || hidden.has(path.basename(file))) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// ---- A page under test -----------------------------------------------------------

class Page {
  constructor(page) {
    this.page = page;
    page.on('pageerror', (error) => check(false, 'no error in the page: ' + error.message));
  }

  // The transcript as the page shows it, with the open line and the field.
  text() {
    return this.page.evaluate(() => {
      const lines = Array.from(document.querySelectorAll('#transcript > div'), (line) => line.textContent);
      return lines.join('\n') + '\n' + document.getElementById('prompt').textContent +
             document.getElementById('line').value;
    });
  }

  // Waits for a condition on the transcript: a text it holds, or a RegExp.
  async waitFor(wanted, what) {
    const source = wanted instanceof RegExp ? wanted.source : null;
    try {
      await this.page.waitForFunction(([text, pattern]) => {
        const lines = Array.from(document.querySelectorAll('#transcript > div'), (line) => line.textContent);
        const shown = lines.join('\n') + '\n' + document.getElementById('prompt').textContent;
        return pattern !== null ? new RegExp(pattern).test(shown) : shown.includes(text);
      }, [wanted instanceof RegExp ? null : wanted, source], { timeout: kWait });
    } catch {
      check(false, what, await this.text().catch(() => '(no page)'));
      throw new Stop();
    }
  }

  async waitForSelector(selector, what, state = 'visible') {
    try {
      await this.page.waitForSelector(selector, { state, timeout: kWait });
    } catch {
      check(false, what, await this.text().catch(() => '(no page)'));
      throw new Stop();
    }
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

  async newRun() {
    await this.waitFor('Нажмите Enter, чтобы начать заново.', 'the offer to start again');
    await this.page.locator('#line').press('Enter');
    await this.waitFor(/начать заново\.\n+Введите размер квадратной матрицы: $/, 'a new run');
  }
}

const kReport = ['X0 = 1.764', 'X1 = 1.47', 'Число итераций: 5', 'Первая норма матрицы A: 0.5',
                 'Вторая норма матрицы A: 0.6', 'Третья норма матрицы A: 0.469042'];
const kSystem = ['2', '0.001', '0.1', '0.4', '0.1', '0.2', '1', '1', '2'];
const kEndless = '1 0.1\n0.999999999999\n1 1\n';

// ---- The cases -------------------------------------------------------------------

// The editing keys on an answer line: each leaves the field showing what it
// shows, and Enter sends exactly that, so every element is taken. Typed at
// the element prompts of a 10x10 system.
const kEditingKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Delete', 'Insert',
                      'PageUp', 'PageDown', 'F2', 'F8', 'Control+ArrowLeft', 'Control+ArrowRight', 'Escape',
                      'Shift+Tab'];

const kCases = [
  ['a system typed key by key, mended with Backspace, gives the native report', async (p) => {
    await p.waitFor('Введите размер квадратной матрицы: ', 'the first prompt');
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

  ['Ctrl+C copies a selection, and without one stops the passes; Ctrl+V pastes', async (p) => {
    await p.paste(kEndless);
    await p.waitForSelector('#interrupt', 'the «Прервать» button during the passes');
    await p.page.waitForFunction(() => document.getElementById('status').textContent.includes('Итерации: '),
                                 null, { timeout: kWait }).catch(() => { throw new Stop(); });
    await p.page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('#transcript > div'));
      document.getSelection().removeAllRanges();
      document.getSelection().addRange(range);
    });
    await p.page.keyboard.press('Control+C');
    const copied = await p.page.evaluate(() => navigator.clipboard.readText());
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
    await p.newRun();
    await p.page.evaluate(() => navigator.clipboard.writeText('2 0.001'));
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+V');
    check(await p.page.locator('#line').inputValue() === '2 0.001', 'Ctrl+V pastes into the line');
  }],

  ['the buttons: «Пример», «Решить другим методом», the chart, copy and save', async (p) => {
    await p.page.locator('#example').click();
    await p.waitFor('Третья норма матрицы A: 0.469042', 'the example\'s report');
    await p.waitForSelector('#chart polyline', 'the chart after the report');
    const points = await p.page.locator('#chart polyline').getAttribute('data-points');
    check(points === '6', 'the chart has a point for each of the 6 passes', points);
    const legend = await p.page.locator('#chart text').allTextContents();
    check(legend.some((t) => t.startsWith('Граница: нужно меньше ')) &&
          await p.page.locator('#chart line.bound').count() === 2, 'the bound\'s line and its legend', legend.join(' | '));
    await p.page.locator('#other-method').click();
    await p.waitFor(/Число итераций: 5[\s\S]*Число итераций: 7/, 'the report by the other method');
    const text = await p.text();
    check(text.includes('X0 = 1.765\nX1 = 1.47\nЧисло итераций: 7'), 'simple iteration\'s report', text);
    await p.page.waitForFunction(() => document.querySelectorAll('#chart polyline').length === 2, null,
                                 { timeout: kWait }).catch(() => { throw new Stop(); });
    const caption = await p.page.locator('#chart-text').textContent();
    check(caption.includes('Метод Зейделя: 5 итераций') && caption.includes('Простая итерация: 7 итераций'),
          'the chart says both curves in words', caption);
    await p.page.locator('#chart').hover({ position: { x: 100, y: 100 } });
    const label = await p.page.locator('#chart text[visibility="visible"]').last().textContent();
    check(/^k = \d+, d = /.test(label), 'the pointer shows k and d', label);
    await p.page.locator('#copy').click();
    const copied = await p.page.evaluate(() => navigator.clipboard.readText());
    check(copied.includes('Число итераций: 5') && copied.includes('Число итераций: 7'), 'the transcript is copied');
    const [download] = await Promise.all([p.page.waitForEvent('download', { timeout: kWait }),
                                          p.page.locator('#save').click()]);
    check(download.suggestedFilename() === 'itersolve.txt', 'the transcript is saved as a .txt file',
          download.suggestedFilename());
  }],

  ['«Конец ввода» and Ctrl+D end the input; Ctrl+C at a prompt ends the run', async (p) => {
    await p.answer('2');
    await p.waitFor('Введите точность вычислений: ', 'the second prompt');
    await p.page.locator('#end-input').click();
    await p.waitFor('itersolve: ввод данных прерван\nНажмите Enter, чтобы начать заново.', '«Конец ввода»');
    await p.newRun();
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+D');
    await p.waitFor(/матрицы: \nitersolve: ввод данных прерван\nНажмите Enter/, 'Ctrl+D on an empty line');
    await p.newRun();
    await p.page.locator('#line').focus();
    await p.page.keyboard.press('Control+C');
    await p.waitFor('Введите размер квадратной матрицы: ^C\nНажмите Enter, чтобы начать заново.', 'Ctrl-C at a prompt');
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
];

// ---- Runs ------------------------------------------------------------------------

async function runCases(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  const fetched = [];
  for (const [what, body] of kCases) {
    const page = new Page(await context.newPage());
    page.page.on('request', (request) => fetched.push(request.url()));
    await page.page.goto(url);
    console.log('---- ' + what);
    try {
      await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt');
      await body(page);
    } catch (error) {
      if (!(error instanceof Stop)) check(false, what + ': ' + error.message);
    }
    await page.page.close();
  }
  check(fetched.every((address) => address.startsWith(url) || address.startsWith('blob:') ||
                                   address.startsWith('data:')),
        'nothing fetched from elsewhere', fetched.filter((a) => !a.startsWith(url)).join(' '));
  await context.close();
}

async function onAPhone(browser, url) {
  console.log('---- on a phone: 390x844, touch, text from the soft keyboard');
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                            isMobile: true, hasTouch: true });
  const page = new Page(await context.newPage());
  await page.page.goto(url);
  try {
    await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt on a phone');
    const field = page.page.locator('#line');
    check(await field.getAttribute('inputmode') === 'decimal', 'the keyboard offered is for numbers');
    check(await field.getAttribute('autocapitalize') === 'off' && await field.getAttribute('autocorrect') === 'off' &&
          await field.getAttribute('spellcheck') === 'false', 'nothing corrected or capitalised');
    check(await page.page.locator('#keys').isVisible(), 'keys for the minus, the point and e');
    for (const answer of kSystem) {
      await field.tap();
      await page.page.keyboard.insertText(answer.replace('.', ''));
      if (answer.includes('.')) {  // the point from the page's own key, where the keyboard's is a comma
        await page.page.keyboard.press('Home');
        await page.page.keyboard.press('ArrowRight');
        await page.page.locator('#keys button[data-key="."]').tap();
      }
      await page.page.locator('#enter').tap();
    }
    await page.waitFor('Третья норма матрицы A: 0.469042', 'the report on a phone');
    const text = await page.text();
    for (const line of kReport) check(text.includes(line), 'the phone shows ' + line, text);
    const scrolls = await page.page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight);
    check(scrolls, 'the transcript scrolls as the page does');
  } catch (error) {
    if (!(error instanceof Stop)) check(false, 'on a phone: ' + error.message);
  }
  await context.close();
}

async function withoutItsWasm(browser) {
  console.log('---- the site without its .wasm');
  const server = await serve(new Set(['itersolve.wasm']));
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForSelector('#failure', { state: 'visible', timeout: kWait });
    const message = await page.locator('#failure').textContent();
    check(message.includes('Программа не загрузилась') && message.includes('itersolve.wasm'),
          'the page says it could not load, and why', message);
    check(await page.locator('#line').isDisabled(), 'and takes no answers');
  } catch (error) {
    check(false, 'the site without its .wasm says so: ' + error.message);
  }
  await context.close();
  server.close();
}

async function fromAFile(browser) {
  console.log('---- the one-file page from file://');
  const context = await browser.newContext();
  const page = new Page(await context.newPage());
  const fetched = [];
  page.page.on('request', (request) => fetched.push(request.url()));
  try {
    await page.page.goto(pathToFileURL(oneFile).href);
    await page.waitFor('Введите размер квадратной матрицы: ', 'the first prompt of the one-file page');
    await page.typeSystem(kSystem);
    await page.waitFor('Третья норма матрицы A: 0.469042', 'the one-file page\'s report');
    check(fetched.every((address) => address.startsWith('file:') || address.startsWith('data:')),
          'the one-file page loads nothing', fetched.join(' '));
  } catch (error) {
    if (!(error instanceof Stop)) check(false, 'the one-file page: ' + error.message);
  }
  await context.close();
}

// ---- Main ------------------------------------------------------------------------

const watchdog = setTimeout(() => {
  console.log(`FAIL the page test did not end within ${kWholeRun / 1000} s`);
  process.exit(1);
}, kWholeRun);

const server = await serve(new Set());
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
try {
  await runCases(browser, url);
  await onAPhone(browser, url);
  await withoutItsWasm(browser);
  await fromAFile(browser);
} finally {
  await browser.close();
  server.close();
  clearTimeout(watchdog);
}
console.log(failures === 0 ? 'page: all checks hold' : `page: ${failures} checks fail`);
process.exit(failures === 0 ? 0 : 1);
