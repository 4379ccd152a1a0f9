// The frame: entry point, window procedure, command chain and screen flow.
#include "shell/frame.h"

#include "shell/board.h"
#include "shell/layouts.h"
#include "shell/random.h"
#include "shell/scanner.h"
#include "shell/screens.h"
#include "shell/sound.h"
#include "shell/state.h"

namespace shell {

namespace {
constexpr int kMainLeft = 25;
constexpr int kMainTop = 30;
constexpr int kMainWidth = 750;
constexpr int kMainHeight = 520;
constexpr UINT_PTR kScanTimerId = 1;
constexpr UINT kScanTimerMs = 300;
constexpr const char* kStartUpFailure = "This program requires Windows NT!";

// Needs frame.game, which ShellWinMain sets before the window exists.
const Game& CurrentGame() { return *frame.game; }

// Program start (WM_CREATE).
void OnCreate(HWND window) {
    const Game& game = CurrentGame();
    // Stored at once, because CreateWindowExA has not yet returned while WM_CREATE is handled.
    frame.mainWindow = window;
    scanner.blinkCount = game.controls.defaultBlinkCount;
    if (game.setDefaults != nullptr) game.setDefaults();
    SeedFromLocalTime();
    // The timer starts with the window rather than with the board; OnTick drops the ticks that
    // come on other screens.
    SetTimer(window, kScanTimerId, kScanTimerMs, nullptr);
    PlayCue(kCueSuccess2);
    if (game.createOptions != nullptr) game.createOptions(window);
    CreateStartButton(window, game.controls);
    if (game.createOptionsAfterStart != nullptr) game.createOptionsAfterStart(window);
    CreateScanningBox(window, game.controls);
    CreateBlinkRadios(window, game.controls);
}

void OnPaint(HWND window) {
    const Game& game = CurrentGame();
    PAINTSTRUCT ps{};
    switch (frame.screen) {
        case Screen::Setup: {
            // BeginPaint also validates the window. Without it Windows would keep sending
            // WM_PAINT.
            HDC hdc = BeginPaint(window, &ps);
            PaintSetupTexts(hdc, game.heading, game.setupTexts, game.instructions, game.instructionCount,
                            game.paintInstructions);
            EndPaint(window, &ps);
            break;
        }
        case Screen::Board:
            PaintBoardHeader(window, game.header);
            break;
        case Screen::Finished: {
            // Has to come before BeginPaint, which then erases and validates the whole area. After
            // it, each paint would cause another.
            InvalidateRect(window, nullptr, TRUE);  // always on a freshly erased background
            HDC hdc = BeginPaint(window, &ps);
            PaintFinishedTexts(hdc, game.finished, game.paintFinishedValues);
            EndPaint(window, &ps);
            break;
        }
    }
}

// A timer tick: one step of the scanner, shown on the board's buttons.
void OnTick() {
    if (frame.screen != Screen::Board) return;
    const BoardView board = MatchBoardView();
    const ScanStep step = Tick(scanner, board);
    if (step.action == Blink::None) return;
    ShowWindow(board.button(board.board, step.column, step.item), step.action == Blink::Show ? SW_SHOWNORMAL : SW_HIDE);
}

// A switch press (a key, or a press on the window background): the item that
// blinked last is chosen.
void OnSwitchPress() {
    if (frame.screen != Screen::Board) return;
    const int item = Press(scanner, MatchBoardView());
    // Nothing has been offered that could be chosen, so the press has no effect.
    if (item == kNoSlot) return;
    if (static_cast<Column>(scanner.column) == Column::Prompts)
        SelectPrompt(item);
    else
        SelectAnswer(item);
}

// The command chain: every test runs, in this order, for every command, so a later
// test sees what an earlier one did (the last pair found makes the screen Finished).
void OnCommand(HWND window, int id) {
    const Game& game = CurrentGame();
    // Button ids are the first id of their range plus the item index, so subtraction gives the
    // item. The comparison with pairCount refuses ids within the range that this board does not
    // use.
    const CommonControls& c = game.controls;
    // 1. The game's options.
    if (game.optionCommand != nullptr) game.optionCommand(window, id);
    // 2. ScanningBox.
    if (id == c.scanningId) ScanningBoxCommand(window, c.firstBlinkId);
    // 3. A BlinkRadio.
    if (id >= c.firstBlinkId && id < c.firstBlinkId + 4) BlinkRadioCommand(window, c.firstBlinkId, id, PlainBlinkRadios(c));
    // 4. StartButton: the game may refuse (it plays its own cue).
    if (id == c.startId && (game.acceptStart == nullptr || game.acceptStart())) StartBoard();
    // 5. A PromptButton, mouse play only.
    if (id >= kFirstPromptId && id <= kLastPromptId && !scanner.scanningOn && id - kFirstPromptId < matchBoard.pairCount)
        SelectPrompt(id - kFirstPromptId);
    // 6. An AnswerButton, mouse play only.
    if (id >= kFirstAnswerId && id <= kLastAnswerId && !scanner.scanningOn && id - kFirstAnswerId < matchBoard.pairCount)
        SelectAnswer(id - kFirstAnswerId);
    // 7. The Finished check.
    FinishedCheck(false);
    // 8. ReturnButton.
    if (id == c.returnId) EndProgram();
}
}  // namespace

int RunMainWindow(const char* programName, WNDPROC windowProc, HINSTANCE instance, int showCommand) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = programName;
    if (RegisterClassA(&wc) == 0) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    // WM_CREATE is handled inside this call, so the controls already exist when it returns.
    HWND window = CreateWindowExA(0, programName, programName, WS_OVERLAPPEDWINDOW, kMainLeft, kMainTop, kMainWidth,
                                  kMainHeight, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        MessageBoxA(nullptr, kStartUpFailure, programName, MB_ICONERROR);
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg{};
    // GetMessage returns 0 for WM_QUIT and -1 on an error; a plain test for nonzero would go on
    // looping after an error.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The value given to PostQuitMessage, which is 0 in ShellWindowProc.
    return static_cast<int>(msg.wParam);
}

int ShellWinMain(const Game& game, HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    ResetShell();
    // Set after the reset and before the window is made, because WM_CREATE already reads the game.
    frame.game = &game;
    return RunMainWindow(game.programName, ShellWindowProc, instance, showCommand);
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
    // A click on a button goes to that button and comes back as WM_COMMAND, so only presses on the
    // window's own background arrive here as WM_LBUTTONDOWN.
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
        OnSwitchPress();
        // Runs after the press, so that the press which finds the last pair also brings back the
        // pointer and makes the ReturnButton.
        FinishedCheck(true);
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

BOOL CloseChildProc(HWND child, LPARAM) {
    // A control that leaves WM_CLOSE to the default handling is destroyed by it.
    SendMessageA(child, WM_CLOSE, 0, 0);
    // TRUE continues the enumeration; FALSE would stop after the first child.
    return TRUE;
}

void CloseSetupControls(HWND mainWindow) {
    // Closes every child window, whatever it is, so it must run before the board's buttons are
    // made.
    EnumChildWindows(mainWindow, CloseChildProc, 0);
    PAINTSTRUCT ps{};
    BeginPaint(mainWindow, &ps);  // the pending Setup repaint is dropped
    EndPaint(mainWindow, &ps);
    // Comes after the paint above, which would otherwise validate this request too and leave the
    // Board header unpainted.
    InvalidateRect(mainWindow, nullptr, TRUE);
}

void StartBoard() {
    const Game& game = CurrentGame();
    PlayCue(kCueSuccess1);
    // Set before the controls close, so that a paint from here on draws the Board and not Setup.
    frame.screen = Screen::Board;
    CloseSetupControls(frame.mainWindow);
    // The buttons copy their captions and places from the board, so the content has to be in place
    // before they are created.
    if (game.fillBoard != nullptr) game.fillBoard();
    CreateBoardButtons(game);
    StartScan(scanner);
    frame.boardActive = true;
    // ShowCursor keeps a counter, and the pointer is visible while it is zero or more. From 0,
    // scanning play takes it to -1, and FinishedCheck(true) adds one back.
    ShowCursor(scanner.scanningOn ? FALSE : TRUE);
}

HWND EnsureReturnButton(HWND mainWindow, const CommonControls& c) {
    // FinishedCheck runs on each command and switch press, so an existing button is looked up by
    // id first; otherwise they would pile up.
    HWND existing = GetDlgItem(mainWindow, c.returnId);
    return existing != nullptr ? existing : CreateReturnButton(mainWindow, c);
}

void FinishedCheck(bool fromSwitch) {
    // Callers need not test the screen themselves: during Setup and Board this does nothing.
    if (frame.screen != Screen::Finished) return;
    if (fromSwitch) ShowCursor(TRUE);
    EnsureReturnButton(frame.mainWindow, CurrentGame().controls);
}

// Sent rather than posted, so the window procedure runs at once and posts WM_QUIT; the message
// loop ends when it next fetches that message. The message alone does not tear down the window.
void EndProgram() { SendMessageA(frame.mainWindow, WM_DESTROY, 0, 0); }

}  // namespace shell
