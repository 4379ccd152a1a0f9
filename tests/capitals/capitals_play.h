// Playing Dazedizu and Fiftystar through the harness, as a pupil would.
#pragma once

#include <gtest/gtest.h>

#include "capitals/capital_pairs.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/play_by_switch.h"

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

// Any count other than 12 or 16 gives the button for 20; a wrong count is not reported.
inline int CountIdFor(int pairCount) { return pairCount == 12 ? kCount12 : pairCount == 16 ? kCount16 : kCount20; }

// Every pair found with two clicks each.
inline void PlayByMouse(harness::Program& program) {
    // Read once before the first click, so the loop's bound does not depend on what the clicks do
    // to the board.
    const int n = shell::Matching().pairCount;
    for (int p = 0; p < n; ++p) {
        // Prompt 200 + p and answer 300 + p belong to the same pair, so the two clicks make a
        // match.
        program.Click(200 + p);
        program.Click(300 + p);
    }
}

using shelltest::LeaveBySwitch;
using shelltest::PlayBySwitch;

inline harness::Options Seeded(unsigned seed) {
    harness::Options options;
    // The seed is captured by value because the hook runs after this function has returned.
    options.beforeStart = [seed] { shell::ForceNextSeed(seed); };
    return options;
}

}  // namespace capitalstest
