// What the page's tests read of the running program (window.gamesTest in page.js):
// the screen, the main window's controls with their places and captions, and
// which board buttons belong together, so that a test in the browser can play a
// whole game as a pupil would, by mouse or switch, without reading the pixels.
// It only reads; nothing here changes what a program does.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "bonds/sumtales.h"
#include "platform/core.h"
#include "shell/board.h"
#include "shell/main_window.h"

namespace {

void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// What a board button stands for: the key a pairs button shares with its partner,
// or the number a Sumtales button shows (-1 for any other control), and whether it
// is still on the board (a blinking button is, while it is hidden).
struct BoardItem {
    int key = -1;
    int value = -1;
    bool live = false;
};

BoardItem Describe(HWND button) {
    BoardItem item;
    const shell::MatchBoard& matching = shell::Matching();
    for (const shell::MatchColumn& column : matching.columns) {
        for (int i = 0; i < matching.pairCount; ++i) {
            if (column.items[i].button == button) {
                item.key = column.items[i].key;
                item.live = column.items[i].live;
            }
        }
    }
    const bonds::BondBoard& bonds = bonds::Sumtales().board;
    for (int i = 0; i < bonds.numberCount; ++i) {
        if (bonds.buttons[i] == button) {
            item.value = bonds.values[i];
            item.live = bonds.live[i];
        }
    }
    return item;
}

// The key of the prompt chosen on a pairs board, -1 when none is.
int ChosenKey() {
    const shell::MatchColumn& prompts = shell::Matching()[shell::Column::Prompts];
    return prompts.chosen.has_value() ? prompts.items[*prompts.chosen].key : -1;
}

// How many of Sumtales' numbers are still on the board (or were, when it ended).
int NumbersLeft() {
    const bonds::BondBoard& bonds = bonds::Sumtales().board;
    int left = 0;
    for (int i = 0; i < bonds.numberCount; ++i) left += bonds.live[i] ? 1 : 0;
    return left;
}

}  // namespace

// JSON: {"screen", "settling", "chosenKey", "target", "total", "numbersLeft", "controls": [{"id", "x", "y", "w", "h",
// "visible", "enabled", "check", "key", "value", "live", "text"}]}, places in frame pixels.
extern "C" EMSCRIPTEN_KEEPALIVE const char* games_test_state() {
    static std::string out;
    out = "{\"screen\":" + std::to_string(static_cast<int>(shell::Shell().screen)) +
          ",\"settling\":" + (shell::Shell().access.settling ? "true" : "false") +
          ",\"chosenKey\":" + std::to_string(ChosenKey()) + ",\"target\":" + std::to_string(bonds::Sumtales().target) +
          ",\"total\":" + std::to_string(bonds::Sumtales().board.runningTotal) +
          ",\"numbersLeft\":" + std::to_string(NumbersLeft()) + ",\"controls\":[";
    const platform::Window* main = platform::FindWindow(platform::MainWindow());
    bool first = true;
    for (HWND child : main != nullptr ? main->children : std::vector<HWND>{}) {
        const platform::Window* w = platform::FindWindow(child);
        if (w == nullptr) continue;
        const RECT r = platform::ClientRectOnCanvas(*w);
        const BoardItem item = Describe(child);
        out += first ? "{" : ",{";
        first = false;
        out += "\"id\":" + std::to_string(w->id) + ",\"x\":" + std::to_string(r.left) +
               ",\"y\":" + std::to_string(r.top) + ",\"w\":" + std::to_string(r.right - r.left) +
               ",\"h\":" + std::to_string(r.bottom - r.top) + ",\"visible\":" + (w->visible ? "true" : "false") +
               ",\"enabled\":" + (w->enabled ? "true" : "false") + ",\"check\":" + std::to_string(w->check) +
               ",\"key\":" + std::to_string(item.key) + ",\"value\":" + std::to_string(item.value) +
               ",\"live\":" + (item.live ? "true" : "false") + ",\"text\":";
        AppendQuoted(out, w->text);
        out += "}";
    }
    out += "]}";
    return out.c_str();
}
