// The settings files: where they are, how the school's and the user's combine,
// what a broken file gives, and that what is saved is what the next start reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "chooser/settings.h"

namespace {

namespace fs = std::filesystem;
using chooser::Settings;
using chooser::SettingsPaths;
using platform::DisplayMode;

// The returned lambda holds its own copy of the map, so the temporary map a test passes may be
// gone by the time a name is looked up. The pointers it gives point into that copy and last as
// long as the lambda does. A name not in the map gives nullptr, as getenv does for an unset
// variable.
platform::Lookup LookupIn(const std::map<std::string, std::string>& values) {
    return [values](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

// A fresh folder per test: a school folder and a user folder in it.
class SettingsFiles : public testing::Test {
protected:
    // Makes root_ and nothing below it: the home, school and vendor folders are absent until a
    // test writes there, so a test that writes nothing loads from places that do not exist. The
    // process id and the test's name keep two runs at once out of each other's folder, and
    // remove_all clears what an earlier run with the same id may have left.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("chooser-settings-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Two folders deep on purpose: a test can put a plain file at "home" to stop the settings
        // folder from being made.
        paths_.user = (root_ / "home/classroom-games/settings.ini").string();
        // The order is the precedence, strongest first: system[0] (the school) wins over system[1]
        // (the vendor), as in XDG_CONFIG_DIRS.
        paths_.system = {(root_ / "school/classroom-games/settings.ini").string(),
                         (root_ / "vendor/classroom-games/settings.ini").string()};
    }
    // remove_all removes a symlink itself and does not follow it, so a test that links to
    // /dev/null leaves the device alone.
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const std::string& path, const std::string& text) {
        // An ofstream does not make missing folders; without this line the write would fail
        // silently and the test would load no file at all.
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on the
        // file before the caller goes on to load it.
        std::ofstream(path) << text;
    }

    fs::path root_;
    SettingsPaths paths_;
};

TEST(SettingsPaths, FollowTheXdgFolders) {
    // Three entries in XDG_CONFIG_DIRS give two paths: "relative" is dropped because it does not
    // start with a slash, and the other two keep their order. XDG_CONFIG_HOME wins over HOME here
    // because it is absolute.
    const SettingsPaths set = chooser::PathsFromEnvironment(
        LookupIn({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/t"}, {"XDG_CONFIG_DIRS", "/school:relative:/etc/xdg"}}));
    EXPECT_EQ(set.user, "/cfg/classroom-games/settings.ini");
    EXPECT_EQ(set.system, (std::vector<std::string>{"/school/classroom-games/settings.ini",
                                                    "/etc/xdg/classroom-games/settings.ini"}));

    // XDG_CONFIG_DIRS is unset here, so the system list falls back to /etc/xdg alone.
    const SettingsPaths defaults = chooser::PathsFromEnvironment(
        LookupIn({{"HOME", "/home/t"}, {"XDG_CONFIG_HOME", "x"}}));
    EXPECT_EQ(defaults.user, "/home/t/.config/classroom-games/settings.ini") << "a relative XDG_CONFIG_HOME is ignored";
    EXPECT_EQ(defaults.system, (std::vector<std::string>{"/etc/xdg/classroom-games/settings.ini"}));

    // With neither XDG_CONFIG_HOME nor HOME there is no place for a user's file, and the empty
    // path says so.
    EXPECT_EQ(chooser::PathsFromEnvironment(LookupIn({})).user, "");
}

TEST_F(SettingsFiles, NoFilesGiveTheDefaultsSilently) {
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_EQ(loaded.settings, Settings{});
    EXPECT_EQ(loaded.settings.display, DisplayMode::Maximised);
    EXPECT_TRUE(loaded.messages.empty());
}

TEST_F(SettingsFiles, TheUserOverridesTheSchoolWhichOverridesTheVendor) {
    // The three files overlap by design: blinks is in all of them (2, 3, 5, the user's 5 wins),
    // the address in two (the school's wins), scan-step-ms in the vendor's alone. The user's file
    // also has a comment on its own line and one after a value, so volume must be read as 40
    // without the note.
    Write(paths_.system[1], "[switch]\nblinks = 2\nscan-step-ms = 700\n[feedback]\naddress = vendor@example.org\n");
    Write(paths_.system[0], "[switch]\nblinks = 3\n[feedback]\naddress = it@school.example\n");
    Write(paths_.user, "; the teacher's own\n[switch]\nscanning = on\nblinks = 5\n[sound]\nvolume = 40 ; quiet room\n");
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    // What is streamed after an EXPECT is evaluated only when it fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
    EXPECT_TRUE(loaded.settings.switchUser);
    EXPECT_EQ(loaded.settings.blinkCount, 5);
    EXPECT_EQ(loaded.settings.scanStepMs, 700) << "the vendor's value where nobody else set one";
    EXPECT_EQ(loaded.settings.volumePercent, 40);
    EXPECT_EQ(loaded.settings.feedbackAddress, "it@school.example");
}

struct BrokenCase {
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // must be unique and made of letters and digits, without spaces.
    const char* name;
    const char* text;
    const char* expected;  // in the message
};

// WithParamInterface adds the parameter to the existing fixture, so TEST_P bodies have both
// GetParam() and the fresh folders of SettingsFiles.
class BrokenUserFile : public SettingsFiles, public testing::WithParamInterface<BrokenCase> {};

// A broken file contributes nothing (not even its good lines) and gives one
// message that names the file and what is wrong.
TEST_P(BrokenUserFile, GivesTheDefaultsAndOneMessage) {
    const BrokenCase& c = GetParam();
    // A good file beneath the broken one: 70 must survive, which shows that the user's file alone
    // is dropped and the load does not fall back to the default of 100.
    Write(paths_.system[0], "[sound]\nvolume = 70\n");
    Write(paths_.user, c.text);
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    Settings expected;
    expected.volumePercent = 70;
    // Compares the whole Settings, so a good line before the bad one, such as "scanning = on" in
    // NotIni, would be caught if it got through.
    EXPECT_EQ(loaded.settings, expected);
    // ASSERT, not EXPECT: the lines below index messages[0], which must exist.
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_NE(loaded.messages[0].find(paths_.user), std::string::npos) << loaded.messages[0];
    EXPECT_NE(loaded.messages[0].find(c.expected), std::string::npos) << loaded.messages[0];
}

// Each expected text is a fragment of the message, with lines counted from 1 and the section
// header included: in OutOfRange "blinks = 9" is the third line. In Binary the literal is split
// after \x7f because a hex escape takes as many hex digits as follow, and the E of ELF is one.
// AddressIsTheSchools uses a key that is valid in the school's file and refused in the user's.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenUserFile,
    testing::Values(BrokenCase{"NotIni", "[switch]\nscanning = on\nthis is not a setting line\n", "line 3"},
                    BrokenCase{"OutOfRange", "[switch]\nscanning = on\nblinks = 9\n", "line 3, blinks"},
                    BrokenCase{"UnknownKey", "[sound]\nloudness = 3\n", "[sound] loudness is not a setting"},
                    BrokenCase{"BadMode", "[window]\ndisplay = huge\n", "\"huge\""},
                    BrokenCase{"BadHighlight", "[switch]\nhighlight = glow\n", "line 2, highlight"},
                    BrokenCase{"NarrowFrame", "[switch]\nhighlight-width = 2\n", "line 2, highlight-width"},
                    BrokenCase{"AddressIsTheSchools", "[feedback]\naddress = me@home.example\n", "whole school"},
                    BrokenCase{"Binary",
                               "\x7f"
                               "ELF\x01\x02\x03\n\xff\xfe",
                               "line 1"},
                    BrokenCase{"NotThisGamesChoice", "[fiftystar]\ncontinents = europe\n",
                               "line 2, continents: [fiftystar] continents is not a setting"},
                    BrokenCase{"NoSuchTable", "[twintimes]\ntables = 2, 11\n",
                               "\"2, 11\" is not a list of times tables from 2 to 10"},
                    BrokenCase{"NoSuchPairCount", "[dazedizu]\npairs = 14\n", "\"14\" is not 12, 16 or 20"},
                    BrokenCase{"EmptyContinents", "[dazedizu]\ncontinents =\n", "line 2, continents"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(SettingsFiles, AnUnreadableFileGivesTheDefaultsAndOneMessage) {
    // Something is there but cannot be read as a file, so it is reported, whereas a missing file
    // is passed over in silence.
    fs::create_directories(paths_.user);  // a folder where the file should be
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_EQ(loaded.settings, Settings{});
    ASSERT_EQ(loaded.messages.size(), 1u);
    EXPECT_NE(loaded.messages[0].find("cannot read the settings file " + paths_.user), std::string::npos)
        << loaded.messages[0];
}

TEST_F(SettingsFiles, WhatIsSavedIsWhatTheNextStartReads) {
    // A field lost on saving would come back as its default and fail the comparison below, so a
    // field added here needs a value that differs from its default.
    Settings s;
    s.display = DisplayMode::Fullscreen;
    s.switchUser = true;
    s.blinkCount = 3;
    s.scanStepMs = 1200;
    s.switchGuardMs = 500;
    s.highlight = 1;
    s.highlightColour = 0;
    s.highlightWidth = 14;
    s.soundOn = false;
    s.volumePercent = 30;
    s.choices[0].continents = 0b10100;  // Dazedizu: America and Asia
    s.choices[0].pairCount = 12;
    s.choices[3].biggestSecond = 100;                                      // Twinminus
    // The tables are a bit mask, one bit for each times table, so the two are joined with |.
    s.choices[4].tables = platform::TableBit(3) | platform::TableBit(10);  // Twintimes
    s.choices[5].sumCount = 9;                                             // Twinshare
    s.choices[6].target = 17;                                              // Sumtales
    std::string message;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    EXPECT_EQ(chooser::LoadSettings(paths_).settings, s);

    // Saved again over a broken file: the file is whole again, nothing left beside it.
    Write(paths_.user, "broken\n");
    // Changed from 3, so that what is read back can come from this second save and not from the
    // first.
    s.blinkCount = 2;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    const chooser::LoadResult again = chooser::LoadSettings(paths_);
    EXPECT_EQ(again.settings, s);
    EXPECT_TRUE(again.messages.empty());
    // Counts everything in the user's settings folder; settings.ini itself is the one entry
    // allowed.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(paths_.user).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file left behind";
}

TEST_F(SettingsFiles, TheSchoolsAddressIsNeverWrittenToTheUsersFile) {
    Write(paths_.system[0], "[feedback]\naddress = it@school.example\n");
    // The loaded settings now hold the school's address, and they are saved as they are. Had the
    // save written it out, the next load would refuse the user's file with a message, since an
    // address there is an error; the empty message list below is the real check.
    Settings s = chooser::LoadSettings(paths_).settings;
    std::string message;
    ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
    const chooser::LoadResult loaded = chooser::LoadSettings(paths_);
    EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
    EXPECT_EQ(loaded.settings.feedbackAddress, "it@school.example");
}

TEST_F(SettingsFiles, ASaveThatCannotBeDoneSaysSoAndLeavesNothingBehind) {
    // The parent folder exists and can be written, so what stops the save is the folder sitting at
    // the file's own path. It is not empty, so it cannot simply be removed as an empty one could.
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
    platform::Handover h = chooser::HandoverOf(s, 0);
    EXPECT_FALSE(h.scanningOn);
    EXPECT_EQ(h.blinkCount, 0);
    EXPECT_EQ(h.volumePercent, 0) << "sound off is silence whatever the volume";
    EXPECT_EQ(h.display, DisplayMode::Maximised);
    // Only the two switches change; the 3 and the 60 set earlier were kept in the settings all
    // along and now show in the handover.
    s.switchUser = true;
    s.soundOn = true;
    h = chooser::HandoverOf(s, 0);
    EXPECT_TRUE(h.scanningOn);
    EXPECT_EQ(h.blinkCount, 3);
    EXPECT_EQ(h.volumePercent, 60);
    EXPECT_EQ(h.highlight, 0) << "the button in turn vanishes unless the frame is chosen";
    s.highlight = 1;
    s.highlightColour = 2;
    s.highlightWidth = 6;
    h = chooser::HandoverOf(s, 0);
    EXPECT_EQ(std::make_tuple(h.highlight, h.highlightColour, h.highlightWidth), std::make_tuple(1, 2, 6));
}

TEST(SettingsHandover, AGameIsHandedItsOwnSetupChoicesWithTheSwitchPreferenceOnly) {
    Settings s;
    // choices is indexed by the game's place in kGames, the same number that HandoverOf takes.
    s.choices[2].biggestFirst = 50;  // Twinplus
    EXPECT_EQ(chooser::HandoverOf(s, 2).choices, platform::SetupChoices{}) << "no switch user, no choices";
    s.switchUser = true;
    // Starts from an empty SetupChoices, so fields Twinplus does not use must stay empty in the
    // handover too. Of the three values only 50 was set above; 10 and 32 are the defaults.
    platform::SetupChoices twinplus;
    twinplus.biggestFirst = 50;
    twinplus.biggestSecond = 10;
    twinplus.sumCount = 32;
    EXPECT_EQ(chooser::HandoverOf(s, 2).choices, twinplus) << "Twinplus's own, none of the other games'";
    platform::SetupChoices dazedizu;
    dazedizu.continents = platform::kAllContinents;
    dazedizu.pairCount = 20;
    EXPECT_EQ(chooser::HandoverOf(s, 0).choices, dazedizu);
    // What each game is handed by default is what a game handed no choices uses.
    Settings switchUser;
    switchUser.switchUser = true;
    for (int game = 0; game < chooser::kGameCount; ++game) {
        SCOPED_TRACE(chooser::kGames[game].program);
        const platform::SetupChoices handed = chooser::HandoverOf(switchUser, game).choices;
        EXPECT_NE(handed, platform::SetupChoices{});
        const platform::SetupChoices all = platform::SwitchUserChoices();
        // A bit mask of the kinds of choice this game offers. A game with the tables bit must be
        // handed the same tables as SwitchUserChoices() gives, and one without it must be handed
        // 0, likewise for the other kinds.
        const unsigned f = chooser::kGames[game].choices;
        EXPECT_EQ(handed.continents, (f & chooser::kContinentsChoice) != 0 ? all.continents : 0u);
        EXPECT_EQ(handed.tables, (f & chooser::kTablesChoice) != 0 ? all.tables : 0u);
        EXPECT_EQ(handed.target, (f & chooser::kTargetChoice) != 0 ? all.target : 0);
        EXPECT_EQ(handed.sumCount, (f & chooser::kSumsChoice) != 0 ? all.sumCount : 0);
    }
}

// Files a teacher or a school's IT may really hold, and hostile ones: each is read
// at once, without waiting on anything, whole, and what is told is true and safe to
// print.
struct FileCase {
    // Shown by SCOPED_TRACE and not part of a test name, so it may hold spaces.
    const char* name;
    // Called on a wiped folder, so it has to make the parent folders itself.
    std::function<void(const std::string& path)> make;  // puts "settings.ini" at the path
    bool schools;                                       // the school's file (else the user's)
    int volume;                                         // what the file gives (100: the defaults)
    std::string message;                                // in the one message; empty: no message
    // Text that would make the message untrue, as "directory" would for a device; nullptr skips
    // the check.
    const char* notInMessage = nullptr;
};

// Binary mode keeps the bytes as given, which the CR and CRLF cases depend on.
void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
// Opening a FIFO for reading normally blocks until somebody opens it for writing, and here nobody
// does, so a loader that just opened the path would hang. A failed ASSERT leaves this helper, not
// the test that called it.
void MakeFifo(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
}
// create_symlink takes the target first and stores it as given; a relative target is resolved from
// the link's own folder.
void LinkTo(const std::string& path, const char* target) {
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
}

TEST_F(SettingsFiles, AnyFileIsReadAtOnceWholeAndToldTruly) {
    // 200 characters, the semicolon and 199 spaces, stand before "volume = 5" on one line. A
    // reader that took lines in fixed pieces could mistake the tail for a setting.
    const std::string longComment = ";" + std::string(199, ' ') + "volume = 5\n";
    const std::string longNote = "; " + std::string(216, 'n') + "\n";
    // The lambdas that capture do so by reference, which holds because the two strings above
    // outlive the table. The control characters are expected spelled out as text, and 300 w's are
    // cut to 40 and three dots. The last file is one byte over the limit and all semicolons, a
    // valid comment otherwise, so its size is the one thing to complain of.
    const FileCase cases[] = {
        {"a FIFO as the user's file", MakeFifo, false, 100, "a named pipe (FIFO), not a file"},
        {"a FIFO as the school's file", MakeFifo, true, 100, "a named pipe (FIFO), not a file"},
        {"a device", [](const std::string& p) { LinkTo(p, "/dev/null"); }, false, 100, "a device, not a file",
         "directory"},
        {"a folder", [](const std::string& p) { fs::create_directories(p); }, false, 100, "a folder, not a file"},
        {"a setting inside a long comment stays a comment",
         [&](const std::string& p) { WriteText(p, "[sound]\n" + longComment + "volume = 60\n"); }, false, 60, ""},
        {"a long note to colleagues", [&](const std::string& p) { WriteText(p, longNote + "[sound]\nvolume = 70\n"); },
         false, 70, ""},
        {"CRLF line ends",
         [](const std::string& p) { WriteText(p, "[switch]\r\nblinks = 3\r\n[sound]\r\nvolume = 40\r\n"); }, false, 40,
         ""},
        {"CR line ends", [](const std::string& p) { WriteText(p, "[switch]\rblinks = 3\r[sound]\rvolume = 30\r"); },
         false, 30, ""},
        {"a bad line after a long one is named by its own number",
         [&](const std::string& p) { WriteText(p, longNote + "[sound]\nvolume = 500\n"); }, false, 100,
         "line 3, volume"},
        {"control characters are not printed raw",
         [](const std::string& p) { WriteText(p, "[sound]\nvolume = \x1b[2J\x07\n"); }, false, 100,
         "\"\\x1B[2J\\x07\" is not a whole number"},
        {"a long value is shortened",
         [](const std::string& p) { WriteText(p, "[window]\ndisplay = " + std::string(300, 'w') + "\n"); }, false, 100,
         "\"" + std::string(40, 'w') + "...\" is not window"},
        {"a file too large to be settings",
         [](const std::string& p) { WriteText(p, std::string(chooser::kMaxSettingsFileBytes + 1, ';')); }, false, 100,
         "larger than 64 KiB"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves a single settings file per case, so the volume and the message can come from no
        // other.
        fs::remove_all(root_);
        const std::string path = c.schools ? paths_.system[0] : paths_.user;
        c.make(path);
        const chooser::LoadResult loaded = chooser::LoadSettings(paths_);  // a hang here fails by the test's timeout
        EXPECT_EQ(loaded.settings.volumePercent, c.volume);
        if (c.message.empty()) {
            EXPECT_TRUE(loaded.messages.empty()) << loaded.messages.front();
            continue;
        }
        ASSERT_EQ(loaded.messages.size(), 1u);
        const std::string& m = loaded.messages[0];
        EXPECT_NE(m.find(path), std::string::npos) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
        if (c.notInMessage != nullptr) {
            EXPECT_EQ(m.find(c.notInMessage), std::string::npos) << m;
        }
        // Printable ASCII only, so a line break fails as well. The cast keeps bytes from 0x80 up
        // from being printed as negative numbers where char is signed.
        for (char ch : m) EXPECT_TRUE(ch >= ' ' && ch <= '~') << "a raw byte " << int(static_cast<unsigned char>(ch));
    }
}

// One round of saving: before sets up the folder, the test saves volume 55 over it, and check
// looks at what is there afterwards.
struct SaveCase {
    const char* name;
    std::function<void(SettingsFiles&, const std::string& user)> before;
    std::function<void(const std::string& user)> check;
};

TEST_F(SettingsFiles, SavingKeepsWhatTheFileIsAndLeavesNothingBehind) {
    const std::string elsewhere = (root_ / "shared/teacher.ini").string();
    // The number in the name is the process id of the save that made the file. 99999999 is above
    // the largest id Linux gives out (4194304), while process 1 exists as long as the system runs.
    const std::string deadSave = "settings.ini.saving-99999999-AbCdEf";  // no process has that id
    const std::string liveSave = "settings.ini.saving-1-AbCdEf";         // init's: it may still be saving
    const SaveCase cases[] = {
        {"a symlinked settings.ini stays a symlink and its target is written",
         [&](SettingsFiles&, const std::string& user) {
             WriteText(elsewhere, "[sound]\nvolume = 10\n");
             fs::create_directories(fs::path(user).parent_path());
             // The link lies in home/classroom-games, so two steps up is root_ and the target is
             // the file at elsewhere. A save that replaced or rewrote the link would change this
             // relative text.
             fs::create_symlink("../../shared/teacher.ini", user);
         },
         [&](const std::string& user) {
             // symlink_status looks at the link itself; status would follow it and report a
             // regular file.
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(user)));
             EXPECT_EQ(fs::read_symlink(user), "../../shared/teacher.ini");
             Settings read;
             std::string message;
             EXPECT_TRUE(chooser::ReadSettingsFile(elsewhere, false, read, message)) << message;
             EXPECT_EQ(read.volumePercent, 55) << "the target has what was saved";
         }},
        {"the file keeps its mode",
         [](SettingsFiles&, const std::string& user) {
             WriteText(user, "[sound]\nvolume = 10\n");
             // Mode 0600 is narrower than what a new file usually gets, so a save that puts a new
             // file in place has to carry the mode over.
             fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write);
         },
         [](const std::string& user) {
             struct stat info {};
             ASSERT_EQ(::stat(user.c_str(), &info), 0);
             // The mask drops the file type bits and keeps the permissions with the setuid, setgid
             // and sticky bits.
             EXPECT_EQ(info.st_mode & 07777, 0600u);
         }},
        {"what a save killed half-way left is removed; another's save in progress is not",
         [&](SettingsFiles&, const std::string& user) {
             const fs::path folder = fs::path(user).parent_path();
             WriteText((folder / deadSave).string(), "[sound]\nvol");
             WriteText((folder / liveSave).string(), "[sound]\n");
         },
         [&](const std::string& user) {
             const fs::path folder = fs::path(user).parent_path();
             EXPECT_FALSE(fs::exists(folder / deadSave));
             EXPECT_TRUE(fs::exists(folder / liveSave));
         }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root_);
        c.before(*this, paths_.user);
        Settings s;
        // Neither the default of 100 nor the 10 the cases write beforehand, so a 55 read back must
        // come from this save.
        s.volumePercent = 55;
        std::string message;
        ASSERT_TRUE(chooser::SaveSettings(paths_.user, s, message)) << message;
        EXPECT_EQ(chooser::LoadSettings(paths_).settings.volumePercent, 55);
        c.check(paths_.user);
    }
}

TEST_F(SettingsFiles, AFolderThatCannotBeMadeIsToldAsSuch) {
    // A plain file named "home" makes it impossible to create home/classroom-games below it.
    WriteText((root_ / "home").string(), "a file where the settings folder should be\n");
    std::string message;
    EXPECT_FALSE(chooser::SaveSettings(paths_.user, Settings{}, message));
    EXPECT_NE(message.find("cannot make the folder " + (root_ / "home/classroom-games").string()), std::string::npos)
        << message;
    // The reason given must be the true one: "No such file" would send the reader looking for
    // something missing when something is in the way.
    EXPECT_EQ(message.find("No such file"), std::string::npos) << message;
}

}  // namespace
