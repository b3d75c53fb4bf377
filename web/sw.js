// The page's service worker: keeps this build's files (their list and the
// build's name are written in by web/make-site.mjs), so that the game
// installs to a home screen and starts with no network. The page itself
// comes from the network while there is one, so a new build is found at
// once; its files have names of their own and are kept when it installs.
const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = 'idle-defence-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('idle-defence-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then(cache => cache.match('./', { ignoreSearch: true }))));
    return;
  }
  event.respondWith(caches.open(CACHE).then(cache => cache.match(request, { ignoreSearch: true }))
    .then(kept => kept || fetch(request)));
});
