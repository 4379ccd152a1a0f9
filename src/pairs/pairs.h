// The four arithmetic pairs programs: each one's WinMain.
#pragma once

#include "platform/winapi.h"

// Each entry point passes its WinMain arguments unchanged to the shared shell, together with the
// game table that makes the program differ.
int TwinplusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
int TwinminusWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
int TwintimesWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
int TwinshareWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
