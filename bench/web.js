// bench/web: the site in Debian's Chromium beside a floor page (bench/web_floor.html,
// one frame put on a canvas). Prints numbers, never fails on one.
//
// node bench/web.js SITE-FOLDER TEST-SITE-FOLDER [RUNS]
// SITE-FOLDER is the site a school serves (tools/web-build); TEST-SITE-FOLDER the same
// programs with the browser suite's test hook (tools/web-build --test), which the scan
// tick's run needs to see the board up and the size of its buttons.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch} = require('../tests/web/browser.js');

const [site, testSite, runsText] = process.argv.slice(2);
const runs = Number(runsText || 7);
const floorPage = fs.readFileSync(path.join(__dirname, 'web_floor.html'));
const routes = {
    'floor.html': (req, res) => {
        res.writeHead(200, {'Content-Type': 'text/html'});
        res.end(floorPage);
        return true;
    }
};

function stats(values) {
    const v = [...values].sort((a, b) => a - b);
    return {min: v[0], median: v[v.length >> 1], max: v[v.length - 1]};
}
const ms = x => `${x.toFixed(1)} ms`;
const ms3 = x => `${x.toFixed(3)} ms`;
function line(name, s, unit = ms) {
    console.log(`${name.padEnd(50)} min ${unit(s.min)}  median ${unit(s.median)}  max ${unit(s.max)}`);
}
const megabytes = n => `${(n / 1e6).toFixed(2)} MB`;

(async () => {
    let wire = 0;
    const server = await serve(site, {routes, gzip: true, onBytes: n => wire += n});
    const base = `http://127.0.0.1:${server.address().port}/`;
    const testServer = await serve(testSite, {routes});
    const testBase = `http://127.0.0.1:${testServer.address().port}/`;
    const browser = await launch();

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

    // Bytes: every file of the site as it lies and at gzip -9, and what the server
    // sent (gzip -6 where the browser accepts it) for a first visit, until the
    // service worker has kept the site, and for the visit after.
    let raw = 0, gzip = 0;
    for (const file of fs.readdirSync(site)) {
        const bytes = fs.readFileSync(path.join(site, file));
        raw += bytes.length;
        gzip += zlib.gzipSync(bytes, {level: 9}).length;
    }
    console.log(`site: files ${megabytes(raw)}, ${megabytes(gzip)} at gzip -9`);
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: 742, height: 493});
        wire = 0;
        await firstFrame(page, base + 'index.html');
        await page.evaluate(() => navigator.serviceWorker.ready);
        await new Promise(r => setTimeout(r, 500));
        const first = wire;
        wire = 0;
        await firstFrame(page, base + 'index.html');
        console.log(`site: on the wire (gzip -6): first visit ${megabytes(first)}, the next ${megabytes(wire)}`);
        await context.close();
    }

    // Main-thread time per update at 1920 x 1080: a Twinplus board scanning (started at
    // the pictures' size, then the page made 1920 x 1080), and the floor changing a
    // rectangle of the board buttons' size as often. The site's own share is the
    // difference.
    async function perUpdate(page) {
        const client = await page.createCDPSession();
        await client.send('Performance.enable');
        const task = async () => (await client.send('Performance.getMetrics'))
                                     .metrics.find(m => m.name === 'TaskDuration')
                                     .value;
        const values = [];
        for (let run = 0; run < runs; ++run) {
            const t0 = await task(), f0 = await page.evaluate(() => window.gamesFrames);
            await new Promise(r => setTimeout(r, 3000));
            const t1 = await task(), f1 = await page.evaluate(() => window.gamesFrames);
            values.push((t1 - t0) * 1000 / Math.max(1, f1 - f0));
        }
        return {values: stats(values), client};
    }
    let button = {w: 0, h: 0};
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: 742, height: 493});
        await page.goto(testBase + 'index.html');
        await page.evaluate(
            () => sessionStorage.setItem('classroom-games.handover', 'GAMES_SCANNING=on\nGAMES_BLINKS=2\n'));
        await page.goto(testBase + 'index.html?game=Twinplus');
        await page.waitForFunction(() => (window.gamesFrames || 0) > 0, {timeout: 60000});
        // A switch user's Setup: the start button blinks, and a press starts the board.
        await page.waitForFunction(
            () => window.gamesTest.state().controls.some(c => c.id === 17 && !c.visible), {timeout: 60000});
        await page.keyboard.press('Space');
        await page.waitForFunction(() => window.gamesTest.state().screen === 1, {timeout: 60000});
        await page.setViewport({width: 1920, height: 1080});
        await new Promise(r => setTimeout(r, 1500));
        // A board button's size on the canvas: logical, times the display scale.
        button = await page.evaluate(() => {
            const c = document.getElementById('canvas');
            const scale = Math.min(c.width / 742, c.height / 493);
            const b = window.gamesTest.state().controls.find(c => c.id >= 200 && c.id < 400);
            return {w: Math.round(b.w * scale), h: Math.round(b.h * scale)};
        });
        const {values, client} = await perUpdate(page);
        results.tick = values;
        line('site: main-thread time per scan tick, 1920x1080', values, ms3);
        const memory = await page.evaluate(() => ({wasm: Module.HEAPU8.length}));
        const heap = (await client.send('Performance.getMetrics')).metrics.find(m => m.name === 'JSHeapUsedSize').value;
        console.log(`site: memory at 1920x1080, scanning: wasm ${megabytes(memory.wasm)}, JS heap ${megabytes(heap)}`);
        await context.close();
    }
    {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({width: 1920, height: 1080});
        await firstFrame(page, `${base}floor.html?tick=${button.w}x${button.h}`);
        const {values, client} = await perUpdate(page);
        line(`floor: main-thread time per update of ${button.w}x${button.h}`, values, ms3);
        console.log(`site's own share per scan tick (site - floor, medians): ${
            (results.tick.median - values.median).toFixed(3)} ms`);
        const heap = (await client.send('Performance.getMetrics')).metrics.find(m => m.name === 'JSHeapUsedSize').value;
        console.log(`floor: memory at 1920x1080: JS heap ${megabytes(heap)}`);
        await context.close();
    }
    await browser.close();
    server.close();
    testServer.close();
})().catch(e => {
    console.log(`bench/web: ${e.stack}`);
    process.exit(1);
});
