// Random play: every program driven by seeded random input (clicks anywhere and on
// controls, presses dragged off, keys, held keys, clock jumps, window resizes),
// with what must always hold checked after every single action: at most one board
// button hidden, the board's count of buttons remaining equal to those standing,
// RETURN TO CHOOSER exactly when the board is done (a Sumtales board is also done
// when the numbers left can make no whole story), GDI objects bounded, exit code 0.
//
// A failure names the program, the seed of its run and the actions that led there,
// so that GAMES_SOAK_SEED=<seed> replays it.
//
// GAMES_SOAK_ACTIONS sets the actions per program (10000 unless set), shared among
// four shards; runs of a few hundred actions each start the program afresh and end
// it with the title-bar close. GAMES_SOAK_SEED=<seed> with a program's shard 0
// (--gtest_filter=Programs/Soak.*/Twinplus_0) starts from that run's seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bonds/bond_board.h"
#include "bonds/sumtales.h"
#include "programs/program_table.h"
#include "shell/board.h"
#include "shell/random.h"
#include "support/harness.h"

namespace {

struct SoakProgram {
    const char* name;
    harness::WinMainFunction winMain;
    bool matching;      // a two-column board: prompts 200.., answers 300..
    int (*remaining)(); // the board's own count of its buttons standing (nullptr: no board)
    // Whether the numbers left on a finished board could still make a whole story
    // (nullptr: a finished board has nothing left).
    bool (*storyLeft)();
};

int MatchRemaining() { return shell::Matching().Remaining(); }
int NumbersRemaining() { return bonds::Sumtales().board.Remaining(); }
bool StoryLeft() { return bonds::CanMake(bonds::Sumtales().board, bonds::Sumtales().target); }
void PrintTo(const SoakProgram& p, std::ostream* out) { *out << p.name; }

// The boards of the games' modules; a program of any other (the demo) has none.
struct ModuleBoard {
    const char* library;
    bool matching;
    int (*remaining)();
    bool (*storyLeft)();
};
constexpr ModuleBoard kModuleBoards[] = {
    {"capitals", true, MatchRemaining, nullptr},
    {"pairs", true, MatchRemaining, nullptr},
    {"bonds", false, NumbersRemaining, StoryLeft},
};

// Every program of the build's program table.
std::vector<SoakProgram> SoakPrograms() {
    std::vector<SoakProgram> programs;
    for (const programs::Program& p : programs::kPrograms) {
        SoakProgram soak{p.name, p.winMain, false, nullptr, nullptr};
        for (const ModuleBoard& board : kModuleBoards) {
            if (std::string(board.library) == p.library) {
                soak = SoakProgram{p.name, p.winMain, board.matching, board.remaining, board.storyLeft};
            }
        }
        programs.push_back(soak);
    }
    return programs;
}
const std::vector<SoakProgram> kPrograms = SoakPrograms();

constexpr int kFirstBoardId = 200;  // every board button: prompts, answers, numbers
constexpr int kLastBoardId = 399;
constexpr int kFirstAnswerId = 300;
constexpr int kActionsPerRun = 400;
// Fonts and brushes alive at once: the board's button fonts and a paint's own.
constexpr int kMaxGdiObjects = 160;
constexpr const char* kReturnCaption = "RETURN TO CHOOSER";

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    return std::strtoull(value, nullptr, 10);
}

bool IsBoardButton(const harness::ChildInfo& c) { return c.id >= kFirstBoardId && c.id <= kLastBoardId; }

// Each program's actions are shared among a few shards, tests of their own that
// ctest runs side by side.
constexpr int kShards = 4;
constexpr std::uint32_t kShardSeeds = 100000;  // shard k's runs take seeds from k * this on

class Soak : public ::testing::TestWithParam<std::tuple<SoakProgram, int>> {
protected:
    const SoakProgram& Of() const { return std::get<0>(GetParam()); }

    // One run: a fresh program, `actions` random actions, then the title-bar close.
    // Returns false (after reporting) once something that must hold does not.
    bool PlayRun(std::uint32_t seed, int actions) {
        seed_ = seed;
        history_.clear();
        std::mt19937 rng(seed);
        harness::Options options;
        options.beforeStart = [seed] { shell::ForceNextSeed(seed); };
        harness::Program program(Of().winMain, options);
        peakBoard_ = 0;
        finishedSeen_ = false;
        if (!Check(program, "start")) return false;
        for (int i = 0; i < actions && !program.Ended(); ++i) {
            const std::string done = Act(program, rng);
            ++actionsDone_;
            if (!Check(program, done)) return false;
        }
        boardsStarted_ += peakBoard_ > 0 ? 1 : 0;
        boardsFinished_ += finishedSeen_ ? 1 : 0;
        if (!program.Ended()) {
            program.CloseWindow();
            Note("title-bar close");
        }
        if (!program.Ended() || program.ExitCode() != 0) {
            return Fail(program.Ended() ? "ended with exit code " + std::to_string(program.ExitCode())
                                        : "the title-bar close did not end it");
        }
        return true;
    }

    std::uint64_t actionsDone_ = 0;
    int boardsStarted_ = 0;
    int boardsFinished_ = 0;

private:
    std::string Act(harness::Program& p, std::mt19937& rng) {
        auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
        const int roll = below(100);
        std::ostringstream what;
        if (roll < 30) {  // a click on a control
            std::vector<harness::ChildInfo> shown;
            for (const auto& c : p.Children()) {
                if (c.visible) shown.push_back(c);
            }
            if (!shown.empty()) {
                const harness::ChildInfo& c = shown[static_cast<std::size_t>(below(static_cast<int>(shown.size())))];
                what << "click control " << c.id << " \"" << c.text << "\"";
                p.ClickAt((c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2);
                return what.str();
            }
        }
        if (roll < 42) {  // a click anywhere in the client area, margins too
            const platform::Canvas& canvas = p.Canvas();
            const int x = below(std::max(1, canvas.clientWidth));
            const int y = below(std::max(1, canvas.clientHeight));
            what << "click at physical " << x << "," << y;
            p.ClickAtPhysical(x, y);
        } else if (roll < 46) {  // a press dragged off to somewhere else
            const int x0 = below(742), y0 = below(493), x1 = below(742), y1 = below(493);
            what << "press at " << x0 << "," << y0 << ", release at " << x1 << "," << y1;
            p.MouseDown(x0, y0);
            p.MouseUp(x1, y1);
        } else if (roll < 58) {
            // Space, return, escape, tab, left arrow, A, 7, F1.
            const int keys[] = {0x20, 0x0D, 0x1B, 0x09, 0x25, 'A', '7', 0x70};
            const int key = keys[below(8)];
            what << "key " << key;
            p.PressKey(key);
        } else if (roll < 61) {
            const int ms = 100 + below(2000);
            what << "key held " << ms << " ms";
            p.KeyDown(0x20);
            p.Advance(ms);
            p.KeyUp(0x20);
        } else if (roll < 99) {
            const int ms = 1 + below(roll < 92 ? 400 : 5000);
            what << "clock +" << ms << " ms";
            p.Advance(ms);
        } else {
            // Sizes from nothing to a scale of 1.5, and the odd shape.
            const int sizes[][2] = {{1, 1}, {20, 15}, {742, 493}, {371, 246}, {1113, 740}, {300, 900}, {1200, 400}};
            const int* size = sizes[below(7)];
            what << "resize to " << size[0] << " x " << size[1];
            p.ResizeClientArea(size[0], size[1]);
        }
        return what.str();
    }

    bool Check(harness::Program& p, const std::string& done) {
        Note(done);
        if (p.Ended()) {
            // Only RETURN TO CHOOSER ends a program from inside; it must end well.
            if (p.ExitCode() != 0) return Fail("ended with exit code " + std::to_string(p.ExitCode()));
            return true;
        }
        int board = 0, hidden = 0, prompts = 0, answers = 0, returns = 0;
        for (const auto& c : p.Children()) {
            if (c.text == kReturnCaption) ++returns;
            if (!IsBoardButton(c)) continue;
            ++board;
            hidden += c.visible ? 0 : 1;
            (c.id >= kFirstAnswerId ? answers : prompts) += 1;
        }
        if (hidden > 1) return Fail(std::to_string(hidden) + " board buttons hidden at once");
        if (board > peakBoard_ && peakBoard_ > 0) return Fail("board buttons came back");
        peakBoard_ = std::max(peakBoard_, board);
        if (Of().matching && prompts != answers) {
            return Fail(std::to_string(prompts) + " prompts but " + std::to_string(answers) + " answers standing");
        }
        if (returns > 1) return Fail(std::to_string(returns) + " RETURN TO CHOOSER buttons");
        const bool finished = peakBoard_ > 0 && board == 0;
        if (Of().remaining != nullptr) {
            const int remaining = Of().remaining();
            if (!finished && remaining != board) {
                return Fail("the board counts " + std::to_string(remaining) + " buttons remaining, " +
                            std::to_string(board) + " stand");
            }
            // A board ends with numbers left only when they can make no whole story.
            if (finished && remaining > 0 && (Of().storyLeft == nullptr || Of().storyLeft())) {
                return Fail("the board ended with " + std::to_string(remaining) + " left" +
                            (Of().storyLeft != nullptr ? ", which can still make a story" : ""));
            }
        }
        finishedSeen_ = finishedSeen_ || finished;
        if (finished != (returns == 1) && peakBoard_ > 0) {
            return Fail(finished ? "the board is empty but nothing offers the way back"
                                 : "RETURN TO CHOOSER while board buttons stand");
        }
        if (p.LiveGdiObjects() > kMaxGdiObjects) {
            return Fail(std::to_string(p.LiveGdiObjects()) + " GDI objects alive");
        }
        return true;
    }

    void Note(const std::string& done) {
        history_.push_back(done);
        if (history_.size() > 12) history_.pop_front();
    }

    bool Fail(const std::string& what) {
        std::ostringstream trail;
        for (const std::string& step : history_) trail << "\n  " << step;
        ADD_FAILURE() << Of().name << ", run seed " << seed_ << " (GAMES_SOAK_SEED=" << seed_
                      << " replays it): " << what << "\nlast actions:" << trail.str();
        return false;
    }

    std::uint32_t seed_ = 0;
    int peakBoard_ = 0;
    bool finishedSeen_ = false;
    std::deque<std::string> history_;
};

TEST_P(Soak, RandomPlayKeepsEveryRule) {
    const int shard = std::get<1>(GetParam());
    const std::uint64_t total = (FromEnvironment("GAMES_SOAK_ACTIONS", 10000) + kShards - 1) / kShards;
    // The first run's seed; every further run takes the next one.
    std::uint64_t index = 0;
    while (std::string(kPrograms[index].name) != Of().name) ++index;
    std::uint32_t seed = static_cast<std::uint32_t>(FromEnvironment("GAMES_SOAK_SEED", 1000000 * (index + 1)) +
                                                    kShardSeeds * static_cast<std::uint32_t>(shard));
    int runs = 0;
    for (; actionsDone_ < total; ++seed, ++runs) {
        const int actions = static_cast<int>(std::min<std::uint64_t>(kActionsPerRun, total - actionsDone_));
        if (!PlayRun(seed, actions)) return;
    }
    std::cout << Of().name << ", shard " << shard << ": " << actionsDone_ << " actions in " << runs << " runs, "
              << boardsStarted_ << " boards started, " << boardsFinished_ << " finished\n";
    // Random play that never reaches a board would prove nothing about boards.
    if (std::string(Of().name) != "demo") {
        EXPECT_GT(boardsStarted_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Soak, ::testing::Combine(::testing::ValuesIn(kPrograms), ::testing::Range(0, kShards)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
