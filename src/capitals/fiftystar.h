// Fiftystar: match the capitals of the fifty U.S. states to their states.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace capitals {

extern const shell::Game kFiftystarGame;

int FiftystarWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

}  // namespace capitals
