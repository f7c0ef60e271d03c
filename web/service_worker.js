// Keeps the whole site in one cache so the page opens and solves with no
// network. The build writes the cache's name (the version and a hash of the
// site's files) and the list of files; a new build installs a new cache, and
// the old one is dropped once the new worker takes over.
'use strict';

// One cache per place the site is served from, so two copies on one host keep apart.
const scope = self.registration.scope;
const cacheName = '@CACHE_NAME@' + ' ' + scope;
const siteFiles = '@SITE_FILES@';

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(siteFiles.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => names.filter((name) => name.endsWith(' ' + scope) && name !== cacheName))
      .then((old) => Promise.all(old.map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// Cache first; the query (?memory-limit=…) does not make another file. What
// the cache does not hold goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(cacheName)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
