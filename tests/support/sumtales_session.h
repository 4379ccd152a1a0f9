// Test helper: one Sumtales run in the headless window system, with the moves a
// pupil makes on its Setup screen and a player that never strands a running total.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bonds/sumtales.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/story_split.h"

namespace bonds_test {

inline harness::Options SeededOptions(unsigned seed) {
    harness::Options options;
    options.beforeStart = [seed] { shell::ForceNextSeed(seed); };
    return options;
}

// A point of the window's background, left of every board button and Setup text.
constexpr int kBackgroundX = 4;
constexpr int kBackgroundY = 300;

inline const bonds::BondBoard& Board() { return bonds::Sumtales().board; }

inline ValueCounts LiveCounts(const bonds::BondBoard& board) {
    ValueCounts counts{};
    for (int p = 0; p < board.numberCount; ++p) {
        if (board.live[p]) counts[board.values[p]] += 1;
    }
    return counts;
}

// Taking number i keeps the board finishable.
inline bool SafeToTake(StorySplitter& splitter, int i) {
    const bonds::BondBoard& board = Board();
    const int target = bonds::Sumtales().target;
    if (!board.live[i]) return false;
    const int sum = board.runningTotal + board.values[i];
    if (sum > target) return false;
    ValueCounts counts = LiveCounts(board);
    counts[board.values[i]] -= 1;
    return splitter.CanFinish(counts, sum == target ? 0 : sum);
}

// Where a Finished line drawn at x = 50 in the closing screen's main font ends.
inline int FinishedLineEnd(const harness::Program& program, const std::string& text) {
    HDC hdc = GetDC(program.MainWindow());
    HFONT font = shell::TextFont(hdc, shell::kFinishedMainSize);
    HGDIOBJ previous = SelectObject(hdc, font);
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, previous);
    DeleteObject(font);
    ReleaseDC(program.MainWindow(), hdc);
    return shell::kFinishedFirstSpot.x + size.cx;
}

// The header's running total as painted last.
inline std::string PaintedTotal(const harness::Program& program) {
    for (const auto& run : program.TextRuns()) {
        if (run.x == 580 && run.y == 0) return run.text;
    }
    return "(no total painted)";
}

class Session {
public:
    explicit Session(unsigned seed = 1) : program(bonds::SumtalesWinMain, SeededOptions(seed)) {}

    // Chooses the options on the Setup screen, then presses OK.
    void Start(int target, bool scanning = false, int blinks = 5) {
        program.Click(target - 5);
        if (scanning) {
            program.Click(bonds::kScanningId);
            program.Click(bonds::kFirstBlinkId + blinks - 2);
        }
        program.Click(bonds::kStartId);
        ASSERT_EQ(shell::Shell().screen, shell::Screen::Board);
        if (!scanning) program.Advance(shell::kSettleMs);  // from now on the numbers take mouse clicks
    }

    // Takes numbers with the mouse, first the safe one nearest the board's start,
    // until `stopWhenRemaining` numbers are left or the board is finished.
    void PlayByMouse(int stopWhenRemaining = 0) {
        StorySplitter splitter(bonds::Sumtales().target);
        while (Board().Remaining() > stopWhenRemaining && shell::Shell().screen == shell::Screen::Board) {
            int pick = shell::kNoSlot;
            for (int i = 0; i < Board().numberCount && pick == shell::kNoSlot; ++i) {
                if (SafeToTake(splitter, i)) pick = i;
            }
            ASSERT_NE(pick, shell::kNoSlot) << "no safe number left with " << Board().Remaining() << " remaining";
            program.Click(bonds::kFirstNumberId + pick);
        }
    }

    // Lets the scanner run and presses the switch (keys and background clicks in
    // turn) whenever the blinking number is safe to take.
    void PlayBySwitch(int stopWhenRemaining = 0) {
        StorySplitter splitter(bonds::Sumtales().target);
        bool useKey = true;
        int idleTicks = 0;
        int askedIndex = shell::kNoSlot;  // a number blinks for several ticks: ask once
        int askedRemaining = 0;
        bool askedSafe = false;
        while (Board().Remaining() > stopWhenRemaining && shell::Shell().screen == shell::Screen::Board) {
            program.Advance(300);
            const int blinking = shell::Scanning().blinked;
            if (blinking != shell::kNoSlot && (blinking != askedIndex || Board().Remaining() != askedRemaining)) {
                askedIndex = blinking;
                askedRemaining = Board().Remaining();
                askedSafe = SafeToTake(splitter, blinking);
            }
            if (blinking == shell::kNoSlot || blinking == shell::Scanning().lastPicked || !askedSafe) {
                ASSERT_LT(++idleTicks, 2000) << "the scanner never offered a safe number";
                continue;
            }
            idleTicks = 0;
            const int before = Board().Remaining();
            if (useKey) {
                program.PressKey();
            } else {
                program.ClickAt(kBackgroundX, kBackgroundY);
            }
            useKey = !useKey;
            ASSERT_EQ(Board().Remaining(), before - 1) << "the press did not take number " << blinking;
        }
    }

    harness::Program program;
};

}  // namespace bonds_test
