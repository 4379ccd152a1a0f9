// The frame: entry point, main window, window procedure and screen flow.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace shell {

// The shell's WinMain: resets the shell, registers the program's class, creates the
// main window and runs the message loop. Returns 0 when the program ends normally,
// 1 when the window class or the main window cannot be made.
int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The entry point for any window procedure (Sumtales uses it with its own):
// register the class `programName`, create the 750 x 520 main window,
// show it and run the message loop.
int RunMainWindow(const char* programName, WNDPROC windowProc, HINSTANCE instance, int showCommand);

// The two-column games' window procedure (uses frame.game).
LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_CLOSE to the child and goes on with the enumeration.
BOOL CloseChildProc(HWND child, LPARAM lParam);

// Closes every child of the main window, drops the pending paint and invalidates
// the whole client area (StartBoard, right after the screen turns to Board).
void CloseSetupControls(HWND mainWindow);

void StartBoard();

// The Finished check: on the Finished screen, create the ReturnButton once (the
// switch path shows the pointer again first).
void FinishedCheck(bool fromSwitch);

// The ReturnButton, created if it does not exist yet (Sumtales' Finished check).
HWND EnsureReturnButton(HWND mainWindow, const CommonControls& c);

// SendMessageA(frame.mainWindow, WM_DESTROY, 0, 0). A program with its own window
// procedure keeps its main window in frame.mainWindow.
void EndProgram();

}  // namespace shell
