// What a window made huge, or tiny, leaves behind once it is normal again.
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "pairs/pairs.h"
#include "support/harness.h"

namespace {

TEST(WindowMemory, TheFrameShrinksBackWithTheWindow) {
    harness::Program program(demo::DemoWinMain);
    const std::size_t fresh = program.Frame().pixels.capacity();
    ASSERT_GT(fresh, 0u);

    program.ResizeClientArea(742 * 4, 493 * 4);
    ASSERT_GE(program.Frame().pixels.size(), 15 * fresh);
    program.ResizeClientArea(742, 493);

    EXPECT_EQ(program.Frame().pixels.size(), fresh);
    EXPECT_LE(program.Frame().pixels.capacity(), fresh) << "the huge frame's memory is still held";
    program.CloseWindow();
    EXPECT_EQ(program.ExitCode(), 0);
}

// At a tenth of its size the window's text is too small for some glyphs, which SDL
// reports as errors on the program's thread. Its error text must go with the thread:
// LeakSanitizer (the sanitizer build) fails this test if it does not.
TEST(WindowMemory, ATinyWindowPaintsAndEndsCleanly) {
    harness::Program program(TwinplusWinMain);
    program.ResizeClientArea(74, 49);
    EXPECT_NEAR(program.Canvas().scale, 0.1, 1e-9);
    program.ClickAt(371, 246);
    program.ResizeClientArea(742, 493);
    EXPECT_FALSE(program.TextRuns().empty());
    program.CloseWindow();
    ASSERT_TRUE(program.Ended());
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
