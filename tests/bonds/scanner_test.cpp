// The one-column scanner, tick by tick. The table below is the one documented
// beside ScanTick.
#include <gtest/gtest.h>

#include "bonds/scanner.h"

namespace {

using bonds::BlinkAction;
using bonds::BondBoard;
using bonds::BondScanner;
using bonds::kNone;

enum class Op {
    Tick,      // one timer tick
    Build,     // the board of four numbers is built (StartScan)
    Take,      // number `arg` is picked and taken (it leaves the board)
    Refuse,    // number `arg` is picked and refused (it stays)
};

struct Row {
    Op op;
    int arg;
    BlinkAction action;  // what the tick does to a button
    int index;           // ... to which position
    int scanIndex;       // after the step
    int blinkTicks;      // after the step
    int pressPicks;      // what a switch press would pick now
};

constexpr BlinkAction N = BlinkAction::None;
constexpr BlinkAction S = BlinkAction::Show;
constexpr BlinkAction H = BlinkAction::Hide;
constexpr int X = kNone;

// Four numbers, two blinks, scanning ticked on the Setup screen.
// clang-format off
const Row kTimeline[] = {
//   op          arg  button  idx scan ticks  press
    {Op::Tick,    0,   N,     X,   0,   1,     X},  // Setup: no button, the cycle runs (a show)
    {Op::Build,   0,   N,     X,   0,   1,     X},  // the board: nothing has blinked on it yet
    {Op::Tick,    0,   H,     0,   0,   1,     0},  // the first number continues the cycle: a hide
    {Op::Tick,    0,   S,     0,   0,   2,     0},
    {Op::Tick,    0,   N,     X,   1,   0,     0},  // move on; a press still picks the last shown
    {Op::Tick,    0,   H,     1,   1,   0,     1},
    {Op::Tick,    0,   S,     1,   1,   1,     1},
    {Op::Take,    1,   N,     X,   1,   1,     X},  // taken while blinking: nothing to pick
    {Op::Tick,    0,   H,     2,   2,   1,     2},  // skipped to 2, the blink count kept
    {Op::Tick,    0,   S,     2,   2,   2,     2},  // so 2 gets what was left of the cycle
    {Op::Tick,    0,   N,     X,   3,   0,     2},
    {Op::Tick,    0,   H,     3,   3,   0,     3},
    {Op::Tick,    0,   S,     3,   3,   1,     3},
    {Op::Tick,    0,   H,     3,   3,   1,     3},
    {Op::Tick,    0,   S,     3,   3,   2,     3},
    {Op::Tick,    0,   N,     X,   0,   0,     3},  // the last position is live: straight back to 0
    {Op::Tick,    0,   H,     0,   0,   0,     0},
    {Op::Take,    3,   N,     X,   0,   0,     0},  // the last position taken (by an earlier press)
    {Op::Tick,    0,   S,     0,   0,   1,     0},
    {Op::Tick,    0,   H,     0,   0,   1,     0},
    {Op::Tick,    0,   S,     0,   0,   2,     0},
    {Op::Tick,    0,   N,     X,   1,   0,     0},
    {Op::Tick,    0,   H,     2,   2,   0,     2},  // 1 is gone: skipped
    {Op::Tick,    0,   S,     2,   2,   1,     2},
    {Op::Refuse,  2,   N,     X,   2,   1,     X},  // refused: a press on it again is ignored
    {Op::Tick,    0,   H,     2,   2,   1,     X},
    {Op::Tick,    0,   S,     2,   2,   2,     X},
    {Op::Tick,    0,   N,     X,   3,   0,     X},
    {Op::Tick,    0,   N,     X,   4,   0,     X},  // past the last live number: the pause
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   2,     X},
    {Op::Tick,    0,   N,     X,   0,   0,     X},  // the pause over: from the start again
    {Op::Tick,    0,   H,     0,   0,   0,     0},
    {Op::Take,    0,   N,     X,   0,   0,     X},
    {Op::Tick,    0,   S,     2,   2,   1,     2},  // 2 can be picked again: another was picked since
};
// clang-format on

TEST(ScannerTest, TickByTick) {
    BondBoard board;  // the Setup screen: no board yet
    BondScanner scanner;
    constexpr int kBlinks = 2;
    int row = 0;
    for (const Row& r : kTimeline) {
        SCOPED_TRACE("row " + std::to_string(row++));
        bonds::ScanStep step;
        switch (r.op) {
            case Op::Tick:
                step = bonds::ScanTick(scanner, board, true, kBlinks);
                break;
            case Op::Build:
                board.numberCount = 4;
                board.remaining = 4;
                for (int p = 0; p < 4; ++p) board.live[p] = true;
                bonds::StartScan(scanner, kBlinks);
                break;
            case Op::Take:
                board.live[r.arg] = false;
                board.remaining -= 1;
                scanner.lastPicked = r.arg;
                break;
            case Op::Refuse:
                scanner.lastPicked = r.arg;
                break;
        }
        EXPECT_EQ(step.action, r.action);
        EXPECT_EQ(step.index, r.index);
        EXPECT_EQ(scanner.scanIndex, r.scanIndex);
        EXPECT_EQ(scanner.blinkTicks, r.blinkTicks);
        EXPECT_EQ(bonds::SwitchPick(scanner, board, true), r.pressPicks);
    }
}

TEST(ScannerTest, NothingHappensWithScanningOff) {
    BondBoard board;
    board.numberCount = 3;
    for (int p = 0; p < 3; ++p) board.live[p] = true;
    BondScanner scanner;
    for (int tick = 0; tick < 20; ++tick) {
        const bonds::ScanStep step = bonds::ScanTick(scanner, board, false, 5);
        EXPECT_EQ(step.action, BlinkAction::None);
    }
    EXPECT_EQ(scanner.scanIndex, 0);
    EXPECT_EQ(scanner.blinkTicks, 0);
    EXPECT_TRUE(scanner.blinkPhase);
    scanner.blinkingIndex = 1;
    EXPECT_EQ(bonds::SwitchPick(scanner, board, false), kNone);
}

// A Setup cycle that has just ended on its last show must not carry the scanner
// past the first number: the board's first tick blinks position 0.
TEST(ScannerTest, FirstNumberBlinksWhenTheSetupCycleHasJustEnded) {
    for (int blinks = 2; blinks <= 5; ++blinks) {
        SCOPED_TRACE("blinkCount " + std::to_string(blinks));
        BondBoard board;
        BondScanner scanner;
        // Setup ticks up to the end of a cycle: 2 * blinks - 1 ticks end on the last show.
        for (int tick = 0; tick < 2 * blinks - 1; ++tick) bonds::ScanTick(scanner, board, true, blinks);
        ASSERT_EQ(scanner.blinkTicks, blinks);
        board.numberCount = 5;
        for (int p = 0; p < 5; ++p) board.live[p] = true;
        bonds::StartScan(scanner, blinks);
        const bonds::ScanStep step = bonds::ScanTick(scanner, board, true, blinks);
        EXPECT_EQ(step.action, BlinkAction::Hide);
        EXPECT_EQ(step.index, 0);
    }
}

}  // namespace
