// Draws the README's pictures: each program's Setup screen and a Board in play,
// rendered by the headless backend. Usage: readme_pictures OUTPUT_FOLDER [PROGRAM...]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "chooser/chooser.h"
#include "capitals/dazedizu.h"
#include "capitals/fiftystar.h"
#include "pairs/pairs.h"
#include "shell/main_window.h"
#include "shell/random.h"
#include "support/harness.h"

namespace {

struct Picture {
    const char* name;
    harness::WinMainFunction winMain;
    std::vector<int> setupClicks;  // chosen before the Setup picture
    int startButton;
    std::vector<int> boardClicks;  // made on the board before its picture
};

// Fixed choices and a fixed seed, so the pictures change only when the programs do.
const Picture kPictures[] = {
    {"Dazedizu", capitals::DazedizuWinMain, {15, 27, 28}, 17, {200, 301}},
    {"Fiftystar", capitals::FiftystarWinMain, {}, 17, {200, 301}},
    {"Twinplus", TwinplusWinMain, {15}, 17, {200}},
    {"Twinminus", TwinminusWinMain, {15}, 17, {200}},
    {"Twintimes", TwintimesWinMain, {3, 5, 10, 12}, 14, {200}},
    {"Twinshare", TwinshareWinMain, {2, 5, 12}, 14, {200}},
    {"Sumtales", bonds::SumtalesWinMain, {7}, 21, {200, 201}},
};

bool Save(const harness::Program& program, const std::string& path) {
    if (!program.SavePng(path)) {
        std::fprintf(stderr, "readme_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// The Chooser: its games screen and its settings screen, with the built-in defaults.
constexpr const char* kChooser = "classroom-games";

bool DrawChooser(const std::string& folder) {
    chooser::SetOptions(chooser::Options{});
    harness::Program program(chooser::ChooserWinMain);
    bool ok = Save(program, folder + "/" + kChooser + ".png");
    program.ClickCaption("Settings...");
    return Save(program, folder + "/" + kChooser + "-settings.png") && ok;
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
    std::vector<const Picture*> chosen;
    bool chooser = argc == 2;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == kChooser) {
            chooser = true;
            continue;
        }
        auto found = std::find_if(std::begin(kPictures), std::end(kPictures),
                                  [&](const Picture& picture) { return name == picture.name; });
        if (found == std::end(kPictures)) {
            std::fprintf(stderr, "readme_pictures: no pictures are set up for %s; skipped\n", name.c_str());
        } else {
            chosen.push_back(&*found);
        }
    }
    if (argc == 2) {
        for (const Picture& picture : kPictures) chosen.push_back(&picture);
    }
    bool ok = !chooser || DrawChooser(folder);
    for (const Picture* picture : chosen) {
        harness::Options options;
        options.beforeStart = [] { shell::ForceNextSeed(2026); };
        harness::Program program(picture->winMain, options);
        for (int id : picture->setupClicks) program.Click(id);
        ok = Save(program, folder + "/" + picture->name + "-setup.png") && ok;
        program.Click(picture->startButton);
        program.Advance(shell::kSettleMs);  // the board takes mouse clicks from now on
        for (int id : picture->boardClicks) {
            if (program.Child(id)) program.Click(id);
        }
        ok = Save(program, folder + "/" + picture->name + "-board.png") && ok;
    }
    return ok ? 0 : 1;
}
