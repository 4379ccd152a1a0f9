// The Chooser's settings screen: the teacher's preferences, edited and saved.
//
// It is reached by the mouse only (its button takes no switch press), so a pupil
// who plays by switch never lands on it.
#include <algorithm>
#include <cstdint>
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
}

void Line(HDC hdc, int x, int y, const std::string& text) { shell::DrawTextAt(hdc, x, y, text.c_str()); }

int Stepped(int value, int step, int low, int high) { return std::clamp(value + step, low, high); }

}  // namespace

void OpenSettings(HWND window) {
    ClearScreen(window);
    state.view = View::Settings;
    state.editing = state.settings;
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
    EnableDependents(window);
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
    Line(hdc, kLabelX, kGuardY, "Ignore a second press within");
    Line(hdc, kControlX + 45, kGuardY, e.switchGuardMs == 0 ? std::string("0 ms (off)")
                                                            : std::to_string(e.switchGuardMs) + " ms");
    Line(hdc, kLabelX, kSoundY, "Sound");
    Line(hdc, kControlX + 80, kSoundY, "Volume");
    Line(hdc, kControlX + 210, kSoundY, std::to_string(e.volumePercent) + " %");
    Line(hdc, kLabelX, kFeedbackY, "Feedback address");
    Line(hdc, kControlX, kFeedbackY,
         e.feedbackAddress.empty() ? std::string("the suite's own") : e.feedbackAddress + " (the school's)");
    if (!state.notice.empty()) {
        SetTextColor(hdc, shell::kRed);
        Line(hdc, kLabelX, kNoticeY, state.notice);
    }
    SelectObject(hdc, previous);
    DeleteObject(heading);
    DeleteObject(line);
}

void SettingsCommand(HWND window, int id) {
    Settings& e = state.editing;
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

}  // namespace chooser
