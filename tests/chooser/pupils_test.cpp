// The Chooser's pupils as a teacher keeps them: added, renamed, removed after a
// confirmation with their records, each with their own preferences, and the
// progress screen's exports.
#include <sys/stat.h>

#include <string>

#include "chooser/pupils.h"
#include "chooser/records_chooser.h"
#include "records/store.h"

namespace {

using chooser::pupilRecords;
using chooser::state;
using chooser_records::ChooserRecords;
namespace fs = std::filesystem;

// The clicks go through the Chooser's screens and the checks read the database directly, so each
// step shows that what is on screen and what is stored agree. The steps build on each other: the
// pupil added here is renamed, given a board, kept once and then removed.
TEST_F(ChooserRecords, PupilsAreAddedRenamedAndRemovedOnlyAfterAConfirmation) {
    auto p = Start();
    EXPECT_EQ(Query("SELECT group_concat(name) FROM pupils"), "Pupil 1") << "the first start makes the first pupil";
    p->Click(chooser::kSettingsId);
    EXPECT_TRUE(p->ShowsText("for Pupil 1")) << "the teacher sees whose preferences these are";
    p->Click(chooser::kPupilsId);
    EXPECT_FALSE(p->Child(chooser::kRemovePupilId)->enabled) << "the one pupil cannot be removed";

    // A name typed on the keyboard: capitals where a name's parts begin.
    p->Click(chooser::kAddPupilId);
    // Key codes have no upper or lower case, so the small letters in the caption "Ann Lee" are the
    // name screen's doing.
    for (int key : {'A', 'N', 'N', ' ', 'L', 'E', 'E'}) p->PressKey(key);
    p->PressKey(VK_RETURN);
    ASSERT_TRUE(p->ChildByCaption("Ann Lee"));
    // The same name again is refused on the name screen.
    p->Click(chooser::kAddPupilId);
    TypeOnScreen(*p, "ann lee");
    p->Click(chooser::kNameOkId);
    EXPECT_EQ(state.view, chooser::View::PupilName);
    EXPECT_TRUE(p->ShowsText("Ann Lee is a pupil already: choose another name."));
    p->Click(chooser::kNameCancelId);
    // Pupil 1 and Ann Lee: neither the refused OK nor the Cancel after it has added a row.
    EXPECT_EQ(QueryCount("SELECT count(*) FROM pupils"), 2);

    // Renamed on the screen's own keys.
    p->ClickCaption("Ann Lee");
    p->Click(chooser::kRenamePupilId);
    // Three presses take "Lee" off and leave "Ann " with its space, so the "bo" typed next begins
    // a new part of the name and gets its capital.
    for (int i = 0; i < 3; ++i) p->Click(chooser::kFirstLetterId + 29);  // Delete
    TypeOnScreen(*p, "bo");
    p->Click(chooser::kNameOkId);
    // Finding the id by the new name also proves the rename was stored. The assertion after it
    // must stop the test on an empty result, because std::stoll below throws on an empty string.
    const std::string ann = Query("SELECT id FROM pupils WHERE name = 'Ann Bo'");
    ASSERT_FALSE(ann.empty()) << Query("SELECT group_concat(name) FROM pupils");

    {  // A board of Ann's, recorded meanwhile.
        // A second store on the same database while the Chooser is running. The block ends its
        // life before the clicks go on.
        records::StoreOptions o;
        o.path = Database();
        records::Store store(o);
        const records::BoardId board = store.StartBoard({std::stoll(ann), "Ann Bo", "Twinplus", "sums=9", "", 1000});
        // One pick is enough to give the board a row in events as well, so that the removal has
        // something to take from both tables.
        store.RecordPick(board, records::Pick{100, 100, true, records::Input::Mouse});
        store.EndBoard(board, records::Ending::Finished, 2000);
    }
    p->ClickCaption("Ann Bo");
    p->Click(chooser::kRemovePupilId);
    EXPECT_TRUE(p->ShowsText("Remove Ann Bo?"));
    p->Click(chooser::kKeepPupilId);
    EXPECT_EQ(QueryCount("SELECT count(*) FROM boards"), 1) << "kept: nothing removed";
    p->ClickCaption("Ann Bo");
    p->Click(chooser::kRemovePupilId);
    p->Click(chooser::kConfirmRemoveId);
    EXPECT_EQ(Query("SELECT group_concat(name) FROM pupils"), "Pupil 1");
    // Boards and events are counted apart, since an event left behind without its board would not
    // show in the count of boards.
    EXPECT_EQ(QueryCount("SELECT count(*) FROM boards"), 0);
    EXPECT_EQ(QueryCount("SELECT count(*) FROM events"), 0);
    EXPECT_FALSE(p->ChildByCaption("Ann Bo"));
}

// Each pupil's preferences are a file of their own over the school's defaults; the
// Chooser hands the pupil's to the game and opens on the pupil it had last.
TEST_F(ChooserRecords, EachPupilHasTheirOwnPreferencesAndTheChooserOpensOnTheLast) {
    // Each layer sets a different key, so a value tells where it came from: the guard of 500 from
    // the school's file, the volume of 30 from the first pupil's.
    const std::string school = Path("etc/classroom-games/settings.ini");
    WriteFile(school, "[switch]\nguard-ms = 500\n");
    options_.paths.system = {school};
    WriteFile(options_.paths.user, "[sound]\nvolume = 30\n");  // today's: the first pupil's
    AddGame("Twinplus", "exit 0\n");
    {
        auto p = Start();
        EXPECT_EQ(state.settings.volumePercent, 30);
        OpenPupils(*p);
        p->Click(chooser::kAddPupilId);
        TypeOnScreen(*p, "ann");
        p->Click(chooser::kNameOkId);
        p->ClickCaption("Ann");
        p->Click(chooser::kPupilsDoneId);
        ASSERT_EQ(state.view, chooser::View::Settings);
        EXPECT_TRUE(p->ShowsText("for Ann"));
        EXPECT_EQ(state.editing.volumePercent, 100) << "a new pupil starts from the defaults";
        EXPECT_EQ(state.editing.switchGuardMs, 500) << "the school's defaults are every pupil's";
        // Two clicks go from 100 to 80, 10 a click. 80 is neither the default 100 nor the first
        // pupil's 30, so later checks cannot take one for another.
        p->Click(chooser::kVolumeDownId);
        p->Click(chooser::kVolumeDownId);
        p->Click(chooser::kSaveId);
        p->Click(chooser::kFirstGameId + 2);  // Twinplus
        const std::string environment = GameEnvironment();
        // The line end is part of the search, so that a longer number beginning with 80 does not
        // match.
        EXPECT_NE(environment.find("GAMES_VOLUME=80\n"), std::string::npos) << environment;
        EXPECT_NE(environment.find("GAMES_SWITCH_GUARD_MS=500\n"), std::string::npos) << environment;
        EXPECT_TRUE(WaitUntilShown(*p));
    }
    // A further pupil's file is named by the id in the database and not by the name, so the id has
    // to be looked up before the file can be read.
    const std::string ann = Query("SELECT id FROM pupils WHERE name = 'Ann'");
    EXPECT_NE(ReadFile(Path("config/classroom-games/pupil-" + ann + ".ini")).find("volume = 80\n"), std::string::npos);
    EXPECT_NE(ReadFile(options_.paths.user).find("volume = 30\n"), std::string::npos) << "the first pupil's kept";
    {
        auto p = Start();
        EXPECT_EQ(pupilRecords.pupil.name, "Ann") << "the Chooser opens on the last pupil";
        EXPECT_EQ(state.settings.volumePercent, 80);
        OpenPupils(*p);
        // Choosing the other pupil and leaving with Done loads that pupil's preferences: back from
        // Ann's 80 to the 30 in settings.ini, which her save left alone.
        p->ClickCaption("Pupil 1");
        p->Click(chooser::kPupilsDoneId);
        EXPECT_EQ(state.settings.volumePercent, 30);
        EXPECT_EQ(state.editing.volumePercent, 30);
    }
}

// Removing the first pupil, whose preferences are settings.ini: the file becomes the
// next first pupil's, and nobody's preferences are mixed up.
TEST_F(ChooserRecords, RemovingTheFirstPupilHandsSettingsIniToTheNext) {
    WriteFile(options_.paths.user, "[sound]\nvolume = 30\n");
    auto p = Start();
    OpenPupils(*p);
    p->Click(chooser::kAddPupilId);
    TypeOnScreen(*p, "bo");
    p->Click(chooser::kNameOkId);
    p->ClickCaption("Bo");
    p->Click(chooser::kPupilsDoneId);
    // Bo starts from the default 100, so one click gives 90. Starting from Pupil 1's 30 would give
    // a different number, and the checks below would fail.
    p->Click(chooser::kVolumeDownId);
    p->Click(chooser::kSaveId);
    OpenPupils(*p);
    p->ClickCaption("Pupil 1");
    p->Click(chooser::kRemovePupilId);
    p->Click(chooser::kConfirmRemoveId);
    EXPECT_EQ(pupilRecords.pupil.name, "Bo");
    EXPECT_EQ(state.settings.volumePercent, 90);
    EXPECT_NE(ReadFile(options_.paths.user).find("volume = 90\n"), std::string::npos) << "settings.ini is Bo's now";
    // The path the running Chooser holds must have moved too. The file's contents alone would not
    // show a path still set to Bo's earlier file.
    EXPECT_EQ(state.options.paths.user, options_.paths.user);
    // The first run ends here, so the next checks show that a fresh start also finds Bo and the 90
    // in settings.ini.
    p.reset();
    auto again = Start();
    EXPECT_EQ(pupilRecords.pupil.name, "Bo");
    EXPECT_EQ(state.settings.volumePercent, 90);
}

// The pupil's name is picked to be awkward twice over: it begins with "=", which a spreadsheet
// takes for a formula, and it holds a "/", which would split a file name into folders.
TEST_F(ChooserRecords, TheProgressScreenShowsThePupilsBoardsAndExportsThemSafely) {
    std::int64_t pupil = 0;
    {
        records::StoreOptions o;
        o.path = Database();
        records::Store store(o);
        pupil = *store.AddPupil("=2+3 a/b");
        // Both boards are dated from the present clock, 60 to 50 seconds ago, so they are over
        // before the Chooser starts.
        const std::int64_t now = records::WallClockMs();
        for (int i = 0; i < 2; ++i) {
            const records::BoardId board = store.StartBoard(
                {pupil, "", "Sumtales", "target=9", "volume=30", now - 60000});
            store.RecordPick(board, records::Pick{900, 900, true, records::Input::Switch});
            store.RecordIgnored(board, records::IgnoredPress{1000, "guard", records::Input::Switch});
            store.EndBoard(board, records::Ending::Finished, now - 50000);
        }
    }
    auto p = Start();
    OpenPupils(*p);
    // No pupil is clicked first: the one stored before the start is already the one in use.
    p->Click(chooser::kProgressId);
    ASSERT_EQ(state.view, chooser::View::Progress);
    EXPECT_TRUE(p->ShowsText("Progress of =2+3 a/b"));
    EXPECT_TRUE(p->ChildByCaption("Sumtales")) << "a game the pupil played";
    EXPECT_EQ(pupilRecords.progress.lastBoards.size(), 2u);
    // Windows drawing objects stay allocated until they are deleted, so whatever the screen made
    // to draw itself must be given back by now.
    EXPECT_EQ(p->LiveGdiObjects(), 0);

    p->Click(chooser::kExportCsvId);
    p->Click(chooser::kExportCsvId);
    // In the file name "=", "+" and "/" each become "_" and spaces stay, so "=2+3 a/b" turns into
    // "_2_3 a_b".
    const std::string base = options_.exportFolder + "/Classroom Games - _2_3 a_b - " +
                             records::LocalDate(records::WallClockMs());
    const std::string csv = ReadFile(base + ".csv");
    // The apostrophe makes a spreadsheet read the cell as text. The line end before it ties the
    // match to the first cell of a row.
    EXPECT_NE(csv.find("\r\n'=2+3 a/b,"), std::string::npos) << "no cell a spreadsheet would run: " << csv;
    EXPECT_EQ(csv, ReadFile(base + " (2).csv")) << "a second export beside the first, not over it";
    struct stat info {};
    ASSERT_EQ(::stat((base + ".csv").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds; 0600 is reading and writing for
    // the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the records are the user's alone";
    const std::vector<std::string> boxes = MessageBoxes("Classroom Games");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("are in " + base + ".csv"), std::string::npos) << boxes[0];

    p->Click(chooser::kSaveReportId);
    const std::string png = ReadFile(base + ".png");
    // PNG files begin with these eight bytes, so this shows that an image was written without
    // depending on its pixels.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << MessageBoxes("Classroom Games").back();
}

// Unsuitable characters are replaced byte by byte, never dropped: "../../" gives six underscores,
// and "ë", two bytes in UTF-8, gives two.
TEST(ChooserExports, NamesAndFoldersComeFromNothingAPupilsNameCanMakeAPath) {
    struct Case {
        const char* name;
        const char* base;
    };
    const Case cases[] = {{"Ann Lee", "Classroom Games - Ann Lee - 2026-03-02"},
                          {"../../etc/x", "Classroom Games - ______etc_x - 2026-03-02"},
                          {"Zoë", "Classroom Games - Zo__ - 2026-03-02"}};
    for (const Case& c : cases) EXPECT_EQ(chooser::ExportBaseName(c.name, "2026-03-02"), c.base);
    // The first folder is taken if it is usable, otherwise the second, and with neither the answer
    // is empty. A relative path is not usable, and the second may be null.
    EXPECT_EQ(chooser::ExportFolder("/nonexistent-folder", "/tmp"), "/tmp");
    EXPECT_EQ(chooser::ExportFolder("relative", nullptr), "");
    EXPECT_EQ(chooser::ExportFolder("/tmp", "/"), "/tmp");
}

}  // namespace
