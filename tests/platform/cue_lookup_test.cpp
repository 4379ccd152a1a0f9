// Where PlaySoundA finds a cue named relative to the current directory: there
// first, then beside the program, then in the installed data folder (seen from the
// program's folder, as an installed bin/ and share/ lie); only then the default beep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/core.h"
#include "platform/sound.h"
#include "platform/winapi.h"

#ifndef GAMES_INSTALLED_DATA_FROM_PROGRAM
#error "the build passes GAMES_INSTALLED_DATA_FROM_PROGRAM, the installed data folder seen from bin/"
#endif

namespace {

namespace fs = std::filesystem;

class SilentBackend : public platform::Backend {
public:
    std::vector<platform::Pcm> played;

    bool OpenWindow(const std::string&, int, int, int, int) override { return true; }
    void SetCaption(const std::string&) override {}
    std::uint64_t NowMs() override { return 0; }
    bool Wait(std::uint64_t, std::vector<platform::InputEvent>&) override { return false; }
    void Present(const platform::Surface&) override {}
    void ShowPointer(bool) override {}
    void PlayPcm(const platform::Pcm& pcm) override { played.push_back(pcm); }
    void ShowMessageBox(const std::string&, const std::string&) override {}
};

// A silent WAV in the device format, `frames` long: the length tells the copies apart.
void WriteSilentWav(const fs::path& path, int frames) {
    const auto dataBytes = static_cast<std::uint32_t>(frames) * 4;
    std::vector<char> bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    auto tag = [&bytes](const char* text) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(text[i]);
        }
    };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(44100, 4);
    put(44100 * 4, 4);
    put(4, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    bytes.resize(bytes.size() + dataBytes, 0);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

enum Place { kCurrentDirectory, kBesideProgram, kInstalledData, kPlaceCount };

struct LookupCase {
    const char* what;
    std::vector<Place> present;  // where a copy of the cue lies
    int expected;                // the place whose copy plays; kPlaceCount: none, the default beep
};
void PrintTo(const LookupCase& lookup, std::ostream* out) { *out << lookup.what; }

class CueLookupTest : public ::testing::TestWithParam<LookupCase> {
protected:
    void SetUp() override {
        platform::ResetSound();
        platform::SetBackend(&Backend());
        Backend().played.clear();
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "cue_lookup.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        current_ = pattern;
        fs::current_path(current_);
        // A folder of our own in every place, so tests running alongside never meet.
        folder_ = "cue-lookup-" + std::to_string(getpid());
        const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
        roots_ = {current_, program, (program / GAMES_INSTALLED_DATA_FROM_PROGRAM).lexically_normal()};
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        for (const fs::path& root : roots_) {
            fs::remove_all(root / folder_, ignored);
        }
        fs::remove_all(current_, ignored);
        platform::ResetSound();
    }
    static SilentBackend& Backend() {
        static SilentBackend backend;  // outlives every test: the core may keep pointing at it
        return backend;
    }
    fs::path CopyIn(Place place) const { return roots_[place] / folder_ / "cue.wav"; }
    static int FramesOf(Place place) { return 100 + 10 * place; }

    fs::path previous_;
    fs::path current_;
    std::string folder_;
    std::vector<fs::path> roots_;
};

TEST_P(CueLookupTest, TheFirstPlaceHoldingTheCueWins) {
    for (Place place : GetParam().present) {
        WriteSilentWav(CopyIn(place), FramesOf(place));
    }
    const std::string name = folder_ + "\\cue.wav";

    EXPECT_EQ(PlaySoundA(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC), TRUE);

    ASSERT_EQ(platform::CueLog().size(), 1u);
    const platform::CueRecord& cue = platform::CueLog()[0];
    ASSERT_EQ(Backend().played.size(), 1u);
    if (GetParam().expected == kPlaceCount) {
        EXPECT_FALSE(cue.found);
        EXPECT_EQ(Backend().played[0].samples, platform::DefaultSoundPcm().samples);
        return;
    }
    const auto expected = static_cast<Place>(GetParam().expected);
    EXPECT_TRUE(cue.found);
    EXPECT_EQ(fs::absolute(cue.path).lexically_normal(), CopyIn(expected).lexically_normal());
    EXPECT_EQ(Backend().played[0].frames(), FramesOf(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Places, CueLookupTest,
    ::testing::Values(LookupCase{"OnlyInstalled", {kInstalledData}, kInstalledData},
                      LookupCase{"BesideBeatsInstalled", {kInstalledData, kBesideProgram}, kBesideProgram},
                      LookupCase{"CurrentBeatsBoth", {kInstalledData, kBesideProgram, kCurrentDirectory},
                                 kCurrentDirectory},
                      LookupCase{"CurrentBeatsInstalled", {kInstalledData, kCurrentDirectory}, kCurrentDirectory},
                      LookupCase{"Nowhere", {}, kPlaceCount}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
