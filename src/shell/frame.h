// The frame: entry point, main window, window procedure and screen flow.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"
#include "shell/state.h"

namespace shell {

// The shell's WinMain: resets the shell, registers the program's class, creates the
// main window and runs the message loop. Returns 0 when the program ends normally,
// 1 when the window class or the main window cannot be made.
int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The one window procedure of every game (uses frame.game).
LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The one way from one screen to the next: the old screen is left (its controls
// are closed and what they left to paint is dropped), the whole client area is
// made invalid, and the new screen is entered (the Board makes its buttons, the
// Finished screen its ReturnButton).
void ChangeScreen(Screen next);

// SendMessageA(frame.mainWindow, WM_DESTROY, 0, 0).
void EndProgram();

}  // namespace shell
