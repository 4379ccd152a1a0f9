#include "pairs/board.h"

#include "pairs/layout.h"
#include "pairs/score.h"
#include "shell/shell.h"

namespace pairs {

namespace {
constexpr int kScoreX = 250;
constexpr int kPercentX = 300;
constexpr int kScoreY = 200;
}  // namespace

void FillPairsBoard(const PairsProgram& program) {
    shell::MatchBoard& board = shell::matchBoard;
    MakeSums(pairsState.sums, board.pairCount, program.operation, pairsState.limits, shell::NextRandom);
    for (int i = 0; i < board.pairCount; ++i) {
        const Sum& sum = pairsState.sums[i];
        shell::SetPrompt(i, sum.questionCaption, sum.answerValue);
        shell::SetAnswer(i, sum.answerCaption, sum.answerValue);
        board.promptLive[i] = true;
        board.answerLive[i] = true;
        board.slotOrder[i] = i;
    }
    shell::ShuffleSlots();
}

shell::Place PairsSlotPlace(shell::Column column, int slot) {
    Block block = column == shell::Column::Prompts ? Block::Questions : Block::Answers;
    RECT rect = SlotRect(LayoutFor(shell::matchBoard.pairCount), block, slot);
    return shell::Place{static_cast<int>(rect.left), static_cast<int>(rect.top),
                        static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

void ComputeScore() {
    pairsState.score = Score(shell::matchBoard.pairCount, shell::matchBoard.clickCount);
    WriteScoreText(pairsState.score, pairsState.scoreText);
}

void PaintScore(HDC hdc) {
    shell::DrawTextAt(hdc, kScoreX, kScoreY, pairsState.scoreText);
    shell::DrawTextAt(hdc, kPercentX, kScoreY, "%");
}

}  // namespace pairs
