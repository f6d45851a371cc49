// The browser version's cases: each opens the page in headless Chromium and checks what the
// player sees, reading the game's pixels back from its canvases.
import assert from 'node:assert/strict';

const WATER = [0, 0, 255];
// The board's cells in the game's pixels.
const BOARD = { left: 75, top: 30, cell: 50, columns: 10, rows: 7 };
// The queue's picture: the fifth canvas of the game window (board, top bar, new-game button,
// status bar, queue).
const QUEUE = '#game-window .rw-body > canvas:nth-of-type(5)';

// Every cell as the board canvas shows it: how many of its pixels are grass green, and the
// colour at its centre.
async function readCells(page) {
  return page.evaluate((board) => {
    const canvas = document.querySelector('#game-window canvas.rw-board');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => {
      const i = (y * canvas.width + x) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    };
    const cells = [];
    for (let r = 0; r < board.rows; ++r) {
      for (let c = 0; c < board.columns; ++c) {
        const x0 = board.left + c * board.cell, y0 = board.top + r * board.cell;
        let grass = 0;
        for (let y = y0; y < y0 + board.cell; ++y)
          for (let x = x0; x < x0 + board.cell; ++x) {
            const p = at(x, y);
            if (p[0] === 0 && p[1] === 128 && p[2] === 0) ++grass;
          }
        const half = Math.floor(board.cell / 2);
        cells.push({ column: c, row: r, grass: grass / (board.cell * board.cell),
          centre: at(x0 + half, y0 + half) });
      }
    }
    return cells;
  }, BOARD);
}

const same = (a, b) => a.every((v, i) => v === b[i]);
const isGrass = (cell) => cell.grass > 0.5;
const isSource = (cell) => same(cell.centre, WATER);

// A hash of every pixel of the canvas `selector` names: equal digests, an unchanged picture.
export async function canvasDigest(page, selector) {
  return page.evaluate((sel) => {
    const canvas = document.querySelector(sel);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let h = 0;
    for (let i = 0; i < data.length; ++i) h = (h * 31 + data[i]) >>> 0;
    return h;
  }, selector);
}

async function waitForSplash(page) {
  await page.waitForSelector('.rw-window:not(#game-window) canvas.rw-picture', { state: 'visible' });
}

async function openGame(page) {
  await waitForSplash(page);
  await page.waitForTimeout(300);
  await page.locator('.rw-window:not(#game-window)').first().click();
  await page.waitForSelector('#game-window', { state: 'visible' });
}

async function startLevel(page) {
  await openGame(page);
  await page.keyboard.press('F2');
  await page.waitForFunction(() => document.title.length > 0);
  await page.waitForTimeout(500);
}

// Clicks a cell of the board where the page shows it.
async function clickCell(page, column, row, button = 'left') {
  const box = await page.locator('#game-window canvas.rw-board').boundingBox();
  const scale = box.width / 587;
  await page.mouse.click(box.x + (BOARD.left + column * BOARD.cell + 25) * scale,
    box.y + (BOARD.top + row * BOARD.cell + 25) * scale, { button });
}

async function menuChecked(page, menuTitle, itemText) {
  await page.locator('.rw-menubar > div', { hasText: menuTitle }).click();
  const row = page.locator('.rw-menu .rw-item', { hasText: itemText });
  const checked = (await row.locator('span').first().textContent()) === '\u2713';
  await page.keyboard.press('Escape');
  return checked;
}

export const cases = [
  {
    name: 'the page loads and shows the splash with no console error',
    run: async ({ page, errors }) => {
      await waitForSplash(page);
      await page.waitForTimeout(500);
      assert.deepEqual(errors, []);
    },
  },
  {
    name: 'a click on the splash shows the game window with its menus',
    run: async ({ page }) => {
      await openGame(page);
      const menus = await page.locator('.rw-menubar > div:visible').allTextContents();
      assert.deepEqual(menus, ['Game', 'Options', 'Start Level', 'Help']);
      assert.equal(await page.title(), 'Vendel Games - Rillowen');
    },
  },
  {
    name: 'F2 starts Giving Level 1 with 69 grass cells and one source',
    run: async ({ page }) => {
      await startLevel(page);
      const cells = await readCells(page);
      assert.equal(cells.filter(isGrass).length, 69);
      assert.equal(cells.filter(isSource).length, 1);
    },
  },
  {
    name: 'a click lays the queued piece on the cell and the queue scrolls',
    run: async ({ page }) => {
      await startLevel(page);
      const before = await readCells(page);
      const target = before.find((c) => isGrass(c) && before.every((s) => !isSource(s) ||
        Math.abs(s.column - c.column) + Math.abs(s.row - c.row) > 2));
      const queueBefore = await canvasDigest(page, QUEUE);
      await clickCell(page, target.column, target.row);
      await page.waitForTimeout(800);
      const after = await readCells(page);
      const laid = after.find((c) => c.column === target.column && c.row === target.row);
      assert.ok(!isGrass(laid), 'the cell holds a piece');
      assert.equal(after.filter(isGrass).length, 68);
      assert.notEqual(await canvasDigest(page, QUEUE), queueBefore, 'the queue moved on');
    },
  },
  {
    name: 'the board takes no click while the pause box is up, and the box closes on a key',
    run: async ({ page }) => {
      await startLevel(page);
      await page.keyboard.press('F3');
      await page.waitForSelector('.rw-dialog:visible', { hasText: 'GAME PAUSED' });
      const before = await readCells(page);
      const target = before.find((c) => isGrass(c) && c.row === 6);
      await clickCell(page, target.column, target.row);
      await page.waitForTimeout(600);
      assert.equal((await readCells(page)).filter(isGrass).length, 69, 'no piece laid');
      await page.keyboard.press('x');
      await page.waitForSelector('.rw-dialog', { state: 'hidden' });
      await clickCell(page, target.column, target.row);
      await page.waitForTimeout(800);
      assert.equal((await readCells(page)).filter(isGrass).length, 68, 'laid once the box closed');
    },
  },
  {
    name: 'a lost level on Hard brings the game-over banner, and the board takes no click under it',
    run: async ({ page }) => {
      await openGame(page);
      await page.locator('.rw-menubar > div', { hasText: 'Options' }).click();
      await page.locator('.rw-menu .rw-item', { hasText: 'Difficulty' }).hover();
      await page.locator('.rw-menu .rw-item', { hasText: 'Hard' }).click();
      await page.keyboard.press('F2');
      await page.waitForTimeout(500);
      // Super speed at once: the water spills from the source, the one life on Hard is lost.
      await page.locator('#game-window .rw-button').click();
      const banner = page.locator('.rw-window:not(#game-window):not(.rw-dialog):visible');
      await banner.waitFor({ timeout: 15000 });
      assert.ok(await page.locator('#curtain').isVisible(), 'the banner is modal');
      const under = await readCells(page);
      // The bottom-right cell: the banner itself covers the board's top left and takes a click.
      await clickCell(page, 9, 6);
      await page.waitForTimeout(400);
      assert.deepEqual(await readCells(page), under, 'the board is unchanged');
      await page.keyboard.press('Enter');
      await banner.waitFor({ state: 'hidden' });
      assert.equal((await readCells(page)).filter(isGrass).length, 70, 'the board is cleared');
    },
  },
  {
    name: 'the sound switch survives a reload',
    run: async ({ page }) => {
      await openGame(page);
      assert.equal(await menuChecked(page, 'Options', 'Sound'), true);
      await page.keyboard.press('F5');
      assert.equal(await menuChecked(page, 'Options', 'Sound'), false);
      await page.reload();
      await openGame(page);
      assert.equal(await menuChecked(page, 'Options', 'Sound'), false);
      const stored = await page.evaluate(() => localStorage.getItem('vendelgames.ini'));
      assert.match(stored, /\[VENDEL GAMES - Rillowen\]/);
      assert.match(stored, /Sound On=False/);
    },
  },
  {
    name: 'a second tab is refused while the first runs',
    run: async ({ page, context }) => {
      await openGame(page);
      const second = await context.newPage();
      await second.goto(page.url());
      await second.waitForSelector('#notice:visible');
      assert.equal(await second.locator('#notice').textContent(),
        'Rillowen is already running in another tab.');
      assert.equal(await second.locator('.rw-window:visible').count(), 0);
      await second.close();
    },
  },
  {
    name: 'storage that throws keeps the game playing',
    init: () => {
      for (const name of ['getItem', 'setItem']) {
        Storage.prototype[name] = () => {
          throw new DOMException('refused', 'SecurityError');
        };
      }
    },
    run: async ({ page, errors }) => {
      await startLevel(page);
      const cells = await readCells(page);
      assert.equal(cells.filter(isSource).length, 1);
      await page.keyboard.press('F5');
      await page.keyboard.press('F3');
      await page.waitForSelector('.rw-dialog:visible', { hasText: 'GAME PAUSED' });
      await page.keyboard.press('Enter');
      assert.deepEqual(errors, []);
    },
  },
];
