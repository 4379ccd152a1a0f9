// The launcher's preferences, applied by the frame.
#include "shell/preferences.h"

#include "shell/scanner.h"
#include "shell/switch.h"

namespace shell {
namespace {

// The struct is zeroed before the call, and zero is what the functions below take as nothing
// handed over. Nothing is cached: each caller asks afresh.
GAMEPREFERENCES Handed() {
    GAMEPREFERENCES p{};
    GetGamePreferences(&p);
    return p;
}

// The feedback address outlives each call: the line is drawn from it.
char g_feedback[sizeof(GAMEPREFERENCES::feedbackAddress)] = {};

}  // namespace

UINT ScanStepMs(UINT own) {
    const UINT handed = Handed().scanStepMs;
    return handed != 0 ? handed : own;
}

bool PresetSwitchAccess(HWND mainWindow, const Game& game) {
    const CommonControls& c = game.controls;
    const GAMEPREFERENCES p = Handed();
    if (!p.scanningOn) return false;
    // The ScanningBox's click: the tick, scanning on, the blink buttons enabled.
    SendMessageA(GetDlgItem(mainWindow, c.scanningId), BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK only moves the tick and sends no click, so the scanner's state and the blink
    // buttons have to be set here as well.
    Scanning().scanningOn = true;
    for (int i = 0; i < 4; ++i) EnableWindow(GetDlgItem(mainWindow, c.firstBlinkId + i), TRUE);
    // Any other count leaves the scanner's count and the radio checks as they were. Button i
    // stands for i + 2 blinks, so a count of 4 checks i = 2, the third button.
    if (p.blinkCount >= 2 && p.blinkCount <= 5) {
        // A BlinkRadio's click: the count, and the check on that button alone.
        Scanning().blinkCount = p.blinkCount;
        for (int i = 0; i < 4; ++i) {
            SendMessageA(GetDlgItem(mainWindow, c.firstBlinkId + i), BM_SETCHECK,
                         i == p.blinkCount - 2 ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    if (game.presetSetup != nullptr) game.presetSetup(game, mainWindow, p);
    return true;
}

bool AdmitSwitchPress(SwitchGuard& guard, DWORD nowMs, UINT guardMs) {
    // Unsigned subtraction stays right when the tick count wraps: lastMs 4294967290 and nowMs 10
    // give 16 ms. A refused press leaves lastMs alone, so repeated presses do not lengthen the
    // wait.
    if (guardMs != 0 && guard.pressed && nowMs - guard.lastMs < guardMs) return false;
    guard.pressed = true;
    guard.lastMs = nowMs;
    return true;
}

UINT SwitchGuardMs() { return Handed().switchGuardMs; }

Highlight HandedHighlight() {
    const GAMEPREFERENCES p = Handed();
    Highlight h;
    h.style = p.highlightFrame ? HighlightStyle::Frame : HighlightStyle::Vanish;
    // Handed-over colours count from 1 and the enum from 0; 0 or a number above 4 keeps the
    // Highlight's own colour.
    if (p.highlightColour >= 1 && p.highlightColour <= 4)
        h.colour = static_cast<HighlightColour>(p.highlightColour - 1);
    // A width out of range is dropped, not clamped.
    if (p.highlightWidth >= kMinFrameWidth && p.highlightWidth <= kMaxFrameWidth) h.width = p.highlightWidth;
    return h;
}

SwitchOptions HandedSwitchOptions() {
    const GAMEPREFERENCES p = Handed();
    SwitchOptions o;
    o.switches = p.switches == 2 ? 2 : 1;
    o.guardMs = p.switchGuardMs;
    o.holdMs = p.holdMs;
    o.countOnRelease = p.countOnRelease != FALSE;
    o.ignoredCue = p.ignoredCue != FALSE;
    return o;
}

void HandedScannerOptions(Scanner& scanner) {
    const GAMEPREFERENCES p = Handed();
    // RestartTurn copies this into extraSteps, so it takes effect from the next new turn; Tick
    // reads restAfterLoops at the end of each pass.
    scanner.firstTurnSteps = p.firstTurnSteps;
    scanner.restAfterLoops = p.restAfterLoops;
}

const char* FeedbackAddress(const char* own) {
    const GAMEPREFERENCES p = Handed();
    if (p.feedbackAddress[0] == '\0') return own;
    // The local p ends with this call, hence the copy; a later call overwrites the text behind a
    // pointer returned earlier.
    lstrcpyA(g_feedback, p.feedbackAddress);
    return g_feedback;
}

}  // namespace shell
