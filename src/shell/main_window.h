// The main window every game shares: entry point, window procedure, command chain
// and the flow from screen to screen.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"
#include "shell/switch.h"

namespace shell {

// Which screen the main window shows.
enum class Screen { Setup = 0, Board = 1, Finished = 2 };

struct ShellState {
    Screen screen = Screen::Setup;
    HWND mainWindow = nullptr;   // kept when WM_CREATE arrives
    const Game* game = nullptr;  // the program's table (ShellWinMain)
    // A switch user was handed over: the Setup screen's StartButton is scanned and
    // no press on it changes a choice.
    bool switchUser = false;
    // The switch: the scanner's step, the capture, the guard and, for a moment after
    // the Board or the Finished screen comes up, the settle wait (the second press of
    // a double-click must not land on a button that has just appeared under the
    // pointer). It waits on the Finished screen after a board played by the switch,
    // until the ReturnButton's first turn: the closing cue is still heard.
    Switch access;
    SwitchGuard guard;
    DWORD screenSinceMs = 0;  // when the screen shown came up (GetTickCount)
};

// The program's main window state (reset when a program starts).
ShellState& Shell();

// Every module of the shell back to its initial values, as ShellWinMain does (the
// forced seed survives).
void ResetShell();

// The shell's WinMain: resets the shell, registers the program's class, creates the
// main window and runs the message loop. Returns 0 when the program ends normally,
// 1 when the window class or the main window cannot be made.
int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// The main window every program opens (a game, the launcher): its class, white
// behind, registered (false when it cannot be), and the window made at the frame's
// place and size, not yet shown (null when it cannot be made: the window system has
// then told the user why).
bool RegisterMainClass(const char* className, WNDPROC windowProc, HINSTANCE instance);
HWND CreateMainWindow(const char* className, const char* caption, HINSTANCE instance);

// The message loop, until WM_QUIT; returns its exit code.
int RunMessageLoop();

// The one window procedure of every game (uses Shell().game).
LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The one way from one screen to the next: the old screen is left (its controls
// are closed and what they left to paint is dropped), the whole client area is
// made invalid, and the new screen is entered (the Board makes its buttons, the
// Finished screen its ReturnButton).
void ChangeScreen(Screen next);

// The ReturnButton's command: WM_DESTROY is sent to the main window, whose
// procedure then ends the message loop (the program ends and the pupil is back in
// the launcher). The window itself is not destroyed here.
void ReturnToChooser();

}  // namespace shell
