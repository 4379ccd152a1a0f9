// The switch-access scanner: one pure step function for every board.
//
// The scanner walks the slots of one column of a board, blinking each live button
// in turn, and a switch press picks the item that blinked last. It changes no
// window: `Tick` says which button to show or hide and the caller (the frame, at
// WM_TIMER) does it; `Press` says which item a press picks and the caller picks it.
// What it knows of a board is a `BoardView`, filled by the board's owner.
#pragma once

#include "platform/winapi.h"

namespace shell {

constexpr int kNoSlot = -1;  // no slot, no item

// A board as the scanner and the frame see it: columns of slots, each slot showing
// one item (its button is the item's), items live until they leave the board.
struct BoardView {
    int columns = 1;  // 1 (one column of numbers) or 2 (prompts, then answers)
    int slots = 0;    // slots per column; 0: no board yet
    // A press does not pick the item picked last, until another has been picked.
    bool skipsLastPicked = false;
    const void* board = nullptr;                                     // handed to the three functions below
    int (*item)(const void* board, int column, int slot) = nullptr;  // the item slot `slot` shows
    bool (*live)(const void* board, int column, int item) = nullptr;
    HWND (*button)(const void* board, int column, int item) = nullptr;
};

struct Scanner {
    bool scanningOn = false;   // the ScanningBox
    int blinkCount = 4;        // shows per button, 2 to 5 (the BlinkRadio buttons)
    int column = 0;            // the column scanned
    int slot = 0;              // the slot the scanner stands on (`slots`: the empty position)
    int blinkTicks = 0;        // shows of the current button in this turn
    bool blinkPhase = true;    // true: the next blinking tick shows the button
    int blinked = kNoSlot;     // the slot last shown or hidden (kNoSlot: the empty position)
    int pickSlot = kNoSlot;    // the slot a press picks (kNoSlot: a press picks nothing)
    int lastPicked = kNoSlot;  // the item picked last (by mouse or switch)
    bool turnPending = false;  // a new turn waits for its first step (RestartTurn; a Tick takes it)
    // The teacher's: extra quiet steps at the end of the first turn after a pick, a
    // take or a new screen (0: none), and whole passes with no press after which
    // scanning rests (0: never).
    int firstTurnSteps = 0;
    int restAfterLoops = 0;
    int extraSteps = 0;    // of this turn, still to come
    int idlePasses = 0;    // column passes ended since the last press or new turn
    bool resting = false;  // nothing blinks, nothing is in turn, until a press wakes it
};

// The program's scanner (reset when a program starts).
Scanner& Scanning();

// What one tick asks of a button.
enum class Blink { None, Show, Hide };
struct ScanStep {
    Blink action = Blink::None;
    int column = 0;
    int item = kNoSlot;  // whose button to show or hide
    bool rests = false;  // this tick ended the last idle pass: scanning rests from now on
};

// One timer tick (nothing while scanning is off).
ScanStep Tick(Scanner& scanner, const BoardView& board);

// Whether `step`, just taken, begins a button's turn: its first hide, before any
// show of the turn was counted.
inline bool TurnBegins(const ScanStep& step, const Scanner& scanner) {
    return step.action == Blink::Hide && scanner.blinkTicks == 0;
}

// The item a switch press picks now, in `scanner.column`, or kNoSlot.
int Press(const Scanner& scanner, const BoardView& board);

// A new turn for the next live button from here on: its first tick hides it, and it
// is then shown `blinkCount` times, whatever was left of the turn before (so a press
// late in a turn never makes the scanner pass over the next button, nor leaves one
// pickable without ever being hidden). A press picks nothing until that first tick;
// the frame takes it at once (`turnPending`), so the turn begins at the moment of
// the choice. Used when a board starts, after every choice or take, and when a
// one-button screen (the StartButton, the ReturnButton) starts blinking.
void RestartTurn(Scanner& scanner);

// The idle passes begin again: a press came.
void PressHeard(Scanner& scanner);

// The board has just been built: slot 0 of the first column, a new turn.
void StartScan(Scanner& scanner);

// After a choice on a two-column board: slot 0 of `column`, a new turn.
void ScanFrom(Scanner& scanner, int column);

}  // namespace shell
