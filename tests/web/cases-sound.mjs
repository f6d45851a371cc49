// The browser version's sound: every buffer source the page starts or stops is recorded by an
// init script, with the state of its audio context, so the cases see what would be heard.
import assert from 'node:assert/strict';

// Records each AudioBufferSourceNode start and stop of the page.
function recordSources() {
  window.heardSources = [];
  const start = AudioBufferSourceNode.prototype.start;
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.start = function (when, offset) {
    this.record = { duration: this.buffer ? this.buffer.duration : 0, offset: offset || 0,
      state: this.context.state, stopped: false };
    window.heardSources.push(this.record);
    return start.apply(this, arguments);
  };
  AudioBufferSourceNode.prototype.stop = function () {
    if (this.record) this.record.stopped = true;
    return stop.apply(this, arguments);
  };
}

// A browser without Web Audio.
function withoutWebAudio() {
  delete window.AudioContext;
  delete window.webkitAudioContext;
}

const BOARD = { left: 75, top: 30, cell: 50 };
const EFFECT_MAX_SECONDS = 5;

async function openGame(page) {
  await page.waitForSelector('.rw-window:not(#game-window) canvas.rw-picture', { state: 'visible' });
  await page.waitForTimeout(300);
  await page.locator('.rw-window:not(#game-window)').first().click();
  await page.waitForSelector('#game-window', { state: 'visible' });
}

// The duration of each of the site's sounds, decoded apart from the game's own copies.
async function durations(page) {
  return page.evaluate(async () => {
    const context = new OfflineAudioContext(1, 1, 44100);
    const out = {};
    for (const name of ['click.wav', 'Rillowen.mp3', 'giving.mp3']) {
      const bytes = await (await fetch('sounds/' + name)).arrayBuffer();
      out[name] = (await context.decodeAudioData(bytes)).duration;
    }
    return out;
  });
}

async function sources(page) {
  return page.evaluate(() => window.heardSources.map((s) => ({ ...s })));
}

const near = (a, b) => Math.abs(a - b) < 0.01;

// Starts a level and lays a piece on a free cell away from the source; what the page started
// from the click on.
async function layPiece(page) {
  await openGame(page);
  await page.keyboard.press('F2');
  await page.waitForTimeout(1500);
  const before = (await sources(page)).length;
  const box = await page.locator('#game-window canvas.rw-board').boundingBox();
  const scale = box.width / 587;
  // The bottom row's far corner: never the source's cell nor one next to it on level 1.
  const column = 9, row = 6;
  await page.mouse.click(box.x + (BOARD.left + column * BOARD.cell + 25) * scale,
    box.y + (BOARD.top + row * BOARD.cell + 25) * scale);
  await page.waitForTimeout(400);
  return (await sources(page)).slice(before);
}

// Waits until the page plays a song of this length, and returns that start.
async function songStart(page, duration, after = 0) {
  for (let i = 0; i < 100; ++i) {
    const started = (await sources(page)).slice(after).find((s) => near(s.duration, duration));
    if (started) return started;
    await page.waitForTimeout(100);
  }
  assert.fail('no song of ' + duration + ' s started');
}

export const cases = [
  {
    name: 'sound: a laid piece clicks through a running audio context',
    init: recordSources,
    run: async ({ page, errors }) => {
      const started = await layPiece(page);
      const { 'click.wav': click } = await durations(page);
      const effects = started.filter((s) => s.duration < EFFECT_MAX_SECONDS);
      assert.equal(effects.length, 1, JSON.stringify(started));
      assert.ok(near(effects[0].duration, click), 'the click, ' + effects[0].duration + ' s');
      assert.equal(effects[0].state, 'running');
      assert.equal(effects[0].offset, 0);
      assert.deepEqual(errors, []);
    },
  },
  {
    name: 'sound: with Sound off a laid piece starts no effect',
    init: recordSources,
    run: async ({ page }) => {
      await openGame(page);
      await page.keyboard.press('F5');
      await page.reload();
      const started = await layPiece(page);
      assert.deepEqual(started.filter((s) => s.duration < EFFECT_MAX_SECONDS), []);
    },
  },
  {
    name: 'sound: the title song opens the game after the splash and stops with F6',
    init: recordSources,
    run: async ({ page }) => {
      await openGame(page);
      const { 'Rillowen.mp3': title } = await durations(page);
      const song = await songStart(page, title);
      assert.equal(song.offset, 0);
      const first = await page.evaluate(() => window.rillowenSound.songHeard());
      await page.waitForTimeout(1000);
      const second = await page.evaluate(() => window.rillowenSound.songHeard());
      assert.ok(second - first > 0.7 && second - first < 1.3, `${first} s, then ${second} s`);
      await page.keyboard.press('F6');
      await page.waitForTimeout(300);
      const after = await sources(page);
      assert.ok(after.find((s) => near(s.duration, title)).stopped, 'the song was stopped');
      assert.equal(await page.evaluate(() => window.rillowenSound.songHeard()), 0);
    },
  },
  {
    name: 'sound: F9 plays the title song from its start while the words are shown, in time',
    init: recordSources,
    run: async ({ page }) => {
      // The splash closes by itself after a while: the game is opened before anything else.
      await openGame(page);
      const { 'Rillowen.mp3': title } = await durations(page);
      const before = (await sources(page)).length;
      await page.keyboard.press('F9');
      await page.waitForSelector('.rw-dialog:visible', { hasText: 'Chorus' });
      const song = await songStart(page, title, before);
      assert.equal(song.offset, 0);
      // The song moves on with the clock the page hears it by.
      const first = await page.evaluate(() => window.rillowenSound.songHeard());
      await page.waitForTimeout(1500);
      const second = await page.evaluate(() => window.rillowenSound.songHeard());
      assert.ok(second - first > 1.2 && second - first < 1.8, `${first} s, then ${second} s`);
      await page.keyboard.press('Enter');
      await page.waitForSelector('.rw-dialog', { state: 'hidden' });
      await page.waitForTimeout(300);
      assert.ok((await sources(page)).slice(before).find((s) => near(s.duration, title)).stopped);
    },
  },
  {
    name: 'sound: super speed plays the lively song from the title song\'s place, a lost level resumes the title song at place 510',
    init: recordSources,
    run: async ({ page }) => {
      await openGame(page);
      const { 'Rillowen.mp3': title, 'giving.mp3': lively } = await durations(page);
      const tables = await page.evaluate(async () => {
        const read = async (name) => (await (await fetch('sounds/' + name)).text())
          .trim().split('\n').slice(1).map(Number);
        return { title: await read('Rillowen.mid.timing'), lively: await read('giving.mid.timing') };
      });
      await page.keyboard.press('F2');
      await page.waitForTimeout(1500);
      // Where the title song stands (0 once it has been closed).
      const heardAtClick = await page.evaluate(() => window.rillowenSound.songHeard());
      const switched = (await sources(page)).length;
      await page.locator('#game-window .rw-button').click();
      const started = await songStart(page, lively, switched);
      // Within the first 321 places the lively song starts at the very place.
      const place = Math.max(0, tables.title.findLastIndex((s) => s <= heardAtClick + 1e-6));
      const placeStarted = tables.lively.findIndex((s) => Math.abs(s - started.offset) < 1e-5);
      assert.ok(placeStarted >= 0, 'the lively song starts at one of its places: ' + started.offset);
      assert.ok(placeStarted >= place && placeStarted <= place + 3,
        `started at place ${placeStarted}, the title song stood at ${place}`);
      // Super speed at once spills the water: the level is lost, and the interlude resumes the
      // title song at its place 510.
      const ended = (await sources(page)).length;
      const resumed = await songStart(page, title, ended);
      assert.ok(Math.abs(resumed.offset - tables.title[510]) < 1e-5,
        `resumed at ${resumed.offset} s, place 510 is at ${tables.title[510]} s`);
      assert.ok((await sources(page)).slice(switched).find((s) => near(s.duration, lively)).stopped,
        'the lively song was stopped');
    },
  },
  {
    name: 'sound: a browser without Web Audio gets the game\'s no-sound-card notice',
    init: withoutWebAudio,
    run: async ({ page, errors }) => {
      await page.waitForSelector('.rw-dialog:visible', { hasText: 'No sound card detected.' });
      assert.deepEqual(errors, []);
    },
  },
];
