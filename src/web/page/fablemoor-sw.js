// The page's service worker: keeps the page, its program and the demo, so
// that after one visit the page opens and plays without the network. Each
// build of the page names its own cache after a hash of the page's files
// (filled in by cmake/web.cmake); a new build's worker fills its cache,
// takes over, and drops the caches of the builds before it. Adventures the
// page opened are kept by the page itself, apart from these.
'use strict';

const CACHE = 'fablemoor-page-@FABLEMOOR_PAGE_VERSION@';
const FILES = [@FABLEMOOR_PAGE_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('fablemoor-page-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The page whatever its query (?adventure=, ?seed=), and each of its files.
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!FILES.includes(file)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(file))
    .then((kept) => kept ?? fetch(request)));
});
