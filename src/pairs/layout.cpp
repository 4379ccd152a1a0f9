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

RECT SlotRect(const BoardLayout& layout, Block block, int slot) {
    int column = slot / layout.rows;
    int row = slot % layout.rows;
    int top = block == Block::Questions ? layout.questionTop : layout.answerTop;
    RECT rect;
    rect.left = layout.left + layout.columnStep * column;
    rect.top = top + layout.rowStep * row;
    rect.right = rect.left + layout.width;
    rect.bottom = rect.top + layout.height;
    return rect;
}

}  // namespace pairs
