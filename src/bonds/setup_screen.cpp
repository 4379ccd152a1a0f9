/*
 * Builds the target choices of the Setup screen and stores the chosen target in the program's
 * state. A button's control ID is its target less 5, so ID 4 stands for 9. The buttons are created
 * first and finished once the start button exists; after that a preset or a click replaces the
 * target.
 */
#include "bonds/setup_screen.h"

#include <cstdio>

#include "bonds/sumtales.h"
#include "shell/shell.h"

namespace bonds {

namespace {

constexpr int kTargetsPerRow = 8;
constexpr int kTargetColumnPitch = 90;
constexpr int kTargetFirstRowY = 100;
constexpr int kTargetRowPitch = 65;

// The control only borrows the font, so the handle must outlive the buttons; the final 1 asks for
// a redraw.
void SetButtonFont(HWND mainWindow, int id) {
    SendMessageA(GetDlgItem(mainWindow, id), WM_SETFONT, reinterpret_cast<WPARAM>(Sumtales().buttonFont), 1);
}

}  // namespace

shell::Place TargetButtonPlace(int k, int baseX, int baseY) {
    const int column = k % kTargetsPerRow;
    const int row = k / kTargetsPerRow;
    // The height is 3.5 base units, multiplied before dividing: baseY 16 gives 56. Button 11
    // stands in column 3 of row 1, at y 165.
    return {baseX + kTargetColumnPitch * column, kTargetFirstRowY + kTargetRowPitch * row, 10 * baseX,
            (14 * baseY) / 4};
}

void CreateTargetButtons(const shell::Game&, HWND mainWindow) {
    for (int k = kFirstTargetId; k <= kLastTargetId; ++k) {
        char label[4];
        std::snprintf(label, sizeof label, "%d", k + 5);
        const shell::Place place = TargetButtonPlace(k, Sumtales().baseX, Sumtales().baseY);
        const DWORD style = k == kFirstTargetId ? shell::kGroupAutoRadioStyle : shell::kAutoRadioStyle;
        shell::MakeButton(mainWindow, label, style, place, k);
    }
}

void FinishTargetButtons(const shell::Game&, HWND mainWindow) {
    // This sets only the mark; the matching value comes from SetDefaults.
    SendMessageA(GetDlgItem(mainWindow, kDefaultTarget - 5), BM_SETCHECK, BST_CHECKED, 0);
    Sumtales().buttonFont = shell::ButtonFont(24, 72);
    for (int k = kFirstTargetId; k <= kLastTargetId; ++k) {
        SetButtonFont(mainWindow, k);
    }
    SetButtonFont(mainWindow, kStartId);
}

void PresetTarget(const shell::Game&, HWND mainWindow, const GAMEPREFERENCES& choices) {
    // A target outside 5..20 leaves the mark and the value as they are.
    if (choices.target < kFirstTargetId + 5 || choices.target > kLastTargetId + 5) return;
    // A TargetButton's click: its mark alone in the group, and the target.
    for (int k = kFirstTargetId; k <= kLastTargetId; ++k) {
        // BM_SETCHECK does not clear the other radio buttons, so every button is set or cleared
        // here.
        SendMessageA(GetDlgItem(mainWindow, k), BM_SETCHECK, k == choices.target - 5 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // BM_SETCHECK sends no command either, so TargetCommand does not run and the target is stored
    // directly.
    Sumtales().target = choices.target;
}

void TargetCommand(const shell::Game&, HWND, int id) {
    if (id < kFirstTargetId || id > kLastTargetId) return;
    Sumtales().target = id + 5;
    shell::PlayCue(shell::kCueClick);
}

Instructions InstructionsFor(int baseY) {
    return {{
        {"Choose a target between 5 and 20 above, and then, on the next screen,", 100, 15 * baseY},
        {"try to find the numbers that add up to your target.", 140, 17 * baseY},
        {"Eg. If your target is 9, click 5 and 4 or 6 and 3 etc. to make the buttons vanish.", 60, 19 * baseY},
    }};
}

}  // namespace bonds
