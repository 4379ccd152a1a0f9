// The pupils' files beside settings.ini, and the files a teacher exports.
#include "chooser/pupils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace chooser {
namespace {

namespace fs = std::filesystem;

// Keeps a small key = value file that remembers the first and the last pupil, works out which
// settings file belongs to a pupil, and names and creates exported files. ReadPupilsFile and
// WritePupilsFile share one format, so a key written by one must be known to the other, or the
// whole file is rejected on reading. For exports, FreePath joins a folder and a base name into an
// unused path, and WriteNewFile creates the file there. Nothing is held between calls; failures
// come back as empty values, or as false with a message.
constexpr long kMaxPupilsFileBytes = 4096;

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A pupil's number: 1 to 15 digits.
bool ParseId(const std::string& text, std::int64_t* id) {
    // Fifteen digits fit easily in 64 bits, so std::stoll cannot overflow or throw here. A sign or
    // an inner space fails the digit test. "0" gets past this line but is refused below, because 0
    // means "not known".
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *id = std::stoll(text);
    return *id > 0;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    // write may take only part of the bytes, so each turn continues from what is already written.
    // A call interrupted by a signal is simply tried again.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string PupilsFilePath(const std::string& userSettings) {
    if (userSettings.empty()) return {};
    return (fs::path(userSettings).parent_path() / "pupils.ini").string();
}

PupilsFile ReadPupilsFile(const std::string& path) {
    PupilsFile file;
    if (path.empty()) return file;
    // O_NONBLOCK keeps the open from waiting forever if the path names a FIFO; the S_ISREG test
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return file;
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxPupilsFileBytes) {
        // The extra byte shows a file that grew after fstat: a read of 4097 bytes is over the
        // limit, and the text stays empty.
        char buffer[kMaxPupilsFileBytes + 1];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0 && n <= kMaxPupilsFileBytes) text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Values gather in `read` while `file` keeps its defaults, so a bad line can return nothing
    // known instead of half a file.
    PupilsFile read;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';' || line == "[pupils]") continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return file;
        const std::string key = Trimmed(line.substr(0, equals));
        const std::string value = Trimmed(line.substr(equals + 1));
        // A known key with a bad value falls through to the return below, just as an unknown key
        // does. When a key is repeated, the later value wins.
        if (key == "first" && ParseId(value, &read.first)) continue;
        if (key == "last" && ParseId(value, &read.last)) continue;
        if (key == "last-name" && !value.empty() && value.size() <= 64) {
            read.lastName = value;
            continue;
        }
        return file;  // not understood: nothing of it is used
    }
    return read;
}

bool WritePupilsFile(const std::string& path, const PupilsFile& file, std::string& message) {
    if (path.empty()) {
        message = "cannot keep the pupils: neither XDG_CONFIG_HOME nor HOME names a folder";
        return false;
    }
    std::error_code error;
    // An error here is not reported by itself: without the folder, mkostemp fails and gives the
    // message.
    fs::create_directories(fs::path(path).parent_path(), error);
    std::string text = "# Classroom Games: whose preferences settings.ini holds, and the pupil the Chooser opens on.\n";
    text += "[pupils]\n";
    if (file.first > 0) text += "first = " + std::to_string(file.first) + "\n";
    if (file.last > 0) text += "last = " + std::to_string(file.last) + "\n";
    if (!file.lastName.empty()) text += "last-name = " + file.lastName + "\n";
    // The temporary file lies beside the target because rename cannot cross file systems. mkostemp
    // puts the real letters over XXXXXX in this string, which the rename and the unlink then use.
    std::string temporary = path + ".saving-" + std::to_string(::getpid()) + "-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "cannot keep the pupils in " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkostemp creates the file for its owner only, so the mode is widened here. fsync comes
    // before the rename, so that the final name is not given to bytes that are still unwritten.
    bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    const int why = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = ok ? errno : why;
        ::unlink(temporary.c_str());
        message = "cannot keep the pupils in " + path + ": " + std::strerror(reason);
        return false;
    }
    return true;
}

std::string PupilSettingsPath(const std::string& userSettings, std::int64_t pupil, std::int64_t first) {
    // With first = 1, pupil 1 gets settings.ini and pupil 3 gets pupil-3.ini. Passing 0 as `first`
    // matches no real pupil, so it gives the pupil-ID.ini name for any of them; RemoveChosen
    // relies on that.
    if (userSettings.empty() || pupil <= 0 || pupil == first) return userSettings;
    return (fs::path(userSettings).parent_path() / ("pupil-" + std::to_string(pupil) + ".ini")).string();
}

std::string ExportFolder(const char* documentsDir, const char* home) {
    for (const char* folder : {documentsDir, home}) {
        struct stat info {};
        if (folder != nullptr && folder[0] == '/' && ::stat(folder, &info) == 0 && S_ISDIR(info.st_mode)) return folder;
    }
    return {};
}

std::string ExportBaseName(const std::string& pupilName, const std::string& date) {
    std::string name;
    for (unsigned char c : pupilName) {
        // Works on bytes, not letters: a two-byte UTF-8 letter becomes two underscores, so "Zoë"
        // gives "Zo__".
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                          c == '-';
        name += kept ? static_cast<char>(c) : '_';
    }
    return "Classroom Games - " + name + " - " + date;
}

std::string FreePath(const std::string& folder, const std::string& base, const std::string& extension) {
    std::string path = folder + "/" + base + "." + extension;
    // lstat makes a dangling symlink count as taken, and so does any error but ENOENT. After "
    // (998)" is found taken, " (999)" is returned untested, and O_EXCL in WriteNewFile decides.
    for (int n = 2; n < 1000; ++n) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return path;
        path = folder + "/" + base + " (" + std::to_string(n) + ")." + extension;
    }
    return path;
}

bool WriteNewFile(const std::string& path, const std::string& bytes, std::string& message) {
    // O_EXCL covers the time between FreePath's look and this open: a file made meanwhile causes
    // an error and is not overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = WriteAll(fd, bytes);
    const int why = errno;
    if (::close(fd) != 0 || !ok) {
        // Only a file this call created can reach this point, so the unlink below never removes an
        // older one.
        message = "cannot write " + path + ": " + std::strerror(ok ? errno : why);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace chooser
