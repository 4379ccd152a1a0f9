// The site in Debian's Chromium: its screens against the desktop's headless
// pictures (Setup, a board of the pictures' seed, the Finished screen), every program
// played to its end from the Chooser and back, by mouse and by switch, the cues each
// event plays, preferences kept over a reload, and play with the network gone.
//
// node site_test.js SITE-FOLDER PICTURES-FOLDER [HEADLESS-SHOTS]
// HEADLESS-SHOTS is the desktop build's tests/headless_shots, which draws the Finished
// screen of a perfect game; without it those comparisons are skipped (said so).
// The games are played through window.gamesTest (web/src/test_hook.cpp), which tells
// where each control stands and which board buttons belong together.
// Screens are compared at 742 x 493, device pixel ratio 1 (display scale 1, as the
// pictures): every pixel more than three pixels from any edge in the picture (text,
// icons, borders) must be the same; near edges, where the browser's unhinted text
// differs from the desktop's, at most 7 % of a screen's pixels may differ; away
// from edges at most one pixel in 10000 (a stray dot of a glyph hinted elsewhere).
// The Chooser's icons are left out: the site's are rendered by another SVG renderer.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const {serve, launch} = require('./browser.js');

const [site, pictures, headlessShots] = process.argv.slice(2);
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
let schoolSettings = null;  // the settings.ini served beside the site, when set
const kRoutes = {
    'settings.ini': (req, res) => {
        if (schoolSettings === null) return undefined;
        res.writeHead(200, {'Content-Type': 'text/plain'});
        res.end(schoolSettings);
        return true;
    }
};

// ---- Playing, through the program's test hook -----------------------------------------
const kBoard = 1, kFinished = 2;  // the shell's screens
// Setup clicks of a short game, and the controls a switch game needs (as tests/e2e).
const kProfiles = {
    Twinplus: {kind: 'pairs', options: [0, 7, 14], start: 17, scanning: 18, blink2: 19, finish: 23},
    Twinminus: {kind: 'pairs', options: [0, 7, 14], start: 17, scanning: 18, blink2: 19, finish: 23},
    Twintimes: {kind: 'pairs', options: [2, 11], start: 14, scanning: 15, blink2: 16, finish: 22},
    Twinshare: {kind: 'pairs', options: [2, 11], start: 14, scanning: 15, blink2: 16, finish: 22},
    Dazedizu: {kind: 'pairs', options: [14, 27], start: 17, scanning: 18, blink2: 19, finish: 23},
    Fiftystar: {kind: 'pairs', options: [14], start: 17, scanning: 18, blink2: 19, finish: 23},
    Sumtales: {kind: 'bonds', options: [0], start: 21, scanning: 16, blink2: 17, finish: 22},
};
// The same smallest boards as a switch user's Setup choices, in the Chooser's
// settings (local storage, named as settings.ini's keys), and what each game is
// handed for them.
const kSessionChoices = {
    'dazedizu.continents': 'europe',
    'dazedizu.pairs': '12',
    'fiftystar.pairs': '12',
    'twinplus.biggest-first': '5',
    'twinplus.biggest-second': '5',
    'twinplus.sums': '9',
    'twinminus.biggest-first': '5',
    'twinminus.biggest-second': '5',
    'twinminus.sums': '9',
    'twintimes.tables': '2',
    'twintimes.sums': '9',
    'twinshare.tables': '2',
    'twinshare.sums': '9',
    'sumtales.target': '5',
};
const kSessionHandover = {
    Dazedizu: ['GAMES_CONTINENTS=europe', 'GAMES_PAIRS=12'],
    Fiftystar: ['GAMES_PAIRS=12'],
    Twinplus: ['GAMES_BIGGEST_FIRST=5', 'GAMES_BIGGEST_SECOND=5', 'GAMES_SUMS=9'],
    Twinminus: ['GAMES_BIGGEST_FIRST=5', 'GAMES_BIGGEST_SECOND=5', 'GAMES_SUMS=9'],
    Twintimes: ['GAMES_TABLES=2', 'GAMES_SUMS=9'],
    Twinshare: ['GAMES_TABLES=2', 'GAMES_SUMS=9'],
    Sumtales: ['GAMES_TARGET=5'],
};
// The board pictures' choices and seed (tools/readme_pictures.cpp).
const kPictureSeed = 2026;
const kBoardPictures = {
    Dazedizu: {setup: [15, 27, 28], start: 17, board: [200, 301]},
    Fiftystar: {setup: [], start: 17, board: [200, 301]},
    Twinplus: {setup: [15], start: 17, board: [200]},
    Twinminus: {setup: [15], start: 17, board: [200]},
    Twintimes: {setup: [3, 5, 10, 12], start: 14, board: [200]},
    Twinshare: {setup: [2, 5, 12], start: 14, board: [200]},
    Sumtales: {setup: [7], start: 21, board: [200, 201]},
};
// The pairs games' score on the Finished screen (a game with a mismatch scores less
// than the headless perfect one).
const kScore = [250, 200, 50, 40];
// Sumtales' first Finished line, which says how many stories were found when
// numbers were left (the headless perfect game clears its board).
const kStories = [50, 100, 692, 40];
const kChooserTiles = {
    Dazedizu: 100,
    Fiftystar: 101,
    Twinplus: 102,
    Twinminus: 103,
    Twintimes: 104,
    Twinshare: 105,
    Sumtales: 106
};

// The Chooser's controls that the settings check clicks, by their control IDs.
const kChooserSettings = 90;     // "Settings..." on the games screen
const kSettingsSwitchUser = 20;  // "This pupil uses a switch"
const kSettingsSave = 50;

async function gameState(page) {
    return page.evaluate(() => window.gamesTest.state());
}
// Polls the program's state until `pick` returns something, which it returns.
async function until(page, what, pick, timeout = kWait) {
    const end = Date.now() + timeout;
    for (;;) {
        const state = await gameState(page);
        const found = pick(state);
        if (found) return found;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await new Promise(r => setTimeout(r, 15));
    }
}
function centre(c) {
    return [c.x + (c.w >> 1), c.y + (c.h >> 1)];
}
// A mouse click on a control once it stands and takes clicks.
async function clickControl(page, id) {
    const c = await until(page, `control ${id}`, s => !s.settling && s.controls.find(c => c.id === id && c.visible));
    await page.mouse.click(...centre(c));
}
async function cuesSince(page, from) {
    return page.evaluate(n => (window.gamesCues || []).slice(n).map(c => c.cue.replace(/^Sounds\\/, '')), from);
}
async function cueCount(page) {
    return page.evaluate(() => (window.gamesCues || []).length);
}
// Nothing painted for a while: the screen is complete.
async function quiet(page) {
    let last = -1;
    for (;;) {
        const n = await page.evaluate(() => window.gamesFrames || 0);
        if (n === last) return;
        last = n;
        await page.evaluate(() => new Promise(r => setTimeout(() => requestAnimationFrame(() => r()), 150)));
    }
}
// The next move of a pupil who never strands a total: a pairs board's first prompt
// standing and its own answer; on Sumtales, a number that leaves the rest of the
// story makeable from the numbers left.
function nextMove(state, kind) {
    if (kind === 'pairs') {
        const prompt = state.controls.find(c => c.id >= 200 && c.id < 300 && c.live);
        if (!prompt) return null;
        const answer = state.controls.find(a => a.id >= 300 && a.id < 400 && a.live && a.key === prompt.key);
        const wrong = state.controls.find(a => a.id >= 300 && a.id < 400 && a.live && a.key !== prompt.key);
        return {prompt, answer, wrong};
    }
    const number = state.controls.find(n => fits(state, n));
    return number ? {number} : null;
}
// Whether taking Sumtales number `n` leaves the rest of the story makeable from the
// numbers left (so the program never has to give a sum back).
function fits(state, n) {
    const rest = state.target - state.total;
    if (!n.live || n.value < 0 || n.value > rest) return false;
    const need = rest - n.value;
    const can = new Array(need + 1).fill(false);
    can[0] = true;
    for (const o of state.controls) {
        if (o === n || !o.live || o.value < 0) continue;
        for (let t = need; t >= o.value; --t) can[t] = can[t] || can[t - o.value];
    }
    return can[need];
}

// Plays a started board to its end by mouse; the cues each event played, by event.
// A pairs board's first pair gets a wrong answer first.
async function playByMouse(page, kind) {
    const events = [];
    for (let move = 0;; ++move) {
        const state = await until(page, 'the board taking clicks', s => !s.settling && s);
        if (state.screen !== kBoard) break;
        const next = nextMove(state, kind);
        if (!next) throw new Error('no move left on a board that has not finished');
        const steps = kind === 'pairs' ? [['prompt', next.prompt]] : [['number', next.number]];
        if (kind === 'pairs' && move === 0 && next.wrong) steps.push(['wrong', next.wrong]);
        if (kind === 'pairs') steps.push(['pair', next.answer]);
        for (const [what, control] of steps) {
            const before = await cueCount(page);
            await page.mouse.click(...centre(control));
            // Every choice plays a cue: it is the sign that the program took the click.
            await page.waitForFunction(n => window.gamesCues.length > n, {timeout: kWait}, before);
            await quiet(page);
            events.push([what, await cuesSince(page, before)]);
        }
    }
    return events;
}

// One switch press: a key, or a touch at a fixed point on the window's background.
async function switchPress(page, byTouch, kind) {
    if (byTouch)
        await page.touchscreen.tap(...(kind === 'bonds' ? [4, 300] : [5, 485]));
    else
        await page.keyboard.press('Space');
}
// Waits for the control `pick` chooses among those in the hidden half of their blink
// (so the scanner is on them), then presses the switch.
// `leaving`: the press leaves the page, which may never answer a touch's end, so
// the press is not waited for (the page's navigation is).
async function pressWhenBlinking(page, what, pick, byTouch, kind, leaving = false) {
    await until(page, `${what} blinking`, s => s.controls.some(c => !c.visible && pick(c, s)), 4 * kWait);
    if (leaving)
        switchPress(page, byTouch, kind).catch(() => {});
    else
        await switchPress(page, byTouch, kind);
}
async function playBySwitch(page, kind) {
    for (let press = 0;; ++press) {
        const state = await gameState(page);
        if (state.screen !== kBoard) return press;
        const byTouch = press % 2 === 1;
        const before = await cueCount(page);
        if (kind === 'pairs') {
            await pressWhenBlinking(
                page, 'a prompt or its answer',
                (c, s) => s.chosenKey < 0 ? c.id >= 200 && c.id < 300 && c.live :
                                            c.id >= 300 && c.id < 400 && c.live && c.key === s.chosenKey,
                byTouch, kind);
        } else {
            await pressWhenBlinking(page, 'a number that fits', (c, s) => fits(s, c), byTouch, kind);
        }
        await page.waitForFunction(n => window.gamesCues.length > n, {timeout: kWait}, before);
    }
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

// WEB_TEST_ONLY=REGEX runs only the checks whose names match (while working on them).
const only = process.env.WEB_TEST_ONLY ? new RegExp(process.env.WEB_TEST_ONLY) : null;
async function check(name, body) {
    if (only && !only.test(name)) return;
    try {
        await body();
        console.log(`PASS ${name}`);
    } catch (e) {
        ++failures;
        console.log(`FAIL ${name}: ${e.message}`);
    }
}

(async () => {
    const server = await serve(site, {routes: kRoutes});
    const base = `http://127.0.0.1:${server.address().port}/`;
    const browser = await launch(
        [
            '--autoplay-policy=no-user-gesture-required',
            // The switch games play side by side in pages that are not in front.
            '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
            '--disable-backgrounding-occluded-windows'
        ],
        kWait);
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
        await clickControl(page, kChooserSettings);
        await frameShown(page, n);
        n = await page.evaluate(() => window.gamesFrames);
        await clickControl(page, kSettingsSwitchUser);
        await frameShown(page, n);
        await clickControl(page, kSettingsSave);
        await page.waitForFunction(() => localStorage.getItem('switch.scanning') === 'on', {timeout: kWait});
        // Each game's Setup choices are kept as well, by their settings.ini keys.
        assert.strictEqual(await page.evaluate(() => localStorage.getItem('sumtales.target')), '9');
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


    // ---- Whole games ------------------------------------------------------------------
    // Each check in a browser context of its own (its own storage), with a fresh page.
    async function freshPage() {
        const context = await browser.createBrowserContext();
        const p = await context.newPage();
        p.on('pageerror', e => console.log(`  page error: ${e.message}`));
        await p.setViewport({width: 742, height: 493, deviceScaleFactor: 1, hasTouch: true});
        return {page: p, close: () => context.close()};
    }
    async function startFromChooser(p, program, press) {
        await Promise.all([p.waitForNavigation({timeout: kWait}), press()]);
        assert.strictEqual(new URL(p.url()).search, `?game=${program}`);
        await settled(p);
    }
    async function backAtChooser(p, press) {
        await Promise.all([p.waitForNavigation({timeout: kWait}), press()]);
        assert.strictEqual(new URL(p.url()).search, '');
        await settled(p);
        await until(p, 'the Chooser\'s games', s => s.controls.some(c => c.id === kChooserTiles.Sumtales));
    }
    // The Finished screen of a perfect game, as the desktop's headless renderer draws it.
    function headlessFinished(program, profile) {
        const folder = fs.mkdtempSync(path.join(require('os').tmpdir(), `games-finished-${program}-`));
        const args = ['screens', program, folder];
        for (const id of profile.options) args.push('--option', String(id));
        args.push('--start', String(profile.start), '--finish');
        execFileSync(headlessShots, args, {timeout: 120000});
        return readPng(path.join(folder, 'finished.png'));
    }

    for (const program of kPrograms) {
        await check(`${program}: a board of the pictures' seed looks as on the desktop`, async () => {
            const {page: p, close} = await freshPage();
            const picture = kBoardPictures[program];
            await p.goto(`${base}index.html?game=${program}&seed=${kPictureSeed}`);
            await settled(p);
            for (const id of picture.setup) await clickControl(p, id);
            await clickControl(p, picture.start);
            await until(p, 'the board taking clicks', s => s.screen === kBoard && !s.settling);
            for (const id of picture.board) await clickControl(p, id);
            await quiet(p);
            compareScreens(
                `${program} board`, await canvasPixels(p), readPng(path.join(pictures, `${program}-board.png`)));
            await close();
        });
    }

    const haveShots = headlessShots && fs.existsSync(headlessShots);
    if (!haveShots) console.log(`  (no headless_shots given: the Finished screens are not compared)`);
    for (const program of kPrograms) {
        await check(`${program}: a whole game by mouse from the Chooser and back, with its cues`, async () => {
            const {page: p, close} = await freshPage();
            const profile = kProfiles[program];
            await p.goto(base + 'index.html');
            await settled(p);
            const tile = (await gameState(p)).controls.find(c => c.id === kChooserTiles[program]);
            await startFromChooser(p, program, () => p.mouse.click(...centre(tile)));
            for (const id of profile.options) await clickControl(p, id);
            let before = await cueCount(p);
            await clickControl(p, profile.start);
            await until(p, 'the board', s => s.screen === kBoard);
            const started = await cuesSince(p, before);
            const events = await playByMouse(p, profile.kind);
            console.log(
                `  ${program} cues: start ${started.join(' ')}; ` +
                events.map(([what, cues]) => `${what} ${cues.join(' ')}`).join('; '));
            assert.ok(started.includes('success1.wav'), `the board starts with success1: ${started}`);
            const last = events.length - 1;
            events.forEach(([what, cues], i) => {
                // A pairs game with a mismatch finishes on success1; Sumtales on yes or
                // success1, one of the two at random.
                const wants = i === last ? (profile.kind === 'pairs' ? ['success1.wav'] : ['yes.wav', 'success1.wav']) :
                                           [{prompt: 'click.wav', wrong: 'fail.wav', pair: 'ting.wav'}[what]];
                if (wants[0])
                    assert.ok(
                        cues.some(c => wants.includes(c)), `${what} (event ${i}) plays ${wants}: it played ${cues}`);
            });
            if (profile.kind === 'bonds')
                assert.ok(events.some(([, cues]) => cues.includes('ting.wav')), 'a story found plays ting');
            const finished = await until(p, 'the Finished screen', s => s.screen === kFinished && !s.settling && s);
            await quiet(p);
            if (haveShots) {
                compareScreens(
                    `${program} Finished`, await canvasPixels(p), headlessFinished(program, profile),
                    profile.kind === 'pairs'     ? [kScore] :
                        finished.numbersLeft > 0 ? [kStories] :
                                                   []);
            }
            const ret = await until(p, 'RETURN TO CHOOSER', s => s.controls.find(c => c.id === profile.finish));
            await backAtChooser(p, () => p.mouse.click(...centre(ret)));
            await close();
        });
    }

    // The switch games at once, each in its own context: the scanner takes its time
    // (300 ms a step, each button blinking twice). No mouse at all: the Chooser's
    // settings (local storage) hold each game's Setup choices, the smallest board of
    // the mouse game's profile; the game opens on Setup with them made and its start
    // button blinking, and a press starts the board. Half the programs take their
    // presses as touches: on the Chooser at a fixed point, on Setup over the
    // "Scanning On??" box (which a press there must not untick).
    await Promise.all(kPrograms.map(
        (program, index) => check(
            `${program}: a whole game by switch alone (keys and touches) from the Chooser through Setup and back`,
            async () => {
                const {page: p, close} = await freshPage();
                const profile = kProfiles[program];
                const byTouch = index % 2 === 1;
                await p.goto(base + 'index.html');
                await p.evaluate(choices => {
                    localStorage.setItem('switch.scanning', 'on');
                    localStorage.setItem('switch.blinks', '2');
                    for (const [key, value] of Object.entries(choices)) localStorage.setItem(key, value);
                }, kSessionChoices);
                await p.reload();
                await settled(p);
                await startFromChooser(
                    p, program,
                    () => pressWhenBlinking(p, program, c => c.id === kChooserTiles[program], byTouch, 'pairs', true));
                const handover = await p.evaluate(() => sessionStorage.getItem('classroom-games.handover'));
                assert.match(handover, /GAMES_SCANNING=on/);
                for (const entry of kSessionHandover[program]) assert.ok(handover.includes(entry), `handed ${entry}`);
                // Setup: the choices made, the start button the one item in turn.
                const setup = await until(
                    p, 'the start button blinking',
                    s => s.controls.some(c => c.id === profile.start && !c.visible) && s, 4 * kWait);
                for (const id of profile.options) {
                    const option = setup.controls.find(c => c.id === id);
                    assert.ok(option && option.check === 1, `Setup control ${id} chosen: ${JSON.stringify(option)}`);
                }
                const scanning = setup.controls.find(c => c.id === profile.scanning);
                assert.ok(scanning && scanning.check === 1, 'Scanning On?? ticked');
                const before = await cueCount(p);
                if (byTouch)
                    await p.touchscreen.tap(...centre(scanning));
                else
                    await p.keyboard.press('Space');
                await until(p, 'the board', s => s.screen === kBoard);
                const started = await cuesSince(p, before);
                assert.deepStrictEqual(started, ['success1.wav'], 'the board starts with success1 alone');
                const presses = await playBySwitch(p, profile.kind);
                await until(p, 'the Finished screen', s => s.screen === kFinished);
                console.log(`  ${program}: the board took ${presses} switch presses`);
                // One press while RETURN TO CHOOSER blinks (its turn begins after the
                // closing cue) brings the Chooser back.
                await backAtChooser(
                    p,
                    () => pressWhenBlinking(
                        p, 'RETURN TO CHOOSER', c => c.id === profile.finish, byTouch, profile.kind, true));
                await close();
            })));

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
