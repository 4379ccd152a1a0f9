// Every board a game started by the Chooser plays is recorded through the real
// handover: its fields, a game that dies mid-board, a Chooser killed mid-board, and
// a database that cannot be written.
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "chooser/records_chooser.h"
#include "records/store.h"

namespace {

using chooser::pupilRecords;
using chooser::state;
using chooser_records::ChooserRecords;
namespace fs = std::filesystem;

// The game is a script whose lines are what a game reports, and the test compares the stored row
// and its events with those lines, field by field.
TEST_F(ChooserRecords, ABoardIsRecordedWithEveryField) {
    // Scanning is on for the Chooser as well, which is why the game can be started below by
    // waiting for its tile and pressing a key.
    WriteFile(options_.paths.user, "[switch]\nscanning = on\nblinks = 3\n[sound]\nvolume = 30\n");
    // A pick gives its time on the board, the length of its turn, right or wrong, and the input.
    // An ignored press gives its time, the reason and the input.
    AddGame("Twinplus",
            "start biggest-first=10 biggest-second=10 sums=9\n"
            "pick 1200 1200 right mouse\n"
            "ignored 1500 guard switch\n"
            "pick 2600 1100 wrong switch\n"
            "end finished\n");
    setenv("GAMES_RECORD_FD", "99", 1);  // inherited: never handed on
    auto p = Start();
    // The variable is set only around the start, so a 99 in the game's environment could only be
    // one the Chooser took over then. Later tests do not see it either.
    unsetenv("GAMES_RECORD_FD");
    const std::int64_t before = records::WallClockMs();
    // Each round is one scan step of 300 ms. The limit of 100 rounds makes a scanner that never
    // reaches the tile fail the assertion below instead of hanging the test.
    for (int i = 0; i < 100 && shell::PressedItem(state.access) != 2; ++i) p->Advance(300);
    ASSERT_EQ(shell::PressedItem(state.access), 2) << "Twinplus, the third tile, in turn";
    p->PressKey();
    const std::string environment = GameEnvironment();
    EXPECT_EQ(environment.find("GAMES_RECORD_FD=99"), std::string::npos) << environment;
    EXPECT_NE(environment.find("GAMES_RECORD_FD="), std::string::npos) << environment;
    ASSERT_TRUE(WaitUntilShown(*p));
    const std::int64_t after = records::WallClockMs();

    EXPECT_EQ(Query("SELECT p.name FROM boards b JOIN pupils p ON p.id = b.pupil_id"), "Pupil 1");
    EXPECT_EQ(Query("SELECT game FROM boards"), "Twinplus");
    EXPECT_EQ(Query("SELECT setup FROM boards"), "biggest-first=10 biggest-second=10 sums=9");
    const std::string preferences = Query("SELECT preferences FROM boards");
    for (const char* word :
         {"display=maximised", "scanning=on", "blinks=3", "scan-step-ms=300", "volume=30", "sound=on"}) {
        // Spaces are put around both the list and the word, so that the first and last words are
        // found too and "blinks=3" does not match "blinks=30".
        EXPECT_NE((" " + preferences + " ").find(std::string(" ") + word + " "), std::string::npos)
            << word << " in " << preferences;
    }
    EXPECT_EQ(Query("SELECT ending FROM boards"), "finished");
    const std::int64_t started = std::stoll(Query("SELECT started_at FROM boards"));
    const std::int64_t ended = std::stoll(Query("SELECT ended_at FROM boards"));
    // The clock was read before the start and after the return, so both times are held to this run
    // without a fixed clock.
    EXPECT_GE(started, before);
    EXPECT_LE(started, ended);
    EXPECT_LE(ended, after);
    // In SQL, joining text with NULL gives NULL, and group_concat leaves NULLs out, so without
    // ifnull the ignored press, which has no turn or verdict, would vanish from the result. Right
    // is stored as 1 and wrong as 0.
    EXPECT_EQ(Query("SELECT group_concat(seq || ':' || at_ms || ':' || kind || ':' || ifnull(turn_ms, '') || ':' || "
                    "ifnull(correct, '') || ':' || input || ':' || ifnull(reason, ''), ' ') FROM "
                    "(SELECT * FROM events ORDER BY seq)"),
              "1:1200:pick:1200:1:mouse: 2:1500:ignored:::switch:guard 3:2600:pick:1100:0:switch:");
    EXPECT_TRUE(state.notice.empty()) << state.notice;
}

// A game that ends without its end line: what it sent is kept, and the board ends
// abnormally when the game died or failed, "closed" when it ended well.
TEST_F(ChooserRecords, AGameThatEndsMidBoardKeepsItsEventsAndSaysHow) {
    struct Case {
        const char* last;
        const char* ending;
    };
    const Case cases[] = {{"kill\n", "abnormal"}, {"exit 3\n", "abnormal"}, {"exit 0\n", "closed"}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        // Only the game's script is replaced between rounds. The boards of earlier rounds stay, so
        // the count must equal the round and the highest id is the newest board.
        fs::remove(root_ / "games/Sumtales");
        AddGame("Sumtales",
                std::string("start target=9\npick 500 500 right mouse\npick 900 400 wrong mouse\n") + c.last);
        auto p = Start();
        p->Click(chooser::kFirstGameId + 6);
        ASSERT_TRUE(WaitUntilShown(*p));
        ++round;
        const std::string board = "(SELECT max(id) FROM boards)";
        EXPECT_EQ(QueryCount("SELECT count(*) FROM boards"), round);
        EXPECT_EQ(Query("SELECT ending FROM boards WHERE id = " + board), c.ending);
        // The script sent no end line, so this time was filled in when the game ended.
        EXPECT_FALSE(Query("SELECT ended_at FROM boards WHERE id = " + board).empty());
        EXPECT_EQ(QueryCount("SELECT count(*) FROM events WHERE board_id = " + board), 2);
    }
}

// The Chooser itself killed mid-board, in a process of its own: every event it had
// committed is in the database afterwards.
TEST_F(ChooserRecords, TheChooserKilledMidBoardLosesNoCommittedEvent) {
    const std::string ready = Path("ready");
    // The third pick is held back until this file exists, so just two picks can have been sent
    // when the Chooser is killed.
    const std::string go = Path("go");
    AddGame("Twintimes", "start tables=2,5 sums=9\npick 700 700 right switch\npick 1500 800 right switch\ntouch " +
                             ready + "\nwait " + go + "\npick 2000 500 right switch\nend finished\n");
    // Names the game to start at once, since the child process below clicks nothing.
    options_.play = "Twintimes";
    // The Chooser needs its own process, as SIGKILL would end the test along with it. The child
    // must never leave its loop, or it would run the rest of this test as a second copy.
    const pid_t chooser = ::fork();
    if (chooser == 0) {
        chooser::SetOptions(options_);
        harness::Program p(chooser::ChooserWinMain);
        while (true) {
            p.Advance(300);
            // Advance moves the program's own clock; the sleep gives the game, a separate process,
            // real time to run.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_GT(chooser, 0);
    // Another connection sees only committed rows, so a count of 2 means both picks must outlive
    // the kill. The wait gives up after about 10 seconds, and the checks below then fail.
    for (int i = 0; i < 1000 && QueryCount("SELECT count(*) FROM events") < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(chooser, SIGKILL);
    // Waiting for the child makes sure that it is gone, and its locks with it, before the database
    // is opened again.
    int status = 0;
    ::waitpid(chooser, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    WriteFile(go, "");  // the game goes on alone; nobody reads it now

    records::StoreOptions o;
    o.path = Database();
    records::Store store(o);  // opened again after the crash
    EXPECT_TRUE(store.Problem().empty()) << store.Problem();
    EXPECT_EQ(QueryCount("SELECT count(*) FROM events"), 2);
    EXPECT_EQ(Query("SELECT setup FROM boards"), "tables=2,5 sums=9");
    // No ending was ever stored, so the column is NULL, and opening the store again has not closed
    // the board.
    EXPECT_EQ(Query("SELECT ifnull(ending, 'open') FROM boards"), "open");
}

// A database that cannot be used: one message box, the games play, and the boards
// are kept aside for later.
TEST_F(ChooserRecords, AFaultyDatabaseIsToldOnceAndTheGamesStillPlay) {
    struct Case {
        const char* what;
        bool corrupt;
    };
    for (const Case& c : {Case{"damaged", true}, Case{"locked", false}}) {
        SCOPED_TRACE(c.what);
        // Removes what the round before left, so the second fault is not met with the first one's
        // files.
        fs::remove_all(root_ / "data");
        fs::remove(root_ / "games/Dazedizu");
        AddGame("Dazedizu", "start pairs=12\npick 800 800 right mouse\nend left\n");
        sqlite3* lock = nullptr;
        if (c.corrupt) {
            // An SQLite file begins with a fixed header, so a file of x's is refused as not a
            // database.
            WriteFile(Database(), std::string(8192, 'x'));
        } else {
            {
                // The database is first made whole, with a pupil in it, so that the lock is its
                // only fault. The store must be closed again before the exclusive lock is asked
                // for.
                records::StoreOptions o;
                o.path = Database();
                records::Store made(o);
                made.AddPupil("Pupil 1");
            }
            ASSERT_EQ(sqlite3_open(Database().c_str(), &lock), SQLITE_OK);
            // This keeps other connections from writing until the ROLLBACK below, so the lock
            // lasts through the start, the game and the Chooser's end.
            ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        auto p = Start();
        ASSERT_EQ(MessageBoxes("Classroom Games: the records").size(), 1u);
        EXPECT_NE(MessageBoxes("Classroom Games: the records")[0].find("The games still play"), std::string::npos);
        p->Click(chooser::kFirstGameId);
        ASSERT_TRUE(WaitUntilShown(*p));
        EXPECT_EQ(MessageBoxes("Classroom Games: the records").size(), 1u) << "told once";
        const std::string aside = ReadFile(Database() + ".aside");
        EXPECT_NE(aside.find("board "), std::string::npos) << aside;
        EXPECT_NE(aside.find("pick "), std::string::npos) << aside;
        // The Chooser ends while the lock is still held, so only the next start can bring in what
        // was kept aside.
        p.reset();
        if (lock != nullptr) {
            sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(lock);
            // Writable again: the next start adds what was kept aside.
            auto again = Start();
            // "left" comes from the script's "end left", so the ending was kept aside along with
            // the pick.
            EXPECT_EQ(Query("SELECT ending FROM boards WHERE game = 'Dazedizu'"), "left");
            EXPECT_EQ(QueryCount("SELECT count(*) FROM events"), 1);
        }
    }
}

}  // namespace
