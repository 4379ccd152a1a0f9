// The BoardGrid and the pair-count options of the capitals games.
#include "capitals/board_grid.h"

#include "shell/board.h"
#include "shell/layouts.h"
#include "shell/screens.h"
#include "shell/sound.h"

namespace capitals {

namespace {
// Turns a pair count of 12, 16 or 20 into button positions, sizes and text size through one table,
// and runs the three radio buttons that pick that count. A choice writes pairCount and
// buttonTextSize to shell::Matching() together, and the slotPlace hook later reads pairCount back
// from there. Buttons are found again by ID, so the option table's order and the IDs must stay in
// step.
struct GridRow {
    int pairCount;
    int firstX;
    int columnStep;
    int width;
    int height;
    int textSize;
};
// pairs  x of column c      button    text size
constexpr GridRow kGrid[3] = {
    {12, 30, 240, 210, 40, 28},
    {16, 20, 180, 160, 30, 22},
    {20, 8, 150, 124, 30, 17},
};
// With four rows per block, 20 pairs need five columns. The tallest buttons (40) end at 50 + 3 *
// 50 + 40 = 240, clear of the bottom block at 280.
constexpr int kRows = 4;
constexpr int kTopY = 50;
constexpr int kBottomY = 280;
constexpr int kRowStep = 50;

const GridRow& RowFor(int pairCount) {
    for (const GridRow& row : kGrid)
        if (row.pairCount == pairCount) return row;
    // A count missing from the table gets the 20-pair layout, so callers always receive a valid
    // row.
    return kGrid[2];
}

// The CountOptions, in creation order; option i has ID kFirstCountId + i.
struct CountOption {
    int pairCount;
    const char* caption;
    int x;
};
constexpr int kCountOptionCount = 3;
constexpr CountOption kCountOptions[kCountOptionCount] = {
    {12, "12 Dazedizu", 100},
    {16, "16 Dazedizu", 300},
    {20, "20 Dazedizu", 500},
};
constexpr int kCountWidth = 110;
constexpr int kCountHeight = 20;
}  // namespace

shell::Place BoardGridSlot(int pairCount, shell::Column column, int slot) {
    const GridRow& g = RowFor(pairCount);
    // Slots fill downwards before moving right: with 16 pairs, prompt slot 6 is column 1, row 2,
    // so x = 20 + 180 = 200 and y = 50 + 100 = 150.
    const int c = slot / kRows;
    const int r = slot % kRows;
    const int top = column == shell::Column::Prompts ? kTopY : kBottomY;
    return shell::Place{g.firstX + g.columnStep * c, top + kRowStep * r, g.width, g.height};
}

shell::Place CapitalsSlotPlace(const shell::Game&, shell::Column column, int slot) {
    return BoardGridSlot(shell::Matching().pairCount, column, slot);
}

int ButtonTextSizeFor(int pairCount) { return RowFor(pairCount).textSize; }

void CreateCountOptions(HWND mainWindow, int y) {
    for (int i = 0; i < kCountOptionCount; ++i) {
        const CountOption& option = kCountOptions[i];
        shell::MakeButton(mainWindow, option.caption, shell::kPlainRadioStyle,
                          shell::Place{option.x, y, kCountWidth, kCountHeight}, kFirstCountId + i);
    }
    // Only the mark is set here; pairCount itself comes from SetCapitalsDefaults, so its 20 and
    // this third option must change together.
    SendMessageA(GetDlgItem(mainWindow, kFirstCountId + 2), BM_SETCHECK, BST_CHECKED, 0);
}

namespace {
// CountOption `id` chosen: pairCount and buttonTextSize, the mark moved to it.
void ChooseCountOption(HWND mainWindow, int id) {
    shell::MatchBoard& board = shell::Matching();
    // The index is unchecked: callers must pass an ID from kFirstCountId to kFirstCountId + 2.
    board.pairCount = kCountOptions[id - kFirstCountId].pairCount;
    board.buttonTextSize = ButtonTextSizeFor(board.pairCount);
    // BM_SETCHECK affects only the button it is sent to, so the other two are cleared explicitly.
    for (int i = 0; i < kCountOptionCount; ++i) {
        const WPARAM mark = kFirstCountId + i == id ? BST_CHECKED : BST_UNCHECKED;
        SendMessageA(GetDlgItem(mainWindow, kFirstCountId + i), BM_SETCHECK, mark, 0);
    }
}
}  // namespace

void CountOptionCommand(HWND mainWindow, int id) {
    // Hooks forward their command IDs unfiltered, so foreign ones must leave before the cue
    // sounds.
    if (id < kFirstCountId || id >= kFirstCountId + kCountOptionCount) return;
    ChooseCountOption(mainWindow, id);
    shell::PlayCue(shell::kCueClick);
}

void PresetCount(HWND mainWindow, int pairCount) {
    for (int i = 0; i < kCountOptionCount; ++i)
        if (kCountOptions[i].pairCount == pairCount) ChooseCountOption(mainWindow, kFirstCountId + i);
}

void SetCapitalsDefaults(const shell::Game&) {
    shell::Matching().pairCount = 20;
    shell::Matching().buttonTextSize = 17;
}

}  // namespace capitals
