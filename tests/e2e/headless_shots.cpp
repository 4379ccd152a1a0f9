// headless_shots: what the headless renderer shows of a program, as reference
// pictures and facts for the real-window suite (tests/e2e/e2e.py).
//
//   headless_shots screens PROGRAM OUTDIR [--option ID]... [--start ID] [--templates FILE] [--finish]
//       setup.png + setup.txt    the Setup screen as it first appears, and its controls
//       chosen.png               the Setup screen after the --option clicks (an --option
//                                "key" presses the space bar instead of clicking)
//       board.png + board.txt    the board after the --start click, and its buttons
//       tpl_N.png + templates.txt  one board button drawn with each caption of FILE
//                                (lines "ID<TAB>KEY<TAB>CAPTION": the button with control
//                                ID shows CAPTION; KEY is passed through)
//       finished.png + finished.txt  the Finished screen of a perfect game, its controls
//   headless_shots pcm default|WAVFILE OUT.raw
//       the PCM the sound service hands the device (S16 stereo, little-endian)
//   headless_shots table world|states
//       the capitals tables: "ROW<TAB>PLAYABLE<TAB>PLACE<TAB>CAPITAL" per row
//
// A *.txt listing has one control a line: "ID X Y WIDTH HEIGHT VISIBLE ENABLED CHECK TEXT".
// Between two harness calls the program's thread is parked, so the window functions
// called here (SetWindowTextA) run as if the program itself had called them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bonds/sumtales.h"
#include "capitals/tables.h"
#include "platform/sound.h"
#include "platform/surface.h"
#include "programs/program_table.h"
#include "shell/main_window.h"
#include "support/harness.h"

namespace {

// Board button IDs of every program: prompts (or Sumtales' numbers) and answers.
constexpr int kFirstPromptId = 200;
constexpr int kFirstAnswerId = 300;
constexpr int kLastAnswerId = 399;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "headless_shots: %s\n", why.c_str());
    std::exit(1);
}

void SavePng(const harness::Program& p, const std::string& path) {
    if (!p.SavePng(path)) Fail("cannot write " + path);
}

void WriteControls(const harness::Program& p, const std::string& path) {
    std::ofstream out(path);
    for (const harness::ChildInfo& c : p.Children()) {
        out << c.id << ' ' << c.rect.left << ' ' << c.rect.top << ' ' << (c.rect.right - c.rect.left) << ' '
            << (c.rect.bottom - c.rect.top) << ' ' << (c.visible ? 1 : 0) << ' ' << (c.enabled ? 1 : 0) << ' '
            << c.check << ' ' << c.text << '\n';
    }
    if (!out) Fail("cannot write " + path);
}

void Click(harness::Program& p, int id) {
    const auto child = p.Child(id);
    if (!child || !child->visible) Fail("no visible control with ID " + std::to_string(id) + " to click");
    p.Click(id);
}

// Draws each requested caption on its board button and keeps the button's pixels.
void WriteTemplates(harness::Program& p, const std::string& requests, const std::string& dir) {
    std::ifstream in(requests);
    if (!in) Fail("cannot read the template requests " + requests);
    std::map<int, std::string> originals;
    std::ofstream index(dir + "/templates.txt");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string idText, key, caption;
        if (!std::getline(fields, idText, '\t') || !std::getline(fields, key, '\t')) continue;
        std::getline(fields, caption);
        const int id = std::atoi(idText.c_str());
        const auto child = p.Child(id);
        if (!child) Fail("no board button with ID " + idText + " to draw \"" + caption + "\" on");
        originals.emplace(id, child->text);
        SetWindowTextA(child->hwnd, caption.c_str());
        p.PumpUntilIdle();
        const platform::Surface& frame = p.Frame();
        platform::Surface crop;
        crop.Resize(child->rect.right - child->rect.left, child->rect.bottom - child->rect.top);
        for (int y = 0; y < crop.height; ++y) {
            for (int x = 0; x < crop.width; ++x) {
                crop.pixels[static_cast<std::size_t>(y) * crop.width + x] =
                    frame.At(child->rect.left + x, child->rect.top + y);
            }
        }
        const std::string file = "tpl_" + std::to_string(n) + ".png";
        if (!platform::WritePng(crop, dir + "/" + file)) Fail("cannot write " + dir + "/" + file);
        index << file << '\t' << id << '\t' << key << '\t' << caption << '\n';
        ++n;
    }
    for (const auto& [id, text] : originals) {
        SetWindowTextA(p.Child(id)->hwnd, text.c_str());
    }
    p.PumpUntilIdle();
}

// The value a pairs game's question or answer caption stands for ("12 x  3", " 7 ").
int CaptionValue(const std::string& caption) {
    int left = 0, right = 0;
    char sign = 0;
    if (std::sscanf(caption.c_str(), "%d %c %d", &left, &sign, &right) == 3) {
        switch (sign) {
        case '+': return left + right;
        case '-': return left - right;
        case 'x': return left * right;
        case '/': return right != 0 ? left / right : -1;
        default: break;
        }
    }
    return std::atoi(caption.c_str());
}

// A perfect matching game: each prompt, then the answer with its key.
void FinishMatching(harness::Program& p, bool keyIsIndex) {
    for (int guard = 0; guard < 100; ++guard) {
        std::vector<harness::ChildInfo> prompts, answers;
        for (const harness::ChildInfo& c : p.Children()) {
            if (c.id >= kFirstPromptId && c.id < kFirstAnswerId) prompts.push_back(c);
            if (c.id >= kFirstAnswerId && c.id <= kLastAnswerId) answers.push_back(c);
        }
        if (prompts.empty()) return;
        const harness::ChildInfo& prompt = prompts.front();
        const int key = keyIsIndex ? prompt.id - kFirstPromptId : CaptionValue(prompt.text);
        const harness::ChildInfo* answer = nullptr;
        for (const harness::ChildInfo& a : answers) {
            const int answerKey = keyIsIndex ? a.id - kFirstAnswerId : CaptionValue(a.text);
            if (answerKey == key) answer = &a;
        }
        if (answer == nullptr) Fail("no answer on the board matches \"" + prompt.text + "\"");
        Click(p, prompt.id);
        Click(p, answer->id);
    }
    Fail("the matching game did not end");
}

// Sumtales: stories made greedily, the largest number that still fits first.
void FinishBonds(harness::Program& p, int target) {
    for (int guard = 0; guard < 200; ++guard) {
        std::vector<harness::ChildInfo> numbers;
        for (const harness::ChildInfo& c : p.Children()) {
            if (c.id >= kFirstPromptId && c.id < kFirstAnswerId) numbers.push_back(c);
        }
        if (numbers.empty()) return;
        int need = target;
        while (need > 0) {
            const harness::ChildInfo* best = nullptr;
            for (const harness::ChildInfo& c : numbers) {
                const int v = std::atoi(c.text.c_str());
                if (v <= need && p.Child(c.id) && (best == nullptr || v > std::atoi(best->text.c_str()))) best = &c;
            }
            if (best == nullptr) Fail("the numbers left cannot make a story of " + std::to_string(target));
            need -= std::atoi(best->text.c_str());
            Click(p, best->id);
        }
    }
    Fail("the Sumtales game did not end");
}

int Screens(int argc, char** argv) {
    if (argc < 4) Fail("screens needs a program name and an output folder");
    const std::string name = argv[2];
    const std::string dir = argv[3];
    const programs::Program* program = nullptr;
    for (const programs::Program& e : programs::kPrograms) {
        if (name == e.name) program = &e;
    }
    if (program == nullptr) Fail("unknown program " + name);
    const std::string library = program->library;
    std::vector<std::string> options;
    int start = -1;
    std::string templates;
    bool finish = false;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--option" && i + 1 < argc) {
            options.emplace_back(argv[++i]);
        } else if (arg == "--start" && i + 1 < argc) {
            start = std::atoi(argv[++i]);
        } else if (arg == "--templates" && i + 1 < argc) {
            templates = argv[++i];
        } else if (arg == "--finish") {
            finish = true;
        } else {
            Fail("unknown argument " + arg);
        }
    }

    harness::Program p(program->winMain);
    SavePng(p, dir + "/setup.png");
    WriteControls(p, dir + "/setup.txt");
    for (const std::string& option : options) {
        if (option == "key") {
            p.PressKey(VK_SPACE);
        } else {
            Click(p, std::atoi(option.c_str()));
        }
    }
    SavePng(p, dir + "/chosen.png");
    if (start < 0) return 0;
    Click(p, start);
    SavePng(p, dir + "/board.png");
    WriteControls(p, dir + "/board.txt");
    if (!templates.empty()) WriteTemplates(p, templates, dir);
    if (!finish) return 0;
    p.Advance(shell::kSettleMs);  // the board takes mouse clicks from now on
    if (library == "bonds") {
        FinishBonds(p, bonds::Sumtales().target);
    } else {
        FinishMatching(p, library == "capitals");  // a capital and its country share no number
    }
    SavePng(p, dir + "/finished.png");
    WriteControls(p, dir + "/finished.txt");
    return 0;
}

int WritePcm(int argc, char** argv) {
    if (argc < 4) Fail("pcm needs a sound (default or a WAV file) and an output file");
    const std::string what = argv[2];
    platform::Pcm pcm;
    if (what == "default") {
        pcm = platform::DefaultSoundPcm();
    } else {
        std::string why;
        if (!platform::DecodeWav(what, pcm, why)) Fail("cannot decode " + what + ": " + why);
    }
    std::ofstream out(argv[3], std::ios::binary);
    for (std::int16_t s : pcm.samples) {
        const auto u = static_cast<std::uint16_t>(s);
        const char bytes[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
        out.write(bytes, 2);
    }
    if (!out) Fail(std::string("cannot write ") + argv[3]);
    return 0;
}

int PrintTable(int argc, char** argv) {
    if (argc < 3) Fail("table needs world or states");
    const std::string which = argv[2];
    const capitals::CapitalRow* rows = nullptr;
    int count = 0;
    if (which == "world") {
        rows = capitals::WorldCapitalsTable;
        count = capitals::kWorldRowCount;
    } else if (which == "states") {
        rows = capitals::StateCapitalsTable;
        count = capitals::kStateRowCount;
    } else {
        Fail("unknown table " + which);
    }
    for (int i = 0; i < count; ++i) {
        std::printf("%d\t%d\t%s\t%s\n", i, rows[i].entryCode != capitals::kNoEntry ? 1 : 0, rows[i].place,
                    rows[i].capital);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "screens") return Screens(argc, argv);
    if (mode == "pcm") return WritePcm(argc, argv);
    if (mode == "table") return PrintTable(argc, argv);
    Fail("usage: headless_shots screens|pcm|table ... (see the head of headless_shots.cpp)");
}
