'use strict';
// The site's files for visits without the server: this version's cache, filled when the worker
// installs, answers what the server cannot. A version is made of the files' contents (the build
// names it), so a new build is a new cache, and the old ones go once it is active.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'kervo-' + VERSION;

// A new version takes over as soon as it holds every file: a page that is open has long fetched
// all it needs.
self.addEventListener('install', (e) => {
  // Past the browser's HTTP cache, which may still hold files of the version before.
  e.waitUntil(caches.open(CACHE)
                  .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
                  .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
                  .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kervo-') && k !== CACHE)
                                                  .map((k) => caches.delete(k))))
                  .then(() => self.clients.claim()));
});

// The server first, the cache when it cannot be reached: so a visit after a new version was
// published is that version, and a page's HTML, script and module are of one version, the
// server's or, offline, the one this cache holds whole.
self.addEventListener('fetch', (e) => {
  const method = e.request.method;
  if (method !== 'GET' && method !== 'HEAD') return;
  // The page under any query (?open=NAME.msh) is the one page.
  const options = {ignoreSearch: e.request.mode === 'navigate', ignoreMethod: true};
  e.respondWith(fetch(e.request).catch((error) =>
    caches.open(CACHE)
        .then((cache) => cache.match(e.request, options))
        .then((kept) => kept || Promise.reject(error))));
});
