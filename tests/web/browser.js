// What the browser suite (site_test.js) and the benchmark (bench/web.js) share: the
// site served from its folder as a school's server would, and Debian's Chromium
// started through the locked puppeteer-core.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const kTypes = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.data': 'application/octet-stream'
};
// What a compressing server compresses (pictures are compressed already).
const kCompressed = new Set(['.html', '.js', '.wasm', '.webmanifest', '.data']);

// Serves `site` on 127.0.0.1 at a port of its own, as a static web server does: each
// file with its type and its Last-Modified time, a 304 for a request that has it. `options.routes` maps a path
// ("settings.ini") to a function that answers it, or returns undefined to leave it to
// the folder; `options.gzip` compresses what a browser accepts compressed (gzip at
// level 6, a web server's usual); `options.onBytes(n)` is told the bytes of every
// answer as sent. Resolves to the server.
function serve(site, options = {}) {
    const root = path.resolve(site);
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        const route = options.routes && options.routes[name];
        if (route && route(req, res) !== undefined) return;
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        const extension = path.extname(file);
        const modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
        const since = Date.parse(req.headers['if-modified-since'] || '');
        if (!Number.isNaN(since) && since >= modified.getTime()) {
            res.writeHead(304);
            res.end();
            return;
        }
        const headers = {
            'Content-Type': kTypes[extension] || 'application/octet-stream',
            'Last-Modified': modified.toUTCString()
        };
        let body = fs.createReadStream(file);
        if (options.gzip && kCompressed.has(extension) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
            headers['Content-Encoding'] = 'gzip';
            body = body.pipe(zlib.createGzip({level: 6}));
        }
        if (options.onBytes) body.on('data', chunk => options.onBytes(chunk.length));
        res.writeHead(200, headers);
        body.pipe(res);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's Chromium, headless, with a profile of its own and `extraArgs`.
function launch(extraArgs = [], protocolTimeout = 60000) {
    const args = [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', ...extraArgs,
        `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), 'games-chromium-'))}`
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    const chromium = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
    return puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout});
}

module.exports = {
    serve,
    launch
};
