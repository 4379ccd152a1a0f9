// The site in Debian's Chromium: its screens against the desktop's headless
// pictures, the switch from the Chooser to a game and back, cues, preferences kept
// over a reload, and play with the network gone.
//
// node site_test.js SITE-FOLDER PICTURES-FOLDER
// Screens are compared at 742 x 493, device pixel ratio 1 (display scale 1, as the
// pictures): every pixel more than three pixels from any edge in the picture (text,
// icons, borders) must be the same; near edges, where the browser's unhinted text
// differs from the desktop's, at most 7 % of a screen's pixels may differ; away
// from edges at most one pixel in 10000 (a stray dot of a glyph hinted elsewhere).
// The Chooser's icons are left out: the site's are rendered by another SVG renderer.
'use strict';
const assert = require('assert');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, pictures] = process.argv.slice(2);
const kWait = 30000;  // generous, finite
const kPrograms = ['Dazedizu', 'Fiftystar', 'Twinplus', 'Twinminus', 'Twintimes', 'Twinshare', 'Sumtales'];
let failures = 0;

// ---- The pictures: 8-bit RGB or RGBA PNGs -----------------------------------------
function readPng(file) {
    const bytes = fs.readFileSync(file);
    let at = 8, width = 0, height = 0, channels = 3;
    const idat = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('ascii', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            channels = data[9] === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            idat.push(data);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const out = new Uint32Array(width * height);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? row[i - channels] : 0, b = previous[i],
                  c = i >= channels ? previous[i - channels] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            row[i] = (row[i] + predicted) & 0xFF;
        }
        for (let x = 0; x < width; ++x) {
            const o = x * channels;
            out[y * width + x] = (row[o] << 16) | (row[o + 1] << 8) | row[o + 2];
        }
        previous = row;
    }
    return {width, height, pixels: out};
}

// The canvas as 0xRRGGBB words.
async function canvasPixels(page) {
    const data = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height);
        return {width: c.width, height: c.height, bytes: Array.from(d.data)};
    });
    const out = new Uint32Array(data.width * data.height);
    for (let i = 0; i < out.length; ++i) {
        out[i] = (data.bytes[4 * i] << 16) | (data.bytes[4 * i + 1] << 8) | data.bytes[4 * i + 2];
    }
    return {width: data.width, height: data.height, pixels: out};
}

function compareScreens(name, got, want, ignore = []) {
    assert.strictEqual(`${got.width}x${got.height}`, `${want.width}x${want.height}`, `${name}: size`);
    const {width, height} = want;
    let nearEdge = 0, flat = 0, firstFlat = null;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const i = y * width + x;
            if (got.pixels[i] === want.pixels[i]) continue;
            if (ignore.some(r => x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3])) continue;
            let uniform = true;
            for (let dy = -3; dy <= 3 && uniform; ++dy) {
                for (let dx = -3; dx <= 3; ++dx) {
                    const yy = Math.min(height - 1, Math.max(0, y + dy)), xx = Math.min(width - 1, Math.max(0, x + dx));
                    if (want.pixels[yy * width + xx] !== want.pixels[i]) {
                        uniform = false;
                        break;
                    }
                }
            }
            if (uniform) {
                ++flat;
                if (!firstFlat) firstFlat = [x, y, want.pixels[i].toString(16), got.pixels[i].toString(16)];
            } else {
                ++nearEdge;
            }
        }
    }
    const share = nearEdge / (width * height);
    console.log(`  ${name}: ${flat} pixels differ away from edges, ${(share * 100).toFixed(2)} % near them`);
    assert.ok(
        flat <= width * height / 10000, `${name}: ${flat} pixels differ away from any edge, first at ${firstFlat}`);
    assert.ok(share <= 0.07, `${name}: ${(share * 100).toFixed(2)} % of the pixels differ near edges`);
}

// ---- The site, served as a school's server would ------------------------------------
const kTypes = {
    '.html': 'text/html',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.data': 'application/octet-stream'
};
let schoolSettings = null;  // the settings.ini served beside the site, when set
function serve() {
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        if (name === 'settings.ini' && schoolSettings !== null) {
            res.writeHead(200, {'Content-Type': 'text/plain'});
            res.end(schoolSettings);
            return;
        }
        const file = path.join(site, path.normalize(name));
        if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function frameShown(page, after = 0) {
    await page.waitForFunction(n => (window.gamesFrames || 0) > n, {timeout: kWait}, after);
}
// The program has handled everything queued and painted: it waits in games_wait.
async function settled(page) {
    await page.waitForFunction(
        () => window.gamesFrames > 0 && window.Module && window.Module.calledRun, {timeout: kWait});
    await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))));
}

async function check(name, body) {
    try {
        await body();
        console.log(`PASS ${name}`);
    } catch (e) {
        ++failures;
        console.log(`FAIL ${name}: ${e.message}`);
    }
}

(async () => {
    const server = await serve();
    const base = `http://127.0.0.1:${server.address().port}/`;
    const args = [
        '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
        `--user-data-dir=${fs.mkdtempSync(path.join(require('os').tmpdir(), 'games-chromium-'))}`
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    const chromium = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: kWait});
    const page = await browser.newPage();
    page.on('pageerror', e => console.log(`  page error: ${e.message}`));
    await page.setViewport({width: 742, height: 493, deviceScaleFactor: 1});

    await check('the Chooser looks as on the desktop', async () => {
        await page.goto(base + 'index.html');
        await settled(page);
        // The seven icons, 64 x 64 at 12 pixels below each tile's top.
        const icons = [];
        for (let game = 0; game < 7; ++game) {
            const row = game < 4 ? 0 : 1, inRow = row === 0 ? 4 : 3, column = row === 0 ? game : game - 4;
            const left = (742 - (inRow * 170 + (inRow - 1) * 12)) / 2 + column * 182;
            icons.push([left + 53 - 2, 100 + row * 162 + 12 - 2, 68, 68]);
        }
        compareScreens('Chooser', await canvasPixels(page), readPng(path.join(pictures, 'classroom-games.png')), icons);
    });

    for (const program of kPrograms) {
        await check(`${program}: its Setup screen looks as on the desktop`, async () => {
            await page.goto(base + 'index.html?game=' + program);
            await settled(page);
            compareScreens(
                `${program} Setup`, await canvasPixels(page), readPng(path.join(pictures, `${program}-setup.png`)));
        });
    }

    await check(
        'a click plays its cue (the cue service names it)', async () => {
            await page.goto(base + 'index.html?game=Twinplus');
            await settled(page);
            await page.evaluate(() => {
                window.gamesCues = [];
            });
            // A click on a Setup control (the "5" of the first row) plays the click cue.
            const before = await page.evaluate(() => window.gamesFrames);
            await page.mouse.click(40, 150);
            await frameShown(page, before);
            await page.waitForFunction(() => (window.gamesCues || []).length > 0, {timeout: kWait});
            const cues = await page.evaluate(() => window.gamesCues.map(c => c.cue));
            console.log(`  cues: ${cues.join(', ')}`);
            assert.deepStrictEqual(cues, ['Sounds\\click.wav']);
        });

    await check('the Settings keep the preferences in local storage, over a reload', async () => {
        await page.goto(base + 'index.html');
        await settled(page);
        await page.evaluate(() => localStorage.clear());
        let n = await page.evaluate(() => window.gamesFrames);
        await page.mouse.click(676, 466);  // Settings...
        await frameShown(page, n);
        n = await page.evaluate(() => window.gamesFrames);
        await page.mouse.click(360, 153);  // Scanning on
        await frameShown(page, n);
        await page.mouse.click(355, 437);  // Save
        await page.waitForFunction(() => localStorage.getItem('switch.scanning') === 'on', {timeout: kWait});
        await page.reload();
        await settled(page);
        assert.strictEqual(await page.evaluate(() => localStorage.getItem('switch.scanning')), 'on');
    });

    await check('a switch press starts the blinking game with the preferences; Back brings the Chooser', async () => {
        await page.goto(base + 'index.html');
        await settled(page);
        // Scanning on (the previous check saved it): the first game blinks first.
        const n = await page.evaluate(() => window.gamesFrames);
        await page.waitForFunction(k => window.gamesFrames > k + 1, {timeout: kWait}, n);  // a blink was shown
        await Promise.all([page.waitForNavigation({timeout: kWait}), page.keyboard.press('Space')]);
        assert.match(page.url(), /\?game=Dazedizu$/);
        await settled(page);
        const handover = await page.evaluate(() => sessionStorage.getItem('classroom-games.handover'));
        assert.match(handover, /GAMES_SCANNING=on/);
        await Promise.all([page.waitForNavigation({timeout: kWait}), page.goBack()]);
        assert.match(page.url(), /index\.html$/);
        await settled(page);
        await page.evaluate(() => localStorage.clear());
    });

    await check('a school\'s settings.ini beside the site gives the defaults', async () => {
        schoolSettings = '[switch]\nscanning = on\nblinks = 3\n';
        await page.goto(base + 'index.html?play=Twinplus');
        await page.waitForFunction(() => /game=Twinplus/.test(location.search), {timeout: kWait});
        await settled(page);
        const handover = await page.evaluate(() => sessionStorage.getItem('classroom-games.handover'));
        assert.match(handover, /GAMES_BLINKS=3/);
        schoolSettings = null;
    });

    await check('the site plays with the network gone', async () => {
        await page.goto(base + 'index.html');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();  // now under the worker's control
        await settled(page);
        await page.waitForFunction(() => !!navigator.serviceWorker.controller, {timeout: kWait});
        await page.evaluate(() => caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys())))));
        await page.setOfflineMode(true);
        server.close();
        await page.goto(base + 'index.html?game=Sumtales');
        await settled(page);
        compareScreens(
            'Sumtales Setup offline', await canvasPixels(page), readPng(path.join(pictures, 'Sumtales-setup.png')));
    });

    await browser.close();
    server.close();
    console.log(failures === 0 ? 'web suite: PASS' : `web suite: FAIL (${failures})`);
    process.exit(failures === 0 ? 0 : 1);
})().catch(e => {
    console.log(`FAIL ${e.stack}`);
    process.exit(1);
});
