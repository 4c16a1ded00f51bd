// Plays the browser edition in headless Chromium: the page loads cleanly, the studio shows,
// painted sand falls, a placed lion shows, a kept world survives a reload of the page, a failed
// write to the browser's storage reaches the player, and a page that is not cross-origin
// isolated says what it needs.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const os = require('os');
const { missing, open, waitFor, frames, count, drag, sleep } = require('./harness.js');

const why = missing();
const skip = why ? `skipped: ${why}` : false;

// Pixel tests, as JavaScript over r, g, b.
const light = 'r + g + b > 450';            // text and the home menu's line
const lit = 'r + g + b > 90';               // anything but the black backdrop
const sandy = 'r > 150 && g > 110 && b < 130 && r > b + 60';  // sand grains and the lion's coat
const studioBlue = 'b > r + 15 && b > 40';  // the studio's sky behind the world
const paleCyan = 'r > 180 && g > 230 && b > 230';  // the card that says My worlds is empty

// The home menu: its line of text over a black page (the splash's is purple).
async function homeShows(page) {
  return (await count(page, [260, 12, 1020, 34], light)).n > 200 &&
         (await count(page, [0, 120, 1280, 700], 'r + g + b < 20')).n > 600000;
}

async function toHome(page) {
  await waitFor('the first frame', async () => (await frames(page)) > 0, 60000);
  await waitFor('the home menu after the splash', () => homeShows(page), 30000);
  await sleep(1000);  // the splash fades out
}

async function toStudio(page) {
  await page.keyboard.press('Enter');
  await waitFor('the studio', async () => (await count(page, [0, 100, 1280, 500], studioBlue)).n > 300000, 15000);
}

// Opens My worlds from the home menu: what the first card's place shows.
async function openMyWorlds(page) {
  await page.mouse.click(640, 72);
  await waitFor('My worlds', async () => (await count(page, [220, 28, 360, 58], light)).n > 300, 10000);
  await sleep(500);
  return {
    emptyNote: (await count(page, [400, 100, 880, 240], paleCyan)).n,
    thumbnail: (await count(page, [165, 98, 301, 210], `${studioBlue} && r + g + b < 300`)).n,
  };
}

async function backHome(page) {
  await page.mouse.click(181, 41);  // the home button of My worlds
  await waitFor('the home menu again', () => homeShows(page), 10000);
  await sleep(500);
}

// Files kept in the browser's storage for the data folder.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/home/web_user/.local/share/Quillory');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => reject(keys.error);
    };
  }));
}

async function flushed(page, before) {
  await waitFor('the write to the browser storage', () => page.evaluate(
    (n) => Module.quillory.stats.flushes > n && Module.quillory.idle(), before), 15000);
}

test('the browser edition in headless Chromium', { skip, timeout: 240000 }, async (t) => {
  const session = await open();
  const { page, errors, log } = session;
  t.after(() => session.close());
  await page.goto(session.url);

  await t.test('loads and reaches the home menu with worker threads', async () => {
    await toHome(page);
    assert.strictEqual(await page.evaluate(() => crossOriginIsolated), true);
    // The app's thread, the save writer and the pool's helpers run on web workers.
    const workers = await page.evaluate(() => Module.PThread.runningWorkers.length);
    assert.ok(workers >= 2, `${workers} worker threads`);
  });

  await t.test('Web Audio plays what the mixer renders', async () => {
    const played = await page.evaluate(() => Module.quillory.audioPlayed());
    await sleep(500);
    const later = await page.evaluate(() => Module.quillory.audioPlayed());
    assert.ok(later > played, `${played} then ${later} frames played`);
  });

  await t.test('My worlds starts empty', async () => {
    const shown = await openMyWorlds(page);
    assert.ok(shown.emptyNote > 30000 && shown.thumbnail < 500, JSON.stringify(shown));
    await backHome(page);
  });

  await t.test('the studio shows', async () => {
    await toStudio(page);
    // The drawer's item row holds pictures of materials.
    assert.ok((await count(page, [10, 605, 1240, 660], lit)).n > 20000);
  });

  await t.test('a stroke painted with the pointer falls as sand', async () => {
    await page.keyboard.press('Digit1');  // Sand
    const band = [100, 60, 420, 555];
    const before = await count(page, band, sandy);
    await drag(page, [130, 120], [390, 120]);
    const painted = await count(page, band, sandy);
    await sleep(1500);
    const later = await count(page, band, sandy);
    assert.ok(painted.n > before.n + 500, `${painted.n} sand pixels after the stroke, ${before.n} before`);
    assert.ok(later.n > 500, `${later.n} sand pixels a moment later`);
    assert.ok(later.meanRow > painted.meanRow + 40, `sand went from row ${painted.meanRow} to ${later.meanRow}`);
  });

  await t.test('a placed lion shows', async () => {
    const around = [780, 150, 1080, 420];
    const before = await count(page, around, sandy);
    await page.mouse.click(317, 580);  // the Life tab
    await sleep(400);
    await page.mouse.click(930, 632);  // the lion in the item row
    await sleep(300);
    await page.mouse.click(930, 300);
    await sleep(500);
    const after = await count(page, around, sandy);
    assert.ok(after.n > before.n + 1500, `${after.n} lion-coloured pixels, ${before.n} before`);
    await page.screenshot({ path: `${os.tmpdir()}/quillory-browser-studio.png` });
  });

  await t.test('a world kept in My worlds is there after a reload', async () => {
    const done = await page.evaluate(() => Module.quillory.stats.flushes);
    await page.mouse.click(164, 31);  // the snap chip keeps the world
    await flushed(page, done);
    const files = await storedFiles(page);
    for (const kept of [/UserData\/creations\/world-\d+\.json$/, /UserData\/creations\/index\.json$/, /\/preferences\.json$/])
      assert.ok(files.some((f) => kept.test(f)), `${kept} is not among ${files.join(' ')}`);

    await page.reload();
    await toHome(page);
    const shown = await openMyWorlds(page);
    await page.screenshot({ path: `${os.tmpdir()}/quillory-browser-my-worlds.png` });
    assert.ok(shown.emptyNote < 500 && shown.thumbnail > 5000, JSON.stringify(shown));
    await backHome(page);
  });

  await t.test('a failed write to the browser storage reaches the player', async () => {
    await toStudio(page);
    const failures = await page.evaluate(() => Module.quillory.stats.flushErrors);
    // The browser refuses every storage transaction from now on, as when its quota is spent.
    await page.evaluate(() => {
      IDBDatabase.prototype.transaction = () => { throw new DOMException('storage is full', 'QuotaExceededError'); };
    });
    await page.keyboard.press('F5');  // Save
    await waitFor('the failed write', () => page.evaluate((n) => Module.quillory.stats.flushErrors > n, failures), 15000);
    await waitFor('the warning', async () => log.some((l) => l.includes('Browser could not persist the world: storage is full')), 5000);
    await sleep(300);
    await page.screenshot({ path: `${os.tmpdir()}/quillory-browser-save-failed.png` });
  });

  await t.test('the console shows no errors', () => {
    assert.deepStrictEqual(errors, []);
  });
});

test('a page without cross-origin isolation says what it needs', { skip, timeout: 60000 }, async (t) => {
  const session = await open({ isolated: false });
  t.after(() => session.close());
  await session.page.goto(session.url);
  await sleep(1000);
  const note = await session.page.$eval('#status', (e) => e.textContent);
  assert.match(note, /cross-origin isolation/);
  assert.strictEqual(await frames(session.page), 0);
  assert.deepStrictEqual(session.errors, []);
});
