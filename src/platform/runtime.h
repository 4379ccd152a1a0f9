// What a real program's main() calls: the window system on a real display.
#pragma once

#include "platform/winapi.h"

namespace platform {

using WinMainFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

// Starts a fresh window system on SDL and runs `winMain` with an empty command
// line, returning its exit code. Without a display it says so on stderr and
// returns 1: a program never runs where nobody can see it.
int RunProgram(WinMainFunction winMain, int argc, char** argv);

}  // namespace platform
