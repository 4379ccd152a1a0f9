// Playing Dazedizu and Fiftystar through the harness, as a pupil would.
#pragma once

#include <gtest/gtest.h>

#include "capitals/capital_pairs.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "shell/shell.h"
#include "support/harness.h"

namespace capitalstest {

constexpr int kCount12 = 14;
constexpr int kCount16 = 15;
constexpr int kCount20 = 16;
constexpr int kStart = 17;
constexpr int kScanningBox = 18;
constexpr int kBlink2 = 19;
constexpr int kReturn = 23;
constexpr int kAllButEasyBox = 24;
constexpr int kAfricaBox = 25;
constexpr int kAmericaBox = 26;
constexpr int kEuropeBox = 27;
constexpr int kAsiaBox = 28;
constexpr int kTickMs = 300;

inline int CountIdFor(int pairCount) { return pairCount == 12 ? kCount12 : pairCount == 16 ? kCount16 : kCount20; }

// Every pair found with two clicks each.
inline void PlayByMouse(harness::Program& program) {
    const int n = shell::matchBoard.pairCount;
    for (int p = 0; p < n; ++p) {
        program.Click(200 + p);
        program.Click(300 + p);
    }
}

// The switch only: a key press whenever the wanted button is in the hidden half of
// its blink (any prompt; then the chosen prompt's own answer). False if the board
// does not finish.
inline bool PlayBySwitch(harness::Program& program) {
    for (int tick = 0; tick < 20000 && shell::frame.screen == shell::Screen::Board; ++tick) {
        program.Advance(kTickMs);
        for (const auto& c : program.Children()) {
            if (c.visible || c.id < 200) continue;
            const bool wanted = shell::matchBoard.promptChosen ? c.id == 300 + shell::matchBoard.selectedPrompt
                                                               : c.id < 300;
            if (wanted) program.PressKey();
            break;
        }
    }
    return shell::frame.screen == shell::Screen::Finished;
}

inline harness::Options Seeded(unsigned seed) {
    harness::Options options;
    options.beforeStart = [seed] { shell::ForceNextSeed(seed); };
    return options;
}

}  // namespace capitalstest
