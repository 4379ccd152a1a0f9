// The records of a busy classroom, and what they cost: a school year (by default 30
// pupils, each playing 20 boards a school day, 200 school days, every pick and
// ignored press) generated into a database, then
//   - one pupil's progress (QueryProgress: 8 weeks by day and week, the last 10
//     boards), the time the progress screen waits for;
//   - recording one pick, committed, in that database (Store::RecordPick), and the
//     board's end, where the log is checkpointed;
//   - the game's side of a pick: one line into the pipe (ChannelWriter::Picked);
//   - the printable page of one pupil (SaveReportPng).
// Each as min / median / max over its runs. Not run by ./test.
//
// Usage: records_bench [--pupils N] [--boards-a-day N] [--days N] [--runs N] [--keep FOLDER]
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "records/channel.h"
#include "records/plots.h"
#include "records/progress.h"
#include "records/recording.h"
#include "records/store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Durations come from the steady clock, so a change of the wall clock during a run can't distort
// them. The double keeps fractions of a microsecond.
double MicrosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Takes its own copy of the times, because sorting would otherwise reorder the caller's runs.
// Values arrive in microseconds: "ms" divides them by 1000, and another unit prints them
// undivided. Needs at least one value. With 2000 values the median is index 1000 and the 99%
// figure index 1980; with 21 runs they are indices 10 and 20, so there the 99% figure equals the
// maximum.
void Report(const char* what, std::vector<double> micros, const char* unit = "ms") {
    // Found before the sort, which loses the run order. The position shows whether the slowest run
    // was the first one or came later.
    const auto slowest = std::max_element(micros.begin(), micros.end()) - micros.begin();
    std::sort(micros.begin(), micros.end());
    const double scale = std::strcmp(unit, "ms") == 0 ? 1000.0 : 1.0;
    std::printf("%-40s min %8.3f  median %8.3f  99%% %8.3f  max %9.3f %s  (%zu runs, the slowest #%td)\n", what,
                micros.front() / scale, micros[micros.size() / 2] / scale, micros[micros.size() * 99 / 100] / scale,
                micros.back() / scale, unit, micros.size(), slowest + 1);
}

// Runs SQL that needs no bound values. A failure is printed with its statement and returned as
// false, so callers can chain steps with ok && and stop at the first error.
bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "records_bench: %s: %s\n", sql, error != nullptr ? error : "?");
        sqlite3_free(error);
        return false;
    }
    return true;
}

struct Game {
    const char* name;
    const char* setup;
    // Also the lowest number of picks Generate gives a board of this game.
    int items;  // pairs or numbers on the board
};
// Generate draws one entry per board, each about equally likely, and stores name and setup as they
// stand. It doesn't parse the setup, so items has to be kept in step with it by hand.
const Game kGames[] = {
    {"Dazedizu", "continents=all-but-easy,africa,america,europe,asia pairs=20", 20},
    {"Fiftystar", "pairs=16", 16},
    {"Twinplus", "first=10 second=10 sums=32", 32},
    {"Twinminus", "first=20 second=10 sums=20", 20},
    {"Twintimes", "tables=2,5,10 sums=20", 20},
    {"Twinshare", "tables=2,5,10 sums=9", 9},
    {"Sumtales", "target=9", 14},
};

// A year of boards, written straight into the store's tables in one transaction a day.
bool Generate(const std::string& path, int pupils, int boardsADay, int days, std::int64_t nowMs, long* boardCount,
              long* eventCount) {
    // The inserts below need the pupils, boards and events tables, so a Store must have been
    // opened on this path before.
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    // Skips waiting for the disk, which only speeds up the filling. The setting belongs to this
    // connection, so the stores timed later don't inherit it.
    bool ok = Exec(db, "PRAGMA synchronous = OFF");
    // A fixed seed makes the same options produce the same boards, picks and presses on each run;
    // only the dates move with today.
    std::mt19937 random(2026);
    sqlite3_stmt* pupil = nullptr;
    sqlite3_stmt* board = nullptr;
    sqlite3_stmt* event = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO pupils (id, name) VALUES (?1, ?2)", -1, &pupil, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO boards (token, pupil_id, game, setup, preferences, started_at, ended_at, ending) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &board, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO events (board_id, seq, at_ms, kind, turn_ms, correct, input, reason) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       -1, &event, nullptr);
    ok = ok && Exec(db, "BEGIN");
    // Ids are given explicitly as 1 to pupils, because the boards below and the queries in main
    // address pupils by those numbers.
    for (int p = 1; ok && p <= pupils; ++p) {
        const std::string name = "Pupil " + std::to_string(p);
        sqlite3_bind_int64(pupil, 1, p);
        sqlite3_bind_text(pupil, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(pupil) == SQLITE_DONE;
        sqlite3_reset(pupil);
    }
    ok = ok && Exec(db, "COMMIT");
    // School days: the weekdays going back from today.
    std::vector<std::int64_t> schoolDays;
    // Steps back one local calendar day at a time, today included, until enough weekdays are
    // found. tm_wday is 0 on Sunday and 6 on Saturday, so 200 school days reach back about 40
    // weeks.
    for (std::int64_t day = records::LocalMidnight(nowMs); static_cast<int>(schoolDays.size()) < days;
         day = records::AddLocalDays(day, -1)) {
        const std::time_t seconds = static_cast<std::time_t>(day / 1000);
        std::tm tm{};
        localtime_r(&seconds, &tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6) schoolDays.push_back(day);
    }
    // Collected newest first; reversed so that boards are inserted from the oldest day to today.
    std::reverse(schoolDays.begin(), schoolDays.end());
    *boardCount = 0;
    *eventCount = 0;
    for (std::size_t d = 0; ok && d < schoolDays.size(); ++d) {
        ok = Exec(db, "BEGIN");
        for (int p = 1; ok && p <= pupils; ++p) {
            // Pupils 3, 6, 9 and so on. The choice also sets their turn lengths, ignored presses,
            // stored preferences and input kind.
            const bool bySwitch = p % 3 == 0;  // a third of the class uses a switch
            // The first board starts at 8:30, given as milliseconds after that day's midnight.
            std::int64_t start = schoolDays[d] + (8 * 60 + 30) * 60 * 1000;
            for (int b = 0; ok && b < boardsADay; ++b) {
                const Game& game = kGames[random() % std::size(kGames)];
                const std::string token = "bench-" + std::to_string(++*boardCount);
                // From items up to one and a half times items, as if some picks missed: 16 pairs
                // give 16 to 24 picks, 9 sums give 9 to 13.
                const int picks = game.items + static_cast<int>(random() % (game.items / 2 + 1));
                std::int64_t at = 0;
                std::vector<std::array<std::int64_t, 4>> rows;  // at, turn, correct, ignored?
                for (int i = 0; i < picks; ++i) {
                    // Milliseconds: 1500 to 10499 for a switch, 600 to 4599 for a mouse.
                    const std::int64_t turn = bySwitch ? 1500 + random() % 9000 : 600 + random() % 4000;
                    at += turn;
                    rows.push_back({at, turn, random() % 4 != 0, 0});
                    // The ignored press comes 200 ms after the pick and doesn't advance at. The
                    // next switch turn lasts at least 1500 ms, so the rows stay in time order.
                    if (bySwitch && random() % 3 == 0) rows.push_back({at + 200, 0, 0, 1});
                }
                sqlite3_bind_text(board, 1, token.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(board, 2, p);
                sqlite3_bind_text(board, 3, game.name, -1, SQLITE_STATIC);
                sqlite3_bind_text(board, 4, game.setup, -1, SQLITE_STATIC);
                sqlite3_bind_text(board, 5, bySwitch ? "scanning=on blinks=3 scan-step-ms=800" : "scanning=off", -1,
                                  SQLITE_STATIC);
                sqlite3_bind_int64(board, 6, start);
                sqlite3_bind_int64(board, 7, start + at + 2000);
                sqlite3_bind_text(board, 8, random() % 20 == 0 ? "closed" : "finished", -1, SQLITE_STATIC);
                ok = sqlite3_step(board) == SQLITE_DONE;
                sqlite3_reset(board);
                // Has to be read before the events go in, since each of those inserts changes the
                // last row id.
                const std::int64_t boardId = sqlite3_last_insert_rowid(db);
                int seq = 0;
                for (const auto& row : rows) {
                    sqlite3_bind_int64(event, 1, boardId);
                    sqlite3_bind_int64(event, 2, ++seq);
                    sqlite3_bind_int64(event, 3, row[0]);
                    // Bindings survive sqlite3_reset, so both branches set every column that
                    // differs. Without the nulls, a pick after an ignored press would keep its
                    // "guard" reason.
                    if (row[3] == 0) {
                        sqlite3_bind_text(event, 4, "pick", -1, SQLITE_STATIC);
                        sqlite3_bind_int64(event, 5, row[1]);
                        sqlite3_bind_int64(event, 6, row[2]);
                        sqlite3_bind_null(event, 8);
                    } else {
                        sqlite3_bind_text(event, 4, "ignored", -1, SQLITE_STATIC);
                        sqlite3_bind_null(event, 5);
                        sqlite3_bind_null(event, 6);
                        sqlite3_bind_text(event, 8, "guard", -1, SQLITE_STATIC);
                    }
                    sqlite3_bind_text(event, 7, bySwitch ? "switch" : "mouse", -1, SQLITE_STATIC);
                    ok = ok && sqlite3_step(event) == SQLITE_DONE;
                    sqlite3_reset(event);
                    ++*eventCount;
                }
                start += at + 4 * 60 * 1000;  // the next board a few minutes later
            }
        }
        ok = ok && Exec(db, "COMMIT");
    }
    // Statements are finalized before the close, because sqlite3_close refuses a connection that
    // still has open ones.
    sqlite3_finalize(pupil);
    sqlite3_finalize(board);
    sqlite3_finalize(event);
    // Moves a write-ahead log into the database file and empties it, so that the file size main
    // prints covers the generated rows.
    ok = ok && Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close(db);
    return ok;
}

// Text that isn't a number, zero and negative values become 1. That keeps run % pupils from
// dividing by zero and gives Report at least one run.
int Number(const char* text) { return std::max(1, std::atoi(text)); }

}  // namespace

// Fills a fresh database first, then times each operation on it in turn. The stages depend on
// their order: the page at the end draws the progress left by the query runs.
int main(int argc, char** argv) {
    int pupils = 30, boardsADay = 20, days = 200, runs = 21;
    std::string keep;
    // Options are read as pairs of name and value. An unknown name ends the program with status 2
    // before a folder or file is touched.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--pupils") {
            pupils = Number(argv[i + 1]);
        } else if (option == "--boards-a-day") {
            boardsADay = Number(argv[i + 1]);
        } else if (option == "--days") {
            days = Number(argv[i + 1]);
        } else if (option == "--runs") {
            runs = Number(argv[i + 1]);
        } else if (option == "--keep") {
            keep = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--pupils N] [--boards-a-day N] [--days N] [--runs N] [--keep FOLDER]\n",
                         argv[0]);
            return 2;
        }
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/records-bench-XXXXXX";
    const std::string folder = keep.empty() ? std::string(mkdtemp(pattern)) : keep;
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/records.sqlite";
    // A kept folder may still hold the database of an earlier run; the generated rows need empty
    // tables.
    std::filesystem::remove(path);
    // Taken once, so that the school days, the queries and the page all count from the same
    // moment.
    const std::int64_t now = records::WallClockMs();

    records::StoreOptions options;
    options.path = path;
    { records::Store schema(options); }  // the tables, as the store makes them
    long boards = 0, events = 0;
    auto start = Clock::now();
    if (!Generate(path, pupils, boardsADay, days, now, &boards, &events)) return 1;
    std::printf("generated %d pupils x %d boards x %d school days: %ld boards, %ld events, %.1f MB, in %.1f s\n",
                pupils, boardsADay, days, boards, events, static_cast<double>(std::filesystem::file_size(path)) / 1e6,
                MicrosSince(start) / 1e6);

    // One pupil's progress: the first query after opening the database, then again.
    std::vector<double> opened, again;
    records::Progress progress;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        // Constructed after the clock starts, so opening counts in the first figure. It is
        // destroyed at the end of each pass, so the next one opens again.
        records::Store store(options);
        progress = store.QueryProgress(1 + run % pupils, now, 8, 10);
        opened.push_back(MicrosSince(start));
        start = Clock::now();
        // The same pupil on the same connection, so the difference from the first time is the cost
        // of opening and of the first read. Pupils rotate: with 30, run 0 asks for pupil 1 and run
        // 30 for pupil 1 again.
        progress = store.QueryProgress(1 + run % pupils, now, 8, 10);
        again.push_back(MicrosSince(start));
    }
    Report("open the store + one pupil's progress", opened);
    Report("one pupil's progress, store open", again);

    // Recording one pick, committed.
    {
        // Opening the store and starting the board stay outside the timed part.
        records::Store store(options);
        const auto board = store.StartBoard(
            records::BoardStart{1, "Pupil 1", "Twinplus", "sums=32", "scanning=off", now});
        std::vector<double> pick;
        for (int i = 0; i < 2000; ++i) {
            start = Clock::now();
            store.RecordPick(board, records::Pick{static_cast<std::uint32_t>(i), 1000, true, records::Input::Mouse});
            pick.push_back(MicrosSince(start));
        }
        Report("record one pick (committed)", pick, "us");
        start = Clock::now();
        store.EndBoard(board, records::Ending::Finished, now + 1);
        // A single measurement, so min, median, 99% and max all show the same value.
        Report("end that board (and checkpoint its picks)", {MicrosSince(start)});
        if (!store.Problem().empty()) std::printf("problem: %s\n", store.Problem().c_str());
    }

    // The game's side: one line into the pipe, the Chooser reading as it goes.
    {
        records::ChannelPipe pipe;
        records::OpenChannelPipe(&pipe);
        records::ChannelReader reader(pipe.readFd);
        records::ChannelWriter writer(pipe.writeFd);
        std::vector<records::ChannelEvent> read;
        std::vector<double> line;
        writer.BoardStarted("Twinplus", "sums=32");
        for (int i = 0; i < 2000; ++i) {
            start = Clock::now();
            writer.Picked(records::Pick{static_cast<std::uint32_t>(i), 1000, true, records::Input::Switch});
            line.push_back(MicrosSince(start));
            // Empties the pipe every 64 lines so unread ones don't pile up. It runs after the time
            // is taken, so reading isn't counted in the write.
            if (i % 64 == 0) reader.Poll(read);
        }
        Report("game: write one pick line", line, "us");
    }

    // The printable page.
    {
        std::vector<double> page;
        // At most five runs, fewer if --runs is lower; each overwrites the same report.png.
        for (int run = 0; run < std::min(runs, 5); ++run) {
            start = Clock::now();
            std::string why;
            if (!records::SaveReportPng(progress, now, folder + "/report.png", &why)) {
                std::fprintf(stderr, "records_bench: %s\n", why.c_str());
                return 1;
            }
            page.push_back(MicrosSince(start));
        }
        Report("draw and save one pupil's page (PNG)", page);
    }
    // Only the temporary folder is removed; one given with --keep stays, with the database and the
    // page in it.
    if (keep.empty()) std::filesystem::remove_all(folder);
    return 0;
}
