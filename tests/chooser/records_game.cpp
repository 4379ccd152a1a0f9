// A stand-in game for the Chooser's records tests: installed under a game's name, it
// tells its board through the channel the Chooser hands over (GAMES_RECORD_FD), as
// a game does, following the script named by RECORDS_GAME_SCRIPT, one step a line:
//   start KEY=VALUE ...             a board starts, with these Setup choices
//   pick AT TURN right|wrong mouse|switch
//   ignored AT REASON mouse|switch
//   end finished|left|closed
//   touch FILE                      makes FILE (the test then knows what was written)
//   wait FILE                       waits until FILE is there (at most 30 s)
//   kill                            ends by SIGKILL, mid-board
//   exit N                          ends with code N
// It also writes its environment to the script's path with ".env" added.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "records/channel.h"

extern char** environ;

namespace {

records::Input InputOf(const std::string& word) {
    return word == "switch" ? records::Input::Switch : records::Input::Mouse;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int main(int, char** argv) {
    const char* script = std::getenv("RECORDS_GAME_SCRIPT");
    if (script == nullptr) return 3;
    {
        std::ofstream environment(std::string(script) + ".env.part");
        for (char** entry = environ; *entry != nullptr; ++entry) environment << *entry << "\n";
    }
    std::rename((std::string(script) + ".env.part").c_str(), (std::string(script) + ".env").c_str());
    std::string game = argv[0];
    if (const std::size_t slash = game.rfind('/'); slash != std::string::npos) game.erase(0, slash + 1);

    records::ChannelWriter writer = records::ChannelWriter::FromEnvironment();
    std::ifstream steps(script);
    std::string line;
    while (std::getline(steps, line)) {
        std::istringstream words(line);
        std::string step;
        words >> step;
        if (step == "start") {
            std::string setup;
            std::getline(words, setup);
            if (!setup.empty() && setup[0] == ' ') setup.erase(0, 1);
            writer.BoardStarted(game, setup);
        } else if (step == "pick") {
            records::Pick pick;
            std::string right, by;
            words >> pick.atMs >> pick.turnMs >> right >> by;
            pick.right = right == "right";
            pick.by = InputOf(by);
            writer.Picked(pick);
        } else if (step == "ignored") {
            records::IgnoredPress press;
            std::string by;
            words >> press.atMs >> press.reason >> by;
            press.by = InputOf(by);
            writer.Ignored(press);
        } else if (step == "end") {
            std::string how;
            words >> how;
            writer.BoardEnded(how == "left"     ? records::Ending::Left
                              : how == "closed" ? records::Ending::Closed
                                                : records::Ending::Finished);
        } else if (step == "touch") {
            std::string path;
            words >> path;
            std::ofstream(path) << "";
        } else if (step == "wait") {
            std::string path;
            words >> path;
            for (int i = 0; i < 1500 && !Exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } else if (step == "kill") {
            ::raise(SIGKILL);
        } else if (step == "exit") {
            int code = 0;
            words >> code;
            return code;
        }
    }
    return 0;
}
