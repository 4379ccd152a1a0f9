// The MatchBoard: the two-column board of the six matching games.
#include "shell/board.h"

#include <cstdio>

#include "shell/fonts.h"
#include "shell/layouts.h"
#include "shell/main_window.h"
#include "shell/random.h"
#include "shell/recorder.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace shell {

namespace {
// The one board that everything here works on. Two numberings meet in it: a slot is a place on the
// screen, an item is an index into a column's items. Only ItemAt turns the first into the second.
MatchBoard matchBoard;

Column Other(Column column) { return column == Column::Prompts ? Column::Answers : Column::Prompts; }

void Repaint() { InvalidateRect(Shell().mainWindow, nullptr, TRUE); }

void ScanFromStart(Column column) { ScanFrom(Scanning(), static_cast<int>(column)); }

const MatchItem& ItemIn(Column column, int slot) { return matchBoard[column].items[ItemAt(column, slot)]; }

// After a choice that finds no pair: the button in `column` at the slot the scanner
// last hid or showed shows again, so that one caught in the hidden half of its blink
// is visible (with scanning off it is visible already).
void ShowLastBlinked(Column column) {
    // The range test has to come before ItemIn, which uses the slot as an array index. The live
    // test keeps ShowWindow away from a button that PairFound has already destroyed.
    const int slot = Scanning().blinked;
    if (slot >= 0 && slot < matchBoard.pairCount && ItemIn(column, slot).live)
        ShowWindow(ItemIn(column, slot).button, SW_SHOWNORMAL);
}

// Both buttons of the chosen pair go; the last pair ends the board.
void PairFound() {
    // Both columns must have a choice here, since the optionals are read without a test. Select
    // guarantees it by calling only after a match.
    MatchBoard& b = matchBoard;
    for (Column column : {Column::Answers, Column::Prompts}) {
        MatchItem& item = b[column].items[*b[column].chosen];
        DestroyWindow(item.button);
        item.live = false;
    }
    PlayCue(kCueTing);
    // Cleared after the loop, which still needs both indexes, so the next choice starts a new pair
    // and the header shows no texts.
    b[Column::Prompts].chosen.reset();
    b[Column::Answers].chosen.reset();
    ScanFromStart(Column::Prompts);
    // Remaining counts buttons, not pairs, so it falls by two for each pair found and reaches zero
    // with the last.
    if (b.Remaining() <= 0) {
        const Game& game = *Shell().game;
        if (game.beforeFinished != nullptr) game.beforeFinished(game);
        ChangeScreen(Screen::Finished);
        // A pair takes at least two choices, so equality means that none was wasted: 6 pairs in 12
        // choices play kCueYes, in 13 they play kCueSuccess1.
        PlayCue(b.clickCount == 2 * b.pairCount ? kCueYes : kCueSuccess1);
    }
}

// The callbacks take different numbers: item receives a slot and returns an item index, which live
// and button then expect. Passing a slot to those two would reach the wrong prompt once the slots
// are shuffled.
BoardView MatchBoardView() {
    BoardView view;
    view.columns = 2;
    view.slots = matchBoard.pairCount;
    view.board = &matchBoard;
    view.item = [](const void*, int column, int slot) { return ItemAt(static_cast<Column>(column), slot); };
    view.live = [](const void* board, int column, int item) {
        return (*static_cast<const MatchBoard*>(board))[static_cast<Column>(column)].items[item].live;
    };
    view.button = [](const void* board, int column, int item) {
        return (*static_cast<const MatchBoard*>(board))[static_cast<Column>(column)].items[item].button;
    };
    return view;
}

// A board push button with its own ButtonFont, set by WM_SETFONT.
HWND CreateBoardButton(HWND parent, const char* caption, int id, Place place, int size, int divisor) {
    HWND button = MakeButton(parent, caption, kBoardButtonStyle, place, id);
    HFONT font = ButtonFont(size, divisor);
    // The button uses the font without owning it, so the handle must stay valid as long as the
    // button does. The last argument asks for an immediate redraw.
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    return button;
}

// The PromptButtons (slot order) and AnswerButtons of the board, at game.slotPlace.
void CreateBoardButtons(const Game& game) {
    MatchBoard& b = matchBoard;
    const struct {
        Column column;
        int firstId;
        int divisor;
    } columns[] = {{Column::Prompts, kFirstPromptId, game.promptDivisor},
                   {Column::Answers, kFirstAnswerId, game.answerDivisor}};
    for (const auto& c : columns) {
        for (int s = 0; s < b.pairCount; ++s) {
            // Place comes from the slot, but id and caption come from the item. With slotOrder[0]
            // == 3, the prompt button in slot 0 shows item 3 and has id kFirstPromptId + 3, so a
            // command leads back to its item without the slot order. The board must therefore be
            // filled and shuffled before this runs.
            const int i = ItemAt(c.column, s);
            MatchItem& item = b[c.column].items[i];
            item.button = CreateBoardButton(Shell().mainWindow, item.text, c.firstId + i,
                                            game.slotPlace(game, c.column, s), b.buttonTextSize, c.divisor);
        }
    }
}

// The Board header paint: yellow client area, the labels and the chosen texts.
void PaintBoardHeader(HWND window, HDC hdc, const HeaderLabels& header) {
    const MatchBoard& b = matchBoard;
    const MatchColumn& prompts = b[Column::Prompts];
    const MatchColumn& answers = b[Column::Answers];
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
    if (prompts.chosen) DrawTextAt(hdc, header.promptTextX, 0, prompts.items[*prompts.chosen].text);
    SetTextColor(hdc, kRed);
    DrawTextAt(hdc, header.answerLabelX, 0, header.answerLabel);
    if (answers.chosen) DrawTextAt(hdc, header.answerTextX, 0, answers.items[*answers.chosen].text);
    // The font has to be out of the device context before it is deleted, so the previous one goes
    // back first.
    SelectObject(hdc, previous);
    DeleteObject(yellow);
    DeleteObject(font);
}
}  // namespace

int MatchBoard::Remaining() const {
    // Looks at the first pairCount items of both columns: 6 untouched pairs give 12.
    int standing = 0;
    for (const MatchColumn& column : columns)
        for (int i = 0; i < pairCount; ++i) standing += column.items[i].live ? 1 : 0;
    return standing;
}

MatchBoard& Matching() { return matchBoard; }

void FillMatchBoard(std::span<const MatchPair> pairs) {
    // Takes at most kMaxPairs pairs, the length of the arrays. pairCount, the choices and
    // clickCount are not changed here, and pairCount must agree with the number of pairs given.
    MatchBoard& b = matchBoard;
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const MatchPair& pair = pairs[p];
        for (auto [column, text] : {std::pair{Column::Prompts, pair.prompt}, std::pair{Column::Answers, pair.answer}}) {
            MatchItem& item = b[column].items[p];
            // Cuts a longer text to 31 bytes and still terminates it.
            std::snprintf(item.text, sizeof item.text, "%s", text);
            item.key = pair.key;
            item.live = true;
        }
        b.slotOrder[p] = static_cast<int>(p);
    }
}

void ShuffleSlots() {
    // Must not be zero, as it is the divisor below. Since entries are only exchanged, slotOrder
    // keeps each prompt exactly once; a draw with a equal to b changes nothing.
    const int n = matchBoard.pairCount;
    for (int i = 0; i < 100; ++i) {
        const int a = NextRandom() % n;
        const int b = NextRandom() % n;
        const int kept = matchBoard.slotOrder[a];
        matchBoard.slotOrder[a] = matchBoard.slotOrder[b];
        matchBoard.slotOrder[b] = kept;
    }
}

int ItemAt(Column column, int slot) { return column == Column::Prompts ? matchBoard.slotOrder[slot] : slot; }

// A choice replaces an earlier one in the same column. After a mismatch both choices stand, so the
// player can correct either side: prompt key 3 with answer key 5 plays kCueFail, and choosing the
// answer with key 3 next finds the pair.
void Select(Column column, int item) {
    MatchBoard& b = matchBoard;
    MatchColumn& mine = b[column];
    const MatchColumn& other = b[Other(column)];
    PlayCue(kCueClick);
    ScanFromStart(Other(column));
    mine.chosen = item;
    b.clickCount += 1;
    // This only marks the window invalid. The header is painted when WM_PAINT is handled later,
    // and so sees the choices as PairFound leaves them.
    Repaint();
    const bool otherChosen = other.chosen.has_value();
    const bool same = otherChosen && other.items[*other.chosen].key == mine.items[item].key;
    // The first choice of a pair counts as right, there being nothing yet to contradict it.
    // Recorded before PairFound, which may leave the board.
    RecordPick(!otherChosen || same);
    if (otherChosen && !same) PlayCue(kCueFail);
    if (same)
        PairFound();
    else
        ShowLastBlinked(column);
}

// Columns pass through this table as plain ints, and pick casts them back to Column before calling
// Select.
const BoardRules kMatchBoardRules{
    .firstIds = {kFirstPromptId, kFirstAnswerId},
    .makeButtons = CreateBoardButtons,
    .view = MatchBoardView,
    .pick = [](int column, int item) { Select(static_cast<Column>(column), item); },
    .paint = [](const Game& game, HWND window, HDC hdc) { PaintBoardHeader(window, hdc, game.header); },
    .background = kYellow,
};

}  // namespace shell
