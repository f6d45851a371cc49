// Runs the browser cases against a served site: node run.mjs URL [WORDS]; with WORDS, only the
// cases whose names contain them. Each case gets a fresh
// browser context (its own storage); any failure fails the run.
import { readdirSync } from 'node:fs';

import { chromium } from 'playwright-core';

// Every cases*.mjs file beside this one, in name order: each subject keeps its own file.
const here = new URL('.', import.meta.url);
const cases = [];
for (const file of readdirSync(here).filter((f) => /^cases.*\.mjs$/.test(f)).sort()) {
  cases.push(...(await import(new URL(file, here))).cases);
}

const url = process.argv[2];
if (!url) {
  console.error('usage: node run.mjs URL');
  process.exit(2);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'],
});

const only = process.argv[3];
const chosen = only ? cases.filter((c) => c.name.includes(only)) : cases;
let failed = 0;
for (const c of chosen) {
  const context = await browser.newContext({ viewport: { width: 1000, height: 760 } });
  if (c.init) await context.addInitScript(c.init);
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  try {
    await page.goto(url);
    await c.run({ page, context, errors });
    console.log('ok   ' + c.name);
  } catch (e) {
    ++failed;
    console.log('FAIL ' + c.name + '\n     ' + String(e.message).split('\n').join('\n     '));
  }
  await context.close();
}
await browser.close();
console.log(`${chosen.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
