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

void PaintBoard(const Game& game, HWND window, HDC hdc) { game.board->paint(game, window, hdc); }

void EnterFinished(const Game& game, HWND window) {
    if (game.showsPointerAtFinish) ShowCursor(TRUE);
    CreateReturnButton(window, game.controls);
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

// A timer tick: one step of the scanner, shown on the board's buttons.
void OnTick() {
    const Game& game = CurrentGame();
    if (shellState.screen != Screen::Board && !(shellState.screen == Screen::Setup && game.scansSetup)) return;
    const BoardView board = game.board->view();
    const ScanStep step = Tick(Scanning(), board);
    if (step.action == Blink::None) return;
    ShowWindow(board.button(board.board, step.column, step.item), step.action == Blink::Show ? SW_SHOWNORMAL : SW_HIDE);
}

// A switch press (any key, or a press on the window background): the item that
// blinked last is picked.
void OnSwitchPress() {
    const Game& game = CurrentGame();
    if (shellState.screen == Screen::Board) {
        const int item = Press(Scanning(), game.board->view());
        if (item != kNoSlot) game.board->pick(Scanning().column, item);
    }
    if (shellState.screen == Screen::Finished && !game.showsPointerAtFinish) ShowCursor(TRUE);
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
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ShellWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = programName;
    if (RegisterClassA(&wc) == 0) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    HWND window = CreateWindowExA(0, programName, programName, WS_OVERLAPPEDWINDOW, kMainLeft, kMainTop, kMainWidth,
                                  kMainHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
}  // namespace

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
        OnTick();
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
        if (Scanning().scanningOn && !AdmitSwitchPress()) return 0;  // too soon after the last
        OnSwitchPress();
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
    EnumChildWindows(window, CloseChild, 0);
    ValidateRect(window, nullptr);
    shellState.screen = next;
    InvalidateRect(window, nullptr, TRUE);
    RulesOf(next).enter(CurrentGame(), window);
}

void ReturnToChooser() { SendMessageA(shellState.mainWindow, WM_DESTROY, 0, 0); }

}  // namespace shell
