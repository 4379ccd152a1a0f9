// The switch, shared by the games' frame and the Chooser.
#include "shell/switch.h"

#include "shell/recorder.h"
#include "shell/scan_sound.h"

namespace shell {

void ShowStep(const BoardView& view, const ScanStep& step) {
    if (step.action == Blink::None) return;
    ShowWindow(view.button(view.board, step.column, step.item), step.action == Blink::Show ? SW_SHOWNORMAL : SW_HIDE);
}

void ShowEveryButton(const BoardView& view) {
    for (int column = 0; column < view.columns; ++column) {
        for (int slot = 0; slot < view.slots; ++slot) {
            const int item = view.item(view.board, column, slot);
            if (!view.live(view.board, column, item)) continue;
            if (HWND button = view.button(view.board, column, item)) ShowWindow(button, SW_SHOWNORMAL);
        }
    }
}

namespace {
bool Framing(const Switch& s) { return s.highlight.style == HighlightStyle::Frame; }

// The last child made: it is painted after every other.
HWND LastChild(HWND parent) {
    HWND last = nullptr;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM found) {
            *reinterpret_cast<HWND*>(found) = child;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&last));
    return last;
}

// The frame around `button` (nullptr: none). It is made again when a button made
// since (a number given back) would be painted over it.
void FrameButton(Switch& s, HWND button) {
    if (button == s.framed && button == nullptr) return;
    if (button == s.framed && IsWindow(s.frame) && LastChild(GetParent(s.frame)) == s.frame) return;
    if (IsWindow(s.frame)) DestroyWindow(s.frame);  // what it covered is painted again
    s.frame = button != nullptr ? MakeFrame(button, s.highlight) : nullptr;
    s.framed = button;
}
}  // namespace

void ShowHighlight(Switch& s) {
    if (!Framing(s)) return;
    BoardView view;
    HWND button = nullptr;
    if (s.scanned(&view)) {
        const int item = Press(*s.scanner, view);
        if (item != kNoSlot) button = view.button(view.board, s.scanner->column, item);
    }
    FrameButton(s, button);
}

void SwitchTick(Switch& s) {
    BoardView view;
    if (!s.scanned(&view)) {
        if (s.turnsBeginAtOnce) StopStepTimer(s);
        ShowHighlight(s);
        return;
    }
    const ScanStep step = Tick(*s.scanner, view);
    RecordScanStep(step, *s.scanner);
    if (Framing(s)) {
        ShowHighlight(s);
    } else {
        ShowStep(view, step);
    }
    SoundTheTurn(s, view, step);
}

void StartStepTimer(Switch& s, UINT stepMs) { SetTimer(s.window, s.stepTimerId, stepMs, nullptr); }

void StopStepTimer(Switch& s) { KillTimer(s.window, s.stepTimerId); }

void BeginPendingTurn(Switch& s, UINT stepMs) {
    BoardView view;
    if (!s.turnsBeginAtOnce || !s.scanner->turnPending || s.settling || s.waiting) return;
    if (!s.scanned(&view)) return;
    SwitchTick(s);
    StartStepTimer(s, stepMs);
}

void HoldPressesWhileNeeded(Switch& s) {
    const bool hold = s.settling || s.waiting || (s.plays != nullptr && s.plays());
    if (hold && GetCapture() != s.window) SetCapture(s.window);
    if (!hold && GetCapture() == s.window) ReleaseCapture();
}

void StartSettling(Switch& s) {
    s.settling = true;
    SetTimer(s.window, s.settleTimerId, kSettleMs, nullptr);
}

void EndSettling(Switch& s) {
    KillTimer(s.window, s.settleTimerId);
    s.settling = false;
}

bool AdmitPress(Switch& s, bool mousePress, UINT guardMs) {
    if (mousePress && s.settling) return IgnorePress(IgnoredBecause::Settling);
    if (!s.scanner->scanningOn) return true;
    return AdmitSwitchPress(*s.guard, GetTickCount(), guardMs) || IgnorePress(IgnoredBecause::Guard);
}

int PressedItem(const Switch& s) {
    BoardView view;
    if (!s.scanned(&view)) return kNoSlot;
    return Press(*s.scanner, view);
}

}  // namespace shell
