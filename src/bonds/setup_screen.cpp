#include "bonds/setup_screen.h"

#include <cstdio>
#include <iterator>

#include "bonds/sumtales.h"
#include "shell/shell.h"

namespace bonds {

namespace {

constexpr int kTargetsPerRow = 8;
constexpr int kTargetColumnPitch = 90;
constexpr int kTargetFirstRowY = 100;
constexpr int kTargetRowPitch = 65;

inline constexpr const char* kHeading = "        Sumtales";

void SetButtonFont(HWND mainWindow, int id) {
    SendMessageA(GetDlgItem(mainWindow, id), WM_SETFONT, reinterpret_cast<WPARAM>(sumtales.buttonFont), 1);
}

}  // namespace

shell::Place TargetButtonPlace(int k, int baseX, int baseY) {
    const int column = k % kTargetsPerRow;
    const int row = k / kTargetsPerRow;
    return {baseX + kTargetColumnPitch * column, kTargetFirstRowY + kTargetRowPitch * row, 10 * baseX,
            (14 * baseY) / 4};
}

void CreateSetupControls(HWND mainWindow) {
    const int baseX = sumtales.baseX;
    const int baseY = sumtales.baseY;
    for (int k = kFirstTargetId; k <= kLastTargetId; ++k) {
        char label[4];
        std::snprintf(label, sizeof label, "%d", k + 5);
        const shell::Place place = TargetButtonPlace(k, baseX, baseY);
        const DWORD style = k == kFirstTargetId ? shell::kGroupAutoRadioStyle : shell::kAutoRadioStyle;
        CreateWindowExA(0, "button", label, style, place.x, place.y, place.width, place.height, mainWindow,
                        ControlId(k), nullptr, nullptr);
    }
    const shell::CommonControls controls = shell::SumtalesControls(baseX, baseY);
    shell::CreateScanningBox(mainWindow, controls);
    shell::CreateStartButton(mainWindow, controls);
    shell::CreateBlinkRadios(mainWindow, controls);  // made disabled, "5" checked

    SendMessageA(GetDlgItem(mainWindow, kDefaultTarget - 5), BM_SETCHECK, BST_CHECKED, 0);

    sumtales.buttonFont = shell::ButtonFont(24, 72);
    for (int k = kFirstTargetId; k <= kLastTargetId; ++k) {
        SetButtonFont(mainWindow, k);
    }
    SetButtonFont(mainWindow, kStartId);
}

void PaintSetup(HWND mainWindow) {
    const int baseY = sumtales.baseY;
    const shell::TextSpot instructions[] = {
        {"Choose a target between 5 and 20 above, and then, on the next screen,", 100, 15 * baseY},
        {"try to find the numbers that add up to your target.", 140, 17 * baseY},
        {"Eg. If your target is 9, click 5 and 4 or 6 and 3 etc. to make the buttons vanish.", 60, 19 * baseY},
    };
    PAINTSTRUCT ps{};
    const HDC hdc = BeginPaint(mainWindow, &ps);
    shell::PaintSetupTexts(hdc, kHeading, shell::SumtalesSetupTexts(baseY), instructions,
                           static_cast<int>(std::size(instructions)), nullptr);
    EndPaint(mainWindow, &ps);
}

}  // namespace bonds
