// The score of a finished pairs board.
#pragma once

#include "pairs/captions.h"

namespace pairs {

// (pairCount x 200) / clickCount, rounded down: 100 for two selections per pair.
int Score(int pairCount, int clickCount);

// The score as the Finished screen shows it: " 7 ", "64 ", "100".
void WriteScoreText(int score, char (&scoreText)[kThreeCellSize]);

}  // namespace pairs
