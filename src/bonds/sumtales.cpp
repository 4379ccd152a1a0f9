#include "bonds/sumtales.h"

#include "bonds/play.h"
#include "bonds/setup_screen.h"
#include "shell/shell.h"

namespace bonds {

SumtalesState sumtales;

namespace {

void Create(HWND window) {
    shell::frame.mainWindow = window;
    shell::frame.screen = shell::Screen::Setup;
    shell::scanner.scanningOn = false;
    shell::scanner.blinkCount = kDefaultBlinkCount;
    sumtales.target = kDefaultTarget;

    const LONG units = GetDialogBaseUnits();
    sumtales.baseX = LOWORD(static_cast<DWORD>(units));
    sumtales.baseY = HIWORD(static_cast<DWORD>(units));
    shell::PlayCue(shell::kCueSuccess2);
    SetTimer(window, kTimerId, kTickMs, nullptr);
    CreateSetupControls(window);
}

// The command dispatch: every test runs, in this order, so one command may pass
// several of them (the last story found by a click shows the ReturnButton).
void Command(HWND window, int id) {
    if (id >= kFirstTargetId && id <= kLastTargetId) {
        sumtales.target = id + 5;
        shell::PlayCue(shell::kCueClick);
    }
    if (id == kScanningId) {
        shell::ScanningBoxCommand(window, kFirstBlinkId);
    }
    if (id >= kFirstBlinkId && id <= kLastBlinkId) {
        shell::BlinkRadioCommand(window, kFirstBlinkId, id, false);
    }
    if (id >= kFirstNumberId && id <= kLastNumberId && !shell::scanner.scanningOn) {
        const int i = id - kFirstNumberId;
        if (i < sumtales.board.numberCount && sumtales.board.live[i]) {
            PickNumber(i);
        }
    }
    if (id == kStartId) {
        StartBoard(window);
    }
    ShowReturnButtonWhenFinished(window);
    if (id == kReturnId) {
        shell::EndProgram();
    }
}

void Paint(HWND window) {
    switch (shell::frame.screen) {
        case shell::Screen::Setup:
            PaintSetup(window);
            break;
        case shell::Screen::Board:
            PaintBoard(window);
            break;
        case shell::Screen::Finished:
            PaintFinished(window);
            break;
    }
}

}  // namespace

LRESULT SumtalesWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        Create(window);
        return 0;
    }
    if (message == WM_TIMER) {
        ScanTickOnBoard();
        return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_KEYDOWN) {
        SwitchPress(window);
        return 0;
    }
    if (message == WM_SIZE) {
        return 0;  // every place is fixed at creation
    }
    if (message == WM_PAINT) {
        Paint(window);
        return 0;
    }
    if (message == WM_COMMAND) {
        Command(window, LOWORD(wParam));
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int SumtalesWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    shell::ResetShell();
    sumtales = SumtalesState{};
    return shell::RunMainWindow(kProgramName, SumtalesWindowProc, instance, showCommand);
}

}  // namespace bonds
