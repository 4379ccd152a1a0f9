// Sumtales, the number-bond game: its game table, its program-wide state and its
// entry point. The frame's state (screen, main window, the scanner) lives in the
// shell; what only Sumtales has lives here.
#pragma once

#include "bonds/bond_board.h"
#include "platform/winapi.h"

namespace bonds {

inline constexpr const char* kProgramName = "Sumtales";

// Control IDs of Sumtales.
constexpr int kFirstTargetId = 0;  // TargetButton k: target k + 5
constexpr int kLastTargetId = 15;
constexpr int kScanningId = 16;    // "Scanning On??"
constexpr int kFirstBlinkId = 17;  // BlinkRadio "2" .. "5": 17 .. 20
constexpr int kLastBlinkId = 20;
constexpr int kStartId = 21;         // "OK"
constexpr int kReturnId = 22;        // "RETURN TO CHOOSER"
constexpr int kFirstNumberId = 200;  // NumberButton i: 200 + i

constexpr int kDefaultTarget = 9;
constexpr int kDefaultBlinkCount = 5;

// What Sumtales alone keeps (the scanning settings `scanningOn` and `blinkCount`,
// the `screen` and the main window are the shell's frame and scanner state).
// The dialog base units are read once, as the program starts.
struct SumtalesState {
    int baseX = 0;  // dialog base units, read at window creation
    int baseY = 0;
    int target = kDefaultTarget;
    HFONT buttonFont = nullptr;  // Tahoma 24 pt: target buttons, OK and the numbers
    char targetText[3] = "  ";
    char totalText[3] = "  ";
    BondBoard board;
    int storiesFound = 0;  // on this board
    // The Finished screen's first line: all the stories found, or - numbers left
    // on the board - how many were.
    char finishedLine[64] = "Well done! You have found all the stories for  ";
};
// The program's (SumtalesWinMain sets it anew).
SumtalesState& Sumtales();

// The program: resets Sumtales' state, then runs the shell's frame with its table.
int SumtalesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace bonds
