// The Chooser, `classroom-games`: the suite's launcher. One window with a button
// per game; a click starts that game, the Chooser leaves the screen while it runs
// and comes back when it ends. A settings screen keeps the teacher's preferences,
// which every game started gets (platform/handover.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chooser/settings.h"
#include "platform/winapi.h"

namespace chooser {

struct Options {
    SettingsPaths paths;               // where the settings are read from and saved to
    std::string gamesFolder;           // where the games' executables are: the Chooser's own folder
    std::string play;                  // a game to start at once (--play NAME); empty: none
    std::optional<LoadResult> loaded;  // the settings already read (and told); else read at start
    // The environment the Chooser was started with, which each game gets (with the
    // preferences): not what the window system later sets for the Chooser's own
    // window. Unset: the environment as it is when a game starts.
    std::optional<std::vector<std::string>> environment;
    // The pupils' records (records/store.h); empty: no pupils, and nothing is recorded.
    std::string recordsPath;
    // The settings file `loaded` was read from (empty: paths.user).
    std::string loadedFrom;
    // The program that draws a pupil's report (classroom-games --save-report ...);
    // empty: none.
    std::string reportProgram;
    // Where a teacher's exports go; empty: $XDG_DOCUMENTS_DIR, else $HOME.
    std::string exportFolder;
    // The progress screen's "now", milliseconds since 1970 (0: the wall clock), so that
    // a picture of it stays the same from day to day.
    std::int64_t progressNowMs = 0;
};

// What the next ChooserWinMain runs with.
void SetOptions(Options options);

int ChooserWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Before the real window system starts: reads the command line, the settings
// (telling on stderr what could not be used) and sets the Chooser's own window to
// open as the games will. False after telling a wrong command line.
bool PrepareRun(int argc, char** argv);

// The command line: `classroom-games [--play NAME]`. False (with `message`) for
// anything else; an unknown NAME is not an error here (the Chooser says so and
// shows itself).
bool ParseArguments(int argc, char** argv, std::string& play, std::string& message);

// `classroom-games --save-report RECORDS PUPIL FILE`: the Chooser draws a pupil's
// printable report in a process of its own (the report has a window system of its
// own), and this is that process: it saves the PNG and ends, 0 when it did.
bool IsReportRun(int argc, char** argv);
int ReportRun(int argc, char** argv);

}  // namespace chooser
