// The pupils of this computer: which one plays now, adding, renaming and removing
// them (after a confirmation), each with their own preferences file. Reached from
// the settings screen only, so never by a switch. The browser's Chooser keeps no
// records: there it is what the end of this file says.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>

#include "chooser/preferences.h"
#include "chooser/pupils.h"
#include "chooser/records_state.h"
#include "chooser/state.h"
#include "shell/fonts.h"
#include "shell/layouts.h"

namespace chooser {

// Runs the pupils, name and removal screens, and ties the pupil at this computer to the records
// database, the preferences file in use and the game being recorded. All of it shares
// `pupilRecords`, where `pupil` is who plays and `chosenPupil` is only who is marked on screen.
// PrepareRecords picks paths before OpenRecords opens the database and settles the pupil;
// StartRecordedGame, ReadRecords and GameFinished then follow one game. On screen, commands and
// keys change the state, the Show functions rebuild the controls and PaintPupils draws the text
// around them. The browser build has stubs and a plain game start instead.
PupilRecords pupilRecords;

namespace {

namespace fs = std::filesystem;

constexpr int kHeadingSize = 400;
constexpr int kLineSize = 160;
constexpr int kNameSize = 260;

// The pupils screen: three columns of eight pupils a page.
constexpr int kColumns = 3;
constexpr int kRows = 8;
// Twenty-four to a page, filled column by column: place 10 is column 10 / 8 = 1, row 10 % 8 = 2,
// so its button stands at x 260, y 172.
constexpr int kPerPage = kColumns * kRows;
constexpr int kListX = 20;
constexpr int kListY = 100;
constexpr int kColumnWidth = 240;
constexpr int kPupilWidth = 228;
constexpr int kPupilHeight = 30;
// The eighth row ends at 100 + 7 * 36 + 30 = 382, just above the page buttons at 388. A change to
// the rows, the height or the step has to keep that gap.
constexpr int kPupilStep = 36;
constexpr int kNoticeY = 392;
constexpr int kButtonsY = 452;
constexpr int kButtonHeight = 34;

// The name screen: the name as typed, and a key for each letter.
constexpr int kMaxNameLength = 24;
constexpr RECT kNameBox{20, 100, 620, 150};
constexpr int kKeysY = 170;
constexpr int kKeyWidth = 60;
constexpr int kKeyHeight = 44;
constexpr int kKeyStep = 66;
// The order here is the order of the button ids: PupilsCommand takes the id less kFirstLetterId as
// the index and types the first character of the entry.
constexpr const char* kKeys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                 "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "-", "'"};
// Has to match the number of entries in kKeys: 26 letters, the hyphen and the apostrophe. Space
// and Delete follow directly as 28 and 29.
constexpr int kLetterKeys = 28;
constexpr int kSpaceKey = kLetterKeys;       // "Space"
constexpr int kDeleteKey = kLetterKeys + 1;  // "Delete"
constexpr int kKeysPerRow = 10;

// These are virtual-key codes, not characters. The last two lie outside ASCII, so PupilsKey turns
// them into '-' and '\'' itself.
constexpr WPARAM kBackspace = 0x08;
constexpr WPARAM kEscape = 0x1B;
constexpr WPARAM kMinusKey = 0xBD;
constexpr WPARAM kQuoteKey = 0xDE;

HWND Button(HWND parent, const char* caption, DWORD style, int x, int y, int width, int height, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void Line(HDC hdc, int x, int y, const std::string& text) { shell::DrawTextAt(hdc, x, y, text.c_str()); }

// The pointer leads into pupilRecords.pupils and is good only until that list is replaced, which
// ShowPupils does each time it runs. Copy the pupil if it is needed for longer, as RemoveChosen
// does.
const records::Pupil* FindPupil(std::int64_t id) {
    for (const records::Pupil& p : pupilRecords.pupils) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Gives 0 for an empty list, the same value that stands for "not known" in PupilsFile.
std::int64_t LowestId(const std::vector<records::Pupil>& pupils) {
    std::int64_t lowest = 0;
    for (const records::Pupil& p : pupils) {
        if (lowest == 0 || p.id < lowest) lowest = p.id;
    }
    return lowest;
}

void KeepPupilsFile() {
    if (pupilRecords.baseSettingsPath.empty()) return;  // no settings file, nor any beside it
    // A failed write is told but stops nothing: the pupil in memory stays in force, and the next
    // call writes the whole file again.
    std::string message;
    if (!WritePupilsFile(PupilsFilePath(pupilRecords.baseSettingsPath), pupilRecords.pupilsFile, message))
        Tell(message);
}

// The pupil at this computer is `pupil`: their preferences are read and every game
// started from now gets them.
void BecomePupil(const records::Pupil& pupil) {
    pupilRecords.pupil = pupil;
    // The file is written before the paths are compared, because the last pupil has changed even
    // when the preferences file has not.
    pupilRecords.pupilsFile.last = pupil.id;
    pupilRecords.pupilsFile.lastName = pupil.name;
    KeepPupilsFile();
    const std::string path = PupilSettingsPath(pupilRecords.baseSettingsPath, pupil.id, pupilRecords.pupilsFile.first);
    if (path == state.options.paths.user) return;
    // From here on paths.user names this pupil's own file. The way back to settings.ini is kept in
    // baseSettingsPath, from which each pupil's path is worked out.
    state.options.paths.user = path;
    LoadResult loaded = LoadSettings(state.options.paths);
    for (const std::string& message : loaded.messages) Tell(message);
    if (loaded.messages.empty()) state.notice.clear();
    state.settings = loaded.settings;
    SetScanStep(state.mainWindow);
}

// The pupils screen, on the page that holds the chosen pupil.
void ShowPupils(HWND window) {
    ClearScreen(window);
    state.view = View::Pupils;
    // The list is read afresh from the store each time, so a pupil just added, renamed or removed
    // shows without further bookkeeping. Without a store it is empty.
    pupilRecords.pupils = pupilRecords.store != nullptr ? pupilRecords.store->Pupils() : std::vector<records::Pupil>{};
    // A chosen pupil who is no longer in the list gives way to the one who plays.
    if (FindPupil(pupilRecords.chosenPupil) == nullptr) pupilRecords.chosenPupil = pupilRecords.pupil.id;
    const int count = static_cast<int>(pupilRecords.pupils.size());
    // The page follows the chosen pupil: with 30 pupils and the one at index 30 - 1 = 29 chosen,
    // the page is 29 / 24 = 1. Code that wants another page therefore has to choose a pupil on it.
    for (int i = 0; i < count; ++i) {
        if (pupilRecords.pupils[static_cast<std::size_t>(i)].id == pupilRecords.chosenPupil)
            pupilRecords.pupilsPage = i / kPerPage;
    }
    // Needed when the chosen pupil was not found and the old page number may be past the end. For
    // 24 pupils the last page is 23 / 24 = 0, for 25 it is 1, and an empty list gives 0.
    pupilRecords.pupilsPage = std::clamp(pupilRecords.pupilsPage, 0, std::max(0, (count - 1) / kPerPage));
    const int first = pupilRecords.pupilsPage * kPerPage;
    for (int i = 0; i < kPerPage && first + i < count; ++i) {
        const records::Pupil& p = pupilRecords.pupils[static_cast<std::size_t>(first + i)];
        // Only the first radio button carries WS_GROUP, so the whole page is one group in which
        // checking one clears the others. The next control with WS_GROUP ends the group.
        Button(window, p.name.c_str(), (i == 0 ? WS_GROUP : 0) | BS_AUTORADIOBUTTON,
               kListX + (i / kRows) * kColumnWidth, kListY + (i % kRows) * kPupilStep, kPupilWidth, kPupilHeight,
               kFirstPupilId + i);
        if (p.id == pupilRecords.chosenPupil) {
            SendMessageA(GetDlgItem(window, kFirstPupilId + i), BM_SETCHECK, BST_CHECKED, 0);
        }
    }
    if (count > kPerPage) {
        Button(window, "< Earlier", WS_GROUP | BS_PUSHBUTTON, 520, kNoticeY - 4, 96, 30, kEarlierPupilsId);
        Button(window, "More >", WS_GROUP | BS_PUSHBUTTON, 626, kNoticeY - 4, 96, 30, kLaterPupilsId);
        EnableWindow(GetDlgItem(window, kEarlierPupilsId), pupilRecords.pupilsPage > 0);
        EnableWindow(GetDlgItem(window, kLaterPupilsId), first + kPerPage < count);
    }
    const bool chosen = FindPupil(pupilRecords.chosenPupil) != nullptr;
    Button(window, "Add...", WS_GROUP | BS_PUSHBUTTON, 20, kButtonsY, 90, kButtonHeight, kAddPupilId);
    Button(window, "Rename...", WS_GROUP | BS_PUSHBUTTON, 120, kButtonsY, 110, kButtonHeight, kRenamePupilId);
    Button(window, "Remove...", WS_GROUP | BS_PUSHBUTTON, 240, kButtonsY, 110, kButtonHeight, kRemovePupilId);
    Button(window, "Progress...", WS_GROUP | BS_PUSHBUTTON, 360, kButtonsY, 120, kButtonHeight, kProgressId);
    Button(window, "OK", WS_GROUP | BS_PUSHBUTTON, 612, kButtonsY, 110, kButtonHeight, kPupilsDoneId);
    // AcceptName uses the store without testing it, so Add has to be off when there is none. It is
    // off as well while the store is recording aside.
    EnableWindow(GetDlgItem(window, kAddPupilId),
                 pupilRecords.store != nullptr && !pupilRecords.store->RecordingAside());
    EnableWindow(GetDlgItem(window, kRenamePupilId), chosen);
    // A pupil is always at the computer: the last one stays.
    EnableWindow(GetDlgItem(window, kRemovePupilId), chosen && count > 1);
    EnableWindow(GetDlgItem(window, kProgressId), chosen);
}

void ShowName(HWND window, bool renaming) {
    ClearScreen(window);
    state.view = View::PupilName;
    pupilRecords.renaming = renaming;
    const records::Pupil* chosen = FindPupil(pupilRecords.chosenPupil);
    // Renaming starts from the present name, so it can be corrected instead of typed again. Adding
    // starts empty.
    pupilRecords.typedName = renaming && chosen != nullptr ? chosen->name : std::string();
    // Thirty keys at ten a row make three rows. The keys carry consecutive ids from
    // kFirstLetterId, which PupilsCommand counts back from.
    for (int i = 0; i < kLetterKeys + 2; ++i) {
        const int row = i / kKeysPerRow;
        const int column = i % kKeysPerRow;
        // The last row: six letters, the hyphen and the apostrophe, then Space and
        // Delete up to the right edge.
        const int x = i == kDeleteKey ? 634 : 20 + column * kKeyStep;
        // Space starts at 20 + 8 * 66 = 548 and ends at 628, so Delete cannot keep its place in
        // the grid, 614, and starts at 634 instead. It ends at 722.
        const int width = i == kSpaceKey ? 80 : i == kDeleteKey ? 88 : kKeyWidth;
        const char* caption = i == kSpaceKey ? "Space" : i == kDeleteKey ? "Delete" : kKeys[i];
        Button(window, caption, WS_GROUP | BS_PUSHBUTTON, x, kKeysY + row * (kKeyHeight + 6), width, kKeyHeight,
               kFirstLetterId + i);
    }
    Button(window, "OK", WS_GROUP | BS_PUSHBUTTON, kSettingsControlX, kButtonsY, 110, kButtonHeight, kNameOkId);
    Button(window, "Cancel", WS_GROUP | BS_PUSHBUTTON, kSettingsControlX + 130, kButtonsY, 110, kButtonHeight,
           kNameCancelId);
}

void ShowRemove(HWND window) {
    ClearScreen(window);
    state.view = View::RemovePupil;
    Button(window, "Remove the pupil and the records", WS_GROUP | BS_PUSHBUTTON, 20, kButtonsY, 300, kButtonHeight,
           kConfirmRemoveId);
    Button(window, "Keep", WS_GROUP | BS_PUSHBUTTON, 340, kButtonsY, 110, kButtonHeight, kKeepPupilId);
}

// A letter typed: a capital at the start of the name and of each part of it.
void Type(HWND window, char c) {
    // Keys arrive as capitals, from the keyboard and the screen alike, and the case is set here by
    // what stands before: "ANNA-MARIA" becomes "Anna-Maria". An apostrophe does not start a new
    // part, so "O'NEIL" becomes "O'neil". Delete still works on a full name, as the length is
    // tested only for characters being added.
    std::string& name = pupilRecords.typedName;
    if (c == '\b') {
        if (!name.empty()) name.pop_back();
    } else if (static_cast<int>(name.size()) < kMaxNameLength) {
        // No space can lead the name or follow another one. A single space at the end is allowed
        // while typing, and AcceptName cuts it off.
        if (c == ' ' && (name.empty() || name.back() == ' ')) return;
        const bool starts = name.empty() || name.back() == ' ' || name.back() == '-';
        const unsigned char u = static_cast<unsigned char>(c);
        name += static_cast<char>(starts ? std::toupper(u) : std::tolower(u));
    }
    pupilRecords.pupilsNotice.clear();
    InvalidateRect(window, nullptr, TRUE);
}

// The name typed, given to a new pupil or the one chosen.
void AcceptName(HWND window) {
    std::string name = pupilRecords.typedName;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) {
        pupilRecords.pupilsNotice = "Type the pupil's name first.";
        InvalidateRect(window, nullptr, TRUE);
        return;
    }
    // Names have to differ, since the screen shows nothing else to tell two pupils apart. When
    // renaming, the chosen pupil is left out of the test, so OK on an unchanged name is accepted.
    for (const records::Pupil& p : pupilRecords.pupils) {
        if (p.name == name && !(pupilRecords.renaming && p.id == pupilRecords.chosenPupil)) {
            pupilRecords.pupilsNotice = name + " is a pupil already: choose another name.";
            InvalidateRect(window, nullptr, TRUE);
            return;
        }
    }
    bool done = false;
    if (pupilRecords.renaming) {
        done = pupilRecords.store->RenamePupil(pupilRecords.chosenPupil, name);
        // The name of the pupil who plays is also held in `pupil` and in pupils.ini, so both are
        // brought up to date here. For another pupil the store is enough, because ShowPupils reads
        // the list again.
        if (done && pupilRecords.chosenPupil == pupilRecords.pupil.id) {
            pupilRecords.pupil.name = name;
            pupilRecords.pupilsFile.lastName = name;
            KeepPupilsFile();
        }
    } else if (const std::optional<std::int64_t> id = pupilRecords.store->AddPupil(name)) {
        // The new pupil is marked, which also makes ShowPupils open their page, but does not play
        // until OK is pressed there.
        pupilRecords.chosenPupil = *id;
        done = true;
    }
    if (!done) {
        // The name screen stays open with the typed text, so that the name can be changed or tried
        // again. The store's own words are used when it has any.
        pupilRecords.pupilsNotice = pupilRecords.store->Problem().empty() ? "The name could not be kept."
                                                                          : pupilRecords.store->Problem();
        InvalidateRect(window, nullptr, TRUE);
        return;
    }
    pupilRecords.pupilsNotice.clear();
    ShowPupils(window);
}

// The chosen pupil goes, with every record of theirs and their preferences file.
void RemoveChosen(HWND window) {
    const records::Pupil* chosen = FindPupil(pupilRecords.chosenPupil);
    // Tested again here, although the button is off for a single pupil: the code below needs at
    // least one pupil to be left.
    if (chosen == nullptr || pupilRecords.pupils.size() < 2) {
        ShowPupils(window);
        return;
    }
    // A copy, because `chosen` points into the list that is replaced further down, while the id
    // and the name are used to the end.
    const records::Pupil gone = *chosen;
    // The database goes first. If it refuses, no preferences file has been touched and the pupil
    // is still whole.
    if (!pupilRecords.store->RemovePupil(gone.id)) {
        pupilRecords.pupilsNotice = pupilRecords.store->Problem().empty() ? gone.name + " could not be removed."
                                                                          : pupilRecords.store->Problem();
        ShowPupils(window);
        return;
    }
    std::vector<records::Pupil> left;
    for (const records::Pupil& p : pupilRecords.pupils) {
        if (p.id != gone.id) left.push_back(p);
    }
    std::error_code ignored;
    const std::string base = pupilRecords.baseSettingsPath;
    if (!base.empty() && gone.id == pupilRecords.pupilsFile.first) {
        // settings.ini was theirs: it becomes the next first pupil's.
        const std::int64_t next = LowestId(left);
        // The 0 asks for the pupil-ID.ini name. With pupils 1, 4 and 7 and pupil 1 removed, `next`
        // is 4, pupil-4.ini is renamed to settings.ini, and `first` becomes 4.
        const std::string nextFile = PupilSettingsPath(base, next, 0);
        if (fs::exists(nextFile, ignored)) {
            fs::rename(nextFile, base, ignored);
        } else {
            // The next pupil never had a file of their own, and settings.ini is about to count as
            // theirs, so the old one is deleted.
            fs::remove(base, ignored);
        }
        pupilRecords.pupilsFile.first = next;
        // If the next pupil is the one playing, their file has just moved, so the path in use has
        // to move with it.
        if (state.options.paths.user == nextFile) state.options.paths.user = base;
    } else if (!base.empty()) {
        // The branch above has taken the first pupil, so this path is a pupil-ID.ini and not the
        // shared settings.ini. A missing file is no error.
        fs::remove(PupilSettingsPath(base, gone.id, pupilRecords.pupilsFile.first), ignored);
    }
    KeepPupilsFile();
    // Has to come before FindPupil below, which searches this list and returns a pointer into it.
    pupilRecords.pupils = left;
    if (gone.id == pupilRecords.pupil.id) {
        const records::Pupil* next = FindPupil(LowestId(left));
        if (next != nullptr) BecomePupil(*next);
    }
    pupilRecords.chosenPupil = pupilRecords.pupil.id;
    pupilRecords.pupilsNotice = gone.name + " and every record of theirs were removed.";
    ShowPupils(window);
}

void PaintNotice(HDC hdc, int y) {
    if (pupilRecords.pupilsNotice.empty()) return;
    SetTextColor(hdc, shell::kRed);
    const std::vector<std::string> lines = WrappedLines(hdc, pupilRecords.pupilsNotice, 742 - 40);
    // Only two lines are drawn, 24 apart. On the pupils screen they start at 392, and a third
    // would run into the buttons at 452.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) Line(hdc, 20, y + static_cast<int>(i) * 24, lines[i]);
}

}  // namespace

// ---- Opening the records -------------------------------------------------------------

void PrepareRecords(Options& options) {
    options.recordsPath = records::DefaultDatabasePath();
    if (!options.gamesFolder.empty()) options.reportProgram = options.gamesFolder + "/classroom-games";
    const PupilsFile pupils = ReadPupilsFile(PupilsFilePath(options.paths.user));
    // A forecast made without the database. If pupils.ini says first = 1 and last = 3, this is
    // pupil-3.ini. OpenRecords compares it with the path it settles on and reads the preferences
    // again if they differ.
    options.loadedFrom = PupilSettingsPath(options.paths.user, pupils.last, pupils.first);
}

bool HasPupils() { return pupilRecords.store != nullptr; }

Started StartRecordedGame(int game, std::vector<std::string> environment) {
    const char* program = kGames[game].program;
    records::ChannelPipe channel;
    // The pipe is opened only when there is a store. If either is missing, the game still starts,
    // only without a recording.
    if (pupilRecords.store == nullptr || !records::OpenChannelPipe(&channel)) {
        return StartGame(state.options.gamesFolder, program, environment);
    }
    // The game tells its board through a pipe of its own, whose write end it is handed.
    environment.push_back(records::RecordFdAssignment(channel.writeFd));
    // The write end has to be open in this process until the game has been started with it, and
    // closed right after. If it stayed open here, the read end would never see the end of the
    // pipe.
    Started started = StartGameKeeping(state.options.gamesFolder, program, environment, channel.writeFd);
    ::close(channel.writeFd);  // the game's alone now: its end closes the pipe
    if (started.pid < 0) {
        ::close(channel.readFd);
        return started;
    }
    // The recording takes the pupil and the preferences as they are at the start, so a board is
    // put down to whoever played it under the settings then in force.
    pupilRecords.recording = std::make_unique<records::GameRecording>(
        *pupilRecords.store, channel.readFd, pupilRecords.pupil, program, PreferencesText(state.settings, game));
    return started;
}

void ReadRecords() {
    if (pupilRecords.recording) pupilRecords.recording->Poll(records::WallClockMs());
}

void GameFinished(bool abnormally) {
    if (!pupilRecords.recording) return;
    // GameEnded comes before Problem() is asked, so that anything it finds at the end is told too.
    // The recording is dropped last, and until the next start ReadRecords does nothing.
    pupilRecords.recording->GameEnded(abnormally, records::WallClockMs());
    if (!pupilRecords.recording->Problem().empty()) {
        Tell(std::string(kGames[state.runningGame].program) +
             " sent lines that were not recorded: " + pupilRecords.recording->Problem());
    }
    pupilRecords.recording.reset();
}

void OpenRecords() {
    pupilRecords = PupilRecords{};
    // Call this while paths.user still names settings.ini. The path is kept here as the base for
    // every pupil's file, and further down paths.user is changed to the pupil's own.
    pupilRecords.baseSettingsPath = state.options.paths.user;
    if (state.options.recordsPath.empty()) return;
    records::StoreOptions options;
    options.path = state.options.recordsPath;
    pupilRecords.store = std::make_unique<records::Store>(options);
    pupilRecords.pupilsFile = ReadPupilsFile(PupilsFilePath(pupilRecords.baseSettingsPath));
    // A reference, so the changes made below are already in pupilRecords when KeepPupilsFile
    // writes them.
    PupilsFile& file = pupilRecords.pupilsFile;
    std::vector<records::Pupil> pupils = pupilRecords.store->Pupils();
    // In this state pupils.ini is read but not rewritten, so what it says about the first and last
    // pupil is still there for a later start.
    if (pupilRecords.store->RecordingAside()) {
        // The database is out of use: the pupil last at this computer plays, as far as known.
        pupilRecords.pupil = records::Pupil{file.last, file.lastName.empty() ? kFirstPupilName : file.lastName};
    } else {
        if (pupils.empty()) {
            if (const std::optional<std::int64_t> id = pupilRecords.store->AddPupil(kFirstPupilName)) {
                pupils.push_back(records::Pupil{*id, kFirstPupilName});
                file.first = *id;  // today's settings.ini becomes theirs
            }
        }
        auto known = [&](std::int64_t id) {
            return std::any_of(pupils.begin(), pupils.end(), [id](const records::Pupil& p) { return p.id == id; });
        };
        // Ids the database does not know are replaced, the first before the last, because the last
        // falls back on it. If the file says first = 2 and last = 9 and the database holds 3 and
        // 5, both become 3.
        if (!known(file.first)) file.first = LowestId(pupils);
        if (!known(file.last)) file.last = file.first;
        for (const records::Pupil& p : pupils) {
            if (p.id == file.last) pupilRecords.pupil = p;
        }
        file.lastName = pupilRecords.pupil.name;
        KeepPupilsFile();
    }
    pupilRecords.pupils = pupils;
    const std::string path = PupilSettingsPath(pupilRecords.baseSettingsPath, pupilRecords.pupil.id, file.first);
    // With no forecast from PrepareRecords, the preferences are taken to have come from
    // paths.user, so this has to be worked out before the next line changes that path.
    const std::string loadedFrom = state.options.loadedFrom.empty() ? state.options.paths.user
                                                                    : state.options.loadedFrom;
    state.options.paths.user = path;
    // Skipped when the preferences in memory already came from the right file, which also keeps
    // its messages from being told twice.
    if (path != loadedFrom || !state.options.loaded) {
        LoadResult loaded = LoadSettings(state.options.paths);
        for (const std::string& message : loaded.messages) Tell(message);
        state.settings = loaded.settings;
    }
}

void TellRecordsProblem(HWND window) {
    if (pupilRecords.store == nullptr || pupilRecords.toldRecordsProblem || pupilRecords.store->Problem().empty())
        return;
    // Set before the message box opens, because the box runs a message loop of its own, and a call
    // made from there would open a second one.
    pupilRecords.toldRecordsProblem = true;
    Tell(pupilRecords.store->Problem());
    MessageBoxA(window, pupilRecords.store->Problem().c_str(), "Classroom Games: the records", MB_OK | MB_ICONERROR);
}

std::string PreferencesText(const Settings& settings, int) {
    // Every preference of the table as settings.ini spells it, the defaults too, so
    // that a board says what was in force even after the defaults change.
    std::string text;
    for (const PreferenceRow& row : PreferenceRows()) {
        std::string value;
        switch (row.kind) {
        case KeptAs::OnOff: value = row.field.get(settings) != 0 ? "on" : "off"; break;
        // The setting is an index into the row's names, so it has to be within their range;
        // nothing is checked here.
        case KeptAs::Name: value = row.names[static_cast<std::size_t>(row.field.get(settings))]; break;
        case KeptAs::Number: value = std::to_string(row.field.get(settings)); break;
        case KeptAs::Address: value = settings.*row.text; break;
        }
        // An empty value is left out altogether, so each key in the text has something after its
        // equals sign.
        if (value.empty()) continue;
        // Spaces separate the pairs in the result, so one inside a value has to become something
        // else.
        for (char& c : value) {
            if (c == ' ') c = '_';
        }
        text += (text.empty() ? "" : " ") + std::string(row.key) + "=" + value;
    }
    return text;
}

// ---- The screens -------------------------------------------------------------------

void OpenPupils(HWND window) {
    // Each visit starts with the pupil who plays, not with a choice left over from an earlier
    // visit.
    pupilRecords.chosenPupil = pupilRecords.pupil.id;
    pupilRecords.pupilsNotice.clear();
    ShowPupils(window);
}

void PaintPupilName(HDC hdc, int x, int right) {
    // Each turn of the loop below makes the text one character shorter: "for Margaret" becomes
    // "for Marg...", then "for Mar...". It stops at five characters even if that is still too
    // wide. The width depends on the font the caller has selected.
    std::string text = "for " + pupilRecords.pupil.name;
    SIZE size{};
    auto width = [&](const std::string& t) {
        GetTextExtentPoint32A(hdc, t.c_str(), static_cast<int>(t.size()), &size);
        return static_cast<int>(size.cx);
    };
    while (text.size() > 5 && x + width(text) > right) text = text.substr(0, text.size() - 4) + "...";
    const COLORREF colour = SetTextColor(hdc, shell::kBlue);
    Line(hdc, x, 18, text);
    SetTextColor(hdc, colour);
}

void PaintPupils(HDC hdc) {
    if (state.view == View::Progress) {
        PaintProgress(hdc);
        return;
    }
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    // The font selected before is kept, so that it can be put back at the end. GDI does not allow
    // a font to be deleted while it is selected, which is why `previous` returns before the two
    // fonts go.
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    const records::Pupil* chosen = FindPupil(pupilRecords.chosenPupil);
    const std::string name = chosen != nullptr ? chosen->name : std::string();
    if (state.view == View::Pupils) {
        Line(hdc, 20, 0, "Pupils");
    } else if (state.view == View::PupilName) {
        Line(hdc, 20, 0, pupilRecords.renaming ? "Rename " + name : std::string("A new pupil"));
    } else {
        Line(hdc, 20, 0, "Remove " + name + "?");
    }
    const HFONT line = shell::TextFont(hdc, kLineSize);
    SelectObject(hdc, line);
    SetTextColor(hdc, shell::kBlue);
    if (state.view == View::Pupils) {
        Line(hdc, 24, 62, "Choose the pupil at this computer: each has their own preferences and records");
        PaintNotice(hdc, kNoticeY);
    } else if (state.view == View::PupilName) {
        Line(hdc, 24, 62, "Type the name, or press its letters");
        const HBRUSH white = CreateSolidBrush(0x00FFFFFF);
        const HBRUSH black = CreateSolidBrush(shell::kBlack);
        const RECT outer = kNameBox;
        // White is filled two pixels inside the black, and what remains of the black is the frame.
        // Swapping the two fills would hide the white.
        const RECT inner{outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
        FillRect(hdc, &outer, black);
        FillRect(hdc, &inner, white);
        DeleteObject(white);
        DeleteObject(black);
        const HFONT big = shell::TextFont(hdc, kNameSize);
        SelectObject(hdc, big);
        SetTextColor(hdc, shell::kBlack);
        Line(hdc, kNameBox.left + 10, kNameBox.top + 6, pupilRecords.typedName + "_");
        SelectObject(hdc, line);
        DeleteObject(big);
        // Below the three rows of keys: 170 + 3 * 50 + 8 = 328, while the last row ends at 314.
        PaintNotice(hdc, kKeysY + 3 * (kKeyHeight + 6) + 8);
    } else {
        SetTextColor(hdc, shell::kBlack);
        const std::string text = "Every record of " + name +
                                 " goes with them: every board played and every pick, and their preferences. "
                                 "This cannot be undone.";
        const std::vector<std::string> lines = WrappedLines(hdc, text, 742 - 40);
        for (std::size_t i = 0; i < lines.size(); ++i) Line(hdc, 20, 110 + static_cast<int>(i) * 28, lines[i]);
    }
    SelectObject(hdc, previous);
    DeleteObject(heading);
    DeleteObject(line);
}

// The view is looked at before the id, so a button acts only on the screen it belongs to, and each
// screen's branch returns before the pupils list is considered.
void PupilsCommand(HWND window, int id) {
    if (state.view == View::Progress) {
        ProgressCommand(window, id);
        return;
    }
    if (state.view == View::PupilName) {
        if (id >= kFirstLetterId && id < kFirstLetterId + kLetterKeys) Type(window, kKeys[id - kFirstLetterId][0]);
        if (id == kFirstLetterId + kSpaceKey) Type(window, ' ');
        if (id == kFirstLetterId + kDeleteKey) Type(window, '\b');
        if (id == kNameOkId) AcceptName(window);
        if (id == kNameCancelId) {
            pupilRecords.pupilsNotice.clear();
            ShowPupils(window);
        }
        return;
    }
    if (state.view == View::RemovePupil) {
        if (id == kConfirmRemoveId) RemoveChosen(window);
        if (id == kKeepPupilId) ShowPupils(window);
        return;
    }
    const int first = pupilRecords.pupilsPage * kPerPage;
    // The second test matters on a last page that is not full: with 30 pupils, page 1 starts at 24
    // and only its first six ids lead to a pupil.
    if (id >= kFirstPupilId && id < kFirstPupilId + kPerPage &&
        first + id - kFirstPupilId < static_cast<int>(pupilRecords.pupils.size())) {
        pupilRecords.chosenPupil = pupilRecords.pupils[static_cast<std::size_t>(first + id - kFirstPupilId)].id;
        pupilRecords.pupilsNotice.clear();
        ShowPupils(window);
        return;
    }
    switch (id) {
    case kEarlierPupilsId:
    case kLaterPupilsId: {
        // Turns the page by choosing its first pupil, since ShowPupils opens the page of the
        // chosen one. With 30 pupils, More on page 0 chooses index 24, and the clamp keeps the
        // index within the list.
        const int page = pupilRecords.pupilsPage + (id == kLaterPupilsId ? 1 : -1);
        const int index = std::clamp(page * kPerPage, 0, std::max(0, static_cast<int>(pupilRecords.pupils.size()) - 1));
        if (!pupilRecords.pupils.empty())
            pupilRecords.chosenPupil = pupilRecords.pupils[static_cast<std::size_t>(index)].id;
        ShowPupils(window);
        return;
    }
    case kAddPupilId: ShowName(window, false); return;
    case kRenamePupilId:
        if (FindPupil(pupilRecords.chosenPupil) != nullptr) ShowName(window, true);
        return;
    case kRemovePupilId:
        if (FindPupil(pupilRecords.chosenPupil) != nullptr && pupilRecords.pupils.size() > 1) ShowRemove(window);
        return;
    case kProgressId:
        if (const records::Pupil* chosen = FindPupil(pupilRecords.chosenPupil)) OpenProgress(window, *chosen);
        return;
    case kPupilsDoneId:
        // Only here does the marked pupil become the one who plays. If it is the same pupil,
        // nothing is loaded or written.
        if (const records::Pupil* chosen = FindPupil(pupilRecords.chosenPupil);
            chosen != nullptr && chosen->id != pupilRecords.pupil.id)
            BecomePupil(*chosen);
        OpenSettings(window);
        return;
    default: return;
    }
}

void PupilsKey(HWND window, WPARAM key) {
    // The virtual-key codes of letters and digits equal their ASCII capitals and digits, so they
    // can be passed on as characters. The view is not tested here: this expects the name screen to
    // be showing. Digits can only come from the keyboard, as the screen has no keys for them.
    if (key >= 'A' && key <= 'Z') Type(window, static_cast<char>(key));
    if (key >= '0' && key <= '9') Type(window, static_cast<char>(key));
    if (key == VK_SPACE) Type(window, ' ');
    if (key == kMinusKey) Type(window, '-');
    if (key == kQuoteKey) Type(window, '\'');
    if (key == kBackspace) Type(window, '\b');
    if (key == VK_RETURN) AcceptName(window);
    // Goes through the Cancel command, so that Escape and the button clear the notice and return
    // in the same way.
    if (key == kEscape) PupilsCommand(window, kNameCancelId);
}

}  // namespace chooser

#else  // the browser's Chooser: no pupils and no records

#include "chooser/state.h"

namespace chooser {

void PrepareRecords(Options&) {}
void OpenRecords() {}
// Always false here, as no store exists in this build.
bool HasPupils() { return false; }
void TellRecordsProblem(HWND) {}
// Takes the same arguments as the recorded start, so callers need no case for the browser, but
// adds no pipe to the environment.
Started StartRecordedGame(int game, std::vector<std::string> environment) {
    return StartGame(state.options.gamesFolder, kGames[game].program, environment);
}
void ReadRecords() {}
void GameFinished(bool) {}
void OpenPupils(HWND) {}
void PaintPupils(HDC) {}
void PupilsCommand(HWND, int) {}
void PupilsKey(HWND, WPARAM) {}
void PaintPupilName(HDC, int, int) {}

}  // namespace chooser

#endif
