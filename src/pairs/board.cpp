/*
 * Links the pairs game to the shell's matching board: sums are made, handed over as question and
 * answer pairs and shuffled, and the score is worked out from the shell's pair and click counts.
 */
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

// The shell's pair count must already be set, and be at most kMaxSums, the size of the local
// array.
void FillPairsBoard(const PairsProgram& program) {
    const int count = shell::Matching().pairCount;
    MakeSums(Pairs().sums, count, program.operation, Pairs().limits, shell::NextRandom);
    shell::MatchPair pairs[kMaxSums];
    for (int i = 0; i < count; ++i) {
        const Sum& sum = Pairs().sums[i];
        pairs[i] = {sum.questionCaption, sum.answerCaption, sum.answerValue};
    }
    shell::FillMatchBoard(std::span(pairs, static_cast<std::size_t>(count)));
    shell::ShuffleSlots();
}

shell::Place PairsSlotPlace(const shell::Game&, shell::Column column, int slot) {
    return SlotPlace(LayoutFor(shell::Matching().pairCount), column, slot);
}

void ComputeScore(const shell::Game&) {
    Pairs().score = Score(shell::Matching().pairCount, shell::Matching().clickCount);
    WriteScoreText(Pairs().score, Pairs().scoreText);
}

// Draws the text that ComputeScore stored, so a new score shows only after that has run.
void PaintScore(const shell::Game&, HDC hdc) {
    shell::DrawTextAt(hdc, kScoreX, kScoreY, Pairs().scoreText);
    shell::DrawTextAt(hdc, kPercentX, kScoreY, "%");
}

}  // namespace pairs
