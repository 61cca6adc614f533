// page_timing.mjs SITE RUNS FILE...: seconds from pasting each answers FILE
// into the page (build/web/site, served on 127.0.0.1, in headless Chromium)
// to its report, RUNS times each in a fresh page, in turn; prints each
// file's runs and their median. Chromium is found on PATH, or in CHROMIUM;
// playwright-core comes from web/node_modules (npm ci in web/).
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { chromiumPath, serveSite } from '../web/static_site.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [siteArgument, runsArgument, ...files] = process.argv.slice(2);
const site = path.resolve(siteArgument || 'build/web/site');
const runs = Number(runsArgument || 3);
const kLongest = 600000;  // one run, in milliseconds

const server = await serveSite(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                        args: ['--disable-gpu', '--no-first-run'] });

// Seconds from the paste to the report's last line.
async function timeRun(answers) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('prompt').textContent.includes('Введите размер'), null,
                             { timeout: 30000 });
  const seconds = await page.evaluate(async ([text, longest]) => {
    const start = performance.now();
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('line')
        .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    const done = () => Array.from(document.querySelectorAll('#transcript .line'))
                            .some((line) => line.textContent.startsWith('Третья норма матрицы A:'));
    while (!done()) {
      if (performance.now() - start > longest) throw new Error('no report');
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    return (performance.now() - start) / 1000;
  }, [answers, kLongest]);
  await page.close();
  return seconds;
}

try {
  const texts = await Promise.all(files.map((file) => readFile(file, 'utf8')));
  const times = files.map(() => []);
  for (let run = 0; run < runs; run++)
    for (let k = 0; k < files.length; k++) times[k].push(await timeRun(texts[k]));
  for (let k = 0; k < files.length; k++) {
    const sorted = [...times[k]].sort((a, b) => a - b);
    console.log(`${path.basename(files[k])} median ${sorted[Math.floor(sorted.length / 2)].toFixed(3)} s; runs ` +
                times[k].map((t) => t.toFixed(3)).join(' '));
  }
} finally {
  await browser.close();
  server.close();
}
