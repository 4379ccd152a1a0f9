// What the Chooser keeps of its pupils and their records (pupils_screen.cpp,
// progress_screen.cpp): the records' store, the pupil at this computer, the game
// being recorded, and the pupils' and progress screens' own state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chooser/pupils.h"
#include "chooser/settings.h"
#include "platform/winapi.h"
#include "records/progress.h"
#include "records/recording.h"

namespace chooser {

// What the progress screen shows of the game chosen.
enum class Showing { Weeks, Days, LastBoards };

struct PupilRecords {
    std::unique_ptr<records::Store> store;  // none when Options::recordsPath is empty
    records::Pupil pupil;                   // the pupil at this computer
    PupilsFile pupilsFile;
    std::string baseSettingsPath;  // settings.ini, the first pupil's (Options::paths.user is the pupil's)
    std::unique_ptr<records::GameRecording> recording;  // the running game's
    bool toldRecordsProblem = false;                    // the message box is shown once
    // The pupils screen.
    std::vector<records::Pupil> pupils;
    int pupilsPage = 0;
    std::int64_t chosenPupil = 0;
    std::string typedName;  // the name screen's
    bool renaming = false;
    std::string pupilsNotice;
    // The progress screen.
    records::Progress progress;
    int progressGame = 0;
    Showing showing = Showing::Weeks;
};
extern PupilRecords pupilRecords;

// What a board records of the preferences in force: every preference, as key=value
// words (settings.ini's keys and values).
std::string PreferencesText(const Settings& settings, int game);

// ---- A pupil's progress (progress_screen.cpp) ----
void OpenProgress(HWND window, const records::Pupil& pupil);
void PaintProgress(HDC hdc);
void ProgressCommand(HWND window, int id);

}  // namespace chooser
