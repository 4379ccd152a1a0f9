// The one-column switch-access scanner of Sumtales: it walks the board's number
// positions in order, blinking each live number, and a switch press picks the
// number that blinked last.
#pragma once

#include "bonds/bond_board.h"

namespace bonds {

struct BondScanner {
    int scanIndex = 0;           // the position the scanner is on (numberCount: past the last)
    int blinkingIndex = kNone;   // the live position last shown or hidden; what a press picks
    int lastPicked = kNone;      // the position picked last, by mouse or switch
    int blinkTicks = 0;          // shows of the current button in this cycle
    bool blinkPhase = true;      // true: the next blinking tick shows the button
};

// What one tick asks of the buttons.
enum class BlinkAction { None, Show, Hide };
struct ScanStep {
    BlinkAction action = BlinkAction::None;
    int index = kNone;  // the position to show or hide
};

// The board has just been built: the scanner starts again at position 0. The
// blink phase and the blink count go on from the ticks before (the Setup screen),
// except that a cycle those ticks had just finished does not carry the scanner
// past position 0.
void StartScan(BondScanner& scanner, int blinkCount);

// One timer tick; the caller shows or hides the button the result names.
ScanStep ScanTick(BondScanner& scanner, const BondBoard& board, bool scanningOn, int blinkCount);

// The position a switch press picks now, or kNone when the press picks nothing.
int SwitchPick(const BondScanner& scanner, const BondBoard& board, bool scanningOn);

}  // namespace bonds
