// Starts the browser edition in headless Chromium for the tests and the frame-time benchmark.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/serve-web.js');

const root = path.resolve(__dirname, '../..');
const webDir = process.env.QUILLORY_WEB_DIR || path.join(root, 'build-web', 'web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Why the browser tests cannot run here, or '' when they can.
function missing() {
  if (!fs.existsSync(chromium)) return `no Chromium at ${chromium}`;
  if (!fs.existsSync(path.join(webDir, 'quillory.wasm'))) return `no browser build in ${webDir}`;
  return '';
}

// A served page in a fresh browser profile. `errors` collects console errors and page errors.
async function open({ isolated = true, query = '', size = '1280x720' } = {}) {
  const [width, height] = size.split('x').map(Number);
  const server = await serve(webDir, 0, '127.0.0.1', { isolated });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillory-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // Root needs --no-sandbox; a GPU 2D canvas shows black in headless screenshots.
    args: ['--no-sandbox', '--disable-accelerated-2d-canvas', '--autoplay-policy=no-user-gesture-required',
           `--window-size=${width},${height}`],
  });
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [], log = [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  const url = `http://127.0.0.1:${server.address().port}/${query}`;
  const close = async () => {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, url, errors, log, close };
}

async function waitFor(what, check, timeout = 30000, every = 100) {
  const until = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(every);
  }
}

// Frames drawn into the canvas so far.
const frames = (page) => page.evaluate(() => (window.Module && Module.quillory ? Module.quillory.stats.frames : 0));

// Counts the canvas pixels in [x0, x1) x [y0, y1) that pass `test` (a function source of r, g, b),
// with their mean row.
function count(page, [x0, y0, x1, y1], test) {
  return page.evaluate((x0, y0, x1, y1, test) => {
    const pass = new Function('r', 'g', 'b', `return (${test});`);
    const d = document.getElementById('canvas').getContext('2d').getImageData(x0, y0, x1 - x0, y1 - y0).data;
    let n = 0, rows = 0;
    for (let i = 0; i < d.length; i += 4) {
      if (pass(d[i], d[i + 1], d[i + 2])) {
        n++;
        rows += y0 + Math.floor(i / 4 / (x1 - x0));
      }
    }
    return { n, meanRow: n ? rows / n : -1 };
  }, x0, y0, x1, y1, test);
}

// Drags the mouse from a to b in steps, a pointer event at each.
async function drag(page, [x0, y0], [x1, y1], steps = 16) {
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps);
    await sleep(20);
  }
  await page.mouse.up();
}

// Median and 99th percentile of a list of milliseconds.
function percentiles(list) {
  const s = [...list].sort((a, b) => a - b);
  const at = (f) => s[Math.min(s.length - 1, Math.floor(f * s.length))];
  return { count: s.length, median: at(0.5), p99: at(0.99) };
}

module.exports = { missing, open, waitFor, frames, count, drag, percentiles, sleep, webDir };
