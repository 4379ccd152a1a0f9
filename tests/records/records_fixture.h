// What the records' tests share: a folder of their own, SQL read straight from a
// database, and running a step as an ordinary user (the tests may run as root, whom
// no file mode stops).
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace records_test {

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/records-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The first integer of the query's first row (-1: no row or an error).
inline std::int64_t QueryInt(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Runs `step` with the effective user "nobody" when the tests run as root (after
// giving `folder` to that user), so that read-only files and folders are read-only.
inline void AsOrdinaryUser(const std::string& folder, const std::function<void()>& step) {
    if (geteuid() != 0) {
        step();
        return;
    }
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        (void)!chown(entry.path().c_str(), kNobody, kNobody);
    }
    (void)!chown(folder.c_str(), kNobody, kNobody);
    ASSERT_EQ(setegid(kNobody), 0);
    ASSERT_EQ(seteuid(kNobody), 0);
    step();
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_EQ(setegid(0), 0);
}

}  // namespace records_test
