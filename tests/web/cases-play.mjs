// Whole games as a player plays them: a path laid from the source's outlet that the water runs
// into, and a game lost on Hard that ends in a Top Ten entry.
import assert from 'node:assert/strict';

import { canvasDigest } from './cases.mjs';

const WATER = [0, 0, 255];
const BLACK = [0, 0, 0];
const BOARD = { left: 75, top: 30, cell: 50, columns: 10, rows: 7, width: 587 };
const BOARD_CANVAS = '#game-window canvas.rw-board';
const BANNER = '.rw-window:not(#game-window):not(.rw-dialog):visible';

const same = (a, b) => a.every((v, i) => v === b[i]);

// The colours of the board canvas at the given points [x, y] of the game's pixels.
async function boardPixels(page, points) {
  return page.evaluate(({ sel, points }) => {
    const canvas = document.querySelector(sel);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return points.map(([x, y]) => {
      const i = (y * canvas.width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    });
  }, { sel: BOARD_CANVAS, points });
}

// How many pixels of the cell at game pixel (x, y) are water blue.
async function waterIn(page, x, y) {
  return page.evaluate(({ sel, x, y, size }) => {
    const canvas = document.querySelector(sel);
    const data = canvas.getContext('2d').getImageData(x, y, size, size).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 255) ++n;
    return n;
  }, { sel: BOARD_CANVAS, x, y, size: BOARD.cell });
}

const boardDigest = (page) => canvasDigest(page, BOARD_CANVAS);

// Keeps every label's latest caption and place, by id, as the game sets them.
async function watchLabels(page) {
  await page.evaluate(() => {
    const labels = (window.rwLabels = new Map());
    const show = Module.page.showLabel;
    Module.page.showLabel = (id, windowId, look) => {
      labels.set(id, { id: id, window: windowId, caption: look.caption, top: look.top,
        visible: look.visible });
      show(id, windowId, look);
    };
  });
}

const labels = (page) => page.evaluate(() => [...window.rwLabels.values()]);

async function openGame(page) {
  await page.waitForSelector('.rw-window:not(#game-window) canvas.rw-picture', { state: 'visible' });
  await watchLabels(page);
  await page.waitForTimeout(300);
  await page.locator('.rw-window:not(#game-window)').first().click();
  await page.waitForSelector('#game-window', { state: 'visible' });
}

async function clickAt(page, x, y, button = 'left') {
  const box = await page.locator(BOARD_CANVAS).boundingBox();
  const scale = box.width / BOARD.width;
  await page.mouse.click(box.x + x * scale, box.y + y * scale, { button });
}

// The source cell and the cell its outlet opens into, in game pixels: the cell's corner and the
// pixel on its edge the water enters by.
async function findOutlet(page) {
  const corners = [];
  for (let r = 1; r < BOARD.rows - 1; ++r)
    for (let c = 1; c < BOARD.columns - 1; ++c)
      corners.push([BOARD.left + c * BOARD.cell, BOARD.top + r * BOARD.cell]);
  const centres = await boardPixels(page, corners.map(([x, y]) => [x + 25, y + 25]));
  const at = corners.findIndex((_, i) => same(centres[i], WATER));
  assert.ok(at >= 0, 'a water source on the board');
  const [x, y] = corners[at];
  // The outlet's short black channel; the neighbour it points to; the edge the water enters.
  const sides = [[47, 25, 50, 0, 2, 25], [2, 25, -50, 0, 47, 25],
    [25, 47, 0, 50, 25, 2], [25, 2, 0, -50, 25, 47]];
  const channels = await boardPixels(page, sides.map(([ex, ey]) => [x + ex, y + ey]));
  const side = sides.find((_, i) => same(channels[i], BLACK));
  assert.ok(side, 'the source has an outlet');
  const [, , nx, ny, ix, iy] = side;
  return { x: x + nx, y: y + ny, entry: [x + nx + ix, y + ny + iy] };
}

// Lays pieces on the outlet's cell until one has a channel on the side the water comes from.
async function layPathFromSource(page) {
  const target = await findOutlet(page);
  for (let tries = 0; tries < 10; ++tries) {
    await clickAt(page, target.x + 25, target.y + 25);
    await page.waitForTimeout(1200);
    const [entry] = await boardPixels(page, [target.entry]);
    if (same(entry, BLACK)) return target;
  }
  assert.fail('no piece with a channel towards the source came in ten tries');
}

// The game window's labels that show only zeros: the score (and the level's best) of a new game.
const zeroLabels = async (page) => (await labels(page))
  .filter((l) => l.visible && /^0+$/.test(l.caption)).map((l) => l.id);
const highestOf = async (page, ids) => Math.max(...(await labels(page))
  .filter((l) => ids.includes(l.id)).map((l) => Number(l.caption)));

async function chooseHard(page) {
  await page.locator('.rw-menubar > div', { hasText: 'Options' }).click();
  await page.locator('.rw-menu .rw-item', { hasText: 'Difficulty' }).hover();
  await page.locator('.rw-menu .rw-item', { hasText: 'Hard' }).click();
}

// A left and a right click on the board's bottom-right corner change nothing and open no menu.
async function boardRefusesClicks(page, what) {
  const before = await boardDigest(page);
  const x = BOARD.left + (BOARD.columns - 1) * BOARD.cell + 25;
  const y = BOARD.top + (BOARD.rows - 1) * BOARD.cell + 25;
  await clickAt(page, x, y);
  await clickAt(page, x, y, 'right');
  await page.waitForTimeout(500);
  assert.equal(await page.locator('.rw-menu:visible').count(), 0, `no menu opened under ${what}`);
  assert.equal(await boardDigest(page), before, `the board is unchanged under ${what}`);
}

export const cases = [
  {
    name: 'the water runs into a path laid from the source and the score rises',
    run: async ({ page, errors }) => {
      await openGame(page);
      await page.keyboard.press('F2');
      await page.waitForTimeout(800);
      const scores = await zeroLabels(page);
      assert.ok(scores.length > 0, 'a new game shows a score of zero');
      const target = await layPathFromSource(page);
      await page.mouse.move(5, 5);
      // The water starts about 19 s into level 1.
      let water = 0;
      for (let s = 0; s < 40 && water === 0; ++s) {
        await page.waitForTimeout(1000);
        water = await waterIn(page, target.x, target.y);
      }
      assert.ok(water > 0, 'water in the laid piece');
      for (let s = 0; s < 20 && (await highestOf(page, scores)) === 0; ++s) await page.waitForTimeout(500);
      assert.ok((await highestOf(page, scores)) > 0, 'the score rose');
      assert.deepEqual(errors, []);
    },
  },
  {
    name: 'a game lost on Hard with a score ends in a Top Ten entry that survives a reload',
    run: async ({ page, errors }) => {
      await openGame(page);
      await chooseHard(page);
      await page.keyboard.press('F2');
      await page.waitForTimeout(800);
      await layPathFromSource(page);
      await page.mouse.move(5, 5);
      // The level's first best score may be congratulated in a box before the banner.
      const banner = page.locator(BANNER);
      for (let s = 0; s < 90 && !(await banner.count()); ++s) {
        if (await page.locator('.rw-dialog:visible').count()) await page.keyboard.press('Enter');
        await page.waitForTimeout(500);
      }
      await banner.waitFor({ timeout: 1000 });
      assert.ok(await page.locator('#curtain').isVisible(), 'the banner is modal');
      await boardRefusesClicks(page, 'the banner');

      await page.keyboard.press('Enter');
      const nameBox = page.locator('.rw-dialog:visible', { has: page.locator('input') });
      await nameBox.waitFor({ timeout: 10000 });
      await banner.waitFor({ state: 'hidden' });
      await boardRefusesClicks(page, 'the name box');
      await nameBox.locator('input').fill('');
      await page.keyboard.type('Tess Tëster');
      await page.keyboard.press('Enter');

      const table = page.locator('.rw-window:visible', { hasText: 'Hall of Fame!!!' });
      await table.waitFor({ timeout: 10000 });
      await page.waitForTimeout(500);
      await boardRefusesClicks(page, 'the Top Ten window');
      const tableId = Number(await table.getAttribute('data-window'));
      const rows = (await labels(page)).filter((l) => l.window === tableId && l.visible);
      const mine = rows.find((l) => l.caption === 'Tess Tëster');
      assert.ok(mine, 'the Top Ten window shows the name');
      const first = rows.find((l) => l.caption === '1.');
      assert.ok(first && Math.abs(first.top - mine.top) <= 4, 'the name stands in first place');
      const others = rows.filter((l) => /^\.+$/.test(l.caption));
      assert.equal(others.length, 9, 'the other nine places are empty');
      assert.ok(others.every((l) => l.top > mine.top), 'the empty places are below the name');

      await page.reload();
      const stored = await page.evaluate(() => localStorage.getItem('vendelgames.ini'));
      assert.match(stored, /^Player 1=Tess Tëster\r?$/m);
      const score = Number((stored.match(/^Score 1=(\d+)\r?$/m) || [])[1]);
      assert.ok(score > 0, 'Score 1 above zero: ' + stored);
      assert.deepEqual(errors, []);
    },
  },
];
