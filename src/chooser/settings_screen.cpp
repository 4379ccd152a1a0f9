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

#include "chooser/state.h"
#include "shell/fonts.h"
#include "shell/layouts.h"

namespace chooser {
namespace {

constexpr int kHeadingSize = 400;
constexpr int kLineSize = 160;
constexpr int kLabelX = 20;
constexpr int kControlX = 300;
constexpr int kRowHeight = 26;
constexpr int kSmall = 30;  // the - and + buttons

// The rows, top to bottom.
constexpr int kDisplayY = 100;
constexpr int kSwitchY = 140;
constexpr int kStepY = 180;
constexpr int kGuardY = 220;
constexpr int kSoundY = 260;
constexpr int kFeedbackY = 300;
constexpr int kNoticeY = 350;
constexpr int kNoticeBottom = 416;  // above the buttons
constexpr int kNoticeWidth = 742 - 2 * kLabelX;
constexpr int kSmallLineSize = 120;  // a notice too long for three lines at kLineSize
constexpr int kButtonsY = 420;

constexpr int kStepStepMs = 100;
constexpr int kGuardStepMs = 100;
constexpr int kVolumeStep = 10;

constexpr const char* kDisplayCaptions[] = {"as it opens", "maximised", "full screen"};
constexpr platform::DisplayMode kDisplayModes[] = {platform::DisplayMode::AsOpened, platform::DisplayMode::Maximised,
                                                   platform::DisplayMode::Fullscreen};
constexpr const char* kBlinkCaptions[] = {"2", "3", "4", "5"};

HWND Control(HWND parent, const char* caption, DWORD style, int x, int y, int width, int height, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

void Check(HWND window, int id, bool on) { SendMessageA(GetDlgItem(window, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// A value with a - button before it and a + button after it.
void Stepper(HWND window, int y, int downId, int upId) {
    Control(window, "-", WS_GROUP | BS_PUSHBUTTON, kControlX, y, kSmall, kRowHeight, downId);
    Control(window, "+", WS_GROUP | BS_PUSHBUTTON, kControlX + 140, y, kSmall, kRowHeight, upId);
}

// What can be changed follows what is on: the switch settings only for a
// switch user, the volume only with sound.
void EnableDependents(HWND window) {
    const Settings& e = state.editing;
    for (int i = 0; i < 4; ++i) EnableWindow(GetDlgItem(window, kFirstBlinkId + i), e.switchUser);
    for (int id : {kStepDownId, kStepUpId, kGuardDownId, kGuardUpId}) EnableWindow(GetDlgItem(window, id), e.switchUser);
    for (int id : {kVolumeDownId, kVolumeUpId}) EnableWindow(GetDlgItem(window, id), e.soundOn);
    // Shown only for a switch user: without one the screen is as it always was.
    if (HWND choices = GetDlgItem(window, kChoicesId)) ShowWindow(choices, e.switchUser ? SW_SHOWNORMAL : SW_HIDE);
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

int Stepped(int value, int step, int low, int high) { return std::clamp(value + step, low, high); }

}  // namespace

void ShowSettingsPage(HWND window) {
    ClearScreen(window);
    state.view = View::Settings;
    const Settings& e = state.editing;
    for (int i = 0; i < 3; ++i) {
        Control(window, kDisplayCaptions[i], (i == 0 ? WS_GROUP : 0) | BS_AUTORADIOBUTTON, kControlX + i * 130,
                kDisplayY, 120, kRowHeight, kFirstDisplayId + i);
        Check(window, kFirstDisplayId + i, e.display == kDisplayModes[i]);
    }
    Control(window, "Scanning on", WS_GROUP | BS_AUTOCHECKBOX, kControlX, kSwitchY, 130, kRowHeight, kSwitchUserId);
    Check(window, kSwitchUserId, e.switchUser);
    for (int i = 0; i < 4; ++i) {
        Control(window, kBlinkCaptions[i], (i == 0 ? WS_GROUP : 0) | BS_AUTORADIOBUTTON, kControlX + 215 + i * 44,
                kSwitchY, 40, kRowHeight, kFirstBlinkId + i);
        Check(window, kFirstBlinkId + i, e.blinkCount == i + platform::kMinBlinks);
    }
    Stepper(window, kStepY, kStepDownId, kStepUpId);
    Stepper(window, kGuardY, kGuardDownId, kGuardUpId);
    Control(window, "On", WS_GROUP | BS_AUTOCHECKBOX, kControlX, kSoundY, 60, kRowHeight, kSoundId);
    Check(window, kSoundId, e.soundOn);
    Control(window, "-", WS_GROUP | BS_PUSHBUTTON, kControlX + 170, kSoundY, kSmall, kRowHeight, kVolumeDownId);
    Control(window, "+", WS_GROUP | BS_PUSHBUTTON, kControlX + 290, kSoundY, kSmall, kRowHeight, kVolumeUpId);
    Control(window, "Save", WS_GROUP | BS_PUSHBUTTON, kControlX, kButtonsY, 110, 34, kSaveId);
    Control(window, "Cancel", WS_GROUP | BS_PUSHBUTTON, kControlX + 130, kButtonsY, 110, 34, kCancelId);
    CreateWindowExA(0, "button", "Each game's Setup...", WS_CHILD | WS_GROUP | BS_PUSHBUTTON, kLabelX, kButtonsY, 200,
                    34, window, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kChoicesId)), nullptr, nullptr);
    EnableDependents(window);
}

void OpenSettings(HWND window) {
    state.editing = state.settings;
    ShowSettingsPage(window);
}

void PaintSettings(HDC hdc) {
    const Settings& e = state.editing;
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    Line(hdc, 20, 0, "Settings");
    const HFONT line = shell::TextFont(hdc, kLineSize);
    SelectObject(hdc, line);
    SetTextColor(hdc, shell::kBlue);
    Line(hdc, 24, 62, "Every game started from the Chooser opens with these");
    SetTextColor(hdc, shell::kBlack);
    Line(hdc, kLabelX, kDisplayY, "The game window");
    Line(hdc, kLabelX, kSwitchY, "This pupil uses a switch");
    Line(hdc, kControlX + 150, kSwitchY, "Blinks");
    Line(hdc, kLabelX, kStepY, "Each blink lasts");
    Line(hdc, kControlX + 45, kStepY, std::to_string(e.scanStepMs) + " ms");
    if (e.switchUser) Line(hdc, kControlX + 190, kStepY, "one button's turn: " + TurnText(e.blinkCount, e.scanStepMs));
    Line(hdc, kLabelX, kGuardY, "Ignore a second press within");
    Line(hdc, kControlX + 45, kGuardY, e.switchGuardMs == 0 ? std::string("0 ms (off)")
                                                            : std::to_string(e.switchGuardMs) + " ms");
    Line(hdc, kLabelX, kSoundY, "Sound");
    Line(hdc, kControlX + 80, kSoundY, "Volume");
    Line(hdc, kControlX + 210, kSoundY, std::to_string(e.volumePercent) + " %");
    Line(hdc, kLabelX, kFeedbackY, "Feedback address");
    Line(hdc, kControlX, kFeedbackY,
         e.feedbackAddress.empty() ? std::string("the suite's own") : e.feedbackAddress + " (the school's)");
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
    if (id >= kFirstDisplayId && id < kFirstDisplayId + 3) e.display = kDisplayModes[id - kFirstDisplayId];
    if (id == kSwitchUserId) e.switchUser = !e.switchUser;
    if (id >= kFirstBlinkId && id < kFirstBlinkId + 4) e.blinkCount = id - kFirstBlinkId + platform::kMinBlinks;
    if (id == kStepDownId || id == kStepUpId)
        e.scanStepMs = Stepped(e.scanStepMs, id == kStepUpId ? kStepStepMs : -kStepStepMs, platform::kMinScanStepMs,
                               platform::kMaxScanStepMs);
    if (id == kGuardDownId || id == kGuardUpId)
        e.switchGuardMs = Stepped(e.switchGuardMs, id == kGuardUpId ? kGuardStepMs : -kGuardStepMs, 0,
                                  platform::kMaxSwitchGuardMs);
    if (id == kSoundId) e.soundOn = !e.soundOn;
    if (id == kVolumeDownId || id == kVolumeUpId)
        e.volumePercent = Stepped(e.volumePercent, id == kVolumeUpId ? kVolumeStep : -kVolumeStep, 0, platform::kMaxVolume);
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

std::string TurnText(int blinkCount, int scanStepMs) {
    // A turn: each blink a hide and a show, then one quiet step.
    const int tenths = ((2 * blinkCount + 1) * scanStepMs + 50) / 100;
    char text[16];
    if (tenths % 10 == 0) {
        std::snprintf(text, sizeof text, "%d s", tenths / 10);
    } else {
        std::snprintf(text, sizeof text, "%d.%d s", tenths / 10, tenths % 10);
    }
    return text;
}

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
