// page_test.mjs SITE: the page in headless Chromium, as a student meets it.
// Serves SITE from a plain static server on 127.0.0.1, then types a 2x2
// system key by key (Backspace included) and reads the screen as a screen
// reader does; pastes a long system, watches the progress line and presses
// Ctrl-C; ends a run's input with Ctrl-D; presses Ctrl-C at a prompt.
// Chromium is found on PATH, or in CHROMIUM. Exits 0 when every check holds.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const site = path.resolve(process.argv[2] || 'build/web/site');
const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                 '.wasm': 'application/wasm' };

// Files as they are, with no header beyond their type: what any static host gives.
function serve() {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site + path.sep)) { response.writeHead(403).end(); return; }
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

let failures = 0;
function check(ok, what, screen) {
  if (ok) { console.log('ok   ' + what); return; }
  failures++;
  console.log('FAIL ' + what + (screen !== undefined ? '\n--- screen ---\n' + screen + '\n---' : ''));
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  headless: true,
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 2400 } });
  const fetched = [];
  page.on('request', (request) => fetched.push(request.url()));
  page.on('pageerror', (error) => check(false, 'no error in the page: ' + error.message));

  // The screen as the screen reader's tree holds it, row by row.
  const screen = () => page.evaluate(() => {
    const rows = document.querySelectorAll('.xterm-accessibility-tree > div');
    return Array.from(rows, (row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()).join('\n');
  });
  // Waits for text (a string, or a RegExp's source matched against the
  // screen's rows) to be on the screen; a failed check after a minute.
  const waitFor = async (text, what, pattern = false) => {
    try {
      await page.waitForFunction(([wanted, isPattern]) => {
        const rows = document.querySelectorAll('.xterm-accessibility-tree > div');
        const shown = Array.from(rows, (row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()).join('\n');
        return isPattern ? new RegExp(wanted).test(shown) : shown.includes(wanted);
      }, [text, pattern], { timeout: 60000 });
      return true;
    } catch {
      check(false, what, await screen());
      return false;
    }
  };

  await page.goto(url + 'index.html?warm');  // the browser's own first start is not the page's
  await waitFor('Введите размер квадратной матрицы:', 'the first prompt');
  // When the prompt is drawn, on the page's own clock (the screen reader's
  // copy of the screen follows about a second later).
  await page.goto(url);
  const drawn = await page.waitForFunction(() => {
    const rows = document.querySelector('.xterm-rows');
    return rows && rows.textContent.includes('Введите размер') && performance.now();
  }, null, { timeout: 60000, polling: 10 });
  console.log(`     first prompt drawn ${Math.round(await drawn.jsonValue())} ms after the page was opened`);
  await waitFor('Введите размер квадратной матрицы:', 'the first prompt');
  check(fetched.every((address) => address.startsWith(url)), 'nothing fetched from elsewhere: ' + fetched.join(' '));

  // ---- A 2x2 system typed key by key, with a slip mended by Backspace ----
  await page.keyboard.type('3');
  await page.keyboard.press('Backspace');
  for (const line of ['2', '0.001', '0.1', '0.4', '0.1', '0.2', '1', '1', '2']) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  if (await waitFor('Третья норма матрицы A: 0.469042', 'the report of the 2x2 system')) {
    const text = await screen();
    for (const line of ['Введите размер квадратной матрицы: 2', 'A[1][1] = 0.2', '0.1 0.4', 'В[2] = 1',
                        'X0 = 1.764', 'X1 = 1.47', 'Число итераций: 5', 'Первая норма матрицы A: 0.5',
                        'Вторая норма матрицы A: 0.6'])
      check(text.includes(line), 'the screen shows ' + line, text);
    check(await waitFor('Нажмите Enter, чтобы начать заново.', 'the offer to start again'), 'the offer to start again');
  }

  // ---- A long system pasted as from a file, then Ctrl-C ----
  await page.keyboard.press('Enter');
  await waitFor('Введите размер квадратной матрицы:', 'a new run');
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.querySelector('.xterm-helper-textarea')
        .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, '1 0.1\n0.999999999999\n1 1\n');
  if (await waitFor(', осталось ', 'the progress line with its estimate')) {
    await page.keyboard.press('Control+C');
    if (await waitFor('Третья норма матрицы A: 1', 'the report after Ctrl-C')) {
      const text = await screen();
      check(text.includes('Точность не достигнута: счёт прерван.\nРешение системы:'), 'the report says why', text);
      check(!text.includes('Итерации: '), 'the progress line is erased', text);
    }
  }

  // ---- Ctrl-D ends the input ----
  await waitFor('Нажмите Enter, чтобы начать заново.', 'the offer after the interrupted run');
  await page.keyboard.press('Enter');
  await waitFor('Введите размер квадратной матрицы:', 'another run');
  await page.keyboard.type('2');
  await page.keyboard.press('Enter');
  await waitFor('Введите точность вычислений:', 'the second prompt');
  await page.keyboard.press('Control+D');
  check(await waitFor('Ввод данных прерван\\.\\nНажмите Enter, чтобы начать заново\\.', 'the end of input said', true),
        'the end of input said, then the offer');

  // ---- Ctrl-C at a prompt ends the run at once, as in a terminal ----
  await page.keyboard.press('Enter');
  await waitFor('начать заново\\.\\n+Введите размер квадратной матрицы:\\s*$', 'a fourth run', true);
  await page.keyboard.press('Control+C');
  check(await waitFor('Введите размер квадратной матрицы: \\^C\\nНажмите Enter, чтобы начать заново\\.', 'Ctrl-C at a prompt', true),
        'Ctrl-C at a prompt ends the run with the offer');
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? 'page: all checks hold' : `page: ${failures} checks fail`);
process.exit(failures === 0 ? 0 : 1);
