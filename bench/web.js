// bench/web: the site in Debian's Chromium beside a floor page (bench/web_floor.html,
// one frame put on a canvas). Prints numbers, never fails on one.
//
// node bench/web.js SITE-FOLDER [RUNS]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText || 7);
const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const floor = path.join(__dirname, 'web_floor.html');

function serve() {
    const server = http.createServer((req, res) => {
        const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
        const file = name === 'floor.html' ? floor : path.join(site, path.normalize(name));
        if (!file.startsWith(site) && file !== floor || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function stats(values) {
    const v = [...values].sort((a, b) => a - b);
    return {min: v[0], median: v[v.length >> 1], max: v[v.length - 1]};
}
const ms = x => `${x.toFixed(1)} ms`;
function line(name, s, unit = ms) {
    console.log(`${name.padEnd(44)} min ${unit(s.min)}  median ${unit(s.median)}  max ${unit(s.max)}`);
}

(async () => {
    const server = await serve();
    const base = `http://127.0.0.1:${server.address().port}/`;
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync',
                  `--user-data-dir=${fs.mkdtempSync(path.join(os.tmpdir(), 'games-bench-'))}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const chromium = execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
    const browser = await puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 60000});

    // Page load to the first complete frame, from the navigation's start.
    async function firstFrame(page, url) {
        await page.goto(url);
        await page.waitForFunction(() => (window.gamesFrames || 0) > 0, {timeout: 60000});
        return page.evaluate(() => performance.now());
    }
    const results = {};
    for (const [name, url] of [['site', 'index.html'], ['floor', 'floor.html']]) {
        const cold = [], warm = [];
        for (let run = 0; run < runs; ++run) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({width: 742, height: 493});
            cold.push(await firstFrame(page, base + url));
            warm.push(await firstFrame(page, base + url));
            await context.close();
        }
        results[name] = {cold: stats(cold), warm: stats(warm)};
        line(`${name}: first complete frame, cold cache`, results[name].cold);
        line(`${name}: first complete frame, warm cache`, results[name].warm);
    }
    console.log(`site warm / floor warm (median): ${(results.site.warm.median / results.floor.warm.median).toFixed(2)}`);

    // Bytes a compressing server sends: every file of the site, gzip -9.
    let raw = 0, gzip = 0;
    for (const file of fs.readdirSync(site)) {
        const bytes = fs.readFileSync(path.join(site, file));
        raw += bytes.length;
        gzip += zlib.gzipSync(bytes, {level: 9}).length;
    }
    console.log(`site: ${(raw / 1e6).toFixed(2)} MB, ${(gzip / 1e6).toFixed(2)} MB compressed (gzip -9)`);

    // Main-thread time per scan tick at 1920 x 1080: a Twinplus board started at the
    // pictures' size, then the page made 1920 x 1080 and left to scan.
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: 742, height: 493});
        await page.goto(base + 'index.html');
        await page.evaluate(() => sessionStorage.setItem('classroom-games.handover', 'GAMES_SCANNING=on\nGAMES_BLINKS=2\n'));
        await page.goto(base + 'index.html?game=Twinplus');
        await page.waitForFunction(() => (window.gamesFrames || 0) > 0, {timeout: 60000});
        // A switch user's Setup: the start button blinks, and a press starts the board.
        await page.waitForFunction(
            () => window.gamesTest.state().controls.some(c => c.id === 17 && !c.visible), {timeout: 60000});
        await page.keyboard.press('Space');
        await page.waitForFunction(() => window.gamesTest.state().screen === 1, {timeout: 60000});
        await page.setViewport({width: 1920, height: 1080});
        await new Promise(r => setTimeout(r, 1500));
        const client = await page.createCDPSession();
        await client.send('Performance.enable');
        const perTick = [];
        for (let run = 0; run < runs; ++run) {
            const task = async () => (await client.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
            const t0 = await task(), f0 = await page.evaluate(() => window.gamesFrames);
            await new Promise(r => setTimeout(r, 3000));
            const t1 = await task(), f1 = await page.evaluate(() => window.gamesFrames);
            perTick.push((t1 - t0) * 1000 / Math.max(1, f1 - f0));
        }
        line('site: main-thread time per scan tick, 1920x1080', stats(perTick), x => `${x.toFixed(3)} ms`);
        const memory = await page.evaluate(() => ({wasm: Module.HEAPU8.length}));
        const heap = (await client.send('Performance.getMetrics')).metrics.find(m => m.name === 'JSHeapUsedSize').value;
        console.log(`site: memory at 1920x1080, scanning: wasm ${(memory.wasm / 1e6).toFixed(1)} MB, JS heap ${(heap / 1e6).toFixed(1)} MB`);
        await context.close();
    }
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: 1920, height: 1080});
        await firstFrame(page, base + 'floor.html');
        const client = await page.createCDPSession();
        await client.send('Performance.enable');
        const heap = (await client.send('Performance.getMetrics')).metrics.find(m => m.name === 'JSHeapUsedSize').value;
        console.log(`floor: memory at 1920x1080: JS heap ${(heap / 1e6).toFixed(1)} MB`);
        await context.close();
    }
    await browser.close();
    server.close();
})().catch(e => {
    console.log(`bench/web: ${e.stack}`);
    process.exit(1);
});
