// The Setup screen of Sumtales, placed in dialog base units.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace bonds {

// Where TargetButton k (0..15) stands: eight to a row.
shell::Place TargetButtonPlace(int k, int baseX, int baseY);

// Step 4 to 7 of window creation: the sixteen target buttons, the check box, OK
// and the four blink-count buttons, their checks, and the Tahoma font.
void CreateSetupControls(HWND mainWindow);

// The Setup paint (WM_PAINT while the screen is Setup).
void PaintSetup(HWND mainWindow);

}  // namespace bonds
