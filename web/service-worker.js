// Keeps the game's files in a cache named by their content's hash, so the game starts and plays with no
// network once it has loaded. A new build (another hash) is fetched whole into its own cache while the old
// one goes on; it takes over when the page asks (at the menu, see page.js), and the old cache goes.
// The build fills in the hash and the files.
"use strict";
const build = "@LONGDRAW_BUILD@";
const files = [@LONGDRAW_FILES@];
const cacheName = "longdraw-" + build;

self.addEventListener("install", (event) => {
  // Straight from the network, never from the browser's own cache: these are the build's files.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: "reload" })))));
  // A page not yet under a worker has nothing of an older build running: the first one takes it at once.
  if (!self.registration.active) self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("longdraw-") && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address may carry a query (?bot, ?seed=3): the page is the same file.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === "navigate" }))
    .then((found) => found || fetch(request)));
});
