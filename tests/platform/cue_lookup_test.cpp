// Where PlaySoundA finds a cue named relative to the current directory: there
// first, then beside the program, then in the installed data folder (seen from the
// program's folder, as an installed bin/ and share/ lie); only then the default beep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cue_files.h"
#include "platform/core.h"
#include "platform/sound.h"
#include "platform/winapi.h"

#ifndef GAMES_INSTALLED_DATA_FROM_PROGRAM
#error "the build passes GAMES_INSTALLED_DATA_FROM_PROGRAM, the installed data folder seen from bin/"
#endif

namespace {

namespace fs = std::filesystem;

enum Place { kCurrentDirectory, kBesideProgram, kInstalledData, kPlaceCount };

struct LookupCase {
    const char* what;
    std::vector<Place> present;  // where a copy of the cue lies
    int expected;                // the place whose copy plays; kPlaceCount: none, the default beep
};
void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.what; }

class CueLookupTest : public cuefiles::CueFileTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    void SetUp() override {
        CueFileTest::SetUp();
        if (HasFatalFailure()) return;
        // A folder of our own in every place, so tests running alongside never meet.
        cues_ = "cue-lookup-" + std::to_string(getpid());
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
        roots_ = {folder_, program, (program / GAMES_INSTALLED_DATA_FROM_PROGRAM).lexically_normal()};
    }
    void TearDown() override {
        std::error_code ignored;
        for (const fs::path& root : roots_) {
            fs::remove_all(root / cues_, ignored);
        }
        CueFileTest::TearDown();
    }
    fs::path CopyIn(Place place) const { return roots_[place] / cues_ / "cue.wav"; }
    static int FramesOf(Place place) { return 100 + 10 * place; }

    std::string cues_;
    std::vector<fs::path> roots_;
};

TEST_P(CueLookupTest, TheFirstPlaceHoldingTheCueWins) {
    for (Place place : GetParam().present) {
        cuefiles::WriteWav(CopyIn(place), cuefiles::kDeviceFormat, FramesOf(place), 0);
    }
    const std::string name = cues_ + "\\cue.wav";

    EXPECT_EQ(PlaySoundA(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC), TRUE);

    ASSERT_EQ(platform::CueLog().size(), 1u);
    const platform::CueRecord& cue = platform::CueLog()[0];
    ASSERT_EQ(Played().size(), 1u);
    if (GetParam().expected == kPlaceCount) {
        EXPECT_FALSE(cue.found);
        EXPECT_EQ(Played()[0].samples, platform::DefaultSoundPcm().samples);
        return;
    }
    const auto expected = static_cast<Place>(GetParam().expected);
    EXPECT_TRUE(cue.found);
    EXPECT_EQ(fs::absolute(cue.path).lexically_normal(), CopyIn(expected).lexically_normal());
    EXPECT_EQ(Played()[0].frames(), FramesOf(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Places, CueLookupTest,
    ::testing::Values(LookupCase{"OnlyInstalled", {kInstalledData}, kInstalledData},
                      LookupCase{"BesideBeatsInstalled", {kInstalledData, kBesideProgram}, kBesideProgram},
                      LookupCase{
                          "CurrentBeatsBoth", {kInstalledData, kBesideProgram, kCurrentDirectory}, kCurrentDirectory},
                      LookupCase{"CurrentBeatsInstalled", {kInstalledData, kCurrentDirectory}, kCurrentDirectory},
                      LookupCase{"Nowhere", {}, kPlaceCount}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
