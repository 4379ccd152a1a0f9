#include "bonds/play.h"

#include "bonds/sumtales.h"
#include "shell/shell.h"

namespace bonds {

namespace {

int DrawBelow(int rangeSize) { return shell::NextRandom() % rangeSize; }

// The board as the scanner sees it: one column of numbers in board order; a press
// does not pick the number picked last (one refused stays refused until another
// is picked).
shell::BoardView BondBoardView() {
    shell::BoardView view;
    view.columns = 1;
    view.slots = sumtales.board.numberCount;
    view.skipsLastPicked = true;
    view.board = &sumtales.board;
    view.item = [](const void*, int, int slot) { return slot; };
    view.live = [](const void* board, int, int item) { return static_cast<const BondBoard*>(board)->live[item]; };
    view.button = [](const void* board, int, int item) {
        return static_cast<const BondBoard*>(board)->buttons[item];
    };
    return view;
}

}  // namespace

void StartBoard(HWND mainWindow) {
    shell::PlayCue(shell::kCueSuccess1);
    shell::frame.screen = shell::Screen::Board;
    MakeTwoDigitText(sumtales.target, sumtales.targetText);
    MakeTwoDigitText(0, sumtales.totalText);
    // The whole client area is invalid first, so that the empty paint with which the
    // Setup controls are closed clears all of the background at once.
    InvalidateRect(mainWindow, nullptr, TRUE);
    shell::CloseSetupControls(mainWindow);

    BuildBoard(mainWindow);

    shell::StartScan(shell::scanner);
    ShowCursor(shell::scanner.scanningOn ? FALSE : TRUE);
}

void BuildBoard(HWND mainWindow) {
    BondBoard& board = sumtales.board;
    shell::SeedFromLocalTime();
    FillBoard(board, sumtales.target, DrawBelow);
    for (int i = 0; i < board.numberCount; ++i) {
        const char caption[2] = {static_cast<char>('0' + board.values[i]), '\0'};
        const shell::Place place = NumberButtonPlace(sumtales.target, i);
        board.buttons[i] = CreateWindowExA(0, "button", caption, shell::kBoardButtonStyle, place.x, place.y,
                                           place.width, place.height, mainWindow, ControlId(kFirstNumberId + i),
                                           nullptr, nullptr);
        SendMessageA(board.buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(sumtales.buttonFont), 1);
    }
}

void PickNumber(int i) {
    BondBoard& board = sumtales.board;
    shell::scanner.lastPicked = i;
    const PickResult result = TakeNumber(board, sumtales.target, i);
    if (result == PickResult::Refused) {
        shell::PlayCue(shell::kCueFail);
    } else {
        DestroyWindow(board.buttons[i]);
        board.buttons[i] = nullptr;
        shell::PlayCue(result == PickResult::Taken ? shell::kCueClick : shell::kCueTing);
    }
    if (result == PickResult::BoardFinished) {
        // Each cue cuts off the one before: the ting is at once replaced.
        shell::PlayCue(shell::NextRandom() % 2 == 0 ? shell::kCueYes : shell::kCueSuccess1);
        shell::frame.screen = shell::Screen::Finished;
        ShowCursor(TRUE);
    }
    MakeTwoDigitText(board.runningTotal, sumtales.totalText);
    InvalidateRect(shell::frame.mainWindow, nullptr, TRUE);
}

void ScanTickOnBoard() {
    const shell::ScanStep step = shell::Tick(shell::scanner, BondBoardView());
    if (step.action == shell::Blink::Show) {
        ShowWindow(sumtales.board.buttons[step.item], SW_SHOWNORMAL);
    } else if (step.action == shell::Blink::Hide) {
        ShowWindow(sumtales.board.buttons[step.item], SW_HIDE);
    }
}

void SwitchPress(HWND mainWindow) {
    const int pick = shell::Press(shell::scanner, BondBoardView());
    if (pick != shell::kNoSlot) {
        PickNumber(pick);
    }
    ShowReturnButtonWhenFinished(mainWindow);
}

void ShowReturnButtonWhenFinished(HWND mainWindow) {
    if (shell::frame.screen == shell::Screen::Finished) {
        shell::EnsureReturnButton(mainWindow, shell::SumtalesControls(sumtales.baseX, sumtales.baseY));
    }
}

void PaintBoard(HWND mainWindow) {
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(mainWindow, &ps);
    const HFONT font = shell::TextFont(hdc, shell::kHeaderSize);
    const HGDIOBJ previous = SelectObject(hdc, font);
    shell::DrawTextAt(hdc, 50, 0, "Target = ");
    shell::DrawTextAt(hdc, 400, 0, "Total so far = ");
    shell::DrawTextAt(hdc, 160, 0, sumtales.targetText);
    shell::DrawTextAt(hdc, 580, 0, sumtales.totalText);
    SelectObject(hdc, previous);
    DeleteObject(font);
    EndPaint(mainWindow, &ps);
}

namespace {
void PaintFinishedTarget(HDC hdc) { shell::DrawTextAt(hdc, 625, 100, sumtales.targetText); }
}  // namespace

void PaintFinished(HWND mainWindow) {
    InvalidateRect(mainWindow, nullptr, TRUE);  // start from a cleared window
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(mainWindow, &ps);
    shell::PaintFinishedTexts(hdc, shell::kSumtalesFinished, PaintFinishedTarget);
    EndPaint(mainWindow, &ps);
}

}  // namespace bonds
