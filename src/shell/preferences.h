// What the suite's launcher handed over (GetGamePreferences), as the frame uses it:
// the scanner's step, the switch user's Setup screen, the switch guard and the
// closing screen's feedback address. Nothing handed over changes nothing.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"
#include "shell/highlight.h"

namespace shell {

// The scanner's step in ms: the handed-over one, else `own`.
UINT ScanStepMs(UINT own);

// A fresh Setup screen for a switch user: "Scanning On??" ticked, the blink count
// and the game's own choices made (its presetSetup), exactly as if the teacher had
// clicked them, but without the cues. False, and nothing done, when no switch user
// was handed over.
bool PresetSwitchAccess(HWND mainWindow, const Game& game);

// Ignoring a second switch press that comes too soon after the first.
struct SwitchGuard {
    bool pressed = false;  // a press has been let through
    DWORD lastMs = 0;      // when
};
// True when a switch press at `nowMs` counts: none was let through within the
// `guardMs` before it (0: every press counts). A press that counts starts the wait.
bool AdmitSwitchPress(SwitchGuard& guard, DWORD nowMs, UINT guardMs);
// The handed-over guard time (0: none).
UINT SwitchGuardMs();

// How the button in turn looks: the handed-over highlight, else it vanishes (and
// a frame, when chosen, is blue and 8 pixels wide unless handed otherwise).
Highlight HandedHighlight();

// How presses count and the turn moves: the handed-over switches, guard, hold time,
// release and ignored cue, else one switch as it always was.
struct SwitchOptions;
SwitchOptions HandedSwitchOptions();
// The handed-over longer first turn and rest after idle loops, into `scanner`.
struct Scanner;
void HandedScannerOptions(Scanner& scanner);

// The contact address of the feedback line: the handed-over one, else `own`.
const char* FeedbackAddress(const char* own);

}  // namespace shell
