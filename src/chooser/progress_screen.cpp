// A pupil's progress: for the game chosen, the boards, the right picks, the time and
// the presses a pick took, by day or by week, and the last boards; exported as CSV
// and as a printable page. (The browser's Chooser keeps no records.)
#if !defined(__EMSCRIPTEN__)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chooser/launcher.h"
#include "chooser/pupils.h"
#include "chooser/records_state.h"
#include "chooser/state.h"
#include "records/plots.h"
#include "shell/fonts.h"
#include "shell/layouts.h"

namespace chooser {
namespace {

// Shows one pupil's progress and exports it, working from the shared pupilRecords. OpenProgress
// queries the store once and keeps the result; ShowProgress makes the buttons, PaintProgress draws
// from the kept result, and ProgressCommand changes what is chosen and asks for a repaint, without
// a new query. The report is drawn in a second process: SaveReport starts it with the arguments
// that IsReportRun recognises and ReportRun reads, and waits for its exit code.
constexpr int kHeadingSize = 300;
constexpr int kLineSize = 160;
// The plots, two by two, or in their place the last boards.
constexpr RECT kPlots{10, 92, 732, 444};
constexpr int kGamesY = 52;
constexpr int kButtonsY = 452;
constexpr int kButtonHeight = 34;
constexpr const char* kReportOption = "--save-report";

// For a child window the menu argument carries the control's ID, by which GetDlgItem and
// ProgressCommand later know the button. The cast goes through intptr_t to bring the int to
// pointer size first.
HWND Button(HWND parent, const char* caption, DWORD style, int x, int y, int width, int height, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void Check(HWND window, int id, bool on) {
    SendMessageA(GetDlgItem(window, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Only the query for the screen uses this time; the dates in export file names come straight from
// the wall clock.
std::int64_t Now() { return state.options.progressNowMs != 0 ? state.options.progressNowMs : records::WallClockMs(); }

// Needs pupilRecords filled in beforehand, as the buttons and their checks are taken from it. The
// old controls are cleared first.
void ShowProgress(HWND window) {
    ClearScreen(window);
    state.view = View::Progress;
    const int games = static_cast<int>(pupilRecords.progress.games.size());
    for (int i = 0; i < games && i < kGameCount; ++i) {
        // Only the first game has WS_GROUP, so the games form one set of radio buttons. They stand
        // 102 apart: the third is at 20 + 2 * 102 = 224.
        Button(window, pupilRecords.progress.games[static_cast<std::size_t>(i)].game.c_str(),
               (i == 0 ? WS_GROUP : 0) | BS_AUTORADIOBUTTON, 20 + i * 102, kGamesY, 98, 30, kFirstProgressGameId + i);
        Check(window, kFirstProgressGameId + i, i == pupilRecords.progressGame);
    }
    // WS_GROUP begins a second set here; without it, choosing a view would clear the chosen game.
    Button(window, "By week", WS_GROUP | BS_AUTORADIOBUTTON, 20, kButtonsY, 96, kButtonHeight, kByWeekId);
    Button(window, "By day", BS_AUTORADIOBUTTON, 120, kButtonsY, 84, kButtonHeight, kByDayId);
    Button(window, "Last boards", BS_AUTORADIOBUTTON, 208, kButtonsY, 118, kButtonHeight, kLastBoardsId);
    Check(window, kByWeekId, pupilRecords.showing == Showing::Weeks);
    Check(window, kByDayId, pupilRecords.showing == Showing::Days);
    Check(window, kLastBoardsId, pupilRecords.showing == Showing::LastBoards);
    Button(window, "Export CSV", WS_GROUP | BS_PUSHBUTTON, 350, kButtonsY, 120, kButtonHeight, kExportCsvId);
    Button(window, "Save report", WS_GROUP | BS_PUSHBUTTON, 476, kButtonsY, 126, kButtonHeight, kSaveReportId);
    Button(window, "Back", WS_GROUP | BS_PUSHBUTTON, 612, kButtonsY, 110, kButtonHeight, kProgressBackId);
    EnableWindow(GetDlgItem(window, kSaveReportId), !state.options.reportProgram.empty());
}

std::string Folder() {
    if (!state.options.exportFolder.empty()) return state.options.exportFolder;
    return ExportFolder(std::getenv("XDG_DOCUMENTS_DIR"), std::getenv("HOME"));
}

void Say(HWND window, const std::string& text) {
    Tell(text);
    MessageBoxA(window, text.c_str(), "Classroom Games", MB_OK);
}

void ExportCsv(HWND window) {
    const std::string folder = Folder();
    if (folder.empty()) {
        Say(window, "The records could not be exported: neither XDG_DOCUMENTS_DIR nor HOME names a folder.");
        return;
    }
    // FreePath gets the folder, a base name made from the pupil's name and today's date, and the
    // ending.
    const std::string path = FreePath(
        folder, ExportBaseName(pupilRecords.progress.pupilName, records::LocalDate(records::WallClockMs())), "csv");
    std::string message;
    if (!WriteNewFile(path, pupilRecords.store->ExportCsv(pupilRecords.progress.pupil), message)) {
        Say(window, "The records could not be exported: " + message + ".");
        return;
    }
    Say(window, "The records of " + pupilRecords.progress.pupilName + " are in " + path);
}

void SaveReport(HWND window) {
    const std::string folder = Folder();
    if (folder.empty()) {
        Say(window, "The report could not be saved: neither XDG_DOCUMENTS_DIR nor HOME names a folder.");
        return;
    }
    const std::string path = FreePath(
        folder, ExportBaseName(pupilRecords.progress.pupilName, records::LocalDate(records::WallClockMs())), "png");
    std::string how;
    // The order must match ReportRun: the option is argv[1], the records' path argv[2], the
    // pupil's id argv[3] and the file argv[4]. The call blocks, so the window does not respond
    // until the report process has ended.
    if (!RunAndWait(state.options.reportProgram,
                    {kReportOption, pupilRecords.store->Path(), std::to_string(pupilRecords.progress.pupil), path},
                    how)) {
        Say(window, "The report could not be saved in " + path + ": " + state.options.reportProgram + " " + how + ".");
        return;
    }
    Say(window, "The report on " + pupilRecords.progress.pupilName + " is in " + path);
}

}  // namespace

// The store must be open, as it is used here without a check.
void OpenProgress(HWND window, const records::Pupil& pupil) {
    pupilRecords.progress = pupilRecords.store->QueryProgress(pupil.id, Now());
    // Set after the query, whose result replaces the whole progress object, name included.
    pupilRecords.progress.pupilName = pupil.name;
    // The index belongs to the previous pupil's list of games, which may have been longer.
    pupilRecords.progressGame = 0;
    pupilRecords.showing = Showing::Weeks;
    ShowProgress(window);
}

void PaintProgress(HDC hdc) {
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    shell::DrawTextAt(hdc, 20, 4, ("Progress of " + pupilRecords.progress.pupilName).c_str());
    // The font is taken out of the device context before it is deleted, since GDI objects must not
    // be deleted while selected.
    SelectObject(hdc, previous);
    DeleteObject(heading);
    const int games = static_cast<int>(pupilRecords.progress.games.size());
    // The last boards are not split by game, so the chosen game plays no part in this view.
    if (pupilRecords.showing == Showing::LastBoards) {
        records::DrawLastBoards(hdc, kPlots, pupilRecords.progress.lastBoards);
    } else if (pupilRecords.progressGame < games) {
        records::DrawGameProgress(
            hdc, kPlots, pupilRecords.progress.games[static_cast<std::size_t>(pupilRecords.progressGame)],
            pupilRecords.showing == Showing::Weeks ? records::Spacing::Weeks : records::Spacing::Days);
    } else {
        const HFONT line = shell::TextFont(hdc, kLineSize);
        SelectObject(hdc, line);
        SetTextColor(hdc, shell::kBlue);
        shell::DrawTextAt(hdc, 24, 120, "No board recorded in the last eight weeks.");
        SelectObject(hdc, previous);
        DeleteObject(line);
    }
}

void ProgressCommand(HWND window, int id) {
    const int games = static_cast<int>(pupilRecords.progress.games.size());
    // The range ends at the number of games in this pupil's progress, not at kGameCount, so the
    // index stays inside the list.
    if (id >= kFirstProgressGameId && id < kFirstProgressGameId + games) {
        pupilRecords.progressGame = id - kFirstProgressGameId;
        // The radio buttons check themselves; only the painted part has to be renewed.
        InvalidateRect(window, nullptr, TRUE);
        return;
    }
    switch (id) {
    case kByDayId:
    case kByWeekId:
    case kLastBoardsId:
        pupilRecords.showing = id == kByWeekId ? Showing::Weeks : id == kByDayId ? Showing::Days : Showing::LastBoards;
        InvalidateRect(window, nullptr, TRUE);
        return;
    case kExportCsvId: ExportCsv(window); return;
    case kSaveReportId: SaveReport(window); return;
    case kProgressBackId: OpenPupils(window); return;
    default: return;
    }
}

bool IsReportRun(int argc, char** argv) { return argc >= 2 && std::strcmp(argv[1], kReportOption) == 0; }

// Ends with 2 for wrong arguments, 1 when the report cannot be made and 0 once it is saved. The
// reason goes to stderr; SaveReport sees only the code.
int ReportRun(int argc, char** argv) {
    std::int64_t pupil = 0;
    char* end = nullptr;
    if (argc == 5) pupil = std::strtoll(argv[3], &end, 10);
    // The count is tested first, so end is set and argv[3] exists when they are looked at. "12x"
    // fails because end stops at the x, an empty word because no digit was read, and 0 because ids
    // must be positive.
    if (argc != 5 || end == argv[3] || *end != '\0' || pupil <= 0) {
        std::fprintf(stderr, "usage: classroom-games %s RECORDS PUPIL FILE\n", kReportOption);
        return 2;
    }
    records::StoreOptions options;
    options.path = argv[2];
    records::Store store(options);
    if (store.RecordingAside()) {
        std::fprintf(stderr, "classroom-games: %s\n", store.Problem().c_str());
        return 1;
    }
    std::string name;
    for (const records::Pupil& p : store.Pupils()) {
        if (p.id == pupil) name = p.name;
    }
    // An empty name doubles as the mark that no pupil had this id.
    if (name.empty()) {
        std::fprintf(stderr, "classroom-games: there is no pupil %s in %s\n", argv[3], argv[2]);
        return 1;
    }
    // One reading of the clock serves both the query and the drawing, so the two agree on what
    // "now" is.
    const std::int64_t now = records::WallClockMs();
    records::Progress progress = store.QueryProgress(pupil, now);
    progress.pupilName = name;
    std::string why;
    if (!records::SaveReportPng(progress, now, argv[4], &why)) {
        std::fprintf(stderr, "classroom-games: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace chooser

#endif
