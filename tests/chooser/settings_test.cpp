// The settings files: where they are, how the school's and the user's combine,
// what a broken file gives, and that what is saved is what the next start reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "chooser/settings.h"

namespace {

namespace fs = std::filesystem;
using chooser::Settings;
using chooser::SettingsPaths;
using platform::DisplayMode;

platform::Lookup LookupIn(const std::map<std::string, std::string>& values) {
    return [values](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// A fresh folder per test: a school folder and a user folder in it.
class SettingsFiles : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("chooser-settings-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        paths_.user = (root_ / "home/classroom-games/settings.ini").string();
        paths_.system = {(root_ / "school/classroom-games/settings.ini").string(),
                         (root_ / "vendor/classroom-games/settings.ini").string()};
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }

    fs::path root_;
    SettingsPaths paths_;
};

TEST(SettingsPaths, FollowTheXdgFolders) {
    const SettingsPaths set = chooser::PathsFromEnvironment(
        LookupIn({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/t"}, {"XDG_CONFIG_DIRS", "/school:relative:/etc/xdg"}}));
    EXPECT_EQ(set.user, "/cfg/classroom-games/settings.ini");
    EXPECT_EQ(set.system, (std::vector<std::string>{"/school/classroom-games/settings.ini",
                                                    "/etc/xdg/classroom-games/settings.ini"}));

    const SettingsPaths defaults = chooser::PathsFromEnvironment(LookupIn({{"HOME", "/home/t"}, {"XDG_CONFIG_HOME", "x"}}));
    EXPECT_EQ(defaults.user, "/home/t/.config/classroom-games/settings.ini") << "a relative XDG_CONFIG_HOME is ignored";
    EXPECT_EQ(defaults.system, (std::vector<std::string>{"/etc/xdg/classroom-games/settings.ini"}));

    EXPECT_EQ(chooser::PathsFromEnvironment(LookupIn({})).user, "");
}

TEST_F(SettingsFiles, NoFilesGiveTheDefaultsSilently) {
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.settings.display, DisplayMode::Maximised);
    EXPECT_TRUE(loaded.messages.empty());
}

TEST_F(SettingsFiles, TheUserOverridesTheSchoolWhichOverridesTheVendor) {
    Write(paths_.system[1], "[switch]\nblinks = 2\nscan-step-ms = 700\n[feedback]\naddress = vendor@example.org\n");
    Write(paths_.system[0], "[switch]\nblinks = 3\n[feedback]\naddress = it@school.example\n");
    Write(paths_.user, "; the teacher's own\n[switch]\nscanning = on\nblinks = 5\n[sound]\nvolume = 40 ; quiet room\n");
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
    EXPECT_TRUE(loaded.settings.switchUser);
    EXPECT_EQ(loaded.settings.blinkCount, 5);
    EXPECT_EQ(loaded.settings.scanStepMs, 700) << "the vendor's value where nobody else set one";
    EXPECT_EQ(loaded.settings.volumePercent, 40);
    EXPECT_EQ(loaded.settings.feedbackAddress, "it@school.example");
}

struct BrokenCase {
    const char* name;
    const char* text;
    const char* expected;  // in the message
};

class BrokenUserFile : public SettingsFiles, public testing::WithParamInterface<BrokenCase> {};

// A broken file contributes nothing (not even its good lines) and gives one
// message that names the file and what is wrong.
TEST_P(BrokenUserFile, GivesTheDefaultsAndOneMessage) {
    const BrokenCase& c = GetParam();
    Write(paths_.system[0], "[sound]\nvolume = 70\n");
    Write(paths_.user, c.text);
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    Settings expected;
    expected.volumePercent = 70;
    EXPECT_EQ(loaded.settings, expected);
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_NE(loaded.messages[0].find(paths_.user), std::string::npos) << loaded.messages[0];
    EXPECT_NE(loaded.messages[0].find(c.expected), std::string::npos) << loaded.messages[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenUserFile,
    testing::Values(BrokenCase{"NotIni", "[switch]\nscanning = on\nthis is not a setting line\n", "line 3"},
                    BrokenCase{"OutOfRange", "[switch]\nscanning = on\nblinks = 9\n", "line 3, blinks"},
                    BrokenCase{"UnknownKey", "[sound]\nloudness = 3\n", "[sound] loudness is not a setting"},
                    BrokenCase{"BadMode", "[window]\ndisplay = huge\n", "\"huge\""},
                    BrokenCase{"AddressIsTheSchools", "[feedback]\naddress = me@home.example\n", "whole school"},
                    BrokenCase{"Binary", "\x7f" "ELF\x01\x02\x03\n\xff\xfe", "line 1"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(SettingsFiles, AnUnreadableFileGivesTheDefaultsAndOneMessage) {
    fs::create_directories(paths_.user);  // a folder where the file should be
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_EQ(loaded.settings, Settings{});
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_NE(loaded.messages[0].find("cannot read the settings file " + paths_.user), std::string::npos)
        << loaded.messages[0];
}

TEST_F(SettingsFiles, WhatIsSavedIsWhatTheNextStartReads) {
    Settings s;
    s.display = DisplayMode::Fullscreen;
    s.switchUser = true;
    s.blinkCount = 3;
    s.scanStepMs = 1200;
    s.switchGuardMs = 500;
    s.soundOn = false;
    s.volumePercent = 30;
    std::string message;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    EXPECT_EQ(chooser::LoadSettings(paths_).settings, s);

    // Saved again over a broken file: the file is whole again, nothing left beside it.
    Write(paths_.user, "broken\n");
    s.blinkCount = 2;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    const chooser::LoadResult again = chooser::LoadSettings(paths_);
    EXPECT_EQ(again.settings, s);
    EXPECT_TRUE(again.messages.empty());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(paths_.user).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file left behind";
}

TEST_F(SettingsFiles, TheSchoolsAddressIsNeverWrittenToTheUsersFile) {
    Write(paths_.system[0], "[feedback]\naddress = it@school.example\n");
    Settings s = chooser::LoadSettings(paths_).settings;
    std::string message;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
    EXPECT_EQ(loaded.settings.feedbackAddress, "it@school.example");
}

TEST_F(SettingsFiles, ASaveThatCannotBeDoneSaysSoAndLeavesNothingBehind) {
    fs::create_directories(fs::path(paths_.user) / "in-the-way");  // a folder where the file goes
    std::string message;
    EXPECT_FALSE(chooser::SaveSettings(paths_.user, Settings{}, message));
    EXPECT_NE(message.find("cannot keep the settings in " + paths_.user), std::string::npos) << message;
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(paths_.user).parent_path())) {
        EXPECT_EQ(entry.path(), fs::path(paths_.user)) << "left behind";
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(SettingsHandover, SwitchAndSoundPreferencesBecomeTheVariables) {
    Settings s;
    s.blinkCount = 3;  // without the switch preference no blink count is handed over
    s.soundOn = false;
    s.volumePercent = 60;
    platform::Handover h = chooser::HandoverOf(s);
    EXPECT_FALSE(h.scanningOn);
    EXPECT_EQ(h.blinkCount, 0);
    EXPECT_EQ(h.volumePercent, 0) << "sound off is silence whatever the volume";
    EXPECT_EQ(h.display, DisplayMode::Maximised);
    s.switchUser = true;
    s.soundOn = true;
    h = chooser::HandoverOf(s);
    EXPECT_TRUE(h.scanningOn);
    EXPECT_EQ(h.blinkCount, 3);
    EXPECT_EQ(h.volumePercent, 60);
}

}  // namespace
