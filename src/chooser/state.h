// The Chooser's program-wide state and its control IDs (shared by its screens).
#pragma once

#include <sys/types.h>

#include <string>

#include "chooser/chooser.h"
#include "chooser/games.h"
#include "shell/preferences.h"
#include "shell/scanner.h"

namespace chooser {

enum class View { Games, Settings };

// ---- Control IDs ------------------------------------------------------------------
constexpr int kFirstGameId = 100;  // game i: 100 + i
constexpr int kSettingsId = 90;    // "Settings..." on the games screen
// The settings screen.
constexpr int kFirstDisplayId = 10;  // as opened, maximised, full screen: 10, 11, 12
constexpr int kSwitchUserId = 20;
constexpr int kFirstBlinkId = 21;    // "2" .. "5": 21 .. 24
constexpr int kStepDownId = 30;
constexpr int kStepUpId = 31;
constexpr int kGuardDownId = 32;
constexpr int kGuardUpId = 33;
constexpr int kSoundId = 40;
constexpr int kVolumeDownId = 41;
constexpr int kVolumeUpId = 42;
constexpr int kSaveId = 50;
constexpr int kCancelId = 51;

struct ChooserState {
    Options options;
    Settings settings;      // what every game started gets
    Settings editing;       // the settings screen's, until saved
    std::string notice;     // the last message told (settings not read, a game not started)
    HWND mainWindow = nullptr;
    View view = View::Games;
    pid_t running = -1;     // the game that runs, or -1
    int runningGame = -1;
    HICON icons[kGameCount] = {};
    // For a pupil who uses a switch, the game buttons blink in turn, as on a board.
    shell::Scanner scanner;
    shell::SwitchGuard guard;
};
extern ChooserState state;

// Tells the message on stderr and keeps it as the notice.
void Tell(const std::string& message);

// Every control of the screen goes; the whole window is painted again.
void ClearScreen(HWND window);

// ---- The settings screen (settings_screen.cpp) ----
void OpenSettings(HWND window);     // the games screen's controls go, the settings' come
void PaintSettings(HDC hdc);
void SettingsCommand(HWND window, int id);
// ---- The games screen (chooser.cpp) ----
void OpenGames(HWND window);
// The timer's period: the scanner's step of the settings.
void SetScanStep(HWND window);

}  // namespace chooser
