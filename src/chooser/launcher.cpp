// Games started with fork and execve, their end seen with waitpid(WNOHANG).
#include "chooser/launcher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "records/channel.h"

// Builds a game's environment, starts the game in a child process, and later polls for its end so
// that the caller need not block while it runs. A pid from StartGameKeeping goes to GameEnded
// until that returns true; the child is then reaped, so the pid must not be used again. RunAndWait
// is the blocking counterpart for a helper program, and passes environ on as it stands. Failures
// come back as text, in the error of Started or in how.
extern char** environ;

namespace chooser {

std::string OwnFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating zero, so one byte of the buffer is held back for it.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return {};
    *slash = '\0';
    // For an executable directly in the root, cutting at the slash leaves an empty string; "/" is
    // returned instead, because empty means failure.
    return path[0] != '\0' ? path : "/";
}

std::vector<std::string> GameEnvironment(char* const* inherited, const platform::Handover& handover) {
    std::vector<std::string> environment;
    for (char* const* entry = inherited; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view variable = records::kRecordFdVariable;
        // The '=' right after the name is checked too, so a longer variable that merely begins
        // with the same letters is kept.
        const bool recordFd = text.size() > variable.size() && text.compare(0, variable.size(), variable) == 0 &&
                              text[variable.size()] == '=';
        if (!platform::IsHandoverEntry(*entry) && !recordFd) environment.emplace_back(*entry);
    }
    for (std::string& entry : platform::HandoverEnvironment(handover)) environment.push_back(std::move(entry));
    return environment;
}

Started StartGame(const std::string& folder, const char* program, const std::vector<std::string>& environment) {
    return StartGameKeeping(folder, program, environment, -1);
}

Started StartGameKeeping(const std::string& folder, const char* program, const std::vector<std::string>& environment,
                         int keepFd) {
    Started started;
    const std::string path = folder + "/" + program;
    // An empty folder would turn the path into "/program", in the root, so it is refused as ENOENT
    // before access is called.
    if (folder.empty() || ::access(path.c_str(), X_OK) != 0) {
        started.error = "cannot start " + path + ": " + std::strerror(folder.empty() ? ENOENT : errno);
        return started;
    }
    // Everything the child needs is made before the fork: after it, only exec.
    std::vector<char*> argv{const_cast<char*>(program), nullptr};
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    // These pointers lead into the caller's strings, which must stay unchanged until the fork;
    // from then on the child has its own copy of the memory.
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // The child tells a failed exec through this pipe; a successful exec closes it.
    int report[2];
    // With O_CLOEXEC a successful exec closes the child's write end, so the parent reads 0 bytes;
    // a failed exec sends the errno, and the parent reads sizeof(int) bytes.
    if (::pipe2(report, O_CLOEXEC) != 0) {
        started.error = "cannot start " + path + ": " + std::strerror(errno);
        return started;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        if (keepFd >= 0 && !records::KeepForGame(keepFd)) ::_exit(127);
        ::execve(path.c_str(), argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    if (pid < 0) {
        started.error = "cannot start " + path + ": " + std::strerror(errno);
        ::close(report[0]);
        return started;
    }
    int error = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // A whole errno means that exec failed and the child is exiting. It is reaped here, since no
    // pid is handed out with which GameEnded could do it.
    if (n == static_cast<ssize_t>(sizeof error)) {
        ::waitpid(pid, nullptr, 0);
        started.error = "cannot start " + path + ": " + std::strerror(error);
        return started;
    }
    started.pid = pid;
    return started;
}

bool RunAndWait(const std::string& path, const std::vector<std::string>& arguments, std::string& how) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char** envp = environ;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(path.c_str(), argv.data(), envp);
        ::_exit(127);
    }
    if (pid < 0) {
        how = std::string("cannot be started: ") + std::strerror(errno);
        return false;
    }
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    how = got != pid          ? std::string("was lost")
          : WIFEXITED(status) ? "ended with exit code " + std::to_string(WEXITSTATUS(status))
                              : "was ended by signal " + std::to_string(WTERMSIG(status));
    return false;
}

bool GameEnded(pid_t pid, std::string& how) {
    how.clear();
    int status = 0;
    pid_t got = 0;
    do {
        got = ::waitpid(pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    // With WNOHANG, 0 means that the child exists and is still running.
    if (got == 0) return false;
    if (got < 0) return true;  // not our child (any more): nothing to wait for
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        how = "ended with exit code " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        how = std::string("was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
              strsignal(WTERMSIG(status)) + ")";
    }
    return true;
}

}  // namespace chooser
