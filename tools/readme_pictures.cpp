// Draws the README's pictures: each program's Setup screen and a Board in play,
// rendered by the headless backend. Usage: readme_pictures OUTPUT_FOLDER [PROGRAM...]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "chooser/chooser.h"
#include "programs/program_table.h"
#include "records/progress.h"
#include "records/store.h"
#include "shell/main_window.h"
#include "shell/random.h"
#include "support/harness.h"

namespace {

// The choices a program's pictures are drawn with; a program not listed is drawn
// as it opens, started by its own start button, with its first board button clicked.
struct Choices {
    const char* name;
    std::vector<int> setupClicks;  // chosen before the Setup picture
    int startButton;               // 0: the game's own start button
    std::vector<int> boardClicks;  // made on the board before its picture
};

// Fixed choices and a fixed seed, so the pictures change only when the programs do.
const Choices kChoices[] = {
    {"Dazedizu", {15, 27, 28}, 17, {200, 301}},
    {"Fiftystar", {}, 17, {200, 301}},
    {"Twinplus", {15}, 17, {200}},
    {"Twinminus", {15}, 17, {200}},
    {"Twintimes", {3, 5, 10, 12}, 14, {200}},
    {"Twinshare", {2, 5, 12}, 14, {200}},
    {"Sumtales", {7}, 21, {200, 201}},
};

struct Picture {
    const char* name;
    harness::WinMainFunction winMain;
    Choices choices;
};

Picture PictureOf(const programs::Program& program) {
    Picture picture{program.name, program.winMain, Choices{program.name, {}, 0, {200}}};
    for (const Choices& c : kChoices) {
        if (std::string(c.name) == program.name) picture.choices = c;
    }
    return picture;
}

bool Save(const harness::Program& program, const std::string& path) {
    if (!program.SavePng(path)) {
        std::fprintf(stderr, "readme_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The Chooser: its games screen and its settings screen, with the built-in defaults,
// and the settings' "More..." page of a switch user's preferences; its pupils screen
// and a pupil's progress, from records made up here.
constexpr const char* kChooser = "classroom-games";

// Five weeks of Ann's Twinplus and Sumtales, a board or two a school day, at a fixed
// time in UTC, each a little better than the one before.
std::int64_t MakeRecords(const std::string& path) {
    setenv("TZ", "UTC", 1);
    tzset();
    const std::int64_t now = records::LocalMidnight(1772409600000) + 15 * 3600000;
    records::StoreOptions o;
    o.path = path;
    records::Store store(o);
    store.AddPupil("Pupil 1");
    const std::int64_t ann = *store.AddPupil("Ann");
    store.AddPupil("Bo");
    int n = 0;
    for (int day = 34; day >= 0; --day) {
        const std::int64_t midnight = records::AddLocalDays(records::LocalMidnight(now), -day);
        if (day % 7 == 1 || day % 7 == 2) continue;  // the weekend
        for (const char* game : {"Twinplus", "Sumtales"}) {
            if (std::string(game) == "Sumtales" && day % 2 == 1) continue;
            const std::int64_t start = midnight + (game[0] == 'T' ? 10 : 11) * 3600000;
            const records::BoardId board = store.StartBoard(
                {ann, "Ann", game, game[0] == 'T' ? "sums=9" : "target=9", "scanning=on", start});
            std::uint32_t at = 0;
            for (int pick = 0; pick < 12; ++pick, ++n) {
                const bool right = (n * 7 + day) % 10 >= 4 - (34 - day) / 10;
                const std::uint32_t turn = 6000 - static_cast<std::uint32_t>(34 - day) * 90 + (n % 5) * 400;
                at += turn;
                if ((n + day) % 4 == 0) store.RecordIgnored(board, {at - 200, "guard", records::Input::Switch});
                store.RecordPick(board, {at, turn, right, records::Input::Switch});
            }
            store.EndBoard(board, records::Ending::Finished, start + at);
        }
    }
    return now;
}

bool DrawChooser(const std::string& folder) {
    char pattern[] = "/tmp/readme-pictures-XXXXXX";
    const std::string records = std::string(mkdtemp(pattern)) + "/records.sqlite";
    chooser::Options options;
    options.recordsPath = records;
    options.progressNowMs = MakeRecords(records);
    options.reportProgram = "classroom-games";  // never started here: its button as it is
    chooser::SetOptions(options);
    bool ok = false;
    {
        harness::Program program(chooser::ChooserWinMain);
        ok = Save(program, folder + "/" + kChooser + ".png");
        program.ClickCaption("Settings...");
        ok = Save(program, folder + "/" + kChooser + "-settings.png") && ok;
        program.ClickCaption("Scanning on");
        program.ClickCaption("More...");
        ok = Save(program, folder + "/" + kChooser + "-settings-more.png") && ok;
        program.ClickCaption("Back");
        program.ClickCaption("Scanning on");
        program.ClickCaption("Pupils and progress...");
        program.ClickCaption("Ann");
        ok = Save(program, folder + "/" + kChooser + "-pupils.png") && ok;
        program.ClickCaption("Progress...");
        ok = Save(program, folder + "/" + kChooser + "-progress.png") && ok;
        program.ClickCaption("Last boards");
        ok = Save(program, folder + "/" + kChooser + "-last-boards.png") && ok;
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(records).parent_path(), ignored);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [PROGRAM...]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The programs named (tools/make-readme-pictures names the installed ones of the
    // build's program list), or all of them.
    std::vector<Picture> chosen;
    bool chooser = argc == 2;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == kChooser) {
            chooser = true;
            continue;
        }
        auto found = std::find_if(std::begin(programs::kPrograms), std::end(programs::kPrograms),
                                  [&](const programs::Program& program) { return name == program.name; });
        if (found == std::end(programs::kPrograms)) {
            std::fprintf(stderr, "readme_pictures: %s is not a program of the build with a WinMain; skipped\n",
                         name.c_str());
        } else {
            chosen.push_back(PictureOf(*found));
        }
    }
    if (argc == 2) {
        for (const programs::Program& program : programs::kPrograms) {
            if (program.installed) chosen.push_back(PictureOf(program));
        }
    }
    bool ok = !chooser || DrawChooser(folder);
    for (const Picture& picture : chosen) {
        harness::Options options;
        options.beforeStart = [] { shell::ForceNextSeed(2026); };
        harness::Program program(picture.winMain, options);
        const Choices& c = picture.choices;
        for (int id : c.setupClicks) program.Click(id);
        ok = Save(program, folder + "/" + picture.name + "-setup.png") && ok;
        program.Click(c.startButton != 0 ? c.startButton : shell::Shell().game->controls.startId);
        program.Advance(shell::kSettleMs);  // the board takes mouse clicks from now on
        for (int id : c.boardClicks) {
            if (program.Child(id)) program.Click(id);
        }
        ok = Save(program, folder + "/" + picture.name + "-board.png") && ok;
    }
    return ok ? 0 : 1;
}
