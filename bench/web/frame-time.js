#!/usr/bin/env node
// Frame time of the browser edition in headless Chromium, measured in the page: the chain-
// reactions scene at 1280x720, for each way of drawing the canvas (2D image data, WebGL
// texture). Also the page's download size and its time to the first frame.
// usage: node bench/web/frame-time.js [seconds]   (after ./scripts/build-web.sh)
'use strict';
const fs = require('fs');
const path = require('path');
const { missing, open, waitFor, frames, percentiles, sleep, webDir } = require('../../tests/web/harness.js');

// Whether the world changes over half a second (null where the canvas is WebGL's).
async function moving(page) {
  const grab = () => page.evaluate(() => {
    const c = document.getElementById('canvas'), g = c.getContext('2d');
    return g && Array.from(g.getImageData(0, 0, c.width, Math.floor(c.height * 0.7)).data.filter((_, i) => i % 64 === 0));
  });
  const a = await grab();
  if (!a) return null;
  await sleep(500);
  const b = await grab();
  return a.some((v, i) => v !== b[i]);
}

async function measure(present, size, seconds) {
  const session = await open({ query: `?present=${present}&args=--size%20${size}`, size });
  const { page } = session;
  try {
    const start = Date.now();
    await page.goto(session.url);
    await waitFor('the first frame', async () => (await frames(page)) > 0, 60000);
    const firstFrame = await page.evaluate(() => Module.quillory.stats.firstFrame);
    const wall = Date.now() - start;
    await sleep(7000);  // past the splash, on the home menu
    await page.keyboard.press('Enter');  // the studio
    await sleep(2500);
    await page.keyboard.press('F8');  // chain reactions, which opens paused
    await sleep(1500);
    if (!(await moving(page))) await page.keyboard.press('Space');  // play
    await sleep(1000);
    if ((await moving(page)) === false) throw new Error('the chain-reactions scene does not play');
    await sleep(3000);
    await page.evaluate(() => { const s = Module.quillory.stats; s.intervals.length = 0; s.work.length = 0; s.shown.length = 0; });
    await sleep(seconds * 1000);
    const { intervals, work, shown } = await page.evaluate(() => Module.quillory.stats);
    if (present === '2d' && size === '1280x720') await page.screenshot({ path: path.join(require('os').tmpdir(), 'quillory-chain-reactions.png') });
    return { present, size, firstFrame, wall, interval: percentiles(intervals), work: percentiles(work), shown: percentiles(shown) };
  } finally {
    await session.close();
  }
}

(async () => {
  const why = missing();
  if (why) {
    console.log(`skipped: ${why}`);
    return;
  }
  const seconds = Number(process.argv[2] || 10);
  const sizes = {};
  for (const f of ['index.html', 'quillory.js', 'quillory.worker.js', 'quillory.wasm', 'quillory.data'])
    sizes[f] = fs.statSync(path.join(webDir, f)).size;
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log('download: ' + Object.entries(sizes).map(([f, n]) => `${f} ${(n / 1024).toFixed(0)} KiB`).join(', ') +
              ` (${(total / 1048576).toFixed(2)} MiB in all, uncompressed)`);
  for (const [present, size] of [['2d', '1280x720'], ['webgl', '1280x720'], ['2d', '1920x1080']]) {
    const r = await measure(present, size, seconds);
    const ms = (x) => x.toFixed(1);
    console.log(`${present} ${size}: first frame ${ms(r.firstFrame)} ms after navigation (${r.wall} ms as the driver saw it); ` +
                `chain reactions, ${r.work.count} frames: frame work median ${ms(r.work.median)} ms, ` +
                `p99 ${ms(r.work.p99)} ms; poll to drawn median ${ms(r.shown.median)} ms, p99 ${ms(r.shown.p99)} ms; ` +
                `frame interval median ${ms(r.interval.median)} ms, p99 ${ms(r.interval.p99)} ms`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
