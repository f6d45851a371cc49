// Phones and offline play: the game under a finger in a phone's screen, both ways up, and the
// page starting again from its worker with the network gone.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = new URL('../../', import.meta.url);
const SITE = new URL('build/web/site/', ROOT);
// The board's cells in the game's pixels, and the board canvas's width.
const BOARD = { left: 75, top: 30, cell: 50, columns: 10, rows: 7, width: 587 };
const PHONES = [
  { name: 'upright', width: 390, height: 844 },
  { name: 'on its side', width: 844, height: 390 },
];

// A fresh context that looks like a phone: a touch screen, a small viewport, dense pixels.
async function phonePage(page, screen) {
  const context = await page.context().browser().newContext({
    viewport: { width: screen.width, height: screen.height },
    hasTouch: true, isMobile: true, deviceScaleFactor: 2,
  });
  const phone = await context.newPage();
  const errors = [];
  phone.on('pageerror', (e) => errors.push(e.message));
  await phone.goto(page.url());
  return { context, phone, errors };
}

// Counts the board's cells that are mostly grass and finds the source (water blue at a centre).
async function boardState(page) {
  return page.evaluate((board) => {
    const canvas = document.querySelector('#game-window canvas.rw-board');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]].join();
    };
    const grass = [];
    let source = null;
    for (let r = 0; r < board.rows; ++r)
      for (let c = 0; c < board.columns; ++c) {
        const x0 = board.left + c * board.cell, y0 = board.top + r * board.cell;
        let green = 0;
        for (let y = y0; y < y0 + board.cell; ++y)
          for (let x = x0; x < x0 + board.cell; ++x) if (rgb(x, y) === '0,128,0') ++green;
        if (green * 2 > board.cell * board.cell) grass.push({ column: c, row: r });
        if (rgb(x0 + board.cell / 2, y0 + board.cell / 2) === '0,0,255') source = { column: c, row: r };
      }
    return { grass, source };
  }, BOARD);
}

// Where a cell's centre is on the screen.
async function cellOnScreen(page, column, row) {
  const box = await page.locator('#game-window canvas.rw-board').boundingBox();
  const scale = box.width / BOARD.width;
  return {
    x: box.x + (BOARD.left + (column + 0.5) * BOARD.cell) * scale,
    y: box.y + (BOARD.top + (row + 0.5) * BOARD.cell) * scale,
  };
}

// A grass cell well away from the source, where a piece may be laid.
function freeCell(state) {
  return state.grass.find((c) => !state.source ||
    Math.abs(c.column - state.source.column) + Math.abs(c.row - state.source.row) > 2);
}

// The splash taken away by a tap (or a click, without a touch screen), then F2.
async function startLevelByTouch(phone, how = 'tap') {
  await openGame(phone, how);
  await phone.keyboard.press('F2');
  await phone.waitForFunction(() => document.title.length > 0);
  await phone.waitForTimeout(500);
}

async function openGame(phone, how) {
  await phone.waitForSelector('.rw-window:not(#game-window) canvas.rw-picture', { state: 'visible' });
  await phone.waitForTimeout(300);
  await phone.locator('.rw-window:not(#game-window)').first()[how]();
  await phone.waitForSelector('#game-window', { state: 'visible' });
}

// A finger held on a point for `ms` milliseconds, then lifted.
async function hold(phone, point, ms) {
  const session = await phone.context().newCDPSession(phone);
  const touch = { x: point.x, y: point.y, id: 1 };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [touch] });
  await phone.waitForTimeout(ms);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await session.detach();
}

async function whollyInside(phone, selector, screen) {
  const box = await phone.locator(selector).boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width + 0.5 &&
    box.y + box.height <= screen.height + 0.5,
  `${selector} at ${JSON.stringify(box)} lies inside ${screen.width}x${screen.height}`);
  return box;
}

// Every file of the built site but the worker itself, as the worker names them.
function siteFiles(folder = SITE, prefix = '') {
  return readdirSync(folder).flatMap((name) => {
    const path = new URL(name, folder);
    if (statSync(path).isDirectory()) return siteFiles(new URL(name + '/', folder), prefix + name + '/');
    return prefix + name === 'sw.js' ? [] : [prefix + name];
  }).sort();
}

// A copy of the built site served on a port of its own, so a case can build it anew: change a
// file and write the worker again as the build does.
async function servedCopy() {
  const folder = mkdtempSync(join(tmpdir(), 'rillowen-site-'));
  cpSync(fileURLToPath(SITE), folder, { recursive: true });
  const server = spawn('python3', [fileURLToPath(new URL('scripts/serve_site.py', ROOT)), folder, '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    server.stdout.once('data', (d) => resolve(String(d).trim()));
    server.once('exit', () => reject(new Error('the copy of the site was not served')));
  });
  const rebuild = (file, added) => {
    appendFileSync(join(folder, file), added);
    execFileSync('cmake', ['-DSITE=' + folder,
      '-DTEMPLATE=' + fileURLToPath(new URL('web/page/sw.js', ROOT)),
      '-P', fileURLToPath(new URL('web/site_worker.cmake', ROOT))]);
  };
  const close = () => {
    server.kill();
    rmSync(folder, { recursive: true, force: true });
  };
  return { url, rebuild, close };
}

// The names of the versions' caches and what the page gets for a file of the site.
async function cachedVersions(page) {
  return page.evaluate(async () => (await caches.keys()).filter((n) => n !== 'rillowen-pages').sort());
}

// Asks the page until `test` (which may wait on promises) holds.
async function until(page, test, what) {
  for (const start = Date.now(); Date.now() - start < 20000; await page.waitForTimeout(100))
    if (await page.evaluate(test)) return;
  throw new Error('timed out waiting until ' + what);
}

async function workerInCharge(page) {
  await until(page, async () => {
    const ready = await navigator.serviceWorker.ready;
    return ready.active.state === 'activated' && !!navigator.serviceWorker.controller;
  }, 'the worker is in charge');
}

export const cases = PHONES.map((screen) => ({
  name: `on a phone held ${screen.name} the game fits the screen and a tap lays a piece`,
  run: async ({ page }) => {
    const { context, phone, errors } = await phonePage(page, screen);
    try {
      await startLevelByTouch(phone);
      const box = await whollyInside(phone, '#game-window', screen);
      assert.ok(box.width >= screen.width - 1 || box.height >= screen.height - 50,
        'the game fills the screen one way');
      assert.equal(await phone.locator('#game-window canvas.rw-board')
        .evaluate((c) => getComputedStyle(c).imageRendering), 'auto', 'a shrunk game is smoothed');
      const before = await boardState(phone);
      assert.equal(before.grass.length, 69);
      const target = freeCell(before);
      const point = await cellOnScreen(phone, target.column, target.row);
      await phone.touchscreen.tap(point.x, point.y);
      await phone.waitForTimeout(800);
      const after = await boardState(phone);
      assert.equal(after.grass.length, 68, 'one piece laid');
      assert.ok(!after.grass.some((c) => c.column === target.column && c.row === target.row),
        'on the tapped cell');
      assert.equal(await phone.locator('.rw-menu').count(), 0, 'a tap opens no pop-up');
      // A window of the game larger than the screen shrinks to fit too.
      await phone.keyboard.press('F12');
      await phone.waitForSelector('.rw-dialog:visible', { hasText: 'About' });
      await whollyInside(phone, '.rw-dialog:visible', screen);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  },
})).concat([
  {
    name: 'on a phone a long press on the board opens the pop-up and lays nothing',
    run: async ({ page }) => {
      const { context, phone } = await phonePage(page, PHONES[0]);
      try {
        await startLevelByTouch(phone);
        const before = await boardState(phone);
        const target = freeCell(before);
        await hold(phone, await cellOnScreen(phone, target.column, target.row), 150);
        await phone.waitForTimeout(600);
        assert.equal(await phone.locator('.rw-menu').count(), 0, 'a short touch is no long press');
        assert.equal((await boardState(phone)).grass.length, 68, 'a short touch is a tap');
        const other = freeCell(await boardState(phone));
        await hold(phone, await cellOnScreen(phone, other.column, other.row), 800);
        const menu = phone.locator('.rw-menu');
        await menu.waitFor({ state: 'visible' });
        assert.match(await menu.textContent(), /New Game/);
        await phone.waitForTimeout(400);
        assert.equal((await boardState(phone)).grass.length, 68, 'the long press laid nothing');
        // A tap on one of its commands runs it: Pause brings its box.
        await phone.locator('.rw-menu .rw-item', { hasText: 'Pause' }).tap();
        const box = phone.locator('.rw-dialog:visible', { hasText: 'GAME PAUSED' });
        await box.waitFor();
        // The modal box takes a tap: its button closes it.
        await box.locator('button:not([title])').first().tap();
        await box.waitFor({ state: 'hidden' });
      } finally {
        await context.close();
      }
    },
  },
  {
    name: 'turning a phone fits the game to the screen again',
    run: async ({ page }) => {
      const { context, phone } = await phonePage(page, PHONES[0]);
      try {
        await startLevelByTouch(phone);
        const upright = await whollyInside(phone, '#game-window', PHONES[0]);
        await phone.setViewportSize({ width: PHONES[1].width, height: PHONES[1].height });
        await phone.waitForTimeout(300);
        const turned = await whollyInside(phone, '#game-window', PHONES[1]);
        // Upright the width bounds it; on its side the height does, and that leaves it more room.
        assert.ok(turned.width > upright.width + 20, `grown from ${upright.width} to ${turned.width}`);
      } finally {
        await context.close();
      }
    },
  },
  {
    name: 'menus and page buttons are a finger wide on a touch screen and unchanged with a mouse',
    run: async ({ page }) => {
      const heights = async (p) => p.evaluate(() => {
        const height = (sel) => document.querySelector(sel).getBoundingClientRect().height;
        return { bar: height('.rw-menubar'), button: height('#save-settings') };
      });
      await openGame(page, 'click');
      const desk = await heights(page);
      assert.ok(desk.bar < 30 && desk.button < 30, `desktop sizes kept: ${JSON.stringify(desk)}`);
      const { context, phone } = await phonePage(page, PHONES[0]);
      try {
        await startLevelByTouch(phone);
        const touch = await heights(phone);
        assert.ok(touch.bar >= 40 && touch.button >= 40, `finger sizes: ${JSON.stringify(touch)}`);
        await phone.locator('.rw-menubar > div', { hasText: 'Game' }).tap();
        const rows = await phone.locator('.rw-menu .rw-item').evaluateAll((items) =>
          items.map((i) => i.getBoundingClientRect().height));
        assert.ok(rows.length > 0 && rows.every((h) => h >= 40), `menu rows ${rows}`);
      } finally {
        await context.close();
      }
    },
  },
  {
    name: 'the worker keeps every file of the site and the page plays again offline',
    run: async ({ page, context }) => {
      await workerInCharge(page);
      const kept = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n !== 'rillowen-pages');
        const cache = await caches.open(names[0]);
        const base = new URL('.', location.href).href;
        return { names, files: (await cache.keys()).map((r) => r.url.slice(base.length)).sort() };
      });
      assert.equal(kept.names.length, 1, 'one version cached');
      assert.deepEqual(kept.files, siteFiles());
      await context.setOffline(true);
      const response = await page.reload();
      assert.ok(response.fromServiceWorker(), 'the page came from the worker');
      await startLevelByTouch(page, 'click');
      const state = await boardState(page);
      assert.equal(state.grass.length, 69);
      assert.ok(state.source, 'a level with its source');
      await context.setOffline(false);
    },
  },
  {
    name: 'a new build is fetched into a new cache, an open page keeps its own until it reloads',
    run: async ({ page }) => {
      const site = await servedCopy();
      const context = await page.context().browser().newContext();
      try {
        const open = await context.newPage();
        await open.goto(site.url);
        await workerInCharge(open);
        const css = () => open.evaluate(async () => (await fetch('game.css')).text());
        const first = await cachedVersions(open);
        assert.equal(first.length, 1);
        const marker = '\n/* the next build */\n';
        site.rebuild('game.css', marker);
        await open.evaluate(async () => (await navigator.serviceWorker.ready).update());
        await until(open, async () => {
          const ready = await navigator.serviceWorker.ready;
          return !ready.installing && !ready.waiting && ready.active.state === 'activated';
        }, 'the new worker takes over');
        const both = await cachedVersions(open);
        assert.equal(both.length, 2, 'a second version beside the first');
        assert.ok(both.includes(first[0]));
        assert.ok(!(await css()).includes(marker), 'the open page still gets its own build');
        await open.reload();
        await until(open, async () => (await caches.keys()).length === 2, 'the old cache is gone');
        assert.ok((await css()).includes(marker), 'the reloaded page gets the new build');
        assert.deepEqual(await cachedVersions(open), both.filter((n) => n !== first[0]),
          'the old version is gone once no page uses it');
      } finally {
        await context.close();
        site.close();
      }
    },
  },
].concat([
  {
    what: 'System Info in the About box',
    open: async (page) => {
      await page.locator('.rw-menubar > div', { hasText: 'Help' }).click();
      await page.locator('.rw-menu .rw-item', { hasText: 'About' }).click();
      await page.locator('.rw-dialog:visible .rw-button', { hasText: 'System Info' }).click();
    },
    title: 'Vendel Games - Rillowen',
    text: 'System Information Is Unavailable At This Time',
  },
  {
    what: 'the Vendel Games Web command',
    // The companion browser registered by another installation: the command is enabled.
    settings: '[VENDEL GAMES - Web Browser]\r\nPath=C:\\VENDEL\r\n',
    open: async (page) => {
      await page.locator('.rw-menubar > div', { hasText: 'Options' }).click();
      await page.locator('.rw-menu .rw-item', { hasText: 'Vendel Games Web' }).click();
    },
    title: 'Vendel Games Web Browser',
    text: 'Vendel Games Web Browser has been moved or deleted !!\n\nRun from Start Menu Icon or ' +
      'reinstall Vendel Games Web\nBrowser to reinitiate.',
  },
].map((program) => ({
  name: `${program.what} says the program cannot start, and a click closes the box`,
  init: program.settings ? `localStorage.setItem('vendelgames.ini', ${JSON.stringify(program.settings)})`
    : undefined,
  run: async ({ page }) => {
    await openGame(page, 'click');
    await program.open(page);
    const box = page.locator('.rw-dialog:visible', { hasText: program.text.split('\n')[0] });
    await box.waitFor();
    assert.equal(await box.locator('.rw-title span').textContent(), program.title);
    assert.equal(await box.locator('.rw-box-text').textContent(), program.text);
    await box.locator('.rw-box-buttons button', { hasText: 'OK' }).click();
    await box.waitFor({ state: 'hidden' });
  },
}))));
