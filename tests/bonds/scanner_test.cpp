// The scanner on Sumtales' one column of numbers, tick by tick. The table below is
// the second one documented in shell/scanner.cpp.
#include <gtest/gtest.h>

#include <string>

#include "shell/scanner.h"

namespace {

using BlinkAction = shell::Blink;
using shell::kNoSlot;

// A column of numbers as the Sumtales board shows it to the scanner: slot i shows
// number i, a number picked last is not picked again.
struct Numbers {
    int count = 0;  // 0: the Setup screen, no board yet
    bool live[5] = {};

    shell::BoardView View() const {
        shell::BoardView view;
        view.columns = 1;
        view.slots = count;
        view.skipsLastPicked = true;
        view.board = this;
        view.item = [](const void*, int, int slot) { return slot; };
        view.live = [](const void* board, int, int item) { return static_cast<const Numbers*>(board)->live[item]; };
        return view;
    }
};

shell::Scanner Scanning(bool on, int blinkCount) {
    shell::Scanner scanner;
    scanner.scanningOn = on;
    scanner.blinkCount = blinkCount;
    return scanner;
}

enum class Op {
    Tick,    // one timer tick
    Build,   // the board of four numbers is built and has settled: its first turn begins
    Take,    // number `arg` is picked and taken (it leaves the board): the next turn begins
    Refuse,  // number `arg` is picked and refused (it stays)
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
constexpr int X = kNoSlot;

// Four numbers, two blinks. A take (as Sumtales' pick makes it) starts a new turn,
// whose first step the frame takes at once, as it does when the board has settled.
// clang-format off
const Row kTimeline[] = {
//   op          arg  button  idx scan ticks  press
    {Op::Build,   0,   H,     0,   0,   0,     0},  // a turn starts with a hide, at once
    {Op::Tick,    0,   S,     0,   0,   1,     0},
    {Op::Tick,    0,   H,     0,   0,   1,     0},
    {Op::Tick,    0,   S,     0,   0,   2,     0},
    {Op::Tick,    0,   N,     X,   1,   0,     0},  // move on; a press still picks the last shown
    {Op::Tick,    0,   H,     1,   1,   0,     1},
    {Op::Tick,    0,   S,     1,   1,   1,     1},
    {Op::Take,    1,   H,     2,   2,   0,     2},  // taken late in its turn: 2's whole turn, at once
    {Op::Tick,    0,   S,     2,   2,   1,     2},
    {Op::Tick,    0,   H,     2,   2,   1,     2},
    {Op::Tick,    0,   S,     2,   2,   2,     2},
    {Op::Tick,    0,   N,     X,   3,   0,     2},
    {Op::Tick,    0,   H,     3,   3,   0,     3},
    {Op::Take,    3,   N,     X,   4,   0,     X},  // the last position taken: the pause, at once
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   2,     X},
    {Op::Tick,    0,   N,     X,   0,   0,     X},  // the pause over: from the start again
    {Op::Tick,    0,   H,     0,   0,   0,     0},
    {Op::Tick,    0,   S,     0,   0,   1,     0},
    {Op::Refuse,  0,   N,     X,   0,   1,     X},  // refused: its turn goes on, a press on it is ignored
    {Op::Tick,    0,   H,     0,   0,   1,     X},
    {Op::Tick,    0,   S,     0,   0,   2,     X},
    {Op::Tick,    0,   N,     X,   1,   0,     X},
    {Op::Tick,    0,   H,     2,   2,   0,     2},  // 1 is gone: skipped
    {Op::Refuse,  2,   N,     X,   2,   0,     X},
    {Op::Tick,    0,   S,     2,   2,   1,     X},
    {Op::Tick,    0,   H,     2,   2,   1,     X},
    {Op::Tick,    0,   S,     2,   2,   2,     X},
    {Op::Tick,    0,   N,     X,   3,   0,     X},
    {Op::Tick,    0,   N,     X,   4,   0,     X},  // 3 is gone: the pause again
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   1,     X},
    {Op::Tick,    0,   N,     X,   4,   2,     X},
    {Op::Tick,    0,   N,     X,   0,   0,     X},
    {Op::Tick,    0,   H,     0,   0,   0,     0},  // 0 can be picked again: 2 was picked since
};
// clang-format on

TEST(ScannerTest, TickByTick) {
    Numbers board;  // the Setup screen: no board yet
    shell::Scanner scanner = Scanning(true, 2);
    int row = 0;
    for (const Row& r : kTimeline) {
        SCOPED_TRACE("row " + std::to_string(row++));
        shell::ScanStep step;
        switch (r.op) {
        case Op::Tick: step = shell::Tick(scanner, board.View()); break;
        case Op::Build:
            board.count = 4;
            for (int p = 0; p < 4; ++p) board.live[p] = true;
            shell::StartScan(scanner);
            EXPECT_TRUE(scanner.turnPending);
            step = shell::Tick(scanner, board.View());
            break;
        case Op::Take:
            board.live[r.arg] = false;
            scanner.lastPicked = r.arg;
            shell::RestartTurn(scanner);
            EXPECT_EQ(shell::Press(scanner, board.View()), kNoSlot) << "nothing is in turn before the first step";
            step = shell::Tick(scanner, board.View());
            break;
        case Op::Refuse: scanner.lastPicked = r.arg; break;
        }
        EXPECT_EQ(step.action, r.action);
        EXPECT_EQ(step.item, r.index);
        EXPECT_EQ(scanner.slot, r.scanIndex);
        EXPECT_EQ(scanner.blinkTicks, r.blinkTicks);
        EXPECT_EQ(shell::Press(scanner, board.View()), r.pressPicks);
    }
}

TEST(ScannerTest, NothingHappensWithScanningOff) {
    Numbers board;
    board.count = 3;
    for (int p = 0; p < 3; ++p) board.live[p] = true;
    shell::Scanner scanner = Scanning(false, 5);
    for (int tick = 0; tick < 20; ++tick) {
        const shell::ScanStep step = shell::Tick(scanner, board.View());
        EXPECT_EQ(step.action, BlinkAction::None);
    }
    EXPECT_EQ(scanner.slot, 0);
    EXPECT_EQ(scanner.blinkTicks, 0);
    EXPECT_TRUE(scanner.blinkPhase);
    scanner.pickSlot = 1;
    EXPECT_EQ(shell::Press(scanner, board.View()), kNoSlot);
}

// Whatever ticks came before the board (a turn that has just ended on its last
// show included), the board's first tick hides position 0.
TEST(ScannerTest, FirstNumberBlinksWhenTheSetupCycleHasJustEnded) {
    for (int blinks = 2; blinks <= 5; ++blinks) {
        SCOPED_TRACE("blinkCount " + std::to_string(blinks));
        Numbers board;
        shell::Scanner scanner = Scanning(true, blinks);
        // Setup ticks up to the end of a cycle: 2 * blinks - 1 ticks end on the last show.
        for (int tick = 0; tick < 2 * blinks - 1; ++tick) shell::Tick(scanner, board.View());
        ASSERT_EQ(scanner.blinkTicks, blinks);
        board.count = 5;
        for (int p = 0; p < 5; ++p) board.live[p] = true;
        shell::StartScan(scanner);
        const shell::ScanStep step = shell::Tick(scanner, board.View());
        EXPECT_EQ(step.action, BlinkAction::Hide);
        EXPECT_EQ(step.item, 0);
    }
}

}  // namespace
