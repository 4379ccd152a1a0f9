// The Chooser's program-wide state and its control IDs (shared by its screens).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "chooser/chooser.h"
#include "chooser/games.h"
#include "chooser/launcher.h"
#include "shell/layouts.h"
#include "shell/preferences.h"
#include "shell/scanner.h"
#include "shell/switch.h"

namespace chooser {

enum class View { Games, Settings, Choices, Pupils, PupilName, RemovePupil, Progress };

// ---- Control IDs ------------------------------------------------------------------
constexpr int kFirstGameId = 100;  // game i: 100 + i
constexpr int kSettingsId = 90;    // "Settings..." on the games screen
// The settings screen.
constexpr int kFirstDisplayId = 10;  // as opened, maximised, full screen: 10, 11, 12
constexpr int kSwitchUserId = 20;
constexpr int kFirstBlinkId = 21;  // "2" .. "5": 21 .. 24
constexpr int kStepDownId = 30;
constexpr int kStepUpId = 31;
constexpr int kGuardDownId = 32;
constexpr int kGuardUpId = 33;
constexpr int kFirstHighlightId = 34;        // vanishes, framed: 34, 35
constexpr int kFirstHighlightColourId = 36;  // red, blue, black, yellow-black: 36 .. 39
constexpr int kFrameDownId = 43;
constexpr int kFrameUpId = 44;
constexpr int kSoundId = 40;
constexpr int kVolumeDownId = 41;
constexpr int kVolumeUpId = 42;
constexpr int kFirstScanSoundId = 70;  // nothing, a tick, the caption spoken: 70 .. 72
constexpr int kSaveId = 50;
constexpr int kCancelId = 51;
constexpr int kChoicesId = 52;  // "Each game's Setup..." (for a switch user)
// The settings' page of more switch preferences: "More..." on the first page (for
// a switch user), "Back" on it; its rows' controls from kFirstMoreId.
constexpr int kMoreId = 56;
constexpr int kMoreBackId = 57;
constexpr int kFirstMoreId = 150;
// The second page: each game's Setup choices for a switch user, then "Back".
constexpr int kBackId = 60;
constexpr int kFirstChoiceId = 200;  // game g's controls: kFirstChoiceId + kChoiceIdStride * g + one of:
constexpr int kChoiceIdStride = 30;
constexpr int kContinentBoxes = 0;  // + continent box 0 .. 4
constexpr int kPairsDown = 5, kPairsUp = 6;
constexpr int kFirstDown = 7, kFirstUp = 8;
constexpr int kSecondDown = 9, kSecondUp = 10;
constexpr int kSumsDown = 11, kSumsUp = 12;
constexpr int kTableBoxes = 13;  // + table - 2 (the 2 .. 10 times tables)
constexpr int kTargetDown = 22, kTargetUp = 23;
constexpr int ChoiceId(int game, int control) { return kFirstChoiceId + kChoiceIdStride * game + control; }
// The pupils (pupils_screen.cpp): "Pupils and progress..." on the settings' first page,
// then the pupils screen, the name screen, the removal's confirmation and the
// progress screen.
constexpr int kPupilsId = 53;
constexpr int kAddPupilId = 70;
constexpr int kRenamePupilId = 71;
constexpr int kRemovePupilId = 72;
constexpr int kProgressId = 73;
constexpr int kPupilsDoneId = 74;
constexpr int kEarlierPupilsId = 75;
constexpr int kLaterPupilsId = 76;
constexpr int kNameOkId = 77;
constexpr int kNameCancelId = 78;
constexpr int kConfirmRemoveId = 79;
constexpr int kKeepPupilId = 80;
constexpr int kByDayId = 81;
constexpr int kByWeekId = 82;
constexpr int kExportCsvId = 83;
constexpr int kSaveReportId = 84;
constexpr int kProgressBackId = 85;
constexpr int kLastBoardsId = 86;
constexpr int kFirstPupilId = 600;         // pupil i of the page shown: 600 + i
constexpr int kFirstLetterId = 700;        // the name screen's keys: 700 + i
constexpr int kFirstProgressGameId = 800;  // the progress screen's game i: 800 + i
// The teacher's key chord for Settings on a scanning games screen (a switch
// interface sends no Ctrl).
constexpr WPARAM kControlKey = 0x11;  // VK_CONTROL
constexpr WPARAM kSettingsKey = 'S';

struct ChooserState {
    Options options;
    Settings settings;   // what every game started gets
    Settings editing;    // the settings screen's, until saved
    std::string notice;  // the last message told (settings not read, a game not started)
    HWND mainWindow = nullptr;
    View view = View::Games;
    int settingsPage = 0;  // of the settings screen: 0 the first, 1 "More..."
    pid_t running = -1;    // the game that runs, or -1
    int runningGame = -1;
    HICON icons[kGameCount] = {};
    // For a pupil who uses a switch, the game buttons blink in turn, as on a board.
    shell::Scanner scanner;
    shell::SwitchGuard guard;
    shell::Switch access;      // its step, capture and guard
    bool controlHeld = false;  // a Ctrl key is down: no key is the switch
};
extern ChooserState state;

// Tells the message on stderr and keeps it as the notice.
void Tell(const std::string& message);

// Every control of the screen goes; the whole window is painted again.
void ClearScreen(HWND window);

// ---- The settings screen (settings_screen.cpp) ----
void OpenSettings(HWND window);      // the games screen's controls go, the settings' come
void ShowSettingsPage(HWND window);  // the settings' first page, of what is being edited
void PaintSettings(HDC hdc);
void SettingsCommand(HWND window, int id);
// "1.2 s": the time one button is in turn (all its blinks and the pause after).
std::string TurnText(int blinkCount, int scanStepMs);
// A time to a tenth of a second: "0.6 s", "2 s".
std::string SecondsText(int ms);
// `text` broken at spaces (or anywhere in a word too long) into lines no wider than
// `width` in the DC's font.
std::vector<std::string> WrappedLines(HDC hdc, const std::string& text, int width);
// ---- The settings' second page: each game's Setup choices (choices_screen.cpp) ----
void OpenChoices(HWND window);
void PaintChoices(HDC hdc);
void ChoicesCommand(HWND window, int id);
// ---- The pupils and their records (pupils_screen.cpp; the browser keeps none) ----
// Before the window system starts: where the records are, and the preferences file
// of the pupil the Chooser opens on (options.loadedFrom).
void PrepareRecords(Options& options);
// Opens the records and finds the pupil the Chooser opens on (making the first when
// there is none); the pupil's preferences are then read if they are not `loaded`'s.
void OpenRecords();
bool HasPupils();  // the records are kept: the settings screen leads to the pupils
// The records could not be written: one message box, once a session, while the
// Chooser is on the screen.
void TellRecordsProblem(HWND window);
// Starts game `game` with `environment` and, when records are kept, the write end of
// a channel the Chooser then reads.
Started StartRecordedGame(int game, std::vector<std::string> environment);
void ReadRecords();                  // what the running game has told so far, recorded
void GameFinished(bool abnormally);  // the running game has ended
void OpenPupils(HWND window);
void PaintPupils(HDC hdc);
void PupilsCommand(HWND window, int id);
void PupilsKey(HWND window, WPARAM key);  // typing on the name screen
// "for NAME", the pupil at this computer, from `x` on the heading's line and no
// further than `right`.
void PaintPupilName(HDC hdc, int x, int right);
// ---- The games screen (chooser.cpp) ----
// Where tile `tile` of `count` stands on the games screen: rows of at most
// kTilesPerRow, all inside the window above the Settings button for up to eight.
constexpr int kTilesPerRow = 4;
shell::Place TilePlace(int tile, int count);
void OpenGames(HWND window);
// The timer's period: the scanner's step of the settings.
void SetScanStep(HWND window);

}  // namespace chooser
