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
    return SlotPlace(LayoutFor(shell::matchBoard.pairCount), column, slot);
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
