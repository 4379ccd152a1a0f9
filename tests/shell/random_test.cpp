// The pseudo-random generator.
#include <gtest/gtest.h>

#include "shell/random.h"
#include "shell/shell.h"

namespace {

TEST(RandomTest, SeededWithOneGivesTheClassicSequence) {
    shell::ResetShell();
    shell::SeedRandom(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shell::NextRandom(), expected[i]) << "draw " << i + 1;
    EXPECT_EQ(shell::Generator().draws, 5u);
}

TEST(RandomTest, DrawsStayInRangeAcrossTheStateWrap) {
    shell::SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        const int r = shell::NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(RandomTest, ForcedSeedSurvivesTheResetAndIsUsedOnce) {
    // A seed above every time of day, so that a second use would show.
    shell::ForceNextSeed(90000000u);
    shell::ResetShell();
    shell::SeedFromLocalTime();
    EXPECT_EQ(shell::Generator().state, 90000000u);
    EXPECT_EQ(shell::NextRandom(), 21611);
    // Used up: the next seeding reads the clock (a time of day in ms, below 86 400 000).
    shell::SeedFromLocalTime();
    EXPECT_LT(shell::Generator().state, 86400000u);
}

}  // namespace
