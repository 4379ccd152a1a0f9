/*
 * Looks up the fixed layout of a pair count and works out each slot's rectangle from it.
 */
#include "pairs/layout.h"

namespace pairs {

const BoardLayout& LayoutFor(int pairCount) {
    for (const BoardLayout& layout : kBoardLayouts) {
        if (layout.pairCount == pairCount) {
            return layout;
        }
    }
    return kBoardLayouts[2];
}

shell::Place SlotPlace(const BoardLayout& layout, shell::Column column, int slot) {
    const int top = column == shell::Column::Prompts ? layout.questionTop : layout.answerTop;
    // With 20 sums there are 4 rows, so slot 6 is column 1, row 2: x 170, question y 150.
    const int boardColumn = slot / layout.rows;
    const int row = slot % layout.rows;
    return shell::Place{layout.left + layout.columnStep * boardColumn, top + layout.rowStep * row, layout.width,
                        layout.height};
}

}  // namespace pairs
