// The Chooser's settings screen: the teacher's preferences, edited and saved, and
// its second page, each game's Setup choices for a switch user.
//
// It is reached by the mouse, or on a scanning games screen by Ctrl+S only (every
// press there is the switch), so a pupil who plays by switch never lands on it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "chooser/preferences.h"
#include "chooser/state.h"
#include "shell/fonts.h"
#include "shell/layouts.h"

namespace chooser {
namespace {

constexpr int kHeadingSize = 400;
constexpr int kLineSize = 160;
constexpr int kLabelX = kSettingsLabelX;
constexpr int kControlX = kSettingsControlX;
constexpr int kRowHeight = kSettingsRowHeight;

// Below the preferences' rows (preferences.cpp): the notice, then the buttons.
constexpr int kNoticeY = 388;
constexpr int kNoticeBottom = 448;  // above the buttons
constexpr int kNoticeWidth = 742 - 2 * kLabelX;
constexpr int kSmallLineSize = 120;  // a notice too long for three lines at kLineSize
constexpr int kButtonsY = 452;
constexpr int kMoreX = kControlX + 260;  // "More..." and "Back", after Cancel
constexpr int kMoreWidth = 110;

HWND Control(HWND parent, const char* caption, DWORD style, int x, int y, int width, int height, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void Check(HWND window, int id, bool on) {
    SendMessageA(GetDlgItem(window, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A preference's control, as its row says.
void MakeControl(HWND window, const PreferenceRow& row, const Settings& e) {
    switch (row.control) {
    case ControlKind::None: return;
    case ControlKind::Radios:
        for (int i = 0; i < static_cast<int>(row.captions.size()); ++i) {
            Control(window, row.captions[static_cast<std::size_t>(i)], (i == 0 ? WS_GROUP : 0) | BS_AUTORADIOBUTTON,
                    row.x + i * row.spacing, row.y, row.width, kRowHeight, row.firstId + i);
            Check(window, row.firstId + i, row.field.get(e) == row.low + i);
        }
        return;
    case ControlKind::CheckBox:
        Control(window, row.captions[0], WS_GROUP | BS_AUTOCHECKBOX, row.x, row.y, row.width, kRowHeight, row.firstId);
        Check(window, row.firstId, row.field.get(e) != 0);
        return;
    case ControlKind::Stepper:
        Control(window, "-", WS_GROUP | BS_PUSHBUTTON, row.x, row.y, row.width, kRowHeight, row.firstId);
        Control(window, "+", WS_GROUP | BS_PUSHBUTTON, row.x + row.spacing, row.y, row.width, kRowHeight,
                row.firstId + 1);
        return;
    }
}

// How many controls the row's control is.
int ControlCount(const PreferenceRow& row) {
    switch (row.control) {
    case ControlKind::None: return 0;
    case ControlKind::Radios: return static_cast<int>(row.captions.size());
    case ControlKind::CheckBox: return 1;
    case ControlKind::Stepper: return 2;
    }
    return 0;
}

// What can be changed follows what is on: the switch settings only for a
// switch user, the volume only with sound.
void EnableDependents(HWND window) {
    const Settings& e = state.editing;
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.enabled == nullptr || row.page != state.settingsPage) continue;
        for (int i = 0; i < ControlCount(row); ++i) EnableWindow(GetDlgItem(window, row.firstId + i), row.enabled(e));
    }
    // Shown only for a switch user: without one the screen is as it always was.
    if (HWND choices = GetDlgItem(window, kChoicesId)) ShowWindow(choices, e.switchUser ? SW_SHOWNORMAL : SW_HIDE);
    if (HWND more = GetDlgItem(window, kMoreId)) ShowWindow(more, e.switchUser ? SW_SHOWNORMAL : SW_HIDE);
}

// The click on one of the row's controls (`index` of them).
void ChangePreference(const PreferenceRow& row, int index, Settings& e) {
    switch (row.control) {
    case ControlKind::None: return;
    case ControlKind::Radios: row.field.set(e, row.low + index); return;
    case ControlKind::CheckBox: row.field.set(e, row.field.get(e) != 0 ? 0 : 1); return;
    case ControlKind::Stepper:
        row.field.set(e, std::clamp(row.field.get(e) + (index == 1 ? row.step : -row.step), row.low, row.high));
        return;
    }
}

void Line(HDC hdc, int x, int y, const std::string& text) { shell::DrawTextAt(hdc, x, y, text.c_str()); }

int TextWidth(HDC hdc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The notice, wrapped to the screen's width in as many lines as it takes, in a
// smaller font when it does not fit above the buttons.
void PaintNotice(HDC hdc, const std::string& notice) {
    for (int size : {kLineSize, kSmallLineSize}) {
        const HFONT font = shell::TextFont(hdc, size);
        const HGDIOBJ previous = SelectObject(hdc, font);
        const std::vector<std::string> lines = WrappedLines(hdc, notice, kNoticeWidth);
        SIZE extent{};
        GetTextExtentPoint32A(hdc, "Ag", 2, &extent);
        const int lineHeight = std::max<int>(1, extent.cy);
        const bool fits = kNoticeY + static_cast<int>(lines.size()) * lineHeight <= kNoticeBottom;
        if (fits || size == kSmallLineSize) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                Line(hdc, kLabelX, kNoticeY + static_cast<int>(i) * lineHeight, lines[i]);
            }
        }
        SelectObject(hdc, previous);
        DeleteObject(font);
        if (fits) return;
    }
}

}  // namespace

void ShowSettingsPage(HWND window) {
    ClearScreen(window);
    state.view = View::Settings;
    const Settings& e = state.editing;
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.page == state.settingsPage) MakeControl(window, row, e);
    }
    Control(window, "Save", WS_GROUP | BS_PUSHBUTTON, kControlX, kButtonsY, 110, 34, kSaveId);
    Control(window, "Cancel", WS_GROUP | BS_PUSHBUTTON, kControlX + 130, kButtonsY, 110, 34, kCancelId);
    if (state.settingsPage == 0) {
        CreateWindowExA(0, "button", "Each game's Setup...", WS_CHILD | WS_GROUP | BS_PUSHBUTTON, kLabelX, kButtonsY,
                        200, 34, window, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kChoicesId)), nullptr,
                        nullptr);
        // For a switch user, like the choices: without one the page is as it always was.
        CreateWindowExA(0, "button", "More...", WS_CHILD | WS_GROUP | BS_PUSHBUTTON, kMoreX, kButtonsY, kMoreWidth, 34,
                        window, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kMoreId)), nullptr, nullptr);
    } else {
        Control(window, "Back", WS_GROUP | BS_PUSHBUTTON, kMoreX, kButtonsY, kMoreWidth, 34, kMoreBackId);
    }
    if (HasPupils()) Control(window, "Pupils and progress...", WS_GROUP | BS_PUSHBUTTON, 532, 10, 190, 34, kPupilsId);
    EnableDependents(window);
}

void OpenSettings(HWND window) {
    state.editing = state.settings;
    state.settingsPage = 0;
    ShowSettingsPage(window);
}

void PaintSettings(HDC hdc) {
    const Settings& e = state.editing;
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    Line(hdc, 20, 0, "Settings");
    const int headingEnd = 20 + TextWidth(hdc, "Settings");
    const HFONT line = shell::TextFont(hdc, kLineSize);
    SelectObject(hdc, line);
    if (HasPupils()) PaintPupilName(hdc, headingEnd + 16, 522);
    SetTextColor(hdc, shell::kBlue);
    Line(hdc, 24, 62,
         state.settingsPage == 0 ? "Every game started from the Chooser opens with these"
                                 : "More for a pupil who uses a switch");
    SetTextColor(hdc, shell::kBlack);
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.page != state.settingsPage) continue;
        if (row.label != nullptr) Line(hdc, kLabelX, row.y, row.label);
        if (row.caption != nullptr) Line(hdc, row.captionX, row.y, row.caption);
        if (row.value != nullptr) Line(hdc, row.valueX, row.y, row.value(e));
        if (row.note != nullptr) {
            if (const std::string note = row.note(e); !note.empty()) Line(hdc, row.noteX, row.y, note);
        }
    }
    SelectObject(hdc, previous);
    if (!state.notice.empty()) {
        SetTextColor(hdc, shell::kRed);
        PaintNotice(hdc, state.notice);
    }
    DeleteObject(heading);
    DeleteObject(line);
}

void SettingsCommand(HWND window, int id) {
    Settings& e = state.editing;
    if (id == kChoicesId) {
        OpenChoices(window);
        return;
    }
    if (id == kMoreId || id == kMoreBackId) {
        state.settingsPage = id == kMoreId ? 1 : 0;
        ShowSettingsPage(window);
        return;
    }
    if (id == kPupilsId) {
        OpenPupils(window);
        return;
    }
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.page != state.settingsPage) continue;
        if (id >= row.firstId && id < row.firstId + ControlCount(row)) ChangePreference(row, id - row.firstId, e);
    }
    EnableDependents(window);
    InvalidateRect(window, nullptr, TRUE);
    if (id == kSaveId) {
        std::string message;
        if (!SaveSettings(state.options.paths.user, e, message)) {
            Tell(message);
            return;
        }
        state.settings = e;
        state.notice.clear();
        SetScanStep(window);
        OpenGames(window);
    }
    if (id == kCancelId) OpenGames(window);
}

std::string SecondsText(int ms) {
    const int tenths = (ms + 50) / 100;
    char text[16];
    if (tenths % 10 == 0) {
        std::snprintf(text, sizeof text, "%d s", tenths / 10);
    } else {
        std::snprintf(text, sizeof text, "%d.%d s", tenths / 10, tenths % 10);
    }
    return text;
}

// A turn: each blink a hide and a show, then one quiet step.
std::string TurnText(int blinkCount, int scanStepMs) { return SecondsText((2 * blinkCount + 1) * scanStepMs); }

std::vector<std::string> WrappedLines(HDC hdc, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::string word = text.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? text.size() : space + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (TextWidth(hdc, joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line = word;
        // A word wider than the line is broken where it must be.
        while (line.size() > 1 && TextWidth(hdc, line) > width) {
            std::size_t fit = line.size() - 1;
            while (fit > 1 && TextWidth(hdc, line.substr(0, fit)) > width) --fit;
            lines.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace chooser
