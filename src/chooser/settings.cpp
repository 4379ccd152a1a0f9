// The settings files: read with inih, written whole and atomically.
#include "chooser/settings.h"

#include <fcntl.h>
#include <ini.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace chooser {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "classroom-games";
constexpr const char* kFileName = "settings.ini";

// What one file said, and the first thing in it that was not understood.
struct Reading {
    FILE* file = nullptr;
    int linesRead = 0;  // the line being parsed: the handler is called for the line read last
    Settings settings;
    bool systemWide = false;
    int errorLine = 0;
    std::string error;
};

bool ParseSwitch(const std::string& text, bool* value) {
    if (text == "on" || text == "yes" || text == "true" || text == "1") {
        *value = true;
        return true;
    }
    if (text == "off" || text == "no" || text == "false" || text == "0") {
        *value = false;
        return true;
    }
    return false;
}

bool ParseWhole(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int v = std::atoi(text.c_str());
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

// One "key = value" of the file; false (with the reason) for anything not understood.
bool Take(Reading& r, const std::string& section, const std::string& key, const std::string& value,
          std::string& why) {
    Settings& s = r.settings;
    auto range = [&why, &value](int low, int high) {
        why = "\"" + value + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    };
    auto onOff = [&why, &value] {
        why = "\"" + value + "\" is not on or off";
        return false;
    };
    if (section == "window" && key == "display") {
        if (platform::ParseDisplayMode(value, &s.display)) return true;
        why = "\"" + value + "\" is not window, maximised or fullscreen";
        return false;
    }
    if (section == "switch" && key == "scanning") return ParseSwitch(value, &s.switchUser) || onOff();
    if (section == "switch" && key == "blinks")
        return ParseWhole(value, platform::kMinBlinks, platform::kMaxBlinks, &s.blinkCount) ||
               range(platform::kMinBlinks, platform::kMaxBlinks);
    if (section == "switch" && key == "scan-step-ms")
        return ParseWhole(value, platform::kMinScanStepMs, platform::kMaxScanStepMs, &s.scanStepMs) ||
               range(platform::kMinScanStepMs, platform::kMaxScanStepMs);
    if (section == "switch" && key == "guard-ms")
        return ParseWhole(value, 0, platform::kMaxSwitchGuardMs, &s.switchGuardMs) ||
               range(0, platform::kMaxSwitchGuardMs);
    if (section == "sound" && key == "sound") return ParseSwitch(value, &s.soundOn) || onOff();
    if (section == "sound" && key == "volume")
        return ParseWhole(value, 0, platform::kMaxVolume, &s.volumePercent) || range(0, platform::kMaxVolume);
    if (section == "feedback" && key == "address") {
        if (!r.systemWide) {
            why = "the feedback address is set for the whole school only (in the system-wide file)";
            return false;
        }
        if (!platform::ValidFeedbackAddress(value)) {
            why = "\"" + value + "\" is not an e-mail address of up to " +
                  std::to_string(platform::kMaxFeedbackAddressLength) + " characters";
            return false;
        }
        s.feedbackAddress = value;
        return true;
    }
    why = "[" + section + "] " + key + " is not a setting";
    return false;
}

char* ReadLine(char* buffer, int size, void* stream) {
    auto& r = *static_cast<Reading*>(stream);
    char* line = std::fgets(buffer, size, r.file);
    if (line != nullptr) ++r.linesRead;
    return line;
}

int Handler(void* user, const char* section, const char* name, const char* value) {
    auto& r = *static_cast<Reading*>(user);
    std::string why;
    if (Take(r, section, name, value, why)) return 1;
    if (r.error.empty()) {
        r.errorLine = r.linesRead;
        r.error = std::string(name) + ": " + why;
    }
    return 0;
}

std::string Absolute(const char* text) {
    return text != nullptr && text[0] == '/' ? std::string(text) : std::string();
}

const char* BoolText(bool on) { return on ? "on" : "off"; }

}  // namespace

SettingsPaths PathsFromEnvironment(const platform::Lookup& lookup) {
    SettingsPaths paths;
    // Relative folders in these variables are to be ignored, as if unset.
    std::string home = Absolute(lookup("XDG_CONFIG_HOME"));
    if (home.empty()) {
        const std::string userHome = Absolute(lookup("HOME"));
        if (!userHome.empty()) home = userHome + "/.config";
    }
    if (!home.empty()) paths.user = home + "/" + kFolder + "/" + kFileName;
    const char* dirs = lookup("XDG_CONFIG_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg";
    std::stringstream folders(list);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && folder[0] == '/') paths.system.push_back(folder + "/" + kFolder + "/" + kFileName);
    }
    return paths;
}

bool ReadSettingsFile(const std::string& path, bool systemWide, Settings& settings, std::string& message) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return true;  // nothing set there
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr || !S_ISREG(info.st_mode)) {
        const int error = file == nullptr ? errno : EISDIR;
        if (file != nullptr) std::fclose(file);
        message = "cannot read the settings file " + path + ": " + std::strerror(error) + "; using the defaults";
        return false;
    }
    Reading reading;
    reading.file = file;
    reading.settings = settings;
    reading.systemWide = systemWide;
    const int result = ini_parse_stream(ReadLine, &reading, Handler, &reading);
    std::fclose(file);
    if (result == 0) {
        settings = reading.settings;
        return true;
    }
    std::string what;
    if (result < 0) {
        what = "it could not be read";
    } else if (!reading.error.empty() && reading.errorLine == result) {
        what = "line " + std::to_string(result) + ", " + reading.error;
    } else {
        what = "line " + std::to_string(result) + " is neither a [section] nor a \"name = value\" line";
    }
    message = "the settings file " + path + " was not used: " + what + "; using the defaults";
    return false;
}

LoadResult LoadSettings(const SettingsPaths& paths) {
    LoadResult result;
    std::string message;
    for (auto it = paths.system.rbegin(); it != paths.system.rend(); ++it) {
        if (!ReadSettingsFile(*it, true, result.settings, message)) result.messages.push_back(message);
    }
    if (!paths.user.empty() && !ReadSettingsFile(paths.user, false, result.settings, message)) {
        result.messages.push_back(message);
    }
    return result;
}

bool SaveSettings(const std::string& path, const Settings& s, std::string& message) {
    if (path.empty()) {
        message = "cannot keep the settings: neither XDG_CONFIG_HOME nor HOME names a folder";
        return false;
    }
    std::error_code error;
    const fs::path target(path);
    fs::create_directories(target.parent_path(), error);
    std::ostringstream text;
    text << "# Classroom Games: the teacher's preferences, kept by the Chooser.\n"
         << "[window]\n"
         << "display = " << platform::DisplayModeName(s.display) << "\n\n"
         << "[switch]\n"
         << "scanning = " << BoolText(s.switchUser) << "\n"
         << "blinks = " << s.blinkCount << "\n"
         << "scan-step-ms = " << s.scanStepMs << "\n"
         << "guard-ms = " << s.switchGuardMs << "\n\n"
         << "[sound]\n"
         << "sound = " << BoolText(s.soundOn) << "\n"
         << "volume = " << s.volumePercent << "\n";
    const std::string bytes = text.str();

    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        message = "cannot keep the settings in " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, 0644) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int writeError = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int why = ok ? errno : writeError;
        ::unlink(temporary.c_str());
        message = "cannot keep the settings in " + path + ": " + std::strerror(why);
        return false;
    }
    return true;
}

platform::Handover HandoverOf(const Settings& s) {
    platform::Handover h;
    h.display = s.display;
    h.scanningOn = s.switchUser;
    h.blinkCount = s.switchUser ? s.blinkCount : 0;
    h.scanStepMs = s.scanStepMs;
    h.switchGuardMs = s.switchGuardMs;
    h.volumePercent = s.soundOn ? s.volumePercent : 0;
    h.feedbackAddress = s.feedbackAddress;
    return h;
}

}  // namespace chooser
