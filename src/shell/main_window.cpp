// The main window: entry point, window procedure, command chain and screen flow.
#include "shell/main_window.h"

#include "shell/board.h"
#include "shell/layouts.h"
#include "shell/preferences.h"
#include "shell/random.h"
#include "shell/recorder.h"
#include "shell/scan_sound.h"
#include "shell/scanner.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace shell {

namespace {
ShellState shellState;

constexpr int kMainLeft = 25;
constexpr int kMainTop = 30;
constexpr int kMainWidth = 750;
constexpr int kMainHeight = 520;
// The scanner's step: runs only while something is scanned, and starts again at
// the moment each new turn begins.
constexpr UINT_PTR kScanTimerId = 1;
constexpr UINT kScanTimerMs = 300;
// Times kSettleMs after a screen change: a second timer, stopped at its first tick.
constexpr UINT_PTR kSettleTimerId = 2;
// After a board played by the switch, the ReturnButton's first turn waits for the
// closing cue to end, and at least kClosingPauseMs after the last pick: a one-shot timer.
constexpr UINT_PTR kClosingTimerId = 3;
constexpr DWORD kClosingPauseMs = 1000;
// Counts a switch press once it has been held for the teacher's hold time: a one-shot timer.
constexpr UINT_PTR kHoldTimerId = 4;
constexpr const char* kStartUpFailure = "This program requires Windows NT!";

const Game& CurrentGame() { return *shellState.game; }

// ---- The three screens: what entering each makes, and its paint ----------------------

void EnterSetup(const Game& game, HWND window) {
    const CommonControls& c = game.controls;
    if (game.createOptions != nullptr) game.createOptions(game, window);
    if (c.scanningBeforeStart) CreateScanningBox(window, c);
    CreateStartButton(window, c);
    if (game.createOptionsAfterStart != nullptr) game.createOptionsAfterStart(game, window);
    if (!c.scanningBeforeStart) CreateScanningBox(window, c);
    CreateBlinkRadios(window, c);
    RecordBoardEnd(records::Ending::Left);
}

void PaintSetup(const Game& game, HWND, HDC hdc) { PaintSetupTexts(hdc, game); }

void EnterBoard(const Game& game, HWND) {
    if (game.seedsAtBoardStart) SeedFromLocalTime();
    if (game.fillBoard != nullptr) game.fillBoard(game);
    game.board->makeButtons(game);
    StartScan(Scanning());
    ShowCursor(Scanning().scanningOn ? FALSE : TRUE);
    RecordBoardStart(game, ScanStepMs(kScanTimerMs));
}

// The one button a switch user's Setup screen (the StartButton) or the Finished
// screen after a board played by the switch (the ReturnButton) scans.
HWND ScannedButton() {
    const CommonControls& c = shellState.game->controls;
    return GetDlgItem(shellState.mainWindow, shellState.screen == Screen::Setup ? c.startId : c.returnId);
}

// That button as the scanner sees it: one column, one slot.
BoardView OneButtonView() {
    BoardView view;
    view.slots = 1;
    view.item = [](const void*, int, int) { return 0; };
    view.live = [](const void*, int, int) { return ScannedButton() != nullptr; };
    view.button = [](const void*, int, int) { return ScannedButton(); };
    return view;
}

void PaintBoard(const Game& game, HWND window, HDC hdc) { game.board->paint(game, window, hdc); }

void EnterFinished(const Game& game, HWND window) {
    RecordBoardEnd(records::Ending::Finished);
    if (game.showsPointerAtFinish) ShowCursor(TRUE);
    CreateReturnButton(window, game.controls);
    // A board played by the switch is left by the switch: the ReturnButton blinks
    // as the board's buttons did, once the closing cue has been heard.
    ScanFrom(Scanning(), 0);
}

void PaintFinished(const Game& game, HWND, HDC hdc) { PaintFinishedTexts(hdc, game); }

struct ScreenRules {
    void (*enter)(const Game& game, HWND window);
    void (*paint)(const Game& game, HWND window, HDC hdc);
};
// In the order of Screen.
constexpr ScreenRules kScreens[] = {
    {EnterSetup, PaintSetup},
    {EnterBoard, PaintBoard},
    {EnterFinished, PaintFinished},
};
const ScreenRules& RulesOf(Screen screen) { return kScreens[static_cast<int>(screen)]; }

// Whether the switch plays the screen shown: a switch user's Setup screen, and
// the Board and Finished screens with scanning on.
bool SwitchPlays() { return Scanning().scanningOn && (shellState.screen != Screen::Setup || shellState.switchUser); }

// What the scanner walks on the screen shown: the board, or the one button of the
// Setup or Finished screen. False: nothing is scanned.
bool ScannedView(BoardView* view) {
    if (!SwitchPlays()) return false;
    *view = shellState.screen == Screen::Board ? CurrentGame().board->view() : OneButtonView();
    return true;
}

// The main window holds the capture while the switch plays and while the screen
// settles; a new turn begins at the moment it is set (a choice, a take, the screen
// settled), so that whatever looks in turn is what a press picks.
Switch& Access() { return shellState.access; }
void HoldPressesWhileNeeded() { HoldPressesWhileNeeded(Access()); }
void BeginPendingTurn() { BeginPendingTurn(Access(), ScanStepMs(kScanTimerMs)); }

// On the Finished screen after a board played by the switch: whether the
// ReturnButton must still wait (the closing cue plays, or the last pick was less
// than kClosingPauseMs ago); if so, the closing timer is set for the rest.
void WaitForTheClosingCue(HWND window) {
    Access().waiting = false;
    if (shellState.screen != Screen::Finished || !Scanning().scanningOn) return;
    const DWORD since = GetTickCount() - shellState.screenSinceMs;
    const DWORD pause = since < kClosingPauseMs ? kClosingPauseMs - since : 0;
    const DWORD cue = GetSoundTimeLeft();
    const DWORD wait = cue > pause ? cue : pause;
    if (wait == 0) return;
    Access().waiting = true;
    SetTimer(window, kClosingTimerId, wait, nullptr);
}

void EndSettling(HWND window) {
    EndSettling(Access());
    WaitForTheClosingCue(window);
    HoldPressesWhileNeeded();
    BeginPendingTurn();
}

void EndClosingWait(HWND window) {
    KillTimer(window, kClosingTimerId);
    WaitForTheClosingCue(window);
    HoldPressesWhileNeeded();
    BeginPendingTurn();
}

// The class brush follows the screen, so that the margins around the canvas take
// the colour of what they surround. The board's brush is made here and deleted
// when the screen changes again.
void SetBackground(HWND window, COLORREF color) {
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const HBRUSH brush = color == RGB(255, 255, 255) ? white : CreateSolidBrush(color);
    const auto previous = reinterpret_cast<HBRUSH>(
        SetClassLongPtrA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush)));
    if (previous != nullptr && previous != white) DeleteObject(previous);
}

BOOL CloseChild(HWND child, LPARAM) {
    SendMessageA(child, WM_CLOSE, 0, 0);
    return TRUE;
}

// ---- Messages ---------------------------------------------------------------------------

// Program start (WM_CREATE).
void OnCreate(HWND window) {
    const Game& game = CurrentGame();
    shellState.mainWindow = window;
    Access() = Switch{};
    Access().scanner = &Scanning();
    Access().guard = &shellState.guard;
    Access().window = window;
    Access().stepTimerId = kScanTimerId;
    Access().settleTimerId = kSettleTimerId;
    Access().scanned = ScannedView;
    Access().plays = SwitchPlays;
    Access().highlight = HandedHighlight();
    SetScanSound(HandedScanSound());
    Access().holdTimerId = kHoldTimerId;
    Access().options = HandedSwitchOptions();
    Access().stepMs = ScanStepMs(kScanTimerMs);
    HandedScannerOptions(Scanning());
    Scanning().blinkCount = game.controls.defaultBlinkCount;
    if (game.setDefaults != nullptr) game.setDefaults(game);
    if (!game.seedsAtBoardStart) SeedFromLocalTime();
    PlayCue(kCueSuccess2);
    RulesOf(Screen::Setup).enter(game, window);
    // A switch user's Setup screen comes with its choices made; the StartButton is
    // scanned, as a board's button, once the screen has settled.
    shellState.switchUser = PresetSwitchAccess(window, game);
    shellState.screenSinceMs = GetTickCount();
    if (!shellState.switchUser) return;
    StartScan(Scanning());
    StartSettling(Access());
    HoldPressesWhileNeeded();
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(window, &ps);
    RulesOf(shellState.screen).paint(CurrentGame(), window, hdc);
    EndPaint(window, &ps);
}

// A switch press: any key, or a press on the window - anywhere in it while the
// switch plays. The item in turn is picked; on the Setup and Finished screens the
// one button in turn (the StartButton, the ReturnButton) is pressed. Then the turn
// a pick set begins at once.
void OnSwitchPress(HWND window) {
    const Game& game = CurrentGame();
    if (shellState.screen == Screen::Board) {
        const int item = Press(Scanning(), game.board->view());
        if (item != kNoSlot) game.board->pick(Scanning().column, item);  // a press picking nothing: the switch told why
    }
    if (shellState.screen == Screen::Finished && !game.showsPointerAtFinish) ShowCursor(TRUE);
    if (shellState.screen != Screen::Board && PressedItem(Access()) != kNoSlot) {
        HWND button = ScannedButton();
        ShowWindow(button, SW_SHOWNORMAL);  // caught hidden, it is seen pressed
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return;
    }
    BeginPendingTurn();
    ShowHighlight(Access());
}

// A board button's command, mouse play only.
void BoardCommand(const Game& game, int id) {
    const BoardView board = game.board->view();
    for (int column = 0; column < board.columns; ++column) {
        const int item = id - game.board->firstIds[column];
        if (item >= 0 && item < board.slots && board.live(board.board, column, item)) game.board->pick(column, item);
    }
}

void StartBoard() {
    PlayCue(kCueSuccess1);
    ChangeScreen(Screen::Board);
}

// The command chain: every test runs, in this order, for every command, so a later
// test sees what an earlier one did.
void OnCommand(HWND window, int id) {
    const Game& game = CurrentGame();
    const CommonControls& c = game.controls;
    // 1. The game's options.
    if (game.optionCommand != nullptr) game.optionCommand(game, window, id);
    // 2. ScanningBox.
    if (id == c.scanningId) ScanningBoxCommand(window, c.firstBlinkId);
    // 3. A BlinkRadio.
    if (id >= c.firstBlinkId && id < c.firstBlinkId + 4)
        BlinkRadioCommand(window, c.firstBlinkId, id, PlainBlinkRadios(c));
    // 4. StartButton: the game may refuse (it plays its own cue).
    if (id == c.startId && (game.acceptStart == nullptr || game.acceptStart(game))) StartBoard();
    // 5. A board button.
    if (!Scanning().scanningOn) BoardCommand(game, id);
    // 6. ReturnButton.
    if (id == c.returnId) ReturnToChooser();
}

int RunMainWindow(const char* programName, HINSTANCE instance, int showCommand) {
    if (!RegisterMainClass(programName, ShellWindowProc, instance)) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    HWND window = CreateMainWindow(programName, programName, instance);
    if (window == nullptr) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return RunMessageLoop();
}
}  // namespace

bool RegisterMainClass(const char* className, WNDPROC windowProc, HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = className;
    return RegisterClassA(&wc) != 0;
}

HWND CreateMainWindow(const char* className, const char* caption, HINSTANCE instance) {
    return CreateWindowExA(0, className, caption, WS_OVERLAPPEDWINDOW, kMainLeft, kMainTop, kMainWidth, kMainHeight,
                           nullptr, nullptr, instance, nullptr);
}

int RunMessageLoop() {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

ShellState& Shell() { return shellState; }

void ResetShell() {
    shellState = ShellState{};
    Scanning() = Scanner{};
    Matching() = MatchBoard{};
    ResetRandom();
    ResetRecorder();
}

int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    ResetShell();
    shellState.game = &game;
    StartRecording();
    const int exitCode = RunMainWindow(game.programName, instance, showCommand);
    StopRecording();
    return exitCode;
}

LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        OnCreate(window);
        return 0;
    }
    if (message == WM_TIMER) {
        if (wParam == kSettleTimerId)
            EndSettling(window);
        else if (wParam == kClosingTimerId)
            EndClosingWait(window);
        else if (wParam == kHoldTimerId) {
            if (SwitchHoldTimer(Access())) OnSwitchPress(window);
        } else
            SwitchTick(Access());
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN || message == WM_RBUTTONDOWN) {
        // A mouse press while the screen settles is no press at all, nor one too
        // soon after the last; with a hold time or counting on release, it counts later.
        const bool mouse = message != WM_KEYDOWN;
        if (SwitchDown(Access(), PressSource(message, wParam), RoleOf(Access(), message, wParam), mouse))
            OnSwitchPress(window);
        return 0;
    }
    if (message == WM_LBUTTONUP || message == WM_KEYUP || message == WM_RBUTTONUP) {
        if (SwitchUp(Access(), PressSource(message, wParam))) OnSwitchPress(window);
        return 0;
    }
    if (message == WM_PAINT) {
        OnPaint(window);
        return 0;
    }
    if (message == WM_COMMAND) {
        OnCommand(window, LOWORD(wParam));
        return 0;
    }
    if (message == WM_DESTROY) {
        RecordBoardEnd(records::Ending::Closed);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void ChangeScreen(Screen next) {
    HWND window = shellState.mainWindow;
    const Game& game = CurrentGame();
    EnumChildWindows(window, CloseChild, 0);
    ValidateRect(window, nullptr);
    StopStepTimer(Access());
    KillTimer(window, kClosingTimerId);
    Access().waiting = false;
    shellState.screen = next;
    shellState.screenSinceMs = GetTickCount();
    SetBackground(window, next == Screen::Board ? game.board->background : RGB(255, 255, 255));
    InvalidateRect(window, nullptr, TRUE);
    RulesOf(next).enter(game, window);
    if (next != Screen::Setup) StartSettling(Access());
    HoldPressesWhileNeeded();
}

void ReturnToChooser() {
    RecordBoardEnd(records::Ending::Left);
    SendMessageA(shellState.mainWindow, WM_DESTROY, 0, 0);
}

}  // namespace shell
