// The common parts of the Setup and Finished screens.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace shell {

// ---- Setup controls ----------------------------------------------------------------
// A child control of class "button" (extended style 0) at `place`, with control ID `id`.
HWND MakeButton(HWND parent, const char* caption, DWORD style, Place place, int id);

HWND CreateStartButton(HWND mainWindow, const CommonControls& c);
HWND CreateScanningBox(HWND mainWindow, const CommonControls& c);
// The four BlinkRadio buttons, each disabled right after it is made, then
// BM_SETCHECK 1 on the default one.
void CreateBlinkRadios(HWND mainWindow, const CommonControls& c);
HWND CreateReturnButton(HWND mainWindow, const CommonControls& c);

// The ScanningBox command: click cue, scanningOn flipped, the four BlinkRadio
// buttons (IDs firstBlinkId..+3) enabled or disabled to match.
void ScanningBoxCommand(HWND mainWindow, int firstBlinkId);
// A BlinkRadio command (id in firstBlinkId..+3): blinkCount = its label, click cue;
// with plain radio buttons the check is moved by BM_SETCHECK.
void BlinkRadioCommand(HWND mainWindow, int firstBlinkId, int id, bool plainRadios);

// ---- Setup texts -------------------------------------------------------------------
// Heading (magenta), greeting (blue), the instruction lines and hook (black line
// font), then the start, switch-access and "Number of blinks?" lines. Every font it
// makes is deleted before it returns and the DC's font is put back.
void PaintSetupTexts(HDC hdc, const Game& game);

// ---- Finished texts ----------------------------------------------------------------
// The two main lines (240, black) with the values hook between them, then the
// feedback and notice lines (120). Fonts made here are deleted before it returns.
void PaintFinishedTexts(HDC hdc, const Game& game);

}  // namespace shell
