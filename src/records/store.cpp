/*
 * Keeps pupils, boards and their events in an SQLite database, and in a text file or in memory
 * while the database cannot be used. The constructor calls Retry, which opens and migrates the
 * database and then adds what was kept aside, in one transaction; StartBoard and the pupil methods
 * call it again when the database is not in use. A database error goes through Impl::Failed, which
 * closes the connection, so the record in hand and those after it go aside. A board has an id for
 * callers, a token that names it in both places, and a row that is 0 until the database holds it.
 */
#include "records/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "records/database.h"
#include "records/text.h"

namespace records {

// ---- Where the records live ------------------------------------------------------

std::string DefaultDatabasePath() {
    std::string base;
    // A relative XDG_DATA_HOME is passed over, and a relative HOME below, so the records do not
    // move with the working directory. With HOME=/home/class and no XDG_DATA_HOME the path is
    // /home/class/.local/share/classroom-games/records.sqlite.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            const passwd* entry = getpwuid(getuid());
            home = entry != nullptr ? entry->pw_dir : "/";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/classroom-games/records.sqlite";
}

// ---- Statements --------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) {
    // The length is passed because a string_view need not end in a zero byte. The error is kept
    // for Step to return, so callers bind without checking and test one code at the end.
    prepareError_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr);
    if (prepareError_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::int64_t value) {
    // Binding after a failed prepare does nothing, so a chain of Binds is harmless and the error
    // comes out of Step.
    if (statement_ != nullptr) sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once: callers bind temporaries, such as the
    // result of PercentDecode, that are gone before Step runs.
    if (statement_ != nullptr)
        sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (statement_ != nullptr) sqlite3_bind_null(statement_, index);
    return *this;
}

int Statement::Step() { return statement_ != nullptr ? sqlite3_step(statement_) : prepareError_; }

// Steps past any rows to the final code: SQLITE_DONE on success, otherwise the error.
int Statement::Run() {
    int code = Step();
    while (code == SQLITE_ROW) code = Step();
    return code;
}

void Statement::Reset() {
    if (statement_ == nullptr) return;
    // sqlite3_reset keeps the bound values, so they are cleared separately; otherwise a parameter
    // not bound again would carry over its last value.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Valid only after a Step that returned SQLITE_ROW. Columns count from 0, while Bind's indexes
// count from 1.
std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // A NULL column reads as an empty string; IsNull tells the two apart.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

namespace {

// ---- The schema and its migrations ---------------------------------------------------
// Migration i takes a database from user_version i to i + 1, in one transaction. A new
// database runs them all in turn, so every database goes the same way.
const char* const kMigrations[] = {
    // 1: pupils, their boards and each board's picks.
    R"sql(
CREATE TABLE pupils (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE boards (
    id INTEGER PRIMARY KEY,
    pupil_id INTEGER NOT NULL REFERENCES pupils(id) ON DELETE CASCADE,
    game TEXT NOT NULL,
    setup TEXT NOT NULL,
    preferences TEXT NOT NULL,
    started_at INTEGER NOT NULL,
    ended_at INTEGER,
    ending TEXT
);
CREATE TABLE picks (
    id INTEGER PRIMARY KEY,
    board_id INTEGER NOT NULL REFERENCES boards(id) ON DELETE CASCADE,
    turn_ms INTEGER NOT NULL,
    correct INTEGER NOT NULL,
    by_switch INTEGER NOT NULL
);
)sql",
    // 2: ignored presses too, as events numbered within their board; each board a
    // token, so that records kept aside are added once and only once; indexes for a
    // pupil's progress.
    R"sql(
ALTER TABLE boards ADD COLUMN token TEXT;
UPDATE boards SET token = 'v1-' || id;
CREATE UNIQUE INDEX boards_by_token ON boards(token);
CREATE INDEX boards_by_pupil ON boards(pupil_id, started_at);
CREATE TABLE events (
    id INTEGER PRIMARY KEY,
    board_id INTEGER NOT NULL REFERENCES boards(id) ON DELETE CASCADE,
    seq INTEGER NOT NULL,
    at_ms INTEGER NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('pick', 'ignored')),
    turn_ms INTEGER,
    correct INTEGER,
    input TEXT NOT NULL CHECK (input IN ('mouse', 'switch')),
    reason TEXT,
    UNIQUE (board_id, seq)
);
INSERT INTO events (board_id, seq, at_ms, kind, turn_ms, correct, input)
    SELECT board_id,
           row_number() OVER (PARTITION BY board_id ORDER BY id),
           sum(turn_ms) OVER (PARTITION BY board_id ORDER BY id),
           'pick', turn_ms, correct, CASE by_switch WHEN 0 THEN 'mouse' ELSE 'switch' END
    FROM picks;
DROP TABLE picks;
)sql",
};
// Adding a migration means raising kSchemaVersion with it: OpenDatabase uses that number both as
// the end of its loop over this array and to recognise a newer database.
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// The oldest SQLite that runs the migrations (window functions came with 3.25.0) and
// the statements; the package depends on it.
constexpr int kOldestSqlite = 3027000;

// "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives ".", so MakeFolders always reaches a
// folder where its recursion can stop.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and any missing parents, each the user's alone.
void MakeFolders(const std::string& folder) {
    // The recursion climbs to the first folder that exists, and the missing ones are made from the
    // top down as the calls return. A failed mkdir is not reported here: creating the file in
    // OpenDatabase then fails.
    struct stat info {};
    if (folder.empty() || stat(folder.c_str(), &info) == 0) return;
    MakeFolders(FolderOf(folder));
    mkdir(folder.c_str(), 0700);
}

// A database file as SQLite writes it starts with this header; a file that does not,
// or that is shorter than its header says, is damaged (or not a database at all).
bool LooksDamaged(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;  // opening it will tell
    unsigned char header[100];
    struct stat info {};
    const bool read = fstat(fd, &info) == 0 &&
                      pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    // Closing a descriptor drops the POSIX locks the process holds on that file, SQLite's own
    // among them, so this check belongs before sqlite3_open_v2 and not beside an open connection.
    close(fd);
    if (info.st_size == 0) return false;  // new: SQLite makes it a database
    if (!read) return true;
    // Sixteen bytes: the fifteen characters and the zero byte that ends the literal, which is part
    // of the header too.
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return true;
    // The header's numbers are stored with the high byte first: the bytes 0x10 0x00 give 16 * 256
    // = 4096.
    auto big = [&](int at, int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | header[at + i];
        return value;
    };
    std::uint64_t pageSize = big(16, 2);
    // 65536 does not fit in the two bytes, so the file format writes it as 1.
    if (pageSize == 1) pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 3000 & 2999
    // is not.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return true;
    if (static_cast<std::uint64_t>(info.st_size) % pageSize != 0) return true;
    // The page count is valid when the change counter matches its "valid for" number.
    // With a log beside it, a checkpoint cut short may have left the file shorter for
    // now: SQLite completes it from the log.
    struct stat log {};
    const bool logged = stat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0;
    // For example, with pages of 4096 bytes and a page count of 10 the file needs 40960 bytes; one
    // of 36864 is still a whole number of pages, but one page short, and counts as damaged.
    if (!logged && big(92, 4) == big(24, 4) && static_cast<std::uint64_t>(info.st_size) < big(28, 4) * pageSize) {
        return true;
    }
    return false;
}

// Runs the statements in turn and stops at the first that fails. A failure after a BEGIN can
// therefore leave the transaction open, which is why callers follow it with a ROLLBACK.
bool Exec(sqlite3* db, const char* sql, int* code) {
    *code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *code == SQLITE_OK;
}

// Twelve bytes make 24 hex digits, and the counter keeps boards of one process apart even if the
// bytes repeat. The token has no spaces, so it is a single word in an aside line. Boards migrated
// from version 1 have tokens that begin with "v1-", and v is no hex digit, so the two kinds cannot
// clash.
std::string NewToken() {
    unsigned char bytes[12];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy to be had: the time and the process still tell sessions apart.
        const auto seed = static_cast<std::uint64_t>(time(nullptr)) ^ (static_cast<std::uint64_t>(getpid()) << 32);
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (8 * (i % 8)));
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    static std::uint64_t counter = 0;
    return token + "-" + std::to_string(++counter);
}

}  // namespace

// ---- Faults --------------------------------------------------------------------------

void Store::Impl::Failed(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xFF is 10, SQLITE_IOERR.
    const int primary = code & 0xFF;
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: fault = Fault::Locked; break;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: fault = Fault::ReadOnly; break;
    case SQLITE_FULL: fault = Fault::Full; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: fault = Fault::Corrupt; break;
    default:
        // An I/O error counts as a full disk only when errno says so, and errno has to be read
        // before the connection is closed below, which may change it.
        fault = (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC) && errno == ENOSPC ? Fault::Full
                                                                                              : Fault::Unavailable;
    }
    detail = sqlite3_errstr(code);
    if (db != nullptr) {
        // Callers often still have a Statement in scope here. sqlite3_close would refuse with
        // SQLITE_BUSY; sqlite3_close_v2 lets the connection go once its last statement is
        // finalized.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    // Comes last, because the message is built from fault and detail.
    SetProblem();
}

void Store::Impl::SetProblem() {
    std::string what;
    switch (fault) {
    case Fault::None: problem.clear(); return;
    case Fault::Locked: what = "The records are in use by another program"; break;
    case Fault::ReadOnly: what = "The records cannot be written (the file or its folder is read-only)"; break;
    case Fault::Full: what = "The records cannot be written: the disk is full"; break;
    case Fault::Corrupt: what = "The records file is damaged or is not a records file; it is left as it is"; break;
    case Fault::Newer:
        what = "The records were made by a newer version of Classroom Games; they are left as they are";
        break;
    case Fault::Unavailable: what = "The records cannot be opened (" + detail + ")"; break;
    }
    problem = what + " (" + options.path + "). The games still play: ";
    // The wording depends on asideFileFailed as well as on the fault, so the message has to be
    // built again when either changes, as KeepAside and Retry do.
    problem += asideFileFailed ? "this session's records are kept in memory until the Chooser closes."
                               : "this session's records are kept in " + options.asidePath +
                                     " and added when the records can be written again.";
}

// ---- Opening ---------------------------------------------------------------------------

namespace {

// Opens and migrates the database; the fault (and no connection) when it cannot be used.
void OpenDatabase(Store::Impl& impl) {
    // Expects impl.db to be null, since the open below overwrites it; Retry closes an old
    // connection first. Each failure below sets a fault and its message and leaves impl.db null.
    impl.fault = Fault::None;
    if (sqlite3_libversion_number() < kOldestSqlite) {
        // Set by hand rather than through Failed, which would replace this detail with SQLite's
        // text for a code.
        impl.fault = Fault::Unavailable;
        impl.detail = std::string("SQLite ") + sqlite3_libversion() + " is too old";
        impl.SetProblem();
        return;
    }
    const std::string& path = impl.options.path;
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) MakeFolders(folder);
    // A missing file is created here, empty and with mode 0600, because sqlite3_open_v2 below is
    // not given SQLITE_OPEN_CREATE. LooksDamaged lets an empty file through, and SQLite treats it
    // as a new database.
    if (stat(path.c_str(), &info) != 0) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // Failed takes SQLite codes, so errno is translated: a full disk becomes Fault::Full,
            // and any other reason Fault::ReadOnly.
            impl.Failed(errno == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN);
            return;
        }
        close(fd);
    } else if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) != 0) {
        // The owner's bits stay and the rest go: 0644 & 0700 is 0600.
        chmod(path.c_str(), info.st_mode & 0700);  // the user's alone
    }
    // Checked before SQLite opens the file, so a damaged one is turned away with none of its pages
    // changed.
    if (LooksDamaged(path)) {
        impl.Failed(SQLITE_CORRUPT);
        return;
    }
    int code = sqlite3_open_v2(path.c_str(), &impl.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still hands back a connection; Failed closes it.
        impl.Failed(code);
        return;
    }
    // Without extended codes Failed would see plain SQLITE_IOERR and could not recognise a failed
    // write or sync on a full disk.
    sqlite3_extended_result_codes(impl.db, 1);
    sqlite3_busy_timeout(impl.db, impl.options.busyTimeoutMs);
    // SQLITE_OPEN_READWRITE falls back to reading only when the system forbids writing, and still
    // reports success, so that has to be asked for separately.
    if (sqlite3_db_readonly(impl.db, "main") == 1) {
        impl.Failed(SQLITE_READONLY);
        return;
    }
    // The statement lives in a block of its own: left unfinished, it would hold a read transaction
    // open into the journal and schema changes below. A new database reads as version 0.
    int version = 0;
    {
        Statement read(impl.db, "PRAGMA user_version");
        code = read.Step();
        if (code != SQLITE_ROW) {
            impl.Failed(code);
            return;
        }
        version = static_cast<int>(read.Int(0));
    }
    // Comes before the first step that writes, so a newer database keeps its journal mode and
    // schema. There is no SQLite error to report, hence no call to Failed.
    if (version > Store::kSchemaVersion) {
        sqlite3_close_v2(impl.db);
        impl.db = nullptr;
        impl.fault = Fault::Newer;
        impl.SetProblem();
        return;
    }
    {
        Statement wal(impl.db, "PRAGMA journal_mode = WAL");
        code = wal.Step();
        if (code != SQLITE_ROW) {
            impl.Failed(code);
            return;
        }
        // SQLite answers with the mode now in force, not with an error: when it cannot switch, the
        // row holds the old mode, such as "delete".
        if (wal.Text(0) != "wal") {
            impl.Failed(SQLITE_READONLY);  // no -wal file can be made beside it
            return;
        }
    }
    // The log is checkpointed as each board ends (EndBoard), not in the middle of one:
    // a checkpoint of a large database takes a moment, and a pick should not wait for it.
    if (!Exec(impl.db,
              "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; PRAGMA secure_delete = ON; "
              "PRAGMA wal_autocheckpoint = 0",
              &code)) {
        impl.Failed(code);
        return;
    }
    // Zero or less leaves SQLite's own limit. Past the limit writes fail with SQLITE_FULL, which
    // Failed turns into Fault::Full.
    if (impl.options.maxPageCount > 0) {
        const std::string limit = "PRAGMA max_page_count = " + std::to_string(impl.options.maxPageCount);
        Exec(impl.db, limit.c_str(), &code);
    }
    // A new database runs entries 0 and 1, one at version 1 only entry 1. user_version is raised
    // inside the same transaction as the change, so a step that fails leaves the old schema with
    // its old number and can be run again.
    for (int from = version; from < Store::kSchemaVersion; ++from) {
        const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[from] +
                                 "PRAGMA user_version = " + std::to_string(from + 1) + "; COMMIT;";
        if (!Exec(impl.db, step.c_str(), &code)) {
            int ignored = 0;
            // The rollback's result goes into a variable of its own, so that Failed gets the code
            // of the step that failed.
            Exec(impl.db, "ROLLBACK", &ignored);
            impl.Failed(code);
            return;
        }
    }
    // A write lock taken and given back: a database another program holds, or that
    // cannot be written, is found now rather than at the first pick.
    if (!Exec(impl.db, "BEGIN IMMEDIATE; ROLLBACK", &code)) {
        int ignored = 0;
        Exec(impl.db, "ROLLBACK", &ignored);
        impl.Failed(code);
        return;
    }
}

// ---- What is kept aside ----------------------------------------------------------------
// One line per record, words separated by spaces, free text percent-encoded:
//   board TOKEN PUPIL STARTED_AT GAME SETUP PREFERENCES PUPIL_NAME
//   pick TOKEN SEQ AT_MS TURN_MS right|wrong mouse|switch
//   ignored TOKEN SEQ AT_MS REASON mouse|switch
//   end TOKEN ENDED_AT ENDING
// A line cut short by a crash is not whole and is skipped when the lines are added.

void KeepAside(Store::Impl& impl, const std::string& line) {
    // After the first failed write, lines go to memory until a Retry succeeds. The order holds,
    // because Retry takes the file's lines first and then those in memory: a board's line has to
    // come before its picks, which find the board by its token.
    if (!impl.asideFileFailed) {
        const int fd = open(impl.options.asidePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                            0600);
        bool written = false;
        if (fd >= 0) {
            std::string text = line + "\n";
            struct stat info {};
            if (fstat(fd, &info) == 0 && info.st_size > 0) {
                char last = '\n';
                if (pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') text = "\n" + text;  // after a cut line
            }
            // A short write counts as a failure too, and the whole line then goes to memory.
            written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            close(fd);
        }
        if (written) {
            // Retry reads the file only when this is set.
            impl.asideFileHasLines = true;
            return;
        }
        impl.asideFileFailed = true;
        impl.SetProblem();
    }
    impl.asideMemory.push_back(line);
}

std::string ReadAsideFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return text;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Finds the pupil a board kept aside belongs to: by its id when that pupil still has
// the name, else by the name (a database made anew), else as a new pupil.
bool PupilFor(sqlite3* db, std::int64_t id, const std::string& name, std::int64_t* pupil, int* code) {
    Statement byId(db, "SELECT name FROM pupils WHERE id = ?1");
    byId.Bind(1, id);
    *code = byId.Step();
    // An id alone is not enough: in a database made anew, id 3 may belong to another pupil, and
    // the board would land under the wrong name. A line without a name has only the id to go by.
    if (*code == SQLITE_ROW && (name.empty() || byId.Text(0) == name)) {
        *pupil = id;
        return true;
    }
    if (*code != SQLITE_ROW && *code != SQLITE_DONE) return false;
    // The code is SQLITE_DONE here, which tells AddAsideLine that the pupil is unknown and the
    // line is to be skipped, not that the database failed.
    if (name.empty()) return false;
    Statement byName(db, "SELECT id FROM pupils WHERE name = ?1");
    byName.Bind(1, name);
    *code = byName.Step();
    if (*code == SQLITE_ROW) {
        *pupil = byName.Int(0);
        return true;
    }
    if (*code != SQLITE_DONE) return false;
    Statement add(db, "INSERT INTO pupils (name) VALUES (?1)");
    add.Bind(1, name);
    *code = add.Run();
    if (*code != SQLITE_DONE) return false;
    *pupil = sqlite3_last_insert_rowid(db);
    return true;
}

// Adds one line kept aside; false (with `code`) on a database error. A line that is
// not whole or names an unknown board is skipped.
bool AddAsideLine(sqlite3* db, const std::string& line, int* code) {
    *code = SQLITE_OK;
    const std::vector<std::string> w = SplitWords(line);
    if (w.empty()) return true;
    std::int64_t a = 0, b = 0, c = 0;
    // The number of words is checked first, so the indexes below stay in range: "board" and its
    // seven values make 8.
    if (w[0] == "board" && w.size() == 8 && ParseInt(w[2], &a) && ParseInt(w[3], &b)) {
        std::int64_t pupil = 0;
        if (!PupilFor(db, a, PercentDecode(w[7]), &pupil, code)) return *code == SQLITE_DONE || *code == SQLITE_OK;
        // A token already in the table makes OR IGNORE pass over the row, so the same line can be
        // added again, for instance when the aside file could not be removed after an earlier
        // Retry.
        Statement add(db,
                      "INSERT OR IGNORE INTO boards (token, pupil_id, game, setup, preferences, started_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        add.Bind(1, w[1]).Bind(2, pupil).Bind(3, PercentDecode(w[4])).Bind(4, PercentDecode(w[5]));
        add.Bind(5, PercentDecode(w[6])).Bind(6, b);
        *code = add.Run();
        return *code == SQLITE_DONE;
    }
    const bool pick = w[0] == "pick" && w.size() == 7 && ParseInt(w[2], &a) && ParseInt(w[3], &b) &&
                      ParseInt(w[4], &c) && (w[5] == "right" || w[5] == "wrong") &&
                      (w[6] == "mouse" || w[6] == "switch");
    const bool ignored = w[0] == "ignored" && w.size() == 6 && ParseInt(w[2], &a) && ParseInt(w[3], &b) &&
                         (w[5] == "mouse" || w[5] == "switch");
    if (pick || ignored) {
        // The SELECT turns the token into the board's row id. An unknown token selects nothing, so
        // nothing is inserted and the result is still SQLITE_DONE; a sequence number the board
        // already has is ignored.
        Statement add(db,
                      "INSERT OR IGNORE INTO events (board_id, seq, at_ms, kind, turn_ms, correct, input, reason) "
                      "SELECT id, ?2, ?3, ?4, ?5, ?6, ?7, ?8 FROM boards WHERE token = ?1");
        add.Bind(1, w[1]).Bind(2, a).Bind(3, b).Bind(4, std::string_view(pick ? "pick" : "ignored"));
        if (pick) {
            add.Bind(5, c).Bind(6, std::int64_t{w[5] == "right"}).Bind(7, w[6]).BindNull(8);
        } else {
            add.BindNull(5).BindNull(6).Bind(7, w[5]).Bind(8, PercentDecode(w[4]));
        }
        *code = add.Run();
        return *code == SQLITE_DONE;
    }
    if (w[0] == "end" && w.size() == 4 && ParseInt(w[2], &a)) {
        // Only a board without an ending is changed, so repeating the line has no effect and an
        // ending already recorded stays.
        Statement end(db, "UPDATE boards SET ended_at = ?2, ending = ?3 WHERE token = ?1 AND ending IS NULL");
        end.Bind(1, w[1]).Bind(2, a).Bind(3, w[3]);
        *code = end.Run();
        return *code == SQLITE_DONE;
    }
    return true;  // not whole: skipped
}

}  // namespace

// ---- The store -------------------------------------------------------------------------

Store::Store(StoreOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    // The order matters: the aside path is made from the final database path, giving
    // records.sqlite.aside by default.
    if (impl_->options.path.empty()) impl_->options.path = DefaultDatabasePath();
    if (impl_->options.asidePath.empty()) impl_->options.asidePath = impl_->options.path + ".aside";
    struct stat info {};
    // Finds lines left by an earlier session, so that the Retry below adds them.
    impl_->asideFileHasLines = stat(impl_->options.asidePath.c_str(), &info) == 0 && info.st_size > 0;
    // The result is not needed: a store without a usable database still records, and Problem()
    // gives the reason.
    Retry();
}

Store::~Store() {
    // Boards still open get no ending here, and lines held only in asideMemory are lost with the
    // store.
    if (impl_->db != nullptr) sqlite3_close_v2(impl_->db);
}

const std::string& Store::Problem() const { return impl_->problem; }
bool Store::RecordingAside() const { return !impl_->InUse(); }
const std::string& Store::Path() const { return impl_->options.path; }
const std::string& Store::AsidePath() const { return impl_->options.asidePath; }

// Returns true only when the database is in use and no aside file is left. With a working
// connection it skips the opening and only adds the lines kept aside.
bool Store::Retry() {
    Impl& impl = *impl_;
    if (!impl.InUse()) {
        if (impl.db != nullptr) sqlite3_close_v2(impl.db);
        impl.db = nullptr;
        OpenDatabase(impl);
        if (!impl.InUse()) return false;
    }
    if (!impl.asideFileHasLines && impl.asideMemory.empty()) {
        impl.SetProblem();
        return true;
    }
    std::vector<std::string> lines;
    if (impl.asideFileHasLines) {
        const std::string text = ReadAsideFile(impl.options.asidePath);
        std::size_t start = 0;
        // Only text that ends in a newline becomes a line: "a\nb" gives "a", and the unfinished
        // "b" is left out.
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    lines.insert(lines.end(), impl.asideMemory.begin(), impl.asideMemory.end());
    int code = SQLITE_OK;
    // One transaction for all the lines: if one fails, none is added, and the file and asideMemory
    // are still whole for the next Retry, since they are cleared only after the COMMIT.
    bool ok = Exec(impl.db, "BEGIN IMMEDIATE", &code);
    for (std::size_t i = 0; ok && i < lines.size(); ++i) ok = AddAsideLine(impl.db, lines[i], &code);
    if (ok) ok = Exec(impl.db, "COMMIT", &code);
    if (!ok) {
        int ignored = 0;
        Exec(impl.db, "ROLLBACK", &ignored);
        impl.Failed(code);
        return false;
    }
    // Added (at most once: tokens and sequence numbers are unique), so no longer aside.
    if (impl.asideFileHasLines && unlink(impl.options.asidePath.c_str()) == 0) impl.asideFileHasLines = false;
    impl.asideMemory.clear();
    // Gives the file another chance the next time something has to go aside.
    impl.asideFileFailed = false;
    // Boards begun while the database was out of use now have a row. Without this step AddEvent
    // would go on seeing row 0 and send their events aside.
    for (auto& [id, board] : impl.boards) {
        if (board.row != 0) continue;
        Statement find(impl.db, "SELECT id FROM boards WHERE token = ?1");
        find.Bind(1, board.token);
        if (find.Step() == SQLITE_ROW) board.row = find.Int(0);
    }
    impl.SetProblem();
    return !impl.asideFileHasLines;
}

// An empty list can mean no pupils or no database; Problem() tells which. An error part of the way
// through returns the names read so far.
std::vector<Pupil> Store::Pupils() {
    std::vector<Pupil> pupils;
    if (!impl_->InUse() && !Retry()) return pupils;
    Statement all(impl_->db, "SELECT id, name FROM pupils ORDER BY name COLLATE NOCASE, id");
    int code = SQLITE_OK;
    while ((code = all.Step()) == SQLITE_ROW) pupils.push_back(Pupil{all.Int(0), all.Text(0 + 1)});
    if (code != SQLITE_DONE) impl_->Failed(code);
    return pupils;
}

namespace {

// A pupil's name: some text, on one line, of a sensible length.
bool GoodName(const std::string& name) {
    // The limit counts bytes, not letters: in UTF-8 an accented letter takes two or more of the
    // 64.
    if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
    // Read as unsigned, the bytes of UTF-8 letters are 0x80 and above and pass; as negative chars
    // they would fall below 0x20 and be refused.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> Store::AddPupil(const std::string& name) {
    if (!GoodName(name) || (!impl_->InUse() && !Retry())) return std::nullopt;
    Statement add(impl_->db, "INSERT INTO pupils (name) VALUES (?1)");
    add.Bind(1, name);
    const int code = add.Run();
    if (code == SQLITE_DONE) return sqlite3_last_insert_rowid(impl_->db);
    // A name already taken breaks the UNIQUE constraint. That is the caller's matter and not a
    // fault of the database, so the connection stays open; other errors go to Failed.
    if ((code & 0xFF) != SQLITE_CONSTRAINT) impl_->Failed(code);
    return std::nullopt;
}

bool Store::RenamePupil(std::int64_t id, const std::string& name) {
    if (!GoodName(name) || (!impl_->InUse() && !Retry())) return false;
    Statement rename(impl_->db, "UPDATE pupils SET name = ?2 WHERE id = ?1");
    rename.Bind(1, id).Bind(2, name);
    const int code = rename.Run();
    // An id that matches no pupil is no error to SQLite, only zero rows changed, so it returns
    // false here.
    if (code == SQLITE_DONE) return sqlite3_changes(impl_->db) == 1;
    if ((code & 0xFF) != SQLITE_CONSTRAINT) impl_->Failed(code);
    return false;
}

bool Store::RemovePupil(std::int64_t id) {
    if (!impl_->InUse() && !Retry()) return false;
    // The pupil's boards and their events go too, through ON DELETE CASCADE, which SQLite obeys
    // only because OpenDatabase turns foreign_keys on for this connection.
    Statement remove(impl_->db, "DELETE FROM pupils WHERE id = ?1");
    remove.Bind(1, id);
    const int code = remove.Run();
    if (code != SQLITE_DONE) {
        impl_->Failed(code);
        return false;
    }
    const bool removed = sqlite3_changes(impl_->db) == 1;
    // secure_delete has overwritten the pages; the log still holds their old copies
    // until it is checkpointed and emptied.
    int ignored = 0;
    Exec(impl_->db, "PRAGMA wal_checkpoint(TRUNCATE)", &ignored);
    return removed;
}

BoardId Store::StartBoard(const BoardStart& start) {
    Impl& impl = *impl_;
    // The start of a board is when recovery is tried, not each pick, so the cost of opening and
    // adding lines does not fall in the middle of play. The result is not needed, as InUse is
    // asked below.
    if (!impl.InUse() || impl.asideFileHasLines || !impl.asideMemory.empty()) Retry();
    // The caller gets a valid id whichever way the board is recorded, and need not know which it
    // was.
    const BoardId id = impl.nextBoard++;
    Impl::Board& board = impl.boards[id];
    board.token = NewToken();
    if (impl.InUse()) {
        Statement add(impl.db,
                      "INSERT INTO boards (token, pupil_id, game, setup, preferences, started_at) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        add.Bind(1, board.token).Bind(2, start.pupil).Bind(3, start.game).Bind(4, start.setup);
        add.Bind(5, start.preferences).Bind(6, start.startedAtMs);
        const int code = add.Run();
        if (code == SQLITE_DONE) {
            board.row = sqlite3_last_insert_rowid(impl.db);
            return id;
        }
        // The board's row was not set, so its events follow it aside until a Retry finds its row
        // by the token.
        impl.Failed(code);
    }
    // The pupil's name goes along with the id, so that PupilFor can still place the board in a
    // database made anew.
    KeepAside(impl, "board " + board.token + " " + std::to_string(start.pupil) + " " +
                        std::to_string(start.startedAtMs) + " " + PercentEncode(start.game) + " " +
                        PercentEncode(start.setup) + " " + PercentEncode(start.preferences) + " " +
                        PercentEncode(start.pupilName));
    return id;
}

namespace {

// Writes one event of a board that is in the database; false when it must go aside.
bool AddEvent(Store::Impl& impl, const Store::Impl::Board& board, std::int64_t seq, std::uint32_t atMs,
              const Pick* pick, const IgnoredPress* press) {
    // A board whose own line is aside has no row to refer to; its events go aside as well, to be
    // added after it.
    if (!impl.InUse() || board.row == 0) return false;
    Statement add(impl.db,
                  "INSERT INTO events (board_id, seq, at_ms, kind, turn_ms, correct, input, reason) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    add.Bind(1, board.row).Bind(2, seq).Bind(3, std::int64_t{atMs});
    // One of pick and press is set and the other null; press is used without a check when pick is
    // null.
    if (pick != nullptr) {
        add.Bind(4, std::string_view("pick")).Bind(5, std::int64_t{pick->turnMs}).Bind(6, std::int64_t{pick->right});
        add.Bind(7, std::string_view(InputName(pick->by))).BindNull(8);
    } else {
        add.Bind(4, std::string_view("ignored")).BindNull(5).BindNull(6);
        add.Bind(7, std::string_view(InputName(press->by))).Bind(8, press->reason);
    }
    const int code = add.Run();
    if (code == SQLITE_DONE) return true;
    // This closes the connection, so the events that follow go aside at once instead of each
    // waiting out the busy timeout.
    impl.Failed(code);
    return false;
}

}  // namespace

void Store::RecordPick(BoardId id, const Pick& pick) {
    auto found = impl_->boards.find(id);
    // An id that was never given out, or whose board has ended, is ignored.
    if (found == impl_->boards.end()) return;
    Impl::Board& board = found->second;
    // The number is taken before the write is tried, and both ways use it. If the event did reach
    // the database despite an error, the aside line carries the same number and is ignored when
    // added.
    const std::int64_t seq = board.nextSeq++;
    if (AddEvent(*impl_, board, seq, pick.atMs, &pick, nullptr)) return;
    KeepAside(*impl_, "pick " + board.token + " " + std::to_string(seq) + " " + std::to_string(pick.atMs) + " " +
                          std::to_string(pick.turnMs) + (pick.right ? " right " : " wrong ") + InputName(pick.by));
}

void Store::RecordIgnored(BoardId id, const IgnoredPress& press) {
    auto found = impl_->boards.find(id);
    if (found == impl_->boards.end()) return;
    Impl::Board& board = found->second;
    // Picks and ignored presses share one counter, so their order within the board is kept: after
    // a pick numbered 4, an ignored press is 5.
    const std::int64_t seq = board.nextSeq++;
    if (AddEvent(*impl_, board, seq, press.atMs, nullptr, &press)) return;
    KeepAside(*impl_, "ignored " + board.token + " " + std::to_string(seq) + " " + std::to_string(press.atMs) + " " +
                          PercentEncode(press.reason) + " " + InputName(press.by));
}

void Store::EndBoard(BoardId id, Ending ending, std::int64_t endedAtMs) {
    Impl& impl = *impl_;
    auto found = impl.boards.find(id);
    if (found == impl.boards.end()) return;
    // A copy, because erasing the entry would leave a reference dangling, and the row and token
    // are needed below. Once it is erased, a second EndBoard or a late pick for this id does
    // nothing.
    const Impl::Board board = found->second;
    impl.boards.erase(found);
    if (impl.InUse() && board.row != 0) {
        Statement end(impl.db, "UPDATE boards SET ended_at = ?2, ending = ?3 WHERE id = ?1");
        end.Bind(1, board.row).Bind(2, endedAtMs).Bind(3, std::string_view(EndingName(ending)));
        const int code = end.Run();
        if (code == SQLITE_DONE) {
            // Automatic checkpoints are off, so without this the log would keep growing. PASSIVE
            // does not wait for other connections: it copies what it can and leaves the rest for a
            // later checkpoint, so its result is not needed.
            sqlite3_wal_checkpoint_v2(impl.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return;
        }
        impl.Failed(code);
    }
    // Also used for a board that has a row: the line names it by its token, which the database
    // holds too, so the ending finds it at the next Retry.
    KeepAside(impl, "end " + board.token + " " + std::to_string(endedAtMs) + " " + EndingName(ending));
}

}  // namespace records
