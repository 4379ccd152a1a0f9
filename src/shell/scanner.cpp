// The switch-access Scanner of the two-column board.
//
// Every 300 ms tick works on the current slot of the scanned column. Dead slots are
// skipped; past the last live slot the scanner stands on the empty position (slot
// pairCount), which takes a whole turn in which nothing blinks. A turn gives the
// button `blinkCount` shows; the phase (show/hide) runs on across buttons, columns
// and choices, and only the show count starts again for each button. After the
// last show comes one quiet tick that moves on (or, at the end of the column,
// starts the other column at slot 0).
//
// The timing, tick by tick, for blinkCount 2 on a column of three live slots
// (the scanner tests replay this very table):
//
//   tick  slot  what the tick does             a press picks
//   --    --    (board just started)           nothing
//    1    0     show (already visible), 1st    slot 0
//    2    0     hide                           slot 0
//    3    0     show, 2nd                      slot 0
//    4    0->1  quiet: move on                 slot 0 (still visible)
//    5    1     hide                           slot 1
//    6    1     show, 1st                      slot 1
//    7    1     hide                           slot 1
//    8    1     show, 2nd                      slot 1
//    9    1->2  quiet: move on                 slot 1
//   10    2     hide                           slot 2
//   11    2     show, 1st                      slot 2
//   12    2     hide                           slot 2
//   13    2     show, 2nd                      slot 2
//   14    2->0  quiet: end of the pass         nothing (the other column is next)
//   15    0'    hide, other column             slot 0 of the other column
//
// With slot 2 dead instead, tick 10 finds no live slot after slot 1 and stands on
// the empty position: ticks 10 to 13 hide/show nothing and a press picks nothing,
// tick 14 ends the pass. A choice restarts the scanner at slot 0 of the other
// column, keeps the phase and the show count, and a press picks nothing until the
// next blink.
#include "shell/scanner.h"

#include "shell/board.h"
#include "shell/sound.h"
#include "shell/state.h"

namespace shell {

namespace {
Column Other(Column column) { return column == Column::Prompts ? Column::Answers : Column::Prompts; }
}  // namespace

void ScanTick() {
    ScannerState& s = scanner;
    if (!s.scanningOn || !frame.boardActive || frame.screen != Screen::Board) return;
    const int n = matchBoard.pairCount;
    while (s.scanIndex < n && !SlotLive(s.scanColumn, s.scanIndex)) ++s.scanIndex;

    if (s.blinkTicks < s.blinkCount) {
        s.blinkingIndex = s.scanIndex;
        const bool onButton = s.scanIndex < n;  // false: the empty position
        if (s.blinkPhase) {
            if (onButton) ShowWindow(ButtonAt(s.scanColumn, s.scanIndex), SW_SHOWNORMAL);
            ++s.blinkTicks;
        } else if (onButton) {
            ShowWindow(ButtonAt(s.scanColumn, s.scanIndex), SW_HIDE);
        }
        s.candidate = onButton ? ItemAt(s.scanColumn, s.scanIndex) : kNoCandidate;
        s.blinkPhase = !s.blinkPhase;
        return;
    }
    // The button has had all its shows and is visible: move on.
    s.blinkTicks = 0;
    if (s.scanIndex < n - 1) {
        ++s.scanIndex;
    } else {
        s.scanIndex = 0;
        s.scanColumn = Other(s.scanColumn);
        s.candidate = kNoCandidate;
    }
}

void SwitchPress() {
    if (!scanner.scanningOn || frame.screen != Screen::Board) return;
    if (scanner.candidate == kNoCandidate) return;  // nothing of this column has blinked yet
    if (scanner.scanColumn == Column::Prompts)
        SelectPrompt(scanner.candidate);
    else
        SelectAnswer(scanner.candidate);
}

void ScanningBoxCommand(HWND mainWindow, int firstBlinkId) {
    PlayCue(kCueClick);
    scanner.scanningOn = !scanner.scanningOn;
    for (int i = 0; i < 4; ++i) EnableWindow(GetDlgItem(mainWindow, firstBlinkId + i), scanner.scanningOn);
}

void BlinkRadioCommand(HWND mainWindow, int firstBlinkId, int id, bool plainRadios) {
    scanner.blinkCount = id - firstBlinkId + 2;  // the labels "2" to "5"
    PlayCue(kCueClick);
    if (!plainRadios) return;
    for (int i = 0; i < 4; ++i) SendMessageA(GetDlgItem(mainWindow, firstBlinkId + i), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(mainWindow, id), BM_SETCHECK, BST_CHECKED, 0);
}

}  // namespace shell
