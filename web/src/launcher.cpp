// The Chooser's launcher in the browser: a game is its own page of the site
// (index.html?game=NAME), started with the preferences the Chooser hands it, which
// the page keeps for it in the tab's session storage. The Chooser's page is left
// for it, so a game never "ends" while the Chooser looks: coming back (RETURN TO
// CHOOSER, or the browser's Back) loads the Chooser's page again.
#include <emscripten.h>

#include <string>
#include <vector>

#include "chooser/launcher.h"

extern "C" void games_start_game(const char* program, const char* environment);  // web/games_library.js

namespace chooser {

std::string OwnFolder() { return "/"; }

std::vector<std::string> GameEnvironment(char* const* inherited, const platform::Handover& handover) {
    std::vector<std::string> environment;
    for (char* const* entry = inherited; entry != nullptr && *entry != nullptr; ++entry) {
        if (!platform::IsHandoverEntry(*entry)) environment.emplace_back(*entry);
    }
    for (std::string& entry : platform::HandoverEnvironment(handover)) environment.push_back(std::move(entry));
    return environment;
}

Started StartGame(const std::string&, const char* program, const std::vector<std::string>& environment) {
    // Only the preferences travel: the page's own environment is the same for every program.
    std::string handover;
    for (const std::string& entry : environment) {
        if (platform::IsHandoverEntry(entry.c_str())) handover += entry + "\n";
    }
    games_start_game(program, handover.c_str());
    Started started;
    started.pid = 1;
    return started;
}

bool GameEnded(pid_t, std::string& how) {
    how.clear();
    return false;
}

}  // namespace chooser
