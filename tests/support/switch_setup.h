// A switch user's Setup screen, as each game must show it: the choices handed over
// made exactly as the teacher's clicks make them (marks, ticks, the game's state and
// every pixel), no cue but the greeting, no press changing a choice, and the
// StartButton the one item in turn, pressed by any switch press.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "support/harness.h"

namespace switch_setup {

struct Case {
    const char* name;
    harness::WinMainFunction winMain;
    std::map<std::string, std::string> handed;  // GAMES_* choices besides GAMES_SCANNING=on
    std::vector<int> clicks;                    // the same choices, as the teacher clicks them
    int scanningId;
    int startId;
    POINT onAChoice;                     // a point over one of the Setup's choices
    std::function<std::string()> state;  // the game's Setup state, written out
};

inline const char* const kVariables[] = {"GAMES_SCANNING", "GAMES_BLINKS",        "GAMES_CONTINENTS",
                                         "GAMES_PAIRS",    "GAMES_BIGGEST_FIRST", "GAMES_BIGGEST_SECOND",
                                         "GAMES_SUMS",     "GAMES_TABLES",        "GAMES_TARGET"};

// Sets the switch user's preferences for one program's start, and clears them after.
class Handed {
public:
    explicit Handed(const std::map<std::string, std::string>& choices) {
        Clear();
        setenv("GAMES_SCANNING", "on", 1);
        for (const auto& [name, value] : choices) setenv(name.c_str(), value.c_str(), 1);
    }
    ~Handed() { Clear(); }
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;
    static void Clear() {
        for (const char* name : kVariables) unsetenv(name);
    }
};

struct Seen {
    std::vector<harness::ChildInfo> children;
    platform::Surface frame;
    std::string state;
};

inline Seen SeenNow(const harness::Program& program, const Case& c) {
    return Seen{program.Children(), program.Frame(), c.state()};
}

inline void ExpectSameSetup(const Seen& seen, const Seen& wanted, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(seen.children.size(), wanted.children.size());
    for (std::size_t i = 0; i < seen.children.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(seen.children[i].id) + " \"" + seen.children[i].text + "\"");
        EXPECT_EQ(seen.children[i].id, wanted.children[i].id);
        EXPECT_EQ(seen.children[i].check, wanted.children[i].check);
        EXPECT_EQ(seen.children[i].enabled, wanted.children[i].enabled);
        EXPECT_EQ(seen.children[i].visible, wanted.children[i].visible);
    }
    EXPECT_EQ(seen.state, wanted.state);
    EXPECT_TRUE(seen.frame.pixels == wanted.frame.pixels) << "the Setup screen's pixels differ";
}

// The whole check, for one game.
inline void ExpectSetupBySwitch(const Case& c) {
    SCOPED_TRACE(c.name);
    Handed::Clear();
    Seen clicked;
    {
        harness::Program program(c.winMain);
        for (const int id : c.clicks) program.Click(id);
        program.Click(c.scanningId);
        clicked = SeenNow(program, c);
    }
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "a key-type switch" : "a click-type switch, over a choice");
        Handed handed(c.handed);
        harness::Program program(c.winMain);
        const auto cues = program.CuesSince(0);
        EXPECT_EQ(cues, std::vector<std::string>{shell::kCueSuccess2}) << "no cue but the greeting";
        ExpectSameSetup(SeenNow(program, c), clicked, "as it opens");

        // While the screen settles nothing is in turn: presses change nothing.
        program.Advance(shell::kSettleMs - 100);
        program.PressKey();
        program.ClickAt(c.onAChoice.x, c.onAChoice.y);
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Setup);
        ExpectSameSetup(SeenNow(program, c), clicked, "presses while it settles");

        // Then the StartButton blinks with the board's timing: hidden, shown, ...
        program.Advance(100);
        EXPECT_FALSE(program.Child(c.startId)->visible) << "its turn begins with a hide";
        program.Advance(300);
        EXPECT_TRUE(program.Child(c.startId)->visible);
        program.Advance(300);
        EXPECT_FALSE(program.Child(c.startId)->visible);

        // Any switch press starts the board, with the choices handed over.
        const std::string state = c.state();
        if (byKey)
            program.PressKey();
        else
            program.ClickAt(c.onAChoice.x, c.onAChoice.y);
        EXPECT_EQ(shell::Shell().screen, shell::Screen::Board);
        EXPECT_EQ(c.state(), state) << "the press changed no choice";
    }
}

}  // namespace switch_setup
