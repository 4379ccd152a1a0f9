// The main window: entry point, window procedure, command chain and screen flow.
#include "shell/main_window.h"

#include "shell/board.h"
#include "shell/layouts.h"
#include "shell/preferences.h"
#include "shell/random.h"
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
constexpr UINT_PTR kScanTimerId = 1;
constexpr UINT kScanTimerMs = 300;
// Times kSettleMs after a screen change: a second timer, stopped at its first tick.
constexpr UINT_PTR kSettleTimerId = 2;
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
}

void PaintSetup(const Game& game, HWND, HDC hdc) {
    PaintSetupTexts(hdc, game);
}

void EnterBoard(const Game& game, HWND) {
    if (game.seedsAtBoardStart) SeedFromLocalTime();
    if (game.fillBoard != nullptr) game.fillBoard(game);
    game.board->makeButtons(game);
    StartScan(Scanning());
    ShowCursor(Scanning().scanningOn ? FALSE : TRUE);
}

// The Finished screen's ReturnButton as the scanner sees it: one column, one slot.
BoardView ReturnButtonView() {
    BoardView view;
    view.slots = 1;
    view.item = [](const void*, int, int) { return 0; };
    view.live = [](const void*, int, int) {
        return GetDlgItem(shellState.mainWindow, shellState.game->controls.returnId) != nullptr;
    };
    view.button = [](const void*, int, int) { return GetDlgItem(shellState.mainWindow, shellState.game->controls.returnId); };
    return view;
}

void PaintBoard(const Game& game, HWND window, HDC hdc) { game.board->paint(game, window, hdc); }

void EnterFinished(const Game& game, HWND window) {
    if (game.showsPointerAtFinish) ShowCursor(TRUE);
    CreateReturnButton(window, game.controls);
    // A board played by the switch is left by the switch: the ReturnButton blinks
    // as the board's buttons did.
    ScanFrom(Scanning(), 0);
}

void PaintFinished(const Game& game, HWND, HDC hdc) {
    PaintFinishedTexts(hdc, game);
}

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

// What the scanner walks on the screen shown: the board, or the Finished screen's
// ReturnButton after a board played by the switch. False: nothing is scanned.
bool ScannedView(const Game& game, BoardView* view) {
    if (!Scanning().scanningOn) return false;
    if (shellState.screen == Screen::Setup) return false;
    *view = shellState.screen == Screen::Board ? game.board->view() : ReturnButtonView();
    return true;
}

// The main window holds the capture, so that every press anywhere in the window
// (on a button, on the background, in the margins) is its own: while the switch
// plays (scanning on, past the Setup screen) and while the screen settles.
void HoldPressesWhileNeeded(HWND window) {
    const bool hold = shellState.settling || (Scanning().scanningOn && shellState.screen != Screen::Setup);
    if (hold && GetCapture() != window) SetCapture(window);
    if (!hold && GetCapture() == window) ReleaseCapture();
}

void EndSettling(HWND window) {
    KillTimer(window, kSettleTimerId);
    shellState.settling = false;
    HoldPressesWhileNeeded(window);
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
    Scanning().blinkCount = game.controls.defaultBlinkCount;
    if (game.setDefaults != nullptr) game.setDefaults(game);
    if (!game.seedsAtBoardStart) SeedFromLocalTime();
    SetTimer(window, kScanTimerId, ScanStepMs(kScanTimerMs), nullptr);
    PlayCue(kCueSuccess2);
    RulesOf(Screen::Setup).enter(game, window);
    PresetSwitchAccess(window, game.controls);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(window, &ps);
    RulesOf(shellState.screen).paint(CurrentGame(), window, hdc);
    EndPaint(window, &ps);
}

// A scanner tick: one step, shown on the board's buttons (or the ReturnButton).
void OnTick() {
    BoardView view;
    if (!ScannedView(CurrentGame(), &view)) return;
    const ScanStep step = Tick(Scanning(), view);
    if (step.action == Blink::None) return;
    ShowWindow(view.button(view.board, step.column, step.item), step.action == Blink::Show ? SW_SHOWNORMAL : SW_HIDE);
}

// A switch press: any key, or a press on the window - anywhere in it while the
// switch plays. The item that blinked last is picked; on the Finished screen the
// blinking ReturnButton is pressed, once the screen has settled.
void OnSwitchPress(HWND window) {
    const Game& game = CurrentGame();
    if (shellState.screen == Screen::Board) {
        const int item = Press(Scanning(), game.board->view());
        if (item != kNoSlot) game.board->pick(Scanning().column, item);
    }
    if (shellState.screen != Screen::Finished) return;
    if (!game.showsPointerAtFinish) ShowCursor(TRUE);
    if (!shellState.settling && Press(Scanning(), ReturnButtonView()) != kNoSlot) {
        const int id = game.controls.returnId;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
    }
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
    if (id >= c.firstBlinkId && id < c.firstBlinkId + 4) BlinkRadioCommand(window, c.firstBlinkId, id, PlainBlinkRadios(c));
    // 4. StartButton: the game may refuse (it plays its own cue).
    if (id == c.startId && (game.acceptStart == nullptr || game.acceptStart(game))) StartBoard();
    // 5. A board button.
    if (!Scanning().scanningOn) BoardCommand(game, id);
    // 6. ReturnButton.
    if (id == c.returnId) ReturnToChooser();
}

int RunMainWindow(const char* programName, HINSTANCE instance, int showCommand) {
    HWND window = CreateMainWindow(programName, programName, ShellWindowProc, instance);
    if (window == nullptr) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return RunMessageLoop();
}
}  // namespace

HWND CreateMainWindow(const char* className, const char* caption, WNDPROC windowProc, HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = className;
    if (RegisterClassA(&wc) == 0) return nullptr;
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
    ResetSwitchGuard();
}

int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    ResetShell();
    shellState.game = &game;
    return RunMainWindow(game.programName, instance, showCommand);
}

LRESULT ShellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        OnCreate(window);
        return 0;
    }
    if (message == WM_TIMER) {
        if (wParam == kSettleTimerId)
            EndSettling(window);
        else
            OnTick();
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
        // A mouse press while the screen settles is no press at all.
        if (message == WM_LBUTTONDOWN && shellState.settling) return 0;
        if (Scanning().scanningOn && !AdmitSwitchPress()) return 0;  // too soon after the last
        OnSwitchPress(window);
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
    shellState.screen = next;
    SetBackground(window, next == Screen::Board ? game.board->background : RGB(255, 255, 255));
    InvalidateRect(window, nullptr, TRUE);
    RulesOf(next).enter(game, window);
    shellState.settling = next != Screen::Setup;
    if (shellState.settling) SetTimer(window, kSettleTimerId, kSettleMs, nullptr);
    HoldPressesWhileNeeded(window);
}

void ReturnToChooser() { SendMessageA(shellState.mainWindow, WM_DESTROY, 0, 0); }

}  // namespace shell
