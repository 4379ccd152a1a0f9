// The captions, walked from the tables the games draw their buttons from.
#include "speech/captions.h"

#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "capitals/tables.h"
#include "chooser/tiles.h"
#include "pairs/captions.h"
#include "pairs/sums.h"
#include "shell/game.h"
#include "shell/layouts.h"

namespace speech {
namespace {

constexpr int kLargestNumber = 100;  // the pairs games' biggest first and second numbers
constexpr int kLargestAnswer = 200;  // 100 + 100

void AddRows(std::vector<std::string>& captions, const capitals::CapitalRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        if (rows[i].entryCode == capitals::kNoEntry) continue;
        captions.emplace_back(rows[i].place);
        captions.emplace_back(rows[i].capital);
    }
}

void AddSum(std::vector<std::string>& captions, int left, char sign, int right) {
    char caption[pairs::kQuestionCaptionSize];
    pairs::WriteQuestionCaption(left, sign, right, caption);
    captions.emplace_back(caption);
}

}  // namespace

std::vector<std::string> ScannedCaptions() {
    std::vector<std::string> captions;
    AddRows(captions, capitals::WorldCapitalsTable, capitals::kWorldRowCount);
    AddRows(captions, capitals::StateCapitalsTable, capitals::kStateRowCount);
    // The sums as MakeSums writes them: first and second 1 to 100 (a difference
    // never below 0), the tables 2 to 10 with 0 to 10.
    for (int first = 1; first <= kLargestNumber; ++first) {
        for (int second = 1; second <= kLargestNumber; ++second) {
            AddSum(captions, first, '+', second);
            if (second <= first) AddSum(captions, first, '-', second);
        }
    }
    for (int table = pairs::kFirstTable; table <= pairs::kLastTable; ++table) {
        for (int other = 0; other <= 10; ++other) {
            AddSum(captions, table, 'x', other);
            AddSum(captions, table * other, '/', table);
        }
    }
    for (int value = 0; value <= kLargestAnswer; ++value) {  // answers, and Sumtales' numbers
        char text[pairs::kThreeCellSize];
        pairs::WriteThreeCells(value, text);
        captions.emplace_back(text);
    }
    captions.emplace_back(shell::CommonControls{}.startCaption);
    captions.emplace_back(capitals::kDazedizuGame.controls.startCaption);
    captions.emplace_back(capitals::kFiftystarGame.controls.startCaption);
    captions.emplace_back(shell::kReturnCaption);
    for (const chooser::Tile& tile : chooser::kTiles) captions.emplace_back(tile.program);
    return captions;
}

}  // namespace speech
