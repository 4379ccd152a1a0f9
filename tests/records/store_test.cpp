/*
 * Checks that the store of pupils, boards and events keeps what it is given: in normal use,
 * through a change of schema, when the database cannot be written, and when its writer is killed.
 * Most tests write through a Store and then read the file with plain SQL over a connection of
 * their own, so that the store does not vouch for itself. The fault tests follow records into the
 * aside file or memory and back into the database, by Retry or by the next Store opened on the
 * same path. PlayBoard supplies boards with a known number of events, on which the expected counts
 * rest.
 */
#include "records/store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "records/progress.h"
#include "records_fixture.h"

namespace {

using records::BoardStart;
using records::Ending;
using records::Input;
using records::Store;
using records::StoreOptions;
using records_test::Folder;
using records_test::QueryInt;

// A file that cannot be opened reads as empty, so a missing -wal file simply adds nothing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The mask drops the file type and leaves the permission bits; a file that is not there gives 0,
// which matches neither mode expected below.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

StoreOptions At(const std::string& path) {
    StoreOptions options;
    options.path = path;
    return options;
}

// A board of `picks` picks (every third wrong, the odd ones by switch) and one
// ignored press after each fifth pick.
void PlayBoard(Store& store, std::int64_t pupil, const std::string& name, int picks, std::int64_t startedAt = 1000) {
    // The name goes along with the pupil's id, so a board kept aside can say whose it is.
    const auto board = store.StartBoard(
        BoardStart{pupil, name, "Twinplus", "first=10 second=10 sums=9", "scanning=on blinks=3", startedAt});
    for (int i = 1; i <= picks; ++i) {
        store.RecordPick(board, records::Pick{static_cast<std::uint32_t>(i * 1000), static_cast<std::uint32_t>(i * 10),
                                              i % 3 != 0, i % 2 == 1 ? Input::Switch : Input::Mouse});
        // One extra event per five picks: 7 picks make 8 events, 40 make 48 and 400 make 480. The
        // counts in the tests below depend on it.
        if (i % 5 == 0)
            store.RecordIgnored(
                board, records::IgnoredPress{static_cast<std::uint32_t>(i * 1000 + 1), "guard", Input::Switch});
    }
    store.EndBoard(board, Ending::Finished, startedAt + picks * 1000 + 500);
}

// Uses a Store without options, so that the path, the folder and the modes are the store's own
// choice. The environment variable and the umask belong to the whole process and are put back
// afterwards.
TEST(RecordsStore, LivesInTheUsersDataFolderAndIsTheirsAlone) {
    Folder folder;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer hold after setenv.
    const std::string savedValue = saved != nullptr ? saved : "";
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    EXPECT_EQ(records::DefaultDatabasePath(), folder / "data/classroom-games/records.sqlite");
    const mode_t oldMask = umask(0);  // the modes may not depend on the umask
    {
        Store store;
        EXPECT_EQ(store.Problem(), "");
        EXPECT_EQ(store.Path(), folder / "data/classroom-games/records.sqlite");
        ASSERT_TRUE(store.AddPupil("Ada").has_value());
    }
    umask(oldMask);
    EXPECT_EQ(ModeOf(folder / "data/classroom-games"), 0700u);
    EXPECT_EQ(ModeOf(folder / "data/classroom-games/records.sqlite"), 0600u);
    const std::string db = folder / "data/classroom-games/records.sqlite";
    EXPECT_EQ(QueryInt(db, "PRAGMA user_version"), Store::kSchemaVersion);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM pupils"), 1);
    // QueryInt reads integers and the journal mode is text, so this goes through a raw connection.
    // WAL mode is kept in the database file, which is why a new connection still sees it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(raw);

    // A relative XDG_DATA_HOME is not one (the XDG rule): the home folder's is used.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // The home folder differs from machine to machine, so the test looks for the tail of the path.
    EXPECT_NE(records::DefaultDatabasePath().find("/.local/share/classroom-games/records.sqlite"), std::string::npos);
    // An unset variable and an empty one are different things, hence the two ways back.
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

// Gives each field a value of its own and looks for them in the closed database, so that swapped
// or dropped columns show.
TEST(RecordsStore, KeepsEveryFieldOfABoardAndItsEvents) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    {
        Store store(At(db));
        const auto pupil = store.AddPupil("Ben");
        ASSERT_TRUE(pupil.has_value());
        // The start is in milliseconds since 1970 and far beyond 32 bits, so a narrowed column or
        // variable would spoil it.
        const auto board = store.StartBoard(BoardStart{*pupil, "Ben", "Sumtales", "target=9",
                                                       "scanning=on blinks=4 scan-step-ms=600", 1'700'000'000'000});
        store.RecordPick(board, records::Pick{2500, 2400, true, Input::Switch});
        store.RecordIgnored(board, records::IgnoredPress{2600, "picked-last", Input::Switch});
        store.RecordPick(board, records::Pick{4000, 1400, false, Input::Mouse});
        store.EndBoard(board, Ending::Closed, 1'700'000'004'500);
        EXPECT_EQ(store.Problem(), "");
    }
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM boards WHERE game = 'Sumtales' AND setup = 'target=9' AND preferences = "
                       "'scanning=on blinks=4 scan-step-ms=600' AND started_at = 1700000000000 AND ended_at = "
                       "1700000004500 AND ending = 'closed' AND pupil_id = (SELECT id FROM pupils WHERE name = 'Ben')"),
              1);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM events WHERE seq = 1 AND kind = 'pick' AND at_ms = 2500 AND turn_ms = "
                       "2400 AND correct = 1 AND input = 'switch'"),
              1);
    // Picks and ignored presses share one numbering within the board, so this press is number 2
    // and the next pick number 3. Its turn time is NULL, not 0.
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM events WHERE seq = 2 AND kind = 'ignored' AND at_ms = 2600 AND reason = "
                       "'picked-last' AND input = 'switch' AND turn_ms IS NULL"),
              1);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM events WHERE seq = 3 AND kind = 'pick' AND turn_ms = 1400 AND correct = 0 "
                       "AND input = 'mouse'"),
              1);
}

// The store stays open to the end, so the search through the files below sees the write-ahead log
// as it is in use.
TEST(RecordsStore, PupilsAreAddedRenamedAndRemovedWithAllTheirRecords) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    Store store(At(db));
    const auto ada = store.AddPupil("Ada Quill");
    const auto ben = store.AddPupil("Ben");
    ASSERT_TRUE(ada && ben);
    EXPECT_FALSE(store.AddPupil("Ben").has_value()) << "names are unique";
    EXPECT_FALSE(store.AddPupil("").has_value());
    EXPECT_FALSE(store.AddPupil("two\nlines").has_value());
    EXPECT_TRUE(store.RenamePupil(*ben, "Benjamin"));
    // A rename to a name that is taken is refused too, and must leave "Benjamin" in place.
    EXPECT_FALSE(store.RenamePupil(*ben, "Ada Quill"));
    ASSERT_EQ(store.Pupils().size(), 2u);
    EXPECT_EQ(store.Pupils()[1].name, "Benjamin");
    PlayBoard(store, *ada, "Ada Quill", 12);
    PlayBoard(store, *ben, "Benjamin", 7);
    EXPECT_EQ(store.Problem(), "");

    ASSERT_TRUE(store.RemovePupil(*ada));
    EXPECT_FALSE(store.RemovePupil(*ada)) << "already gone";
    // What remains is Benjamin's board with 7 picks and the one ignored press after the fifth;
    // Ada's 12 picks and 2 ignored presses must have gone with her.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards"), 1);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events"), 7 + 1);
    // Removed means gone from the files too, not only from the tables.
    const std::string bytes = ReadAll(db) + ReadAll(db + "-wal");
    EXPECT_EQ(bytes.find("Ada Quill"), std::string::npos);
    // Finding the other name shows that the search does read the records' bytes.
    EXPECT_NE(bytes.find("Benjamin"), std::string::npos);
}

// The first schema, as the first version wrote it.
constexpr const char* kFirstSchema = R"sql(
CREATE TABLE pupils (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
CREATE TABLE boards (id INTEGER PRIMARY KEY, pupil_id INTEGER NOT NULL REFERENCES pupils(id) ON DELETE CASCADE,
    game TEXT NOT NULL, setup TEXT NOT NULL, preferences TEXT NOT NULL, started_at INTEGER NOT NULL,
    ended_at INTEGER, ending TEXT);
CREATE TABLE picks (id INTEGER PRIMARY KEY, board_id INTEGER NOT NULL REFERENCES boards(id) ON DELETE CASCADE,
    turn_ms INTEGER NOT NULL, correct INTEGER NOT NULL, by_switch INTEGER NOT NULL);
INSERT INTO pupils VALUES (1, 'Ada'), (2, 'Ben');
INSERT INTO boards VALUES (1, 1, 'Dazedizu', 'continents=africa pairs=12', 'scanning=off', 1000, 9000, 'finished'),
                          (2, 2, 'Twinplus', 'first=5 second=5 sums=9', 'scanning=on blinks=2', 2000, NULL, NULL);
INSERT INTO picks VALUES (1, 1, 1500, 1, 0), (2, 1, 700, 0, 0), (3, 1, 900, 1, 0),
                         (4, 2, 3000, 1, 1), (5, 2, 2000, 1, 1);
PRAGMA user_version = 1;
)sql";

// Builds a version 1 database with plain SQLite, lets the Store open it, and compares the rows
// with those put in. The old picks have only a turn time and a by_switch flag, so the number, the
// time on the board and the input of each event have to be derived.
TEST(RecordsStore, MigratesTheFirstSchemaLosingNothing) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, kFirstSchema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    chmod(db.c_str(), 0600);

    {
        Store store(At(db));
        EXPECT_EQ(store.Problem(), "");
        // The old boards have the ids 1 and 2, so this one becomes board 3.
        PlayBoard(store, 2, "Ben", 3);  // and the migrated database takes new boards
    }
    EXPECT_EQ(QueryInt(db, "PRAGMA user_version"), Store::kSchemaVersion);
    // The old table must be gone, not left beside the new one.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'picks'"), 0);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM pupils"), 2);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards WHERE id <= 2"), 2);
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM boards WHERE id = 1 AND pupil_id = 1 AND game = 'Dazedizu' AND setup = "
                       "'continents=africa pairs=12' AND preferences = 'scanning=off' AND started_at = 1000 AND "
                       "ended_at = 9000 AND ending = 'finished'"),
              1);
    // A board that was never ended stays that way; the migration may not invent an ending.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards WHERE id = 2 AND ended_at IS NULL AND ending IS NULL"), 1);
    // Every pick, in its order, its time since the board's start the sum of the turns so far.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events WHERE board_id <= 2 AND kind = 'pick'"), 5);
    // The turns 1500, 700 and 900 add up to 1500, 2200 and 3100. The comparison is made in SQL and
    // gives 1 or 0, as QueryInt returns only integers.
    EXPECT_EQ(
        QueryInt(db,
                 "SELECT group_concat(seq || ':' || at_ms || ':' || turn_ms || ':' || correct || ':' || input, ' ') "
                 "= '1:1500:1500:1:mouse 2:2200:700:0:mouse 3:3100:900:1:mouse' FROM "
                 "(SELECT * FROM events WHERE board_id = 1 ORDER BY seq)"),
        1);
    // The by_switch value 1 becomes the input 'switch', and the numbering starts again at 1 for
    // each board.
    EXPECT_EQ(QueryInt(db,
                       "SELECT group_concat(seq || ':' || input, ' ') = '1:switch 2:switch' FROM "
                       "(SELECT * FROM events WHERE board_id = 2 ORDER BY seq)"),
              1);
    // Three picks do not reach the fifth, so there is no ignored press to count.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events WHERE board_id = 3"), 3 + 0);
}

// Writes a higher version number into a database the Store has made itself, so the number is the
// one thing it cannot accept.
TEST(RecordsStore, ADatabaseOfANewerVersionIsLeftAsItIs) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    { Store store(At(db)); }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    Store store(At(db));
    // Recording goes on beside the database, and the version must still be 99 afterwards: neither
    // lowered nor migrated.
    EXPECT_TRUE(store.RecordingAside());
    EXPECT_NE(store.Problem().find("newer version"), std::string::npos) << store.Problem();
    EXPECT_EQ(QueryInt(db, "PRAGMA user_version"), 99);
}

// ---- A database that cannot be written ------------------------------------------------

struct FaultCase {
    const char* name;
    const char* message;  // a part of Problem()
    bool inMemory;        // even the aside file cannot be written
    bool midBoard;        // the fault comes after the board has started
    // Brings the fault about; null when the page limit below is the fault.
    std::function<void(const std::string& folder, const std::string& db)> apply;
    // Takes the fault away so that Retry can succeed; null when that needs a new Store.
    std::function<void(const std::string& folder, const std::string& db)> repair;
    // Any value above 0 asks for a limit; the test then sets it to the number of pages the
    // database has at that moment, not to this value.
    long maxPageCount = 0;
};

// Global because one lambda opens the connection and another closes it.
sqlite3* g_lock = nullptr;  // another program's connection that holds the write lock

// The fields follow the order of FaultCase. The read-only cases need AsOrdinaryUser, because root
// may write whatever the mode says. The damaged files are repaired by renaming them away, which
// leaves the path free for a new database.
const FaultCase kFaults[] = {
    {"locked by another connection", "in use by another program", false, true,
     [](const std::string&, const std::string& db) {
         ASSERT_EQ(sqlite3_open(db.c_str(), &g_lock), SQLITE_OK);
         // The transaction stays open and keeps other connections from writing until the COMMIT in
         // the repair step.
         ASSERT_EQ(sqlite3_exec(g_lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
     },
     [](const std::string&, const std::string&) {
         sqlite3_exec(g_lock, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(g_lock);
         g_lock = nullptr;
     }},
    {"read-only file", "read-only", false, false,
     [](const std::string&, const std::string& db) { chmod(db.c_str(), 0400); },
     [](const std::string&, const std::string& db) { chmod(db.c_str(), 0600); }},
    {"read-only folder", "read-only", true, false,
     [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0500); },
     [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0700); }},
    {"a file of garbage", "damaged", false, false,
     [](const std::string&, const std::string& db) {
         // Without the log and its index there is nothing from which SQLite could restore good
         // pages over the garbage.
         unlink((db + "-wal").c_str());
         unlink((db + "-shm").c_str());
         std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
     },
     [](const std::string&, const std::string& db) { rename(db.c_str(), (db + ".damaged").c_str()); }},
    {"a truncated database", "damaged", false, false,
     [](const std::string&, const std::string& db) { ASSERT_EQ(truncate(db.c_str(), 4096), 0); },
     [](const std::string&, const std::string& db) { rename(db.c_str(), (db + ".damaged").c_str()); }},
    {"a full disk (max_page_count)", "disk is full", false, true, nullptr, nullptr, 1},
};

class RecordsFaults : public ::testing::TestWithParam<FaultCase> {};

// Runs each fault through the same course: a database with a finished board, the fault, a second
// board of 300 picks, the repair, and a count of what arrived. Whatever the fault, the second
// board must end up in the database complete and once, and the message must name the cause.
TEST_P(RecordsFaults, OneMessageAndTheRecordsKeptAsideUntilTheDatabaseCanBeWritten) {
    const FaultCase& fault = GetParam();
    Folder root;
    const std::string folder = root / "data";
    mkdir(folder.c_str(), 0700);
    const std::string db = folder + "/records.sqlite";
    std::int64_t pupil = 0;
    {
        Store store(At(db));
        pupil = *store.AddPupil("Cleo");
        PlayBoard(store, pupil, "Cleo", 40, 1000);  // already recorded: may never be lost
        // Checkpointed into the file itself, as a database that was closed is.
    }
    // The change of user comes after the first Store has closed, so the database already exists
    // and is handed over with its folder. A failed ASSERT in here leaves only the lambda.
    records_test::AsOrdinaryUser(root.Path(), [&] {
        std::string before;
        if (!fault.midBoard) {
            fault.apply(folder, db);
            // Taken after the fault, so for a damaged file it holds the damaged bytes.
            before = ReadAll(db);
        }
        StoreOptions options = At(db);
        // With the limit at its present size the file cannot grow, which SQLite reports as a full
        // disk.
        if (fault.maxPageCount > 0) options.maxPageCount = QueryInt(db, "PRAGMA page_count");
        // Kept short so that the locked case gives up quickly instead of waiting for the lock.
        options.busyTimeoutMs = 10;
        {
            Store store(options);
            if (!fault.midBoard) {
                // A fault that was there before must be known at opening, before a board is
                // started.
                EXPECT_TRUE(store.RecordingAside());
                EXPECT_NE(store.Problem().find(fault.message), std::string::npos) << store.Problem();
            }
            const auto board = store.StartBoard(
                BoardStart{pupil, "Cleo", "Fiftystar", "pairs=16", "scanning=off", 50'000});
            // By now the board's start has gone to the healthy database, so its picks are kept
            // apart from it and have to find their board again later.
            if (fault.midBoard && fault.apply) fault.apply(folder, db);
            // So many picks also use up the room left in the existing pages when the file may not
            // grow.
            for (int i = 1; i <= 300; ++i) {
                store.RecordPick(board,
                                 records::Pick{static_cast<std::uint32_t>(i * 100), 90, i % 4 != 0, Input::Mouse});
            }
            store.EndBoard(board, Ending::Left, 90'000);
            EXPECT_TRUE(store.RecordingAside());
            EXPECT_NE(store.Problem().find(fault.message), std::string::npos) << store.Problem();
            // The message also says where the records are now: in memory if no file can be
            // written, otherwise under the path of the aside file.
            EXPECT_NE(store.Problem().find(fault.inMemory ? "memory" : store.AsidePath()), std::string::npos);
            if (!fault.midBoard) {
                EXPECT_EQ(ReadAll(db), before) << "the database itself is not touched";
            }
            if (fault.repair) {
                fault.repair(folder, db);
                // Retry must bring back what was kept aside and clear both the message and the
                // state, within the same Store.
                EXPECT_TRUE(store.Retry());
                EXPECT_EQ(store.Problem(), "");
                EXPECT_FALSE(store.RecordingAside());
            }
        }
        if (!fault.repair) {  // the disk has room again: the next session adds what was kept aside
            // The page limit belonged to the options of the first Store; this one has none and can
            // add the records as it opens.
            Store next(At(db));
            EXPECT_EQ(next.Problem(), "");
        }
        if (std::string(fault.message) == "damaged") {
            EXPECT_EQ(ReadAll(db + ".damaged"), before) << "the damaged file is kept as it was";
        }
        // After damage the path holds a new database, so Cleo's earlier board is in the renamed
        // file and only the new one counts here.
        const bool fresh = std::string(fault.message) == "damaged";
        EXPECT_EQ(QueryInt(db,
                           "SELECT count(*) FROM boards WHERE game = 'Fiftystar' AND ending = 'left' AND ended_at "
                           "= 90000 AND setup = 'pairs=16'"),
                  1);
        EXPECT_EQ(
            QueryInt(db, "SELECT count(*) FROM events JOIN boards b ON b.id = board_id WHERE b.game = 'Fiftystar'"),
            300);
        // Together with the count above, 300 different numbers from 1 to 300 mean that no event
        // was lost, doubled or renumbered.
        EXPECT_EQ(QueryInt(db,
                           "SELECT count(DISTINCT seq) FROM events JOIN boards b ON b.id = board_id "
                           "WHERE b.game = 'Fiftystar' AND seq BETWEEN 1 AND 300"),
                  300);
        EXPECT_EQ(
            QueryInt(db, "SELECT count(*) FROM boards b JOIN pupils p ON p.id = b.pupil_id WHERE p.name = 'Cleo'"),
            fresh ? 1 : 2);
        if (!fresh) {
            // The 300 new picks, plus the first board's 40 picks and its 8 ignored presses.
            EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events"), 300 + 40 + 8);
        }
        EXPECT_EQ(access((db + ".aside").c_str(), F_OK), -1) << "nothing left aside";
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordsFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest accepts only plain characters in the names of cases, so
                             // the rest is dropped: "read-only file" becomes "readonlyfile". Two
                             // names that differ only in spaces or signs would collide.
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // isalnum is undefined for negative values, which a plain char
                                 // can have; hence the cast.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

// Adding the aside file and removing it are two steps, and a crash can fall between them. The test
// keeps a copy of the file, lets a Store add it, puts the copy back with a broken last line, and
// expects the next Store to add nothing.
TEST(RecordsStore, RecordsKeptAsideAreAddedOnceEvenIfAddedAgain) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    const std::string aside = db + ".aside";
    std::int64_t pupil = 0;
    { pupil = *Store(At(db)).AddPupil("Dev"); }
    std::string kept;
    {
        StoreOptions options = At(db);
        // The limit makes the board outgrow the database, so part of its records go to the aside
        // file.
        options.maxPageCount = QueryInt(db, "PRAGMA page_count");
        Store store(options);
        PlayBoard(store, pupil, "Dev", 400);
        ASSERT_TRUE(store.RecordingAside());
        // Read while this Store is in use, since the next one to open the database adds the file
        // and removes it.
        kept = ReadAll(aside);
        ASSERT_FALSE(kept.empty());
    }
    { Store store(At(db)); }  // added, and the file removed
    EXPECT_EQ(access(aside.c_str(), F_OK), -1);
    const std::int64_t events = QueryInt(db, "SELECT count(*) FROM events");
    // 400 picks and one ignored press after each fifth: the whole board, from both places.
    EXPECT_EQ(events, 400 + 80);
    // A crash between adding and removing the file: the same lines once more, and a
    // line cut short at the end.
    std::ofstream(aside, std::ios::binary) << kept << "pick ab";
    { Store store(At(db)); }
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events"), events);
    // The board may not be entered a second time either, even without new events.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards"), 1);
}

// ---- A crash mid-board ---------------------------------------------------------------------

TEST(RecordsStore, AWriterKilledMidBoardLosesNoCommittedEvent) {
    Folder folder;
    const std::string db = folder / "records.sqlite";
    std::int64_t pupil = 0;
    { pupil = *Store(At(db)).AddPupil("Eve"); }
    // Carries the number of each committed pick from the writer to the test.
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    // The Store that added the pupil has already closed, so no SQLite connection is carried across
    // the fork; the child opens its own.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(told[0]);
        Store store(At(db));
        const auto board = store.StartBoard(BoardStart{pupil, "Eve", "Twintimes", "tables=2,5,10 sums=32", "", 1});
        // Has no end of its own: the writer goes on until it is killed or can no longer write to
        // the pipe.
        for (std::uint32_t i = 1;; ++i) {
            store.RecordPick(board, records::Pick{i, i, true, Input::Switch});
            const std::uint32_t committed = i;  // RecordPick has returned: it is in the database
            if (write(told[1], &committed, sizeof committed) != sizeof committed) _exit(1);
        }
    }
    // While this process held a write end, the draining loop below would never see the end of the
    // pipe.
    close(told[1]);
    std::uint32_t committed = 0;
    // Waits for 200 commits, so that the kill falls in the middle of steady writing. The four
    // bytes of a number are written in one piece, as pipes do with small writes, so a read gets a
    // whole number.
    while (committed < 200) {
        ASSERT_EQ(read(told[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
    }
    kill(writer, SIGKILL);
    int status = 0;
    // The writer is dead before the pipe is drained, so the last number read is the last it told.
    waitpid(writer, &status, 0);
    // What it said it had committed before it died (it may have committed more).
    std::uint32_t more = 0;
    while (read(told[0], &more, sizeof more) == static_cast<ssize_t>(sizeof more)) committed = more;
    close(told[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::int64_t count = QueryInt(db, "SELECT count(*) FROM events");
    // If 250 was the last number told, 250 or 251 events are right: the writer can die after the
    // commit of pick 251 and before telling of it.
    EXPECT_GE(count, committed);
    EXPECT_LE(count, committed + 1) << "at most the event in flight beyond what was told";
    // The numbers start at 1, so the highest equals the count only if none is missing.
    EXPECT_EQ(QueryInt(db, "SELECT max(seq) FROM events"), count) << "no gap";
    // Asked before a Store opens the database again: the killed writer never reached an ending.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards WHERE ending IS NULL"), 1);
    Store after(At(db));  // and the database opens as it was
    EXPECT_EQ(after.Problem(), "");
}

}  // namespace
