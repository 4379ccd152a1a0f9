// The Setup screen of Sumtales, placed in dialog base units.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace bonds {

// Where TargetButton k (0..15) stands: eight to a row.
shell::Place TargetButtonPlace(int k, int baseX, int baseY);

// The sixteen TargetButtons (before the common Setup controls).
void CreateTargetButtons(const shell::Game& game, HWND mainWindow);

// Once the StartButton stands: the default target checked, and the Tahoma font of
// the TargetButtons and OK (which the NumberButtons get too).
void FinishTargetButtons(const shell::Game& game, HWND mainWindow);

// A switch user's target, handed over, chosen as its TargetButton's click would (no cue).
void PresetTarget(const shell::Game& game, HWND mainWindow, const GAMEPREFERENCES& choices);

// A TargetButton's command (other IDs are left alone): the target and the click cue.
void TargetCommand(const shell::Game& game, HWND mainWindow, int id);

// The three instruction lines, placed for the dialog base unit height `baseY`.
struct Instructions {
    shell::TextSpot lines[3];
};
Instructions InstructionsFor(int baseY);

}  // namespace bonds
