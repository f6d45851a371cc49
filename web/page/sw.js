// The site's worker: after the first visit the game plays without a network. Every file of one
// build is kept in that build's own cache; the build writes its version (a hash of the site's
// files) and the list of files below, so a new build makes a new cache. A page keeps the version
// it was opened with until it loads again, so it never mixes files of two builds.
'use strict';

const VERSION = '@SITE_VERSION@';
const FILES = [@SITE_FILES@];
const PREFIX = 'rillowen-';
const CACHE = PREFIX + VERSION;
// Which version each open page was opened with, kept beside the caches because the browser
// stops an idle worker and starts it afresh.
const PAGES = PREFIX + 'pages';

const scope = new URL(self.registration.scope);
const inScope = (url) => url.origin === scope.origin && url.pathname.startsWith(scope.pathname);
const pageKey = (clientId) => new URL('page/' + encodeURIComponent(clientId), scope).href;

self.addEventListener('install', (event) => {
  // The whole build or nothing: a failed download leaves the previous version in charge.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(
    new URL(f, scope), { cache: 'reload' })))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(adoptPages().then(forgetClosedPages).then(() => self.clients.claim()));
});

// Open pages that no worker served (the first visit, a reload past the worker) came from the
// network, from the build this worker was just fetched with: they keep this version.
async function adoptPages() {
  const pages = await caches.open(PAGES);
  for (const client of await self.clients.matchAll({ includeUncontrolled: true })) {
    if (!(await pages.match(pageKey(client.id)))) await pages.put(pageKey(client.id), new Response(CACHE));
  }
}

// Drops the records of pages that have gone and every cache no open page still uses. A newer
// worker on its way does that itself once it takes over: its cache is not this one's to drop.
async function forgetClosedPages() {
  if (self.registration.installing || self.registration.waiting) return;
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true })).map((c) => c.id));
  const pages = await caches.open(PAGES);
  const used = new Set([CACHE]);
  for (const request of await pages.keys()) {
    const id = decodeURIComponent(new URL(request.url).pathname.split('/').pop());
    if (!open.has(id)) {
      await pages.delete(request);
      continue;
    }
    used.add(await (await pages.match(request)).text());
  }
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== PAGES && !used.has(name)) await caches.delete(name);
}

async function versionOf(clientId) {
  if (!clientId) return CACHE;
  const record = await (await caches.open(PAGES)).match(pageKey(clientId));
  return record ? record.text() : CACHE;
}

async function answer(event) {
  const request = event.request;
  const navigating = request.mode === 'navigate';
  const name = navigating ? CACHE : await versionOf(event.clientId);
  const cache = await caches.open(name);
  const url = new URL(request.url);
  const key = navigating && url.pathname.endsWith('/') ? new URL('index.html', url) : url;
  const kept = await cache.match(key.href, { ignoreSearch: true });
  if (navigating && event.resultingClientId) {
    const pages = await caches.open(PAGES);
    await pages.put(pageKey(event.resultingClientId), new Response(name));
  }
  return kept || fetch(request);
}

// A page that has loaded says so: the page it replaced has gone, and with it perhaps the last
// use of an older version's cache.
self.addEventListener('message', (event) => {
  if (event.data === 'loaded') event.waitUntil(forgetClosedPages());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || !inScope(url)) return;
  event.respondWith(answer(event));
});
