// The switch-access Scanner of the two-column board (its state is in shell/state.h).
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace shell {

void ScanTick();     // every WM_TIMER
void SwitchPress();  // every WM_LBUTTONDOWN and WM_KEYDOWN, before the Finished check

// The ScanningBox command: click cue, scanningOn flipped, the four BlinkRadio
// buttons (IDs firstBlinkId..+3) enabled or disabled to match.
void ScanningBoxCommand(HWND mainWindow, int firstBlinkId);
// A BlinkRadio command (id in firstBlinkId..+3): blinkCount = its label, click cue;
// with plain radio buttons the check is moved by BM_SETCHECK.
void BlinkRadioCommand(HWND mainWindow, int firstBlinkId, int id, bool plainRadios);

}  // namespace shell
