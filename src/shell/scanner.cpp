// The switch-access scanner.
//
// Every tick works on the current slot of the scanned column and does one of three
// things: a show (it counts as one of the button's `blinkCount` shows), a hide, or -
// once the button has had all its shows - a quiet move-on to the next slot. Dead
// slots are skipped before the tick acts; past the last live slot the scanner
// stands on the empty position (slot `slots`), which takes a whole turn in which
// nothing blinks. A turn is hide, show, ... (`blinkCount` of each), then the quiet
// tick, and the next turn starts with a hide: the phase flips on every show or
// hide. A board's start, a choice and a take start a new turn (RestartTurn), so the
// next live button gets all of it however late in a turn the press came. After the
// last slot the pass ends: a two-column board goes on with the other column, a
// one-column board starts its column again.
//
// The frame takes a new turn's first tick at the moment the turn is set - the
// choice, the take, the end of the 500 ms in which a new screen settles - and the
// scan step starts again from there; the other ticks come one scan step apart
// (300 ms unless the launcher hands over another, up to 2000 ms). So a button is
// in turn from the instant it is hidden, and a press never falls into a gap. With
// nothing scanned the timer does not run.
//
// Two columns of three live slots, blinkCount 2, at a step of 300 ms (ms: since the
// board came up; tests/shell/scanner_test.cpp replays this table at 300 and 2000
// ms, on the scanner alone and on a program, with one turn for every blink count
// and a press on each tick):
//
//   ms    tick  slot  what the tick does             a press picks
//   0-499 --    --    (the board settles)            nothing
//   500    1    0     hide                           slot 0
//   800    2    0     show, 1st                      slot 0
//   1100   3    0     hide                           slot 0
//   1400   4    0     show, 2nd                      slot 0
//   1700   5    0->1  quiet: move on                 slot 0 (still visible)
//   2000   6    1     hide                           slot 1
//   2300   7    1     show, 1st                      slot 1
//   2600   8    1     hide                           slot 1
//   2900   9    1     show, 2nd                      slot 1
//   3200  10    1->2  quiet: move on                 slot 1
//   3500  11    2     hide                           slot 2
//   3800  12    2     show, 1st                      slot 2
//   4100  13    2     hide                           slot 2
//   4400  14    2     show, 2nd                      slot 2
//   4700  15    2->0  quiet: end of the pass         nothing (the other column is next)
//   5000  16    0'    hide, other column             slot 0 of the other column
//
// With slot 2 dead instead, tick 11 finds no live slot after slot 1 and stands on
// the empty position: ticks 11 to 14 hide/show nothing and a press picks nothing,
// tick 15 ends the pass. A choice restarts the scanner at slot 0 of the other
// column (ScanFrom) with a new turn: at that same moment slot 0 of the other column
// is hidden and a press picks it; its next tick comes one step later.
//
// One column of four numbers, blinkCount 2, a board that skips the item picked
// last (tests/bonds/scanner_test.cpp replays this table in full):
//
//   step           button   slot  blinkTicks  a press picks
//   board settled  hide 0     0      0        0        the first turn, at once
//   tick x 3       s/h/s 0    0      2        0
//   tick           -          1      0        0        move on
//   tick           hide 1     1      0        1
//   tick           show 1     1      1        1
//   1 taken        hide 2     2      0        2        skipped to 2: a whole turn, at once
//   tick x 3       s/h/s 2    2      2        2
//   tick           -          3      0        2
//   tick           hide 3     3      0        3
//   3 taken        -          4      0        nothing  past the last live number: the pause
//   tick x 3       -          4      2        nothing
//   tick           -          0      0        nothing  from the start again
//   tick           hide 0     0      0        0
//   tick           show 0     0      1        0
//   0 refused      -          0      1        nothing  its turn goes on; picked last
//
// A sum given back in Sumtales leaves no number picked last: the number in turn
// next can be picked at once.
//
// A longer first turn (firstTurnSteps, 1 to 5): the first turn after a pick, a
// take or a new screen keeps its button in turn, shown, for that many quiet steps
// after its last show, before the move-on. Two columns, blinkCount 2, 2 extra
// steps, after a choice at 0 ms:
//
//   ms    tick  slot  what the tick does             a press picks
//   0      1    0     hide (at once)                 slot 0
//   300    2    0     show, 1st                      slot 0
//   600    3    0     hide                           slot 0
//   900    4    0     show, 2nd                      slot 0
//   1200   5    0     quiet: extra step 1            slot 0
//   1500   6    0     quiet: extra step 2            slot 0
//   1800   7    0->1  quiet: move on                 slot 0
//   2100   8    1     hide (an ordinary turn)        slot 1
//
// Rest after idle loops (restAfterLoops, 1 to 10): the tick that ends a column's
// pass counts it; when restAfterLoops whole passes over the board (each of its
// columns once) have ended since the last press or new turn, that tick rests the
// scanner instead (ScanStep::rests): a press picks nothing and later ticks do
// nothing until the owner wakes it with a new turn (ScanFrom). One column of three
// live slots, blinkCount 2, restAfterLoops 1: ticks 1 to 14 as above, and tick 15,
// the end of the pass, rests.
#include "shell/scanner.h"

namespace shell {

namespace {
Scanner scanner;

bool SlotLive(const BoardView& board, int column, int slot) {
    return board.live(board.board, column, board.item(board.board, column, slot));
}
}  // namespace

Scanner& Scanning() { return scanner; }

ScanStep Tick(Scanner& scanner, const BoardView& board) {
    ScanStep step;
    if (!scanner.scanningOn || scanner.resting) return step;
    scanner.turnPending = false;
    const int slots = board.slots;
    while (scanner.slot < slots && !SlotLive(board, scanner.column, scanner.slot)) ++scanner.slot;

    if (scanner.blinkTicks < scanner.blinkCount) {
        const bool onButton = scanner.slot < slots;  // false: the empty position
        if (onButton) {
            step.action = scanner.blinkPhase ? Blink::Show : Blink::Hide;
            step.column = scanner.column;
            step.item = board.item(board.board, scanner.column, scanner.slot);
        }
        if (scanner.blinkPhase) ++scanner.blinkTicks;
        scanner.blinked = onButton ? scanner.slot : kNoSlot;
        scanner.pickSlot = scanner.blinked;
        scanner.blinkPhase = !scanner.blinkPhase;
        return step;
    }
    // A first turn's extra steps: the button stays in turn, shown.
    if (scanner.extraSteps > 0 && scanner.slot < slots) {
        --scanner.extraSteps;
        return step;
    }
    // The button has had all its shows and is visible: move on.
    scanner.blinkTicks = 0;
    scanner.extraSteps = 0;
    if (scanner.slot < slots - 1) {
        ++scanner.slot;
    } else {
        scanner.slot = 0;
        if (board.columns > 1) {
            scanner.column = (scanner.column + 1) % board.columns;
            scanner.pickSlot = kNoSlot;
        }
        ++scanner.idlePasses;
        if (scanner.restAfterLoops > 0 && scanner.idlePasses >= scanner.restAfterLoops * board.columns) {
            scanner.resting = true;
            scanner.pickSlot = kNoSlot;
            step.rests = true;
        }
    }
    return step;
}

int Press(const Scanner& scanner, const BoardView& board) {
    const int slot = scanner.pickSlot;
    if (!scanner.scanningOn || scanner.resting || slot == kNoSlot || slot >= board.slots) return kNoSlot;
    const int item = board.item(board.board, scanner.column, slot);
    if (!board.live(board.board, scanner.column, item)) return kNoSlot;
    if (board.skipsLastPicked && item == scanner.lastPicked) return kNoSlot;
    return item;
}

void RestartTurn(Scanner& scanner) {
    scanner.blinkTicks = 0;
    scanner.blinkPhase = false;  // a turn starts with a hide
    scanner.pickSlot = kNoSlot;
    scanner.turnPending = true;
    scanner.extraSteps = scanner.firstTurnSteps;
    scanner.idlePasses = 0;
    scanner.resting = false;
}

void PressHeard(Scanner& scanner) { scanner.idlePasses = 0; }

void StartScan(Scanner& scanner) {
    ScanFrom(scanner, 0);
    scanner.blinked = kNoSlot;
}

void ScanFrom(Scanner& scanner, int column) {
    scanner.slot = 0;
    scanner.column = column;
    RestartTurn(scanner);
}

}  // namespace shell
