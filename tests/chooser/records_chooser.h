// What the tests of the Chooser's pupils and records share: a folder of their own
// with a records database, stand-in games that tell their boards through the real
// channel (records_game.cpp), and reading the database straight.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "chooser/chooser.h"
#include "chooser/records_state.h"
#include "chooser/state.h"
#include "platform/core.h"
#include "platform/report.h"
#include "support/harness.h"

namespace chooser_records {

namespace fs = std::filesystem;

class ChooserRecords : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("chooser-records-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
        fs::create_directories(root_ / "exports");
        options_.gamesFolder = (root_ / "games").string();
        options_.paths.user = (root_ / "config/classroom-games/settings.ini").string();
        options_.recordsPath = Database();
        options_.exportFolder = (root_ / "exports").string();
        options_.reportProgram = GAMES_CHOOSER_PROGRAM;
        setenv("RECORDS_GAME_SCRIPT", Script().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("RECORDS_GAME_SCRIPT");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::string Database() const { return (root_ / "data/records.sqlite").string(); }
    std::string Script() const { return (root_ / "script").string(); }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    // The stand-in game under `name`, playing `script` when it is started.
    void AddGame(const std::string& name, const std::string& script) {
        fs::create_symlink(RECORDS_GAME_PATH, root_ / "games" / name);
        std::ofstream(Script()) << script;
    }
    void WriteFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What the stand-in game was started with.
    std::string GameEnvironment() {
        const std::string path = Script() + ".env";
        for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ReadFile(path);
    }

    std::unique_ptr<harness::Program> Start() {
        chooser::SetOptions(options_);
        return std::make_unique<harness::Program>(chooser::ChooserWinMain);
    }
    static bool Shown(harness::Program& p) { return IsWindowVisible(p.MainWindow()) != FALSE; }
    // Lets the Chooser's timer look at the game until it is back (at most 10 s).
    static bool WaitUntilShown(harness::Program& p) {
        for (int i = 0; i < 500 && !Shown(p); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            p.Advance(300);
        }
        return Shown(p);
    }
    // The settings screen, then the pupils screen.
    static void OpenPupils(harness::Program& p) {
        p.Click(chooser::kSettingsId);
        p.Click(chooser::kPupilsId);
    }
    // Types on the name screen's own keys (letters and spaces).
    static void TypeOnScreen(harness::Program& p, const std::string& text) {
        for (char c : text) {
            const int key = c == ' ' ? 28 : std::toupper(static_cast<unsigned char>(c)) - 'A';
            p.Click(chooser::kFirstLetterId + key);
        }
    }
    // The message boxes the Chooser showed (the headless backend reports them).
    static std::vector<std::string> MessageBoxes(const std::string& caption) {
        std::vector<std::string> boxes;
        for (const std::string& report : platform::Reports()) {
            if (report.compare(0, caption.size() + 2, caption + ": ") == 0) boxes.push_back(report);
        }
        return boxes;
    }

    // The first column of the query's first row, as text ("" when there is none).
    std::string Query(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }
    long QueryCount(const std::string& sql) const {
        const std::string v = Query(sql);
        return v.empty() ? -1 : std::stol(v);
    }

    fs::path root_;
    chooser::Options options_;
};

}  // namespace chooser_records
