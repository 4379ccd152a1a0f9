// Dazedizu: match the capitals of the world to their countries.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace capitals {

// The ContinentBoxes' IDs: "All but Easy", "Africa", "America", "Europe",
// "Asia and Australasia" (kAllButEasy .. kAsia + kFirstContinentId).
constexpr int kFirstContinentId = 24;

extern const shell::Game kDazedizuGame;

int DazedizuWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace capitals
