// The demo program, played through the harness: the window system end to end.
#include <gtest/gtest.h>

#include "demo/demo.h"
#include "support/harness.h"

namespace {

// Drives one running demo from start to exit, so each step builds on the state left by the ones
// before: sound is switched off after one audible press, a key and a background click add to the
// switch count, and Quit must end the program with code 0.
TEST(Demo, PlaysLikeAUserWouldAndLeaksNothing) {
    harness::Program p(demo::DemoWinMain);
    ASSERT_FALSE(p.Ended());
    EXPECT_TRUE(p.ShowsText("Window system demo"));
    EXPECT_TRUE(p.ShowsText("Switch presses: 0"));
    EXPECT_EQ(p.Child(demo::kRedRadio)->check, 1);

    p.ClickCaption("Blue");
    EXPECT_EQ(p.Child(demo::kRedRadio)->check, 0);
    EXPECT_EQ(p.Child(demo::kBlueRadio)->check, 1);
    EXPECT_EQ(p.Child(demo::kSmallRadio)->check, 1) << "the other group is left alone";

    const auto mark = p.CueMark();
    p.Click(demo::kPlayButton);
    EXPECT_EQ(p.CuesSince(mark), std::vector<std::string>{"Sounds\\click.wav"});

    p.Click(demo::kSoundBox);  // sound off
    EXPECT_EQ(p.Child(demo::kSoundBox)->check, 0);
    p.Click(demo::kPlayButton);
    // The mark was taken before the first press, so one cue in total means the second press was
    // silent.
    EXPECT_EQ(p.CuesSince(mark).size(), 1u);

    const int objects = p.LiveGdiObjects();
    p.PressKey('X');
    p.ClickAt(600, 250);  // the background is a switch press too
    p.Advance(3000);
    EXPECT_EQ(demo::State().ticks, 10);
    EXPECT_TRUE(p.ShowsText("Switch presses: 2"));
    EXPECT_EQ(p.LiveGdiObjects(), objects) << "every paint deletes what it made";
    EXPECT_TRUE(p.SavePng("demo.png"));

    p.ClickCaption("Quit");
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(p.ExitCode(), 0);
}

}  // namespace
