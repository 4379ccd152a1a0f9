// The MatchBoard: the two-column board of the six matching games.
#include "shell/board.h"

#include <cstdio>

#include "shell/fonts.h"
#include "shell/frame.h"
#include "shell/layouts.h"
#include "shell/random.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace shell {

namespace {
void CopyText(char (&field)[kBoardTextCapacity], const char* text) {
    std::snprintf(field, sizeof field, "%s", text);
}

void Repaint() { InvalidateRect(frame.mainWindow, nullptr, TRUE); }

void ScanFromStart(Column column) { ScanFrom(scanner, static_cast<int>(column)); }

// After a choice that finds no pair: the button in `column` at the slot the scanner
// last hid or showed shows again, so that one caught in the hidden half of its blink
// is visible (with scanning off it is visible already).
void ShowLastBlinked(Column column) {
    const int slot = scanner.blinked;
    if (slot >= 0 && slot < matchBoard.pairCount && SlotLive(column, slot))
        ShowWindow(ButtonAt(column, slot), SW_SHOWNORMAL);
}
}  // namespace

int ItemAt(Column column, int slot) { return column == Column::Prompts ? matchBoard.slotOrder[slot] : slot; }

HWND ButtonAt(Column column, int slot) {
    const int item = ItemAt(column, slot);
    return column == Column::Prompts ? matchBoard.promptButtons[item] : matchBoard.answerButtons[item];
}

bool SlotLive(Column column, int slot) {
    const int item = ItemAt(column, slot);
    return column == Column::Prompts ? matchBoard.promptLive[item] : matchBoard.answerLive[item];
}

BoardView MatchBoardView() {
    BoardView view;
    view.columns = 2;
    view.slots = matchBoard.pairCount;
    view.board = &matchBoard;
    view.item = [](const void*, int column, int slot) { return ItemAt(static_cast<Column>(column), slot); };
    view.live = [](const void* board, int column, int item) {
        const MatchBoard& b = *static_cast<const MatchBoard*>(board);
        return static_cast<Column>(column) == Column::Prompts ? b.promptLive[item] : b.answerLive[item];
    };
    view.button = [](const void* board, int column, int item) {
        const MatchBoard& b = *static_cast<const MatchBoard*>(board);
        return static_cast<Column>(column) == Column::Prompts ? b.promptButtons[item] : b.answerButtons[item];
    };
    return view;
}

void SetPrompt(int p, const char* text, int key) {
    CopyText(matchBoard.promptTexts[p], text);
    matchBoard.promptKeys[p] = key;
}

void SetAnswer(int a, const char* text, int key) {
    CopyText(matchBoard.answerTexts[a], text);
    matchBoard.answerKeys[a] = key;
}

void ShuffleSlots() {
    const int n = matchBoard.pairCount;
    for (int i = 0; i < 100; ++i) {
        const int a = NextRandom() % n;
        const int b = NextRandom() % n;
        const int kept = matchBoard.slotOrder[a];
        matchBoard.slotOrder[a] = matchBoard.slotOrder[b];
        matchBoard.slotOrder[b] = kept;
    }
}

void SelectPrompt(int p) {
    MatchBoard& b = matchBoard;
    PlayCue(kCueClick);
    ScanFromStart(Column::Answers);
    b.selectedPrompt = p;
    CopyText(b.promptHeaderText, b.promptTexts[p]);
    b.clickCount += 1;
    b.promptChosen = true;
    Repaint();
    b.promptKey = b.promptKeys[p];
    if (b.answerChosen && b.answerKey != b.promptKey) PlayCue(kCueFail);
    if (b.answerKey == b.promptKey)
        PairFound();
    else
        ShowLastBlinked(Column::Prompts);
}

void SelectAnswer(int a) {
    MatchBoard& b = matchBoard;
    PlayCue(kCueClick);
    ScanFromStart(Column::Prompts);
    b.selectedAnswer = a;
    CopyText(b.answerHeaderText, b.answerTexts[a]);
    b.clickCount += 1;
    b.answerChosen = true;
    Repaint();
    b.answerKey = b.answerKeys[a];
    if (b.promptChosen && b.promptKey != b.answerKey) PlayCue(kCueFail);
    if (b.promptKey == b.answerKey)
        PairFound();
    else
        ShowLastBlinked(Column::Answers);
}

void PairFound() {
    MatchBoard& b = matchBoard;
    DestroyWindow(b.answerButtons[b.selectedAnswer]);
    b.answerLive[b.selectedAnswer] = false;
    DestroyWindow(b.promptButtons[b.selectedPrompt]);
    b.promptLive[b.selectedPrompt] = false;
    PlayCue(kCueTing);
    b.selectedPrompt = kNoPrompt;
    b.selectedAnswer = kNoAnswer;
    b.promptKey = kNoPrompt;
    b.answerKey = kNoAnswer;
    b.promptChosen = false;
    b.answerChosen = false;
    b.remaining -= 2;
    ScanFromStart(Column::Prompts);
    if (b.remaining <= 0) AllFound();
}

void AllFound() {
    if (frame.game != nullptr && frame.game->beforeFinished != nullptr) frame.game->beforeFinished();
    ChangeScreen(Screen::Finished);
    PlayCue(matchBoard.clickCount == 2 * matchBoard.pairCount ? kCueYes : kCueSuccess1);
}

HWND CreateBoardButton(HWND parent, const char* caption, int id, Place place, int size, int divisor) {
    HWND button = MakeButton(parent, caption, kBoardButtonStyle, place, id);
    HFONT font = ButtonFont(size, divisor);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    return button;
}

void CreateBoardButtons(const Game& game) {
    MatchBoard& b = matchBoard;
    for (int s = 0; s < b.pairCount; ++s) {
        const int p = b.slotOrder[s];
        b.promptButtons[p] = CreateBoardButton(frame.mainWindow, b.promptTexts[p], kFirstPromptId + p,
                                               game.slotPlace(Column::Prompts, s), b.buttonTextSize,
                                               game.promptDivisor);
    }
    for (int a = 0; a < b.pairCount; ++a) {
        b.answerButtons[a] = CreateBoardButton(frame.mainWindow, b.answerTexts[a], kFirstAnswerId + a,
                                               game.slotPlace(Column::Answers, a), b.buttonTextSize,
                                               game.answerDivisor);
    }
}

void PaintBoardHeader(HWND window, HDC hdc, const HeaderLabels& header) {
    const MatchBoard& b = matchBoard;
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH yellow = CreateSolidBrush(kYellow);
    FillRect(hdc, &client, yellow);
    HFONT font = TextFont(hdc, kHeaderSize);
    HGDIOBJ previous = SelectObject(hdc, font);
    SetTextColor(hdc, kBlue);
    SetBkColor(hdc, kYellow);
    SetBkMode(hdc, OPAQUE);
    DrawTextAt(hdc, 10, 0, header.promptLabel);
    if (b.promptChosen) DrawTextAt(hdc, header.promptTextX, 0, b.promptHeaderText);
    SetTextColor(hdc, kRed);
    DrawTextAt(hdc, header.answerLabelX, 0, header.answerLabel);
    if (b.answerChosen) DrawTextAt(hdc, header.answerTextX, 0, b.answerHeaderText);
    SelectObject(hdc, previous);
    DeleteObject(yellow);
    DeleteObject(font);
}

const BoardRules kMatchBoardRules{
    .firstIds = {kFirstPromptId, kFirstAnswerId},
    .makeButtons = CreateBoardButtons,
    .view = MatchBoardView,
    .pick = [](int column, int item) {
        if (static_cast<Column>(column) == Column::Prompts)
            SelectPrompt(item);
        else
            SelectAnswer(item);
    },
    .paint = [](const Game& game, HWND window, HDC hdc) { PaintBoardHeader(window, hdc, game.header); },
};

}  // namespace shell
