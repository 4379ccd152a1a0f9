// The pupils' records: who played which board, how it went, pick by pick.
//
// One SQLite database per user, `records.sqlite` in $XDG_DATA_HOME/classroom-games
// (~/.local/share/classroom-games by default), the user's alone (0600, its folder
// 0700 when made here). Every event is committed as it comes, so a crash loses at
// most the event in flight.
//
// The games must never wait for their records. When the database cannot be written
// (locked by another program, read-only, the disk full, damaged, made by a newer
// version) the store says so once in Problem(), a sentence the Chooser shows, and
// goes on recording aside: in an append-only file beside the database
// (`records.sqlite.aside`), or in memory when even that cannot be written. Retry()
// adds what was kept aside once the database is writable again; the database file
// itself is never replaced or rewritten to get past a fault.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/event.h"

namespace records {

// Where the records live: $XDG_DATA_HOME/classroom-games/records.sqlite when
// XDG_DATA_HOME is an absolute path, else ~/.local/share/classroom-games/...
std::string DefaultDatabasePath();

struct Pupil {
    std::int64_t id = 0;
    std::string name;
};

// A board as it starts. `setup` and `preferences` are the game's Setup choices and
// the preferences in force, each as "key=value" words separated by spaces.
struct BoardStart {
    std::int64_t pupil = 0;
    std::string pupilName;  // finds the pupil again if the records kept aside go to a new database
    std::string game;
    std::string setup;
    std::string preferences;
    std::int64_t startedAtMs = 0;  // wall clock, milliseconds since 1970 (UTC)
};

struct StoreOptions {
    std::string path;         // empty: DefaultDatabasePath()
    std::string asidePath;    // empty: path + ".aside"
    int busyTimeoutMs = 100;  // how long a write waits for another program's lock
    // Tests only: the database may hold at most this many pages (0: no limit), as a
    // full disk would.
    long maxPageCount = 0;
};

// A board being recorded, as the store hands it out (valid for this Store only).
using BoardId = std::int64_t;

struct Progress;  // progress.h

class Store {
public:
    explicit Store(StoreOptions options = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The schema version this build writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 2;

    // "" while everything goes into the database; otherwise one sentence saying what
    // is wrong and where this session's records are kept meanwhile.
    const std::string& Problem() const;
    bool RecordingAside() const;
    const std::string& Path() const;
    const std::string& AsidePath() const;

    // Tries the database again and adds what was kept aside (in one transaction);
    // true when the database is in use again and nothing is left aside.
    bool Retry();

    // ---- Pupils (the teacher's side: these need the database) ----
    std::vector<Pupil> Pupils();
    // The new pupil's id; nullopt when the name is empty, taken, or the database
    // cannot be written (Problem() says why).
    std::optional<std::int64_t> AddPupil(const std::string& name);
    bool RenamePupil(std::int64_t id, const std::string& name);
    // Removes the pupil and every record of theirs, overwriting what was deleted.
    bool RemovePupil(std::int64_t id);

    // ---- Boards: recorded as they come, aside when the database cannot take them ----
    BoardId StartBoard(const BoardStart& start);
    void RecordPick(BoardId board, const Pick& pick);
    void RecordIgnored(BoardId board, const IgnoredPress& press);
    void EndBoard(BoardId board, Ending ending, std::int64_t endedAtMs);

    // ---- Reading (progress.cpp) ----
    // One pupil's progress over the `weeks` weeks up to `nowMs` (wall clock), days and
    // weeks in the local time zone, and their last `lastBoards` boards.
    Progress QueryProgress(std::int64_t pupil, std::int64_t nowMs, int weeks = 8, int lastBoards = 10);
    // Every board and event of the pupil as CSV (RFC 4180), one row per event (a board
    // without events: one row with the event columns empty).
    std::string ExportCsv(std::int64_t pupil);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace records
