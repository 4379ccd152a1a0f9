#include "bonds/play.h"

#include <cstdio>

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
    view.slots = Sumtales().board.numberCount;
    view.skipsLastPicked = true;
    view.board = &Sumtales().board;
    view.item = [](const void*, int, int slot) { return slot; };
    view.live = [](const void* board, int, int item) { return static_cast<const BondBoard*>(board)->live[item]; };
    view.button = [](const void* board, int, int item) { return static_cast<const BondBoard*>(board)->buttons[item]; };
    return view;
}

// NumberButton i, in its place.
void MakeNumberButton(int i) {
    BondBoard& board = Sumtales().board;
    const char caption[2] = {static_cast<char>('0' + board.values[i]), '\0'};
    const shell::Place place = NumberButtonPlace(Sumtales().target, i);
    board.buttons[i] = shell::MakeButton(shell::Shell().mainWindow, caption, shell::kBoardButtonStyle, place,
                                         kFirstNumberId + i);
    SendMessageA(board.buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(Sumtales().buttonFont), 1);
}

void MakeNumberButtons(const shell::Game&) {
    for (int i = 0; i < Sumtales().board.numberCount; ++i) MakeNumberButton(i);
}

void PaintBoard(const shell::Game&, HWND, HDC hdc) {
    const HFONT font = shell::TextFont(hdc, shell::kHeaderSize);
    const HGDIOBJ previous = SelectObject(hdc, font);
    shell::DrawTextAt(hdc, 50, 0, "Target = ");
    shell::DrawTextAt(hdc, 400, 0, "Total so far = ");
    shell::DrawTextAt(hdc, 160, 0, Sumtales().targetText);
    shell::DrawTextAt(hdc, 580, 0, Sumtales().totalText);
    SelectObject(hdc, previous);
    DeleteObject(font);
}

}  // namespace

const shell::BoardRules kBondBoardRules{
    .firstIds = {kFirstNumberId, 0},
    .makeButtons = MakeNumberButtons,
    .view = BondBoardView,
    .pick = [](int, int item) { PickNumber(item); },
    .paint = PaintBoard,
};

void FillSumtalesBoard(const shell::Game&) {
    MakeTwoDigitText(Sumtales().target, Sumtales().targetText);
    MakeTwoDigitText(0, Sumtales().totalText);
    DealNumbers(Sumtales().board, Sumtales().target, DrawBelow);
}

void PickNumber(int i) {
    BondBoard& board = Sumtales().board;
    shell::Scanning().lastPicked = i;
    const PickResult result = TakeNumber(board, Sumtales().target, i);
    shell::RecordPick(result != PickResult::Refused);
    if (result == PickResult::Refused) {
        shell::PlayCue(shell::kCueFail);
    } else {
        DestroyWindow(board.buttons[i]);
        board.buttons[i] = nullptr;
        const bool storyFound = result == PickResult::StoryFound || result == PickResult::BoardFinished ||
                                result == PickResult::NoStoryLeft;
        if (storyFound) ++Sumtales().storiesFound;
        shell::PlayCue(storyFound ? shell::kCueTing : shell::kCueClick);
        shell::RestartTurn(shell::Scanning());  // the next number gets a whole turn
    }
    if (result == PickResult::SumGivenBack) {
        // The numbers of the sum that could not be finished come back in their places,
        // each as if never picked: the one in turn next can be picked at once.
        for (int p = 0; p < board.numberCount; ++p) {
            if (board.live[p] && board.buttons[p] == nullptr) MakeNumberButton(p);
        }
        shell::Scanning().lastPicked = shell::kNoSlot;
        shell::PlayCue(shell::kCueFail);
    }
    if (result == PickResult::NoStoryLeft) {
        // Numbers are left on the board: the closing screen says what was done.
        const int found = Sumtales().storiesFound;
        std::snprintf(Sumtales().finishedLine, sizeof Sumtales().finishedLine, "Well done! You found %d %s for ", found,
                      found == 1 ? "story" : "stories");
    }
    if (result == PickResult::BoardFinished || result == PickResult::NoStoryLeft) {
        // Each cue cuts off the one before: the ting is at once replaced.
        shell::PlayCue(shell::NextRandom() % 2 == 0 ? shell::kCueYes : shell::kCueSuccess1);
        shell::ChangeScreen(shell::Screen::Finished);
    }
    MakeTwoDigitText(board.runningTotal, Sumtales().totalText);
    InvalidateRect(shell::Shell().mainWindow, nullptr, TRUE);
}

// The target after the measured end of the first line (the 240 font is selected).
void PaintFinishedTarget(const shell::Game& game, HDC hdc) {
    SIZE line{};
    GetTextExtentPoint32A(hdc, game.finished.firstLine, lstrlenA(game.finished.firstLine), &line);
    shell::DrawTextAt(hdc, shell::kFinishedFirstSpot.x + line.cx, shell::kFinishedFirstSpot.y, Sumtales().targetText);
}

}  // namespace bonds
