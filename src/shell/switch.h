// The switch: the one way a switch press and the scanner's step reach the screen,
// for the games' frame and the Chooser alike.
//
// A `Switch` joins a scanner to a window: its step timer (started, restarted at a
// new turn, stopped when nothing is scanned), the step shown on the button in turn
// (hidden or shown), the capture that makes every press in the window the switch's,
// the guard against a press too soon after the last, and the wait while a new
// screen settles. What is scanned comes from the owner (`scanned`): a board, one
// button, the Chooser's games, or nothing. The teacher's `SwitchOptions` say how a
// press counts (at once, once held, or as it is let go) and whether one switch or
// two play; a press that counts picks what is in turn at that moment.
#pragma once

#include "platform/winapi.h"
#include "shell/highlight.h"
#include "shell/preferences.h"
#include "shell/scanner.h"

namespace shell {

// Which switch a press is: the one switch, or of two the one that moves the turn
// on and the one that picks; None: no switch at all (another key, say).
enum class SwitchRole { None, Any, Move, Pick };

// Why a press was ignored.
enum class IgnoredReason {
    Settling,       // a mouse press while a new screen settles
    Guard,          // too soon after the last press that counted
    HoldTooShort,   // let go before the hold time
    NothingInTurn,  // nothing is in turn (the screen settles, the pause past the last button)
    PickedLast,     // the number in turn is the one just picked
};

// The teacher's preferences for how presses count and the turn moves.
struct SwitchOptions {
    int switches = 1;             // 1: the scanner steps by itself; 2: step scanning
    UINT guardMs = 0;             // a press this soon after the last that counted is ignored (0: none)
    UINT holdMs = 0;              // a press counts once held this long (0: at once)
    bool countOnRelease = false;  // a press counts as it is let go
    bool ignoredCue = false;      // an ignored press is heard ("not now")
};

// A press that is down and has not counted yet (a hold time, or counting on release).
struct PendingPress {
    bool down = false;
    bool counted = false;
    int source = 0;  // a key's code, or a mouse button (kLeftButton, kRightButton)
    SwitchRole role = SwitchRole::None;
    bool mouse = false;
    DWORD downMs = 0;
    bool settledAtDown = true;  // a mouse press that went down while the screen settled never counts
};
constexpr int kLeftButton = -1;
constexpr int kRightButton = -2;
// The source of a press or release message: its key, or its mouse button.
int PressSource(UINT message, WPARAM wParam);

struct Switch {
    Scanner* scanner = nullptr;
    SwitchGuard* guard = nullptr;
    HWND window = nullptr;  // whose timers and capture these are
    UINT_PTR stepTimerId = 0;
    UINT_PTR settleTimerId = 0;  // 0: screens do not settle
    // True: the step timer runs only while something is scanned and starts again at
    // the moment a new turn begins, whose first step is taken at once (the frame).
    // False: the owner's timer runs at the step all the time and a new turn begins
    // at its next tick (the Chooser, whose timer also looks at the running game).
    bool turnsBeginAtOnce = true;
    // What is scanned now, in `*view`; false when nothing is.
    bool (*scanned)(BoardView* view) = nullptr;
    // Whether the switch plays the screen shown, beyond settling: the window then
    // holds the capture.
    bool (*plays)() = nullptr;
    bool settling = false;  // a new screen settles: mouse presses are ignored, nothing is in turn
    bool waiting = false;   // the owner holds the next turn back (a closing cue plays)
    // How the button in turn looks (the owner's preference): it vanishes and comes
    // back, or it stays and is framed.
    Highlight highlight;
    HWND frame = nullptr;   // the frame standing, if any
    HWND framed = nullptr;  // the button it surrounds
    SwitchOptions options;
    UINT stepMs = 300;         // the step timer's period
    bool stepTimerOn = false;  // it runs
    UINT_PTR holdTimerId = 0;  // counts a press held long enough (0: no hold time)
    PendingPress pending;
};

// With two switches (and scanning on) nothing moves by itself: one switch moves
// the turn, the other picks.
bool StepScanning(const Switch& s);

// Which switch a message is (WM_KEYDOWN / WM_KEYUP with its key, WM_LBUTTONDOWN,
// WM_RBUTTONDOWN and their releases). One switch: any key and a left press; right
// presses are none. Two switches: Space and 1 move, Enter and 2 pick, a left press
// moves and a right press picks; other keys are none.
SwitchRole RoleOf(const Switch& s, UINT message, WPARAM wParam);

// A switch goes down, comes up, or its hold timer (holdTimerId) ticks. True when a
// press counted now and the owner picks what is in turn (PressedItem); a move of
// two switches' turn, a wake from rest and an ignored press are the switch's own
// and give false. Without a hold time or counting on release a press counts as it
// goes down, as it always did. What is in turn when the press counts - at its
// hold time, or its release - is what it picks: the pupil sees the turn then.
bool SwitchDown(Switch& s, int source, SwitchRole role, bool mouse);
bool SwitchUp(Switch& s, int source);
bool SwitchHoldTimer(Switch& s);

// Every ignored press goes through here: the "not now" cue when the teacher chose
// it and the switch plays (never over a cue still playing: a pick's own cue is
// not cut off by the bounce after it).
void IgnorePress(Switch& s, IgnoredReason reason);

// How the button in turn is shown: hidden for half of each blink, shown again.
void ShowStep(const BoardView& view, const ScanStep& step);

// Every live button of `view` shown: none is left hidden when scanning stops.
void ShowEveryButton(const BoardView& view);

// With the frame highlight: the frame stands around the button a press would pick
// now (PressedItem), and around nothing when a press picks nothing; it moves, or
// goes, as soon as that changes. Nothing with the vanishing highlight.
void ShowHighlight(Switch& s);

// One scanner step, shown on the button it names (or by the frame). With nothing scanned, a switch
// whose turns begin at once stops its step timer: an idle screen sleeps.
void SwitchTick(Switch& s);

// The step timer at `stepMs`, and stopped.
void StartStepTimer(Switch& s, UINT stepMs);
void StopStepTimer(Switch& s);

// A new turn set by a choice, a take or a settled screen begins now (its first
// step, a hide) and the step timer starts again from here. Nothing begins while the
// screen settles, the owner waits, or nothing is scanned; nor for a switch whose
// turns wait for the next tick.
void BeginPendingTurn(Switch& s, UINT stepMs);

// The window holds the capture while the switch plays or the screen settles or
// waits (every press in it, on a button, the background or a margin, is its own),
// and lets it go otherwise.
void HoldPressesWhileNeeded(Switch& s);

// For this long after a new screen comes up (the games' Board and Finished screens,
// a switch user's Setup screen), mouse presses are ignored and nothing is in turn:
// a key picks nothing either. The first turn begins when it ends.
constexpr int kSettleMs = 500;

// A new screen settles for kSettleMs; at the settle timer's tick the owner ends it
// (and then lets a pending turn begin).
void StartSettling(Switch& s);
void EndSettling(Switch& s);

// The item a press picks now, or kNoSlot (nothing scanned, nothing in turn).
int PressedItem(const Switch& s);

}  // namespace shell
