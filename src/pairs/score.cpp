#include "pairs/score.h"

namespace pairs {

int Score(int pairCount, int clickCount) {
    if (clickCount <= 0) {  // no board finishes without selections; keep the division safe
        return 0;
    }
    return pairCount * 200 / clickCount;
}

void WriteScoreText(int score, char (&scoreText)[kThreeCellSize]) { WriteThreeCells(score, scoreText); }

}  // namespace pairs
