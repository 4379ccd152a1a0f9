// The store's inside, shared by store.cpp and progress.cpp: the SQLite connection,
// prepared statements with bound parameters, and what is kept aside.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "records/store.h"

namespace records {

// One prepared statement; parameters are bound, never spliced into the SQL.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return statement_ != nullptr; }
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& BindNull(int index);
    // SQLITE_ROW, SQLITE_DONE or the error code.
    int Step();
    // Steps to the end; SQLITE_DONE or the error.
    int Run();
    void Reset();
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int prepareError_ = SQLITE_OK;
};

// Why the database is not in use.
enum class Fault { None, Locked, ReadOnly, Full, Corrupt, Newer, Unavailable };

struct Store::Impl {
    StoreOptions options;
    sqlite3* db = nullptr;
    Fault fault = Fault::None;
    std::string detail;   // SQLite's own words, for the message
    std::string problem;  // what Problem() says

    // What is kept aside, as lines (see store.cpp); in the file, or in memory once
    // the file failed too.
    bool asideFileFailed = false;
    std::vector<std::string> asideMemory;
    bool asideFileHasLines = false;

    struct Board {
        std::string token;     // unique across sessions: how a board kept aside is found again
        std::int64_t row = 0;  // its row in the database (0: not there yet)
        std::int64_t nextSeq = 1;
    };
    std::map<BoardId, Board> boards;
    BoardId nextBoard = 1;

    bool InUse() const { return db != nullptr && fault == Fault::None; }
    // The database failed with `code`: note the fault and the message.
    void Failed(int code);
    void SetProblem();
};

}  // namespace records
