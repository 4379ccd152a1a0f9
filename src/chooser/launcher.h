// Starting a game and noticing, without waiting for it, that it has ended.
//
// A game is started by its fixed program name from one folder (the Chooser's
// own), with fork and execve: no shell, no search path, and no name or folder
// taken from the settings.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/handover.h"

namespace chooser {

// The folder of the running executable, or empty when it cannot be told.
std::string OwnFolder();

// The environment a game is started with: `inherited` (a NULL-ended list such
// as environ) without any preference variable (nor a records descriptor) in it,
// then the handover's.
std::vector<std::string> GameEnvironment(char* const* inherited, const platform::Handover& handover);

struct Started {
    pid_t pid = -1;  // -1: not started, and `error` says why
    std::string error;
};
// Runs folder/program. Returns once the program runs (or could not be started).
Started StartGame(const std::string& folder, const char* program, const std::vector<std::string>& environment);
// The same, with `keepFd` left open in the game: the write end of its records' channel.
Started StartGameKeeping(const std::string& folder, const char* program, const std::vector<std::string>& environment,
                         int keepFd);

// Runs `path` with `arguments` (argv[1] on) and the environment as it is, and waits
// for it: true when it ended with code 0; else false with `how` saying how it ended.
bool RunAndWait(const std::string& path, const std::vector<std::string>& arguments, std::string& how);

// True once the game has ended (it is then reaped); `how` says how when it did
// not end normally with code 0, and is empty otherwise.
bool GameEnded(pid_t pid, std::string& how);

}  // namespace chooser
