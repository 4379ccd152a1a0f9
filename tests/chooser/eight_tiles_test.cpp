// The Chooser built from a program list of eight games: the eighth tile stands
// inside the window, clear of the others and of the Settings button, and is drawn
// with its name and words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chooser/chooser.h"
#include "chooser/games.h"
#include "chooser/state.h"
#include "platform/core.h"
#include "support/harness.h"

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(EightTiles, TheEighthGameStandsInsideTheWindowWithItsNameAndWords) {
    ASSERT_EQ(chooser::kGameCount, 8) << "built from the list of eight";
    chooser::SetOptions(chooser::Options{});
    harness::Program p(chooser::ChooserWinMain);
    const auto settings = p.Child(chooser::kSettingsId);
    ASSERT_TRUE(settings);
    std::vector<RECT> tiles;
    for (int i = 0; i < chooser::kGameCount; ++i) {
        const auto tile = p.Child(chooser::kFirstGameId + i);
        ASSERT_TRUE(tile) << chooser::kGames[i].program;
        tiles.push_back(tile->rect);
    }
    const auto eighth = p.Child(chooser::kFirstGameId + 7);
    const RECT r = eighth->rect;
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, 742);
    EXPECT_LE(r.bottom, 493);
    EXPECT_FALSE(Overlap(r, settings->rect)) << "clear of the Settings button";
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(Overlap(r, tiles[static_cast<std::size_t>(i)])) << "clear of tile " << i;
    std::vector<std::string> texts;
    for (const platform::TextRun& run : platform::LastPaintRuns(eighth->hwnd)) texts.push_back(run.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Eighthgame", "One more"}));
}

}  // namespace
