// Without any font a program would show buttons without captions: it says which
// packages are missing, in a message box and on stderr, and ends with exit code 1:
// its main window is never made.
#include <gtest/gtest.h>

#include <string>

#include "demo/demo.h"
#include "platform/font.h"
#include "support/harness.h"

namespace {

TEST(NoFonts, TheProgramNamesTheMissingFontPackagesAndEnds) {
    harness::Options options;
    options.beforeStart = [] { platform::fonts::SimulateNoFontFiles(); };
    ::testing::internal::CaptureStderr();
    harness::Program program(demo::DemoWinMain, options);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(program.Ended()) << "no window, no message loop";
    EXPECT_EQ(program.ExitCode(), 1);
    EXPECT_NE(printed.find("demo: demo cannot show its text: no font is installed (install the packages "
                           "fonts-liberation2 and fonts-dejavu-core)"),
              std::string::npos)
        << printed;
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
