// The page around the program (games.js): which program runs, the preferences in
// the browser's local storage, the handover to a game, and the way back.
//
// index.html is the Chooser; index.html?game=NAME is a game, started by the Chooser
// with the preferences it hands over (kept in the tab's session storage);
// index.html?play=NAME starts a game through the Chooser, as
// `classroom-games --play NAME` does on the desktop.
(function() {
'use strict';
var params = new URLSearchParams(location.search);
var game = params.get('game');
var play = params.get('play');
var kHandover = 'classroom-games.handover';
var kFromChooser = 'classroom-games.from-chooser';
var userFile = '/home/web_user/.config/classroom-games/settings.ini';
var schoolFile = '/etc/xdg/classroom-games/settings.ini';
var savedText = null;
var savedStamp = null;

// The preferences, one local storage item per settings.ini key, named by its
// section and key: "switch.blinks", "twinplus.biggest-first" (each game's Setup
// choices for a switch user are a section of their own). The Chooser's own reader
// judges them, as it does the file.
function iniFromStorage() {
    var sections = {};
    for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        var m = /^([a-z][a-z0-9]*)\.([a-z][a-z0-9-]*)$/.exec(key);
        if (!m) continue;
        (sections[m[1]] = sections[m[1]] || []).push(m[2] + ' = ' + localStorage.getItem(key));
    }
    var text = '';
    Object.keys(sections).forEach(function(s) {
        text += '[' + s + ']\n' + sections[s].join('\n') + '\n';
    });
    return text;
}
function storeIni(text) {
    var section = '';
    text.split('\n').forEach(function(line) {
        line = line.replace(/\s;.*$/, '').trim();
        var m;
        if ((m = /^\[(.+)\]$/.exec(line)))
            section = m[1].trim();
        else if ((m = /^([^=:;#]+)[=:](.*)$/.exec(line)) && section) {
            localStorage.setItem(section + '.' + m[1].trim(), m[2].trim());
        }
    });
}

// The data a page's program reads, fetched at once (beside the program's own
// download and compilation) and written where it reads it before it starts: the
// faces, and the Chooser's icons or a game's cues (web/pack_data.py).
function fetchPackage(name) {
    return fetch(name + '.data')
        .then(function(r) {
            if (!r.ok) throw new Error(name + '.data: ' + r.status);
            return r.arrayBuffer();
        })
        .then(function(buffer) {
            var length = new DataView(buffer).getUint32(0, true);
            return {
                index: JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length))),
                bytes: new Uint8Array(buffer, 4 + length)
            };
        });
}
var packages = Promise.all((game ? ['fonts', 'cues'] : ['fonts', 'icons']).map(fetchPackage));
function writePackages(FS) {
    Module.addRunDependency('packages');
    packages
        .then(function(list) {
            list.forEach(function(p) {
                p.index.forEach(function(file) {
                    var at = file.path.lastIndexOf('/');
                    FS.mkdirTree(file.path.slice(0, at) || '/');
                    FS.createDataFile(file.path.slice(0, at) || '/', file.path.slice(at + 1),
                                      p.bytes.subarray(file.start, file.start + file.size), true, false, true);
                });
            });
        })
        .catch(function(e) {
            console.warn('the site\'s data: ' + e.message);
        })
        .then(function() {
            Module.removeRunDependency('packages');
        });
}

window.pageStarted = performance.now();
var args = game ? [game] : play ? ['classroom-games', '--play', play] : ['classroom-games'];
var Module = window.Module = {
    arguments: args,
    preRun: [function() {
        var FS = Module.FS, ENV = Module.ENV;
        writePackages(FS);
        if (game) {
            // The Chooser's handover, in place of any the page was given.
            (sessionStorage.getItem(kHandover) || '').split('\n').forEach(function(entry) {
                var at = entry.indexOf('=');
                if (at > 0) ENV[entry.slice(0, at)] = entry.slice(at + 1);
            });
            return;
        }
        FS.mkdirTree('/home/web_user/.config/classroom-games');
        FS.mkdirTree('/etc/xdg/classroom-games');
        var text = iniFromStorage();
        if (text) FS.writeFile(userFile, text);
        savedText = text;
        // A school's defaults: the settings.ini served beside the site, if any.
        Module.addRunDependency('school-settings');
        fetch('settings.ini', {cache: 'no-cache'})
            .then(function(r) {
                return r.ok ? r.text() : '';
            })
            .catch(function() {
                return '';
            })
            .then(function(school) {
                if (school) FS.writeFile(schoolFile, school);
                Module.removeRunDependency('school-settings');
            });
    }],
    // The Chooser saved its preferences: keep them in local storage.
    onSyncSettings: function() {
        if (game) return;
        var text;
        try {
            // Read only when the file was written since the last look.
            var stamp = Module.FS.stat(userFile).mtime.getTime();
            if (stamp === savedStamp) return;
            savedStamp = stamp;
            text = Module.FS.readFile(userFile, {encoding: 'utf8'});
        } catch (e) {
            return;
        }
        if (text === savedText) return;
        savedText = text;
        storeIni(text);
    },
    onStartGame: function(program, handover) {
        sessionStorage.setItem(kHandover, handover);
        sessionStorage.setItem(kFromChooser, '1');
        // Started by ?play=NAME: the Chooser is what Back comes back to.
        if (play) history.replaceState(null, '', location.pathname);
        location.assign(location.pathname + '?game=' + encodeURIComponent(program));
    },
    onProgramEnded: function() {
        if (game && sessionStorage.getItem(kFromChooser) === '1' && history.length > 1) {
            sessionStorage.removeItem(kFromChooser);
            history.back();
        } else {
            location.replace(location.pathname);
        }
    },
    print: function(text) {
        console.log(text);
    },
    printErr: function(text) {
        console.warn(text);
    },
};
// Back to a page the browser kept frozen: start it afresh.
window.addEventListener('pageshow', function(e) {
    if (e.persisted) location.reload();
});
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function() {});
}
})();
