// The page side of the browser backend (src/platform/backend/web.cpp): the canvas,
// input as events for the core, Web Audio cues and the in-page dialog.
mergeInto(LibraryManager.library, {
    $Games: {
        queue: [],
        wake: null,
        timer: 0,
        canvas: null,
        context: null,
        audio: null,
        source: null,
        altDown: false,
        lastSize: [0, 0],
        image: null,
        imagePixels: 0,
        queued: 0,  // where the program reads the queue's length (web.cpp)
        // The queue's length, for the program.
        count: function() {
            if (Games.queued) HEAP32[Games.queued >> 2] = Games.queue.length;
        },
        // Input kinds, as in backend.h.
        MouseDown: 0,
        MouseUp: 1,
        MouseMove: 2,
        KeyDown: 3,
        KeyUp: 4,
        Close: 5,
        Resize: 6,
        push: function(kind, x, y, key, alt) {
            if (kind === 2 && Games.queue.length && Games.queue[Games.queue.length - 1][0] === 2) Games.queue.pop();
            Games.queue.push([kind, x | 0, y | 0, key | 0, alt ? 1 : 0]);
            Games.count();
            if (Games.wake) {
                clearTimeout(Games.timer);
                var wake = Games.wake;
                Games.wake = null;
                wake(1);
            }
        },
        // The first press starts the audio (the browser allows sound only after one).
        startAudio: function() {
            if (!Games.audio) {
                var Context = window.AudioContext || window.webkitAudioContext;
                if (Context) Games.audio = new Context({sampleRate: 44100});
            }
            if (Games.audio && Games.audio.state === 'suspended') Games.audio.resume();
        },
        // The canvas fills the page; its pixels are the device's.
        fit: function() {
            var c = Games.canvas;
            var ratio = window.devicePixelRatio || 1;
            var w = Math.max(1, Math.round(window.innerWidth * ratio));
            var h = Math.max(1, Math.round(window.innerHeight * ratio));
            c.style.width = window.innerWidth + 'px';
            c.style.height = window.innerHeight + 'px';
            if (w === Games.lastSize[0] && h === Games.lastSize[1]) return;
            Games.lastSize = [w, h];
            c.width = w;
            c.height = h;
            Games.push(6, w, h, 0, false);
        },
        point: function(e) {
            var r = Games.canvas.getBoundingClientRect();
            var ratio = Games.canvas.width / Math.max(1, r.width);
            return [Math.floor((e.clientX - r.left) * ratio), Math.floor((e.clientY - r.top) * ratio)];
        },
        // The Win32 virtual-key code of a key.
        virtualKey: function(e) {
            var code = e.code || '';
            var m;
            if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
            if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
            if ((m = /^F([0-9]+)$/.exec(code)) && +m[1] >= 1 && +m[1] <= 12) return 0x6F + +m[1];
            if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + +m[1];
            var table = {
                Backspace: 0x08,
                Tab: 0x09,
                Enter: 0x0D,
                NumpadEnter: 0x0D,
                ShiftLeft: 0x10,
                ShiftRight: 0x10,
                ControlLeft: 0x11,
                ControlRight: 0x11,
                AltLeft: 0x12,
                AltRight: 0x12,
                Pause: 0x13,
                CapsLock: 0x14,
                Escape: 0x1B,
                Space: 0x20,
                PageUp: 0x21,
                PageDown: 0x22,
                End: 0x23,
                Home: 0x24,
                ArrowLeft: 0x25,
                ArrowUp: 0x26,
                ArrowRight: 0x27,
                ArrowDown: 0x28,
                PrintScreen: 0x2C,
                Insert: 0x2D,
                Delete: 0x2E,
                MetaLeft: 0x5B,
                MetaRight: 0x5C,
                ContextMenu: 0x5D,
                NumpadMultiply: 0x6A,
                NumpadAdd: 0x6B,
                NumpadSubtract: 0x6D,
                NumpadDecimal: 0x6E,
                NumpadDivide: 0x6F,
                NumLock: 0x90,
                ScrollLock: 0x91,
                Semicolon: 0xBA,
                Equal: 0xBB,
                Comma: 0xBC,
                Minus: 0xBD,
                Period: 0xBE,
                Slash: 0xBF,
                Backquote: 0xC0,
                BracketLeft: 0xDB,
                Backslash: 0xDC,
                BracketRight: 0xDD,
                Quote: 0xDE
            };
            return table[code] || 0xFF;
        },
    },

    games_open_canvas__deps: ['$Games'],
    games_open_canvas: function(caption, queued) {
        document.title = UTF8ToString(caption);
        Games.queued = queued;
        Games.count();
        if (Games.canvas) return;
        var c = document.getElementById('canvas');
        Games.canvas = c;
        // Desynchronized: a frame goes to the screen without waiting for the page's
        // own rendering, which saves the main thread a commit on every scan tick.
        Games.context = c.getContext('2d', {alpha: false, desynchronized: true});
        c.addEventListener('pointerdown', function(e) {
            if (e.button !== 0) return;
            e.preventDefault();
            Games.startAudio();
            if (c.setPointerCapture) try {
                    c.setPointerCapture(e.pointerId);
                } catch (err) {
                }
            var p = Games.point(e);
            Games.push(2, p[0], p[1], 0, false);
            Games.push(0, p[0], p[1], 0, false);
        });
        c.addEventListener('pointerup', function(e) {
            if (e.button !== 0) return;
            e.preventDefault();
            var p = Games.point(e);
            Games.push(1, p[0], p[1], 0, false);
        });
        c.addEventListener('pointermove', function(e) {
            var p = Games.point(e);
            Games.push(2, p[0], p[1], 0, false);
        });
        c.addEventListener('contextmenu', function(e) {
            e.preventDefault();
        });
        window.addEventListener('keydown', function(e) {
            if (document.querySelector('dialog[open]')) return;
            // The browser keeps its own shortcuts (Ctrl or Cmd held); every other key,
            // space and the arrows among them, is the game's.
            if (e.ctrlKey || e.metaKey) return;
            e.preventDefault();
            Games.startAudio();
            if (e.repeat) return;  // a held switch is one press
            var key = Games.virtualKey(e);
            if (key === 0x12) Games.altDown = true;
            Games.push(3, 0, 0, key, e.altKey || Games.altDown);
        });
        window.addEventListener('keyup', function(e) {
            if (e.ctrlKey || e.metaKey) return;
            e.preventDefault();
            var key = Games.virtualKey(e);
            Games.push(4, 0, 0, key, e.altKey || Games.altDown);
            if (key === 0x12) Games.altDown = false;
        });
        window.addEventListener('blur', function() {
            Games.altDown = false;
        });
        window.addEventListener('resize', Games.fit);
        if (window.matchMedia) {
            // A new device pixel ratio (the page moved to another screen, or zoomed).
            var watch = function() {
                var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
                q.addEventListener('change', function() {
                    Games.fit();
                    watch();
                }, {once: true});
            };
            watch();
        }
        Games.fit();
    },

    games_set_caption: function(caption) {
        document.title = UTF8ToString(caption);
    },

    games_wait__deps: ['$Games'],
    games_wait: function(ms) {
        // Always through handleSleep, even with input queued: when the program is
        // being woken, this call is where its stack is rewound to, and only
        // handleSleep ends the rewind (returning early here would leave the program
        // rewinding, which stops it). With input queued it wakes at once, unwound.
        return Asyncify.handleSleep(function(wakeUp) {
            if (Games.queue.length) {
                wakeUp(1);
                return;
            }
            Games.wake = wakeUp;
            if (ms >= 0) {
                Games.timer = setTimeout(function() {
                    if (Games.wake === wakeUp) {
                        Games.wake = null;
                        wakeUp(0);
                    }
                }, ms);
            }
        });
    },

    games_take_events__deps: ['$Games'],
    games_take_events: function(out, capacity) {
        var n = Math.min(capacity, Games.queue.length);
        for (var i = 0; i < n; ++i) {
            var e = Games.queue.shift();
            for (var j = 0; j < 5; ++j) HEAP32[(out >> 2) + 5 * i + j] = e[j];
        }
        Games.count();
        return n;
    },

    games_present__deps: ['$Games'],
    games_present: function(pixels, fw, fh, x, y, margin, whole, rects, count) {
        var g = Games.context;
        if (!g) return;
        // The frame, already in the canvas's byte order (R, G, B, A), seen in place in
        // the program's memory: only the changed rectangles are put on the canvas.
        // The view is made again only when the frame or the memory under it moved.
        var image = Games.image;
        if (!image || image.width !== fw || image.height !== fh || Games.imagePixels !== pixels ||
            image.data.buffer !== HEAPU8.buffer) {
            image = Games.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, fw * fh * 4), fw, fh);
            Games.imagePixels = pixels;
        }
        if (whole) {
            g.fillStyle = '#' + ('000000' + (margin >>> 0).toString(16)).slice(-6);
            var cw = Games.canvas.width, ch = Games.canvas.height;
            g.fillRect(0, 0, cw, y);
            g.fillRect(0, y + fh, cw, ch - y - fh);
            g.fillRect(0, y, x, fh);
            g.fillRect(x + fw, y, cw - x - fw, fh);
            g.putImageData(image, x, y);
        } else {
            for (var i = 0; i < count; ++i) {
                var b = (rects >> 2) + 4 * i;
                g.putImageData(image, x, y, HEAP32[b], HEAP32[b + 1], HEAP32[b + 2], HEAP32[b + 3]);
            }
        }
        if (window.gamesFrames !== undefined)
            window.gamesFrames++;
        else
            window.gamesFrames = 1;
    },

    games_show_pointer__deps: ['$Games'],
    games_show_pointer: function(visible) {
        if (Games.canvas) Games.canvas.style.cursor = visible ? 'default' : 'none';
    },

    games_play__deps: ['$Games'],
    games_play: function(samples, frames, name) {
        // What played, for a page that asks (the browser suite's test build).
        if (Module.onCue) Module.onCue(UTF8ToString(name), frames);
        if (Games.source) {
            try {
                Games.source.stop();
            } catch (err) {
            }
            Games.source = null;
        }
        var a = Games.audio;
        if (!a || frames <= 0) return;
        var buffer = a.createBuffer(2, frames, 44100);
        var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
        var base = samples >> 1;
        for (var i = 0; i < frames; ++i) {
            left[i] = HEAP16[base + 2 * i] / 32768;
            right[i] = HEAP16[base + 2 * i + 1] / 32768;
        }
        var source = a.createBufferSource();
        source.buffer = buffer;
        source.connect(a.destination);
        source.start();
        Games.source = source;
    },

    games_message_box__deps: ['$Games'],
    games_message_box: function(text, caption) {
        var message = UTF8ToString(text), title = UTF8ToString(caption);
        return Asyncify.handleSleep(function(wakeUp) {
            var d = document.getElementById('message');
            d.querySelector('h2').textContent = title;
            d.querySelector('p').textContent = message;
            d.querySelector('button').onclick = function() {
                d.close();
                wakeUp(0);
            };
            d.showModal();
        });
    },

    games_program_ended: function(code) {
        if (Module.onProgramEnded) Module.onProgramEnded(code);
    },
});

mergeInto(LibraryManager.library, {
    games_start_game: function(program, environment) {
        if (Module.onStartGame) Module.onStartGame(UTF8ToString(program), UTF8ToString(environment));
    },
    games_sync_settings: function() {
        if (Module.onSyncSettings) Module.onSyncSettings();
    },
});
