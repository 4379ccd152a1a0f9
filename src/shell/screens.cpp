// The common parts of the Setup and Finished screens.
#include "shell/screens.h"

#include <cstdint>

#include "shell/fonts.h"
#include "shell/layouts.h"
#include "shell/maker.h"
#include "shell/scanner.h"
#include "shell/sound.h"

namespace shell {

// The id travels in the menu parameter, which Windows reads as a control ID only for a child
// window, so `style` must include WS_CHILD. GetDlgItem finds the radio buttons by this id later.
HWND MakeButton(HWND parent, const char* caption, DWORD style, Place place, int id) {
    return CreateWindowExA(0, "button", caption, style, place.x, place.y, place.width, place.height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

HWND CreateStartButton(HWND mainWindow, const CommonControls& c) {
    return MakeButton(mainWindow, c.startCaption, kGroupPushButtonStyle, c.start, c.startId);
}

HWND CreateScanningBox(HWND mainWindow, const CommonControls& c) {
    return MakeButton(mainWindow, kScanningCaption, kGroupAutoCheckBoxStyle, c.scanning, c.scanningId);
}

// Radio i stands for i + 2 blinks and has ID firstBlinkId + i; the command handlers below rely on
// these consecutive IDs.
void CreateBlinkRadios(HWND mainWindow, const CommonControls& c) {
    for (int i = 0; i < 4; ++i) {
        const Place place{c.blinkX[i], c.blinkY, c.blinkWidth, c.blinkHeight};
        HWND radio = MakeButton(mainWindow, kBlinkCaptions[i], i == 0 ? c.firstBlinkStyle : c.blinkStyle, place,
                                c.firstBlinkId + i);
        // Matches a scanner whose scanningOn starts false; ScanningBoxCommand enables the radios.
        EnableWindow(radio, FALSE);
    }
    // A default of 4 checks firstBlinkId + 2, the third radio. Only the check is set here, not the
    // scanner's blinkCount, so the two defaults must agree.
    SendMessageA(GetDlgItem(mainWindow, c.firstBlinkId + c.defaultBlinkCount - 2), BM_SETCHECK, BST_CHECKED, 0);
}

HWND CreateReturnButton(HWND mainWindow, const CommonControls& c) {
    return MakeButton(mainWindow, kReturnCaption, kGroupPushButtonStyle, c.returnPlace, c.returnId);
}

// The state is flipped without reading the box's check, so this must run exactly once per click to
// keep the two in step.
void ScanningBoxCommand(HWND mainWindow, int firstBlinkId) {
    PlayCue(kCueClick);
    Scanning().scanningOn = !Scanning().scanningOn;
    for (int i = 0; i < 4; ++i) EnableWindow(GetDlgItem(mainWindow, firstBlinkId + i), Scanning().scanningOn);
}

void BlinkRadioCommand(HWND mainWindow, int firstBlinkId, int id, bool plainRadios) {
    // For example, the third radio, firstBlinkId + 2, gives 4 blinks.
    Scanning().blinkCount = id - firstBlinkId + 2;  // the labels "2" to "5"
    PlayCue(kCueClick);
    if (!plainRadios) return;
    // Clearing all four first leaves one checked, whichever was checked before.
    for (int i = 0; i < 4; ++i) SendMessageA(GetDlgItem(mainWindow, firstBlinkId + i), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(mainWindow, id), BM_SETCHECK, BST_CHECKED, 0);
}

void PaintSetupTexts(HDC hdc, const Game& game) {
    const SetupTexts& t = game.setupTexts;
    HFONT headingFont = TextFont(hdc, t.headingSize);
    HGDIOBJ previous = SelectObject(hdc, headingFont);
    SetTextColor(hdc, kMagenta);
    DrawTextAt(hdc, t.headingX, t.headingY, game.heading);

    HFONT greetingFont = TextFont(hdc, t.greetingSize);
    SelectObject(hdc, greetingFont);
    SetTextColor(hdc, kBlue);
    DrawTextAt(hdc, t.greetingX, t.greetingY, GreetingLine());

    HFONT lineFont = TextFont(hdc, t.lineSize);
    SelectObject(hdc, lineFont);
    SetTextColor(hdc, kBlack);
    for (int i = 0; i < game.instructionCount; ++i) DrawSpot(hdc, game.instructions[i]);
    // The hook inherits the line font and black; whatever it leaves selected also applies to the
    // three lines after it.
    if (game.paintInstructions != nullptr) game.paintInstructions(game, hdc);
    DrawSpot(hdc, t.startLine);
    DrawSpot(hdc, t.switchLine);
    DrawSpot(hdc, t.blinksLine);

    // The old font goes back first, because GDI will not delete a font still selected into a DC,
    // and each repaint would then leak one.
    SelectObject(hdc, previous);
    DeleteObject(headingFont);
    DeleteObject(greetingFont);
    DeleteObject(lineFont);
}

void PaintFinishedTexts(HDC hdc, const Game& game) {
    const FinishedTexts& texts = game.finished;
    HFONT mainFont = TextFont(hdc, kFinishedMainSize);
    HGDIOBJ previous = SelectObject(hdc, mainFont);
    SetTextColor(hdc, kBlack);
    DrawTextAt(hdc, kFinishedFirstSpot.x, kFinishedFirstSpot.y, texts.firstLine);
    // Drawn with the main font still selected; a null hook leaves just the two lines.
    if (game.paintFinishedValues != nullptr) game.paintFinishedValues(game, hdc);
    DrawTextAt(hdc, kFinishedSecondSpot.x, kFinishedSecondSpot.y, texts.secondLine);

    HFONT smallFont = TextFont(hdc, kFinishedSmallSize);
    SelectObject(hdc, smallFont);
    DrawTextAt(hdc, kFeedbackSpot.x, kFeedbackSpot.y, FeedbackLine());
    DrawTextAt(hdc, kNoticeSpot.x, kNoticeSpot.y, NoticeLine());

    SelectObject(hdc, previous);
    DeleteObject(mainFont);
    DeleteObject(smallFont);
}

}  // namespace shell
