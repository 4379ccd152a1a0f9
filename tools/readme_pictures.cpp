// Draws the README's pictures: each program's Setup screen and a Board in play,
// rendered by the headless backend. Usage: readme_pictures OUTPUT_FOLDER [PROGRAM...]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "chooser/chooser.h"
#include "programs/program_table.h"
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
// and the settings' "More..." page of a switch user's preferences.
constexpr const char* kChooser = "classroom-games";

bool DrawChooser(const std::string& folder) {
    chooser::SetOptions(chooser::Options{});
    harness::Program program(chooser::ChooserWinMain);
    bool ok = Save(program, folder + "/" + kChooser + ".png");
    program.ClickCaption("Settings...");
    ok = Save(program, folder + "/" + kChooser + "-settings.png") && ok;
    program.ClickCaption("Scanning on");
    program.ClickCaption("More...");
    return Save(program, folder + "/" + kChooser + "-settings-more.png") && ok;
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
