// The service worker: the whole site is kept at the first visit, so that it plays
// with the network gone. A new build (a new version below) replaces what was kept.
var kVersion = 'classroom-games-@VERSION@';
var kFiles = [
    './', 'index.html', 'page.js', 'games.js', 'games.wasm', 'fonts.data', 'icons.data', 'cues.data',
    'manifest.webmanifest', 'icon-192.png', 'icon-512.png'@TEST_FILES@
];

self.addEventListener('install', function(e) {
    e.waitUntil(caches.open(kVersion)
                    .then(function(c) {
                        return c.addAll(kFiles);
                    })
                    .then(function() {
                        return self.skipWaiting();
                    }));
});

self.addEventListener('activate', function(e) {
    e.waitUntil(caches.keys()
                    .then(function(keys) {
                        return Promise.all(keys.filter(function(k) {
                                                   return k !== kVersion;
                                               })
                                               .map(function(k) {
                                                   return caches.delete(k);
                                               }));
                    })
                    .then(function() {
                        return self.clients.claim();
                    }));
});

// The site's files from the cache (a query such as ?game=NAME is the same page);
// a school's settings.ini from the network first, so that a change reaches the pupils,
// and from the cache when the network is gone.
self.addEventListener('fetch', function(e) {
    var url = new URL(e.request.url);
    if (e.request.method !== 'GET' || url.origin !== location.origin) return;
    if (url.pathname.endsWith('/settings.ini')) {
        e.respondWith(caches.open(kVersion).then(function(c) {
            return fetch(e.request)
                .then(function(r) {
                    if (r.ok) c.put(e.request, r.clone());
                    return r;
                })
                .catch(function() {
                    return c.match(e.request).then(function(hit) {
                        return hit || new Response('', {status: 404});
                    });
                });
        }));
        return;
    }
    e.respondWith(caches.match(e.request, {ignoreSearch: true}).then(function(hit) {
        return hit || fetch(e.request);
    }));
});
