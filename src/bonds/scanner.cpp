#include "bonds/scanner.h"

namespace bonds {

// The scanner's timing, tick by tick. Every 300 ms tick does one of three things:
// a show (it counts as one of the button's blinks), a hide, or - once the button
// has been shown `blinkCount` times - a move-on to the next position, which shows
// and hides nothing. The phase flips on every show or hide and is never reset, so
// a button's cycle ends on a show and the next button starts with a hide. Taken
// positions are skipped before the tick acts, and a skip keeps the blink count.
// A press picks `blinkingIndex` unless it was the number picked last.
//
// Four numbers, blinkCount 2, scanning ticked on the Setup screen (the scanner
// test holds this same table):
//
//   step           button   scanIndex  blinkTicks  a press picks
//   tick (Setup)   -          0          1         nothing  the cycle runs on no button
//   board built    -          0          1         nothing  nothing has blinked on it yet
//   tick           hide 0     0          1         0        the Setup cycle goes on
//   tick           show 0     0          2         0
//   tick           -          1          0         0        move on
//   tick           hide 1     1          0         1
//   tick           show 1     1          1         1
//   1 taken        -          1          1         nothing
//   tick           hide 2     2          1         2        skipped to 2, count kept
//   tick           show 2     2          2         2
//   tick           -          3          0         2
//   tick x 4       hide/show  3          2         3
//   tick           -          0          0         3        last position live: back to 0
//   tick           hide 0     0          0         0
//   3 taken        -          0          0         0
//   tick x 3       show/hide  0          2         0
//   tick           -          1          0         0
//   tick           hide 2     2          0         2        1 is gone: skipped
//   tick           show 2     2          1         2
//   2 refused      -          2          1         nothing  picked last
//   tick x 2       hide/show  2          2         nothing
//   tick           -          3          0         nothing
//   tick x 4       -          4          2         nothing  past the last live number: the pause
//   tick           -          0          0         nothing
//   tick           hide 0     0          0         0
//   0 taken        -          0          0         nothing
//   tick           show 2     2          1         2        another number was picked since
//
// The ticks on the Setup screen run the cycle on no button (numberCount 0); when
// the board is built the scanner goes back to position 0 and keeps the phase and
// the count, except that a cycle which has just ended starts afresh on position 0.
ScanStep ScanTick(BondScanner& scanner, const BondBoard& board, bool scanningOn, int blinkCount) {
    ScanStep step;
    if (!scanningOn) {
        return step;
    }
    const int count = board.numberCount;
    while (scanner.scanIndex < count && !board.live[scanner.scanIndex]) {
        scanner.scanIndex += 1;
    }
    if (scanner.blinkTicks < blinkCount) {
        const bool onButton = scanner.scanIndex < count;
        if (scanner.blinkPhase) {
            step.action = onButton ? BlinkAction::Show : BlinkAction::None;
            scanner.blinkTicks += 1;
        } else {
            step.action = onButton ? BlinkAction::Hide : BlinkAction::None;
        }
        step.index = onButton ? scanner.scanIndex : kNone;
        scanner.blinkingIndex = step.index;
        scanner.blinkPhase = !scanner.blinkPhase;
    } else {
        scanner.scanIndex = scanner.scanIndex >= count - 1 ? 0 : scanner.scanIndex + 1;
        scanner.blinkTicks = 0;
    }
    return step;
}

void StartScan(BondScanner& scanner, int blinkCount) {
    scanner.scanIndex = 0;
    scanner.blinkingIndex = kNone;
    if (scanner.blinkTicks >= blinkCount) {
        scanner.blinkTicks = 0;  // the move-on tick would otherwise step over position 0
    }
}

int SwitchPick(const BondScanner& scanner, const BondBoard& board, bool scanningOn) {
    const int i = scanner.blinkingIndex;
    if (!scanningOn || i == kNone || i >= board.numberCount || !board.live[i] || i == scanner.lastPicked) {
        return kNone;
    }
    return i;
}

}  // namespace bonds
