// The switch, shared by the games' frame and the Chooser.
#include "shell/switch.h"

#include "shell/recorder.h"
#include "shell/scan_sound.h"
#include "shell/sound.h"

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

namespace {
// Two switches: the turn goes to the next live button from the scanner's slot on
// (past the column's last, to the first of the other column, or of the same one),
// and that button is hidden or framed until the next move.
void TakeStep(Switch& s, const BoardView& view) {
    Scanner& sc = *s.scanner;
    for (int tries = 0; tries <= view.columns; ++tries) {
        sc.blinkTicks = 0;
        sc.blinkPhase = false;
        const ScanStep step = Tick(sc, view);
        RecordScanStep(step, sc);
        if (step.item != kNoSlot) {
            if (Framing(s)) {
                ShowHighlight(s);
            } else {
                ShowStep(view, step);
            }
            SoundTheTurn(s, view, step);
            return;
        }
        sc.slot = 0;
        if (view.columns > 1) sc.column = (sc.column + 1) % view.columns;
    }
    ShowHighlight(s);
}

// Two switches: the button in turn comes back and the next one takes the turn.
void MoveTurn(Switch& s, const BoardView& view) {
    Scanner& sc = *s.scanner;
    if (sc.pickSlot != kNoSlot && sc.pickSlot < view.slots) {
        const int item = view.item(view.board, sc.column, sc.pickSlot);
        if (!Framing(s) && view.live(view.board, sc.column, item)) {
            if (HWND button = view.button(view.board, sc.column, item)) ShowWindow(button, SW_SHOWNORMAL);
        }
        sc.slot = sc.pickSlot + 1;
    }
    TakeStep(s, view);
}
}  // namespace

void SwitchTick(Switch& s) {
    BoardView view;
    if (!s.scanned(&view)) {
        if (s.turnsBeginAtOnce) StopStepTimer(s);
        ShowHighlight(s);
        return;
    }
    if (StepScanning(s)) {
        // Nothing moves by itself: only a new turn's first step is taken.
        if (s.scanner->turnPending) TakeStep(s, view);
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
    if (step.rests) {
        // Nothing blinks and the timer sleeps until a press wakes the scanner.
        StopStepTimer(s);
        PlayCue(kCueRest);
    }
}

void StartStepTimer(Switch& s, UINT stepMs) {
    SetTimer(s.window, s.stepTimerId, stepMs, nullptr);
    s.stepTimerOn = true;
}

void StopStepTimer(Switch& s) {
    KillTimer(s.window, s.stepTimerId);
    s.stepTimerOn = false;
}

void BeginPendingTurn(Switch& s, UINT stepMs) {
    BoardView view;
    const bool atOnce = s.turnsBeginAtOnce || StepScanning(s);
    if (!atOnce || !s.scanner->turnPending || s.settling || s.waiting) return;
    if (!s.scanned(&view)) return;
    SwitchTick(s);
    if (!StepScanning(s)) StartStepTimer(s, stepMs);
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

bool StepScanning(const Switch& s) { return s.options.switches == 2 && s.scanner->scanningOn; }

int PressSource(UINT message, WPARAM wParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return kLeftButton;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return kRightButton;
    return static_cast<int>(wParam);
}

SwitchRole RoleOf(const Switch& s, UINT message, WPARAM wParam) {
    const bool two = StepScanning(s);
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return two ? SwitchRole::Move : SwitchRole::Any;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return two ? SwitchRole::Pick : SwitchRole::None;
    if (message != WM_KEYDOWN && message != WM_KEYUP) return SwitchRole::None;
    if (!two) return SwitchRole::Any;
    if (wParam == VK_SPACE || wParam == '1') return SwitchRole::Move;
    if (wParam == VK_RETURN || wParam == '2') return SwitchRole::Pick;
    return SwitchRole::None;
}

namespace {
IgnoredBecause AsRecorded(IgnoredReason reason) {
    switch (reason) {
    case IgnoredReason::Settling: return IgnoredBecause::Settling;
    case IgnoredReason::Guard: return IgnoredBecause::Guard;
    case IgnoredReason::HoldTooShort: return IgnoredBecause::HoldTooShort;
    case IgnoredReason::NothingInTurn: return IgnoredBecause::NothingInTurn;
    case IgnoredReason::PickedLast: return IgnoredBecause::PickedLast;
    }
    return IgnoredBecause::NothingInTurn;
}
}  // namespace

void IgnorePress(Switch& s, IgnoredReason reason) {
    IgnorePress(AsRecorded(reason));  // the board's records, when a launcher reads them
    if (!s.options.ignoredCue || !s.scanner->scanningOn || s.plays == nullptr || !s.plays()) return;
    if (GetSoundTimeLeft() > 0) return;
    PlayCue(kCueNotNow);
}

namespace {
// Why a press picks nothing now (false: it picks an item).
bool PicksNothing(const Switch& s, IgnoredReason* why) {
    *why = IgnoredReason::NothingInTurn;
    BoardView view;
    if (!s.scanned(&view)) return true;
    if (Press(*s.scanner, view) != kNoSlot) return false;
    if (s.settling) {
        *why = IgnoredReason::Settling;  // a key while the screen settles
        return true;
    }
    const Scanner& sc = *s.scanner;
    if (view.skipsLastPicked && !sc.resting && sc.pickSlot != kNoSlot && sc.pickSlot < view.slots) {
        const int item = view.item(view.board, sc.column, sc.pickSlot);
        if (view.live(view.board, sc.column, item) && item == sc.lastPicked) *why = IgnoredReason::PickedLast;
    }
    return true;
}

// A rested scanner wakes: the turn starts at the first live button.
void Wake(Switch& s) {
    ScanFrom(*s.scanner, s.scanner->column);
    if (s.turnsBeginAtOnce) {
        BeginPendingTurn(s, s.stepMs);
    } else {
        StartStepTimer(s, s.stepMs);
    }
    ShowHighlight(s);
}

// A press counts now: the settle wait (for a mouse press, also when it went down
// while the screen settled), the guard, a wake, two switches' move; else the
// owner picks.
bool Count(Switch& s, SwitchRole role, bool mouse, bool settledAtDown) {
    if (mouse && (s.settling || !settledAtDown)) {
        IgnorePress(s, IgnoredReason::Settling);
        return false;
    }
    if (!s.scanner->scanningOn) return true;
    if (!AdmitSwitchPress(*s.guard, GetTickCount(), s.options.guardMs)) {
        IgnorePress(s, IgnoredReason::Guard);
        return false;
    }
    PressHeard(*s.scanner);
    if (s.scanner->resting) {
        Wake(s);
        return false;
    }
    if (role == SwitchRole::Move) {
        BoardView view;
        if (s.settling || s.waiting || !s.scanned(&view)) {
            IgnorePress(s, IgnoredReason::NothingInTurn);
        } else {
            MoveTurn(s, view);
        }
        return false;
    }
    IgnoredReason why{};
    if (PicksNothing(s, &why)) IgnorePress(s, why);
    return true;
}

void StopHoldTimer(Switch& s) {
    if (s.holdTimerId != 0) KillTimer(s.window, s.holdTimerId);
}
}  // namespace

bool SwitchDown(Switch& s, int source, SwitchRole role, bool mouse) {
    if (role == SwitchRole::None) return false;
    const bool held = s.scanner->scanningOn && (s.options.holdMs > 0 || s.options.countOnRelease);
    if (!held) return Count(s, role, mouse, true);
    // A second press while one is held takes its place.
    StopHoldTimer(s);
    s.pending = PendingPress{.down = true, .source = source, .role = role, .mouse = mouse, .downMs = GetTickCount()};
    s.pending.settledAtDown = !s.settling;
    if (!s.options.countOnRelease && s.holdTimerId != 0) SetTimer(s.window, s.holdTimerId, s.options.holdMs, nullptr);
    return false;
}

bool SwitchUp(Switch& s, int source) {
    const PendingPress p = s.pending;
    if (!p.down || p.source != source) return false;
    s.pending = PendingPress{};
    if (!s.options.countOnRelease) {
        StopHoldTimer(s);
        if (!p.counted) IgnorePress(s, IgnoredReason::HoldTooShort);
        return false;
    }
    if (GetTickCount() - p.downMs < s.options.holdMs) {
        IgnorePress(s, IgnoredReason::HoldTooShort);
        return false;
    }
    return Count(s, p.role, p.mouse, p.settledAtDown);
}

bool SwitchHoldTimer(Switch& s) {
    StopHoldTimer(s);
    if (!s.pending.down || s.pending.counted || s.options.countOnRelease) return false;
    s.pending.counted = true;
    return Count(s, s.pending.role, s.pending.mouse, s.pending.settledAtDown);
}

int PressedItem(const Switch& s) {
    BoardView view;
    if (!s.scanned(&view)) return kNoSlot;
    return Press(*s.scanner, view);
}

}  // namespace shell
