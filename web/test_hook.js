// The browser suite's window on the running program, in the test build of the site
// only (tools/web-build --test): window.gamesTest.state() (web/src/test_hook.cpp),
// the cues played as window.gamesCues, and index.html?seed=N, which deals a board as
// the desktop's headless pictures of the same seed.
(function() {
'use strict';
var Module = window.Module;
var seed = new URLSearchParams(location.search).get('seed');
Module.preRun.push(function() {
    if (seed) Module.ENV.GAMES_TEST_SEED = seed;
});
Module.onCue = function(cue, frames) {
    (window.gamesCues = window.gamesCues || []).push({cue: cue, frames: frames, at: performance.now()});
};
window.gamesTest = {
    state: function() {
        return JSON.parse(Module.UTF8ToString(Module._games_test_state()));
    }
};
})();
