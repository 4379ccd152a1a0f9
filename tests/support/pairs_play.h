// Starting and playing the four pairs programs in the harness, as a pupil would:
// read a question's caption, work out its answer, find a button that shows it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pairs/pairs.h"
#include "shell/main_window.h"
#include "shell/random.h"
#include "shell/shell.h"
#include "support/harness.h"

namespace pairs_test {

struct ProgramCase {
    const char* name;
    harness::WinMainFunction winMain;
    bool tables;  // TableBoxes instead of number rows
    char sign;
    int firstCountId;  // "9 Sums"
    int startId;
    int scanningId;
    int firstBlinkId;
    int returnId;
    int questionDivisor;
};

// clang-format off
inline const ProgramCase kPrograms[] = {
    // name        WinMain            tables sign  9 Sums OK  scan blink return divisor
    {"Twinplus",  TwinplusWinMain,  false, '+', 14,    17, 18,  19,   23,    95},
    {"Twinminus", TwinminusWinMain, false, '-', 14,    17, 18,  19,   23,    75},
    {"Twintimes", TwintimesWinMain, true,  'x', 11,    14, 15,  16,   22,    72},
    {"Twinshare", TwinshareWinMain, true,  '/', 11,    14, 15,  16,   22,    73},
};
// clang-format on

inline const int kCounts[] = {9, 20, 32};

inline int CountId(const ProgramCase& program, int pairCount) {
    return program.firstCountId + (pairCount == 9 ? 0 : pairCount == 20 ? 1 : 2);
}

inline std::unique_ptr<harness::Program> Start(const ProgramCase& program, unsigned seed = 1) {
    harness::Options options;
    options.beforeStart = [seed] { shell::ForceNextSeed(seed); };
    return std::make_unique<harness::Program>(program.winMain, options);
}

// Chooses the count (and, in the times-table games, ticks the 3 and 7 tables) and
// presses OK. A switch user's Setup screen comes with its choices made: the switch
// presses OK as soon as it is in turn.
inline void StartBoard(harness::Program& game, const ProgramCase& program, int pairCount) {
    if (shell::Shell().switchUser) {
        game.Advance(shell::kSettleMs);
        game.PressKey();
        EXPECT_EQ(shell::Matching().pairCount, pairCount) << "the count handed over";
        return;
    }
    game.Click(CountId(program, pairCount));
    if (program.tables) {
        game.Click(3);
        game.Click(7);
    }
    game.Click(program.startId);
    if (!shell::Scanning().scanningOn) game.Advance(shell::kSettleMs);  // from now on the board takes mouse clicks
}

// The value a pupil works out from a question caption such as " 7 x  3" or "100+  5".
inline int SolveQuestion(const std::string& caption) {
    std::size_t at = caption.find_first_of("+-x/", 1);
    int left = std::stoi(caption.substr(0, at));
    int right = std::stoi(caption.substr(at + 1));
    switch (caption[at]) {
    case '+': return left + right;
    case '-': return left - right;
    case 'x': return left * right;
    default: return right == 0 ? 0 : left / right;
    }
}

inline bool IsQuestion(const harness::ChildInfo& c) { return c.id >= 200 && c.id < 300; }
inline bool IsAnswer(const harness::ChildInfo& c) { return c.id >= 300 && c.id < 400; }

// The board buttons still standing, question or answer, in slot order.
inline std::vector<harness::ChildInfo> QuestionsInSlotOrder(const harness::Program& game) {
    std::vector<harness::ChildInfo> out;
    for (int s = 0; s < shell::Matching().pairCount; ++s) {
        if (auto c = game.Child(200 + shell::Matching().slotOrder[s])) out.push_back(*c);
    }
    return out;
}
inline std::vector<harness::ChildInfo> Answers(const harness::Program& game) {
    std::vector<harness::ChildInfo> out;
    for (const auto& c : game.Children()) {
        if (IsAnswer(c)) out.push_back(c);
    }
    return out;
}

// The first standing answer button whose caption reads `value`.
inline std::optional<harness::ChildInfo> AnswerShowing(const harness::Program& game, int value) {
    for (const auto& c : Answers(game)) {
        if (std::stoi(c.text) == value) return c;
    }
    return std::nullopt;
}
inline std::optional<harness::ChildInfo> AnswerNotShowing(const harness::Program& game, int value) {
    for (const auto& c : Answers(game)) {
        if (std::stoi(c.text) != value) return c;
    }
    return std::nullopt;
}

// The text the last paint drew at a place, or "" when none.
inline std::string TextAt(const harness::Program& game, int x, int y) {
    for (const auto& run : game.TextRuns()) {
        if (run.x == x && run.y == y) return run.text;
    }
    return "";
}

}  // namespace pairs_test

namespace pairs_test {

// ---- Players ------------------------------------------------------------------------
// Each plays a started board to its end and returns the selections it made.

// With the mouse: the first standing question in slot order, then a button showing
// its answer. `extraFirst` more presses on the first question before that; every
// `wrongEvery`-th pair (0: never) first gets an answer that is not its own.
inline int PlayWithMouse(harness::Program& game, int extraFirst = 0, int wrongEvery = 0) {
    int selections = 0;
    for (int pair = 0;; ++pair) {
        std::vector<harness::ChildInfo> questions = QuestionsInSlotOrder(game);
        if (questions.empty()) break;
        const harness::ChildInfo& question = questions.front();
        const int value = SolveQuestion(question.text);
        for (int i = 0; i < (pair == 0 ? extraFirst : 0); ++i, ++selections) game.Click(question.id);
        game.Click(question.id);
        ++selections;
        if (wrongEvery > 0 && pair % wrongEvery == 0) {
            if (auto wrong = AnswerNotShowing(game, value)) {
                game.Click(wrong->id);
                ++selections;
            }
        }
        auto answer = AnswerShowing(game, value);
        if (!answer) {
            ADD_FAILURE() << "no answer button shows " << value << " for \"" << question.text << "\"";
            break;
        }
        game.Click(answer->id);
        ++selections;
    }
    return selections;
}

// One switch press, by key or by a press on the window background.
inline void Switch(harness::Program& game, bool byKey) {
    if (byKey) {
        game.PressKey(VK_SPACE);
    } else {
        game.ClickAt(5, 485);  // left of every column, below every row
    }
}

// Waits, tick by tick, until the button `id` is caught in the hidden half of its
// blink (so it is the one blinking), then presses the switch.
inline bool PickWhenBlinking(harness::Program& game, int id, bool byKey) {
    for (int tick = 0; tick < 2000; ++tick) {
        game.Advance(300);
        auto button = game.Child(id);
        if (!button) return false;
        if (!button->visible) {
            Switch(game, byKey);
            return true;
        }
    }
    ADD_FAILURE() << "button " << id << " never blinked";
    return false;
}

// With the switch (scanning on): the first standing question in slot order, then the
// first answer button showing its answer; every `wrongEvery`-th pair first picks the
// first answer that does not show it.
inline int PlayWithSwitch(harness::Program& game, int wrongEvery = 0) {
    int selections = 0;
    for (int pair = 0;; ++pair) {
        std::vector<harness::ChildInfo> questions = QuestionsInSlotOrder(game);
        if (questions.empty()) break;
        const harness::ChildInfo question = questions.front();
        const int value = SolveQuestion(question.text);
        const bool byKey = pair % 2 == 0;
        if (!PickWhenBlinking(game, question.id, byKey)) break;
        ++selections;
        if (wrongEvery > 0 && pair % wrongEvery == 0) {
            if (auto wrong = AnswerNotShowing(game, value)) {
                if (!PickWhenBlinking(game, wrong->id, byKey)) break;
                ++selections;
            }
        }
        auto answer = AnswerShowing(game, value);
        if (!answer) {
            ADD_FAILURE() << "no answer button shows " << value << " for \"" << question.text << "\"";
            break;
        }
        if (!PickWhenBlinking(game, answer->id, !byKey)) break;
        ++selections;
    }
    return selections;
}

}  // namespace pairs_test
