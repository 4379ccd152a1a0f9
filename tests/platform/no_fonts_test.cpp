// Without any font a program would show buttons without captions: it says which
// packages are missing, in a message box and on stderr, and ends with exit code 1
// before its window opens.
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "platform/font.h"
#include "support/harness.h"

namespace {

TEST(NoFontsDeathTest, TheProgramNamesTheMissingFontPackagesAndEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto start = [] {
        harness::Options options;
        options.beforeStart = [] { platform::fonts::SimulateNoFontFiles(); };
        harness::Program program(demo::DemoWinMain, options);
    };
    EXPECT_EXIT(start(), ::testing::ExitedWithCode(1),
                "demo: demo cannot show its text: no font is installed \\(install the packages fonts-liberation2 "
                "and fonts-dejavu-core\\)");
}

TEST(NoFonts, WithFontsTheWindowOpens) {
    std::string why;
    EXPECT_TRUE(platform::fonts::CanDrawText(why)) << why;
    harness::Program program(demo::DemoWinMain);
    EXPECT_FALSE(program.TextRuns().empty());
    program.CloseWindow();
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
