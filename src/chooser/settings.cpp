// The settings files: read whole by a small reader of our own, written whole and
// atomically.
#include "chooser/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "chooser/preferences.h"

namespace chooser {
namespace {

namespace fs = std::filesystem;

// Both the user's path and the system-wide ones end in this folder and file name, joined with
// slashes in PathsFromEnvironment.
constexpr const char* kFolder = "classroom-games";
constexpr const char* kFileName = "settings.ini";
// A save writes "settings.ini.saving-PID-XXXXXX" beside the file, then renames it.
constexpr const char* kSavingMark = ".saving-";

// What one file said, and the first thing in it that was not understood.
struct Reading {
    // Starts as a copy of what the earlier files set, so a key this file leaves out keeps its
    // value. ReadSettingsFile copies it back only when the whole file was understood.
    Settings settings;
    // Lets TakePreference accept the feedback address, which it refuses in the user's own file.
    bool systemWide = false;
};

// The words are matched exactly, in lower case, so "On" is refused. `value` is left alone when
// nothing matches.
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

// Takes digits alone, so a sign, a space or a decimal point is refused, while leading zeros pass:
// "007" is 7. `value` is written only on success.
bool ParseWhole(const std::string& text, int low, int high, int* value) {
    // Six digits at most keeps the number at 999999 or below, which fits an int, so atoi cannot
    // overflow.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int v = std::atoi(text.c_str());
    if (v < low || v > high) return false;
    *value = v;
    return true;
}

// Accepts a number only when it is in `values`. The first and last entries serve as the bounds, so
// the table must have its lowest value first and its highest last; an entry outside them would
// never be accepted.
template <std::size_t N>
bool ParseOneOf(const std::string& text, const int (&values)[N], int* value) {
    int v = 0;
    if (!ParseWhole(text, values[0], values[N - 1], &v)) return false;
    for (int allowed : values) {
        if (v == allowed) {
            *value = v;
            return true;
        }
    }
    return false;
}

// Spells the accepted values for an error message: {4, 6, 8} gives "4, 6 or 8", and a single value
// stands alone.
template <std::size_t N>
std::string ListOf(const int (&values)[N]) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::to_string(values[i]);
    return list;
}

// Strips spaces and tabs from both ends and keeps those inside. Text of nothing but blanks gives
// an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The pieces of `text` between `separator`s, empty ones included, but none after
// a last separator.
std::vector<std::string> Pieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t from = 0; from < text.size();) {
        // find gives npos when no separator is left; min turns that into the end of the text, so
        // the last piece is cut there and the loop ends. "a,,b" gives "a", "" and "b", while "a,"
        // gives just "a".
        const std::size_t end = std::min(text.find(separator, from), text.size());
        pieces.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

// A comma-separated list, each item's bit from `bit` (0: not understood). False for
// an empty list or one with an item not understood.
template <typename Bit>
bool ParseList(const std::string& text, Bit bit, unsigned* bits) {
    unsigned all = 0;
    for (const std::string& item : Pieces(text, ',')) {
        const unsigned b = bit(Trimmed(item));
        if (b == 0) return false;
        // Bits are merged with OR, so an item named twice counts once and the order does not
        // matter.
        all |= b;
    }
    // Pieces drops the empty piece after a last comma, so "2,5," has to be caught here. An empty
    // text leaves `all` at 0, and that test comes first because back() must not be called on an
    // empty string.
    if (all == 0 || text.back() == ',') return false;
    *bits = all;
    return true;
}

// The bit is the name's position in kContinentNames, the numbering ContinentList uses to write the
// names back. 0 tells ParseList that the name is unknown.
unsigned ContinentBit(const std::string& name) {
    for (std::size_t i = 0; i < std::size(platform::kContinentNames); ++i) {
        if (name == platform::kContinentNames[i]) return 1u << i;
    }
    return 0;
}

// Gives 0, which ParseList takes as not understood, for anything but a whole number within the
// tables' range; TableBit is called only for a table in range.
unsigned TableBitOf(const std::string& number) {
    int table = 0;
    return ParseWhole(number, platform::kMinTable, platform::kMaxTable, &table) ? platform::TableBit(table) : 0u;
}

// The reverse of ParseList with ContinentBit: names come out in table order, with commas and no
// spaces, whatever order the file had them in.
std::string ContinentList(unsigned bits) {
    std::string list;
    for (std::size_t i = 0; i < std::size(platform::kContinentNames); ++i) {
        if ((bits & (1u << i)) != 0) list += (list.empty() ? "" : ",") + std::string(platform::kContinentNames[i]);
    }
    return list;
}

// The reverse of ParseList with TableBitOf, lowest table first: the bits for 2, 5 and 10 give
// "2,5,10".
std::string TableList(unsigned bits) {
    std::string list;
    for (int table = platform::kMinTable; table <= platform::kMaxTable; ++table) {
        if ((bits & platform::TableBit(table)) != 0) list += (list.empty() ? "" : ",") + std::to_string(table);
    }
    return list;
}

// The game whose Setup choices a section holds, or -1.
int GameOfSection(const std::string& section) {
    for (int i = 0; i < kGameCount; ++i) {
        if (section == kGames[i].section) return i;
    }
    return -1;
}

// One "name = value" of a game's section.
bool TakeChoice(platform::SetupChoices& c, unsigned fields, const std::string& key, const std::string& value,
                std::string& why, bool& known) {
    // Tells the caller two failures apart. With `known` still true, the key belongs to this game
    // but its value is bad, and `why` says so; the end of the function clears it when no key
    // matched, and Take then reports an unknown setting.
    known = true;
    const std::string quoted = "\"" + Quoted(value) + "\"";
    // Each key counts only if the game's `fields` has its bit, so a choice that belongs to another
    // game is reported as not a setting.
    if ((fields & kContinentsChoice) != 0 && key == "continents") {
        if (ParseList(value, ContinentBit, &c.continents)) return true;
        why = quoted + " is not a list of all-but-easy, africa, america, europe and asia (with commas between)";
        return false;
    }
    // Shared by the choices that must be one of a fixed table of numbers; the message lists that
    // same table, so the two cannot drift apart.
    auto oneOf = [&](const auto& values, int* field) {
        if (ParseOneOf(value, values, field)) return true;
        why = quoted + " is not " + ListOf(values);
        return false;
    };
    if ((fields & kPairsChoice) != 0 && key == "pairs") return oneOf(platform::kPairCounts, &c.pairCount);
    if ((fields & kBiggestChoice) != 0 && key == "biggest-first")
        return oneOf(platform::kNumberLimits, &c.biggestFirst);
    if ((fields & kBiggestChoice) != 0 && key == "biggest-second")
        return oneOf(platform::kNumberLimits, &c.biggestSecond);
    if ((fields & kSumsChoice) != 0 && key == "sums") return oneOf(platform::kSumCounts, &c.sumCount);
    if ((fields & kTablesChoice) != 0 && key == "tables") {
        if (ParseList(value, TableBitOf, &c.tables)) return true;
        // The range is spelled out in the text, as it is for the target below, so a change to the
        // platform's limits needs a change here too.
        why = quoted + " is not a list of times tables from 2 to 10 (with commas between)";
        return false;
    }
    if ((fields & kTargetChoice) != 0 && key == "target") {
        if (ParseWhole(value, platform::kMinTarget, platform::kMaxTarget, &c.target)) return true;
        why = quoted + " is not a whole number from 5 to 20";
        return false;
    }
    known = false;
    return false;
}

// "a, b or c".
std::string NameList(std::span<const char* const> names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    }
    return list;
}

// One preference's "key = value"; false (with the reason) for a value not understood.
bool TakePreference(Reading& r, const PreferenceRow& row, const std::string& value, std::string& why) {
    // These are the settings of the scratch Reading, so a value stored here is dropped if a later
    // line of the file fails.
    Settings& s = r.settings;
    const std::string quoted = "\"" + Quoted(value) + "\"";
    switch (row.kind) {
    case KeptAs::OnOff: {
        bool on = false;
        if (ParseSwitch(value, &on)) {
            row.field.set(s, on ? 1 : 0);
            return true;
        }
        why = quoted + " is not on or off";
        return false;
    }
    case KeptAs::Name:
        for (std::size_t i = 0; i < row.names.size(); ++i) {
            if (value == row.names[i]) {
                // The position of the name in the row is the value stored, and Written uses it as
                // an index to get the name back. Reordering a row's names therefore changes what a
                // stored number means.
                row.field.set(s, static_cast<int>(i));
                return true;
            }
        }
        why = quoted + " is not " + NameList(row.names);
        return false;
    case KeptAs::Number: {
        int number = 0;
        if (ParseWhole(value, row.low, row.high, &number)) {
            row.field.set(s, number);
            return true;
        }
        why = quoted + " is not a whole number from " + std::to_string(row.low) + " to " + std::to_string(row.high);
        return false;
    }
    case KeptAs::Address:
        // Tested before the address itself, so in a user's file even a well-formed address is
        // refused, and with it the rest of that file.
        if (!r.systemWide) {
            why = "the feedback address is set for the whole school only (in the system-wide file)";
            return false;
        }
        if (!platform::ValidFeedbackAddress(value)) {
            why = quoted + " is not an e-mail address of up to " + std::to_string(platform::kMaxFeedbackAddressLength) +
                  " characters";
            return false;
        }
        // An address is text, so it goes through the row's pointer to a member of Settings instead
        // of the number setter the other kinds use.
        s.*row.text = value;
        return true;
    }
    return false;
}

// One "key = value" of the file; false (with the reason) for anything not understood.
bool Take(Reading& r, const std::string& section, const std::string& key, const std::string& value, std::string& why) {
    // Preferences are looked up first, so a section and key found there never reach the games'
    // choices, even if a game's section has the same name.
    if (const PreferenceRow* row = FindPreference(section, key)) return TakePreference(r, *row, value, why);
    if (const int game = GameOfSection(section); game >= 0) {
        bool known = false;
        if (TakeChoice(r.settings.choices[static_cast<std::size_t>(game)], kGames[game].choices, key, value, why,
                       known))
            return true;
        // The key was right and the value wrong, so `why` is already set and must not be replaced
        // by the message below.
        if (known) return false;
    }
    why = (section.empty() ? std::string("outside any [section], ") : "[" + Quoted(section) + "] ") + Quoted(key) +
          " is not a setting";
    return false;
}

// The lines of `text`, each ended by LF, CRLF or CR (the last one by the end too).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            // Empty lines are kept too, because Parse takes line numbers from positions in this
            // list.
            lines.push_back(line);
            line.clear();
            // Skips the LF of a CRLF pair, so "a\r\nb" gives two lines and not an empty one
            // between them.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A text that ends with a line break adds no empty line after it.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Parses the whole text over `r`; 0 when every line was understood, else the
// first line that was not, with `error` saying why.
int Parse(const std::string& text, Reading& r, std::string& error) {
    std::string section;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        if (n == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // a UTF-8 byte order mark
        // Blanks go first, so an indented section, comment or setting is read like any other.
        line = Trimmed(line);
        const int number = static_cast<int>(n) + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A comment after a value starts with ";" after a space.
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == ';' && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line = Trimmed(line.substr(0, i));
                break;
            }
        }
        if (line[0] == '[') {
            // A lone "[" fails here as well, since its last character is not "]". That leaves at
            // least two characters for the size() - 2 below.
            if (line.back() != ']') {
                error = "\"" + Quoted(line) + "\" is not a [section]";
                return number;
            }
            section = Trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        // The first "=" or ":" divides the line, so the value may contain more of either: "a =
        // b:c" has the key "a" and the value "b:c".
        const std::size_t equals = line.find_first_of("=:");
        if (equals == std::string::npos || Trimmed(line.substr(0, equals)).empty()) {
            error = "\"" + Quoted(line) + "\" is neither a [section] nor a \"name = value\" line";
            return number;
        }
        const std::string key = Trimmed(line.substr(0, equals));
        const std::string value = Trimmed(line.substr(equals + 1));
        std::string why;
        // Stops at the first line refused. A key given twice is no error: each line is stored in
        // turn, so the last one holds.
        if (!Take(r, section, key, value, why)) {
            error = Quoted(key);
            error += ": ";
            error += why;
            return number;
        }
    }
    return 0;
}

// What the file is when it is not a regular file.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Reads a regular file of at most kMaxSettingsFileBytes whole, without waiting on
// anything that is not one. 1: read; 0: missing; -1: `why` says why not.
int ReadWhole(const std::string& path, std::string& text, std::string& why) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe, and
    // O_NOCTTY keeps a terminal from becoming the controlling one. The kind of file is checked
    // only after this, on the open descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file or folder counts as nothing set; other failures, such as no
        // permission, are reported.
        if (errno == ENOENT) return 0;
        why = std::strerror(errno);
        return -1;
    }
    struct stat info {};
    // Asks about the descriptor and not the path, so the answer is for the very file that will be
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = std::string("it is ") + KindOf(info.st_mode) + ", not a file";
        ::close(fd);
        return -1;
    }
    if (info.st_size > kMaxSettingsFileBytes) {
        why = "it is larger than " + std::to_string(kMaxSettingsFileBytes / 1024) + " KiB";
        ::close(fd);
        return -1;
    }
    text.clear();
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is tried again; it is not a failure of the file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is taken before the close, which could change errno.
            why = std::strerror(errno);
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, because the file can grow after fstat gave its size.
        if (static_cast<long>(text.size()) > kMaxSettingsFileBytes) {
            why = "it is larger than " + std::to_string(kMaxSettingsFileBytes / 1024) + " KiB";
            ::close(fd);
            return -1;
        }
    }
    ::close(fd);
    return 1;
}

// Empty for a null, empty or relative path, so callers need just one test for a folder they cannot
// use.
std::string Absolute(const char* text) { return text != nullptr && text[0] == '/' ? std::string(text) : std::string(); }

// These words must stay among those ParseSwitch accepts, or a saved file could not be read back.
const char* BoolText(bool on) { return on ? "on" : "off"; }

// The file a save replaces: `path`, or where its symlinks lead.
fs::path SaveTarget(const fs::path& path) {
    fs::path target = path;
    std::error_code error;
    // Renaming over a symlink would replace the link and leave the file it leads to unchanged, so
    // the links are followed first. The limit of 40 ends the loop when links lead round in a
    // circle.
    for (int i = 0; i < 40 && fs::is_symlink(fs::symlink_status(target, error)); ++i) {
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        // A relative link is resolved from the folder that holds the link, not from the current
        // one: /a/settings.ini leading to ../b/s.ini gives /a/../b/s.ini.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// Temporary files of saves that never reached their rename: left by a process
// that is no longer running (or by this one).
void RemoveLeftovers(const fs::path& target) {
    const std::string prefix = target.filename().string() + kSavingMark;
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // atol stops at the dash after the number: "settings.ini.saving-123-abcdef" gives 123. A
        // name with no number there gives 0.
        const long pid = std::atol(name.c_str() + prefix.size());
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH means it does
        // not; another error, such as no permission to signal it, means it may still be saving, so
        // its file stays. The test for pid <= 0 must come first, because kill gives such numbers a
        // meaning of their own.
        const bool gone = pid <= 0 || pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code ignored;
        // symlink_status does not follow links, so a link or a folder with a matching name is left
        // alone.
        if (gone && fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
    }
}

// A preference's value as settings.ini spells it.
std::string Written(const PreferenceRow& row, const Settings& s) {
    const int value = row.field.get(s);
    switch (row.kind) {
    case KeptAs::OnOff: return BoolText(value != 0);
    // The value must be a valid position in the row's names; TakePreference stores no other.
    case KeptAs::Name: return row.names[static_cast<std::size_t>(value)];
    case KeptAs::Number: return std::to_string(value);
    case KeptAs::Address: break;
    }
    return s.*row.text;
}

// Builds the whole file from the preference rows and then the games' choices. The keys and
// spellings must match what Take accepts, since one line refused makes the next load drop the
// whole file. That is also why the address is left out: in a user's file it is refused.
std::string SettingsText(const Settings& s) {
    std::string text = "# Classroom Games: the teacher's preferences, kept by the Chooser.\n";
    const char* section = nullptr;
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.kind == KeptAs::Address) continue;  // the school's, not the user's to keep
        // A heading is written whenever the section differs from the row before, so rows of one
        // section should stand together in the table. The names are compared as text, since equal
        // names need not share a pointer.
        if (section == nullptr || std::strcmp(section, row.section) != 0) {
            text.append(section == nullptr ? "" : "\n").append("[").append(row.section).append("]\n");
            section = row.section;
        }
        text.append(row.key).append(" = ").append(Written(row, s)).append("\n");
    }
    text += "\n# Each game's Setup choices for a switch user.\n";
    auto line = [&text](const char* key, const std::string& value) {
        text.append(key).append(" = ").append(value).append("\n");
    };
    for (int i = 0; i < kGameCount; ++i) {
        const platform::SetupChoices& c = s.choices[static_cast<std::size_t>(i)];
        // The same bits TakeChoice tests, so a game's section has just the keys it will accept
        // when read back. A game with no choices still gets its heading, which Parse allows.
        const unsigned f = kGames[i].choices;
        text.append("[").append(kGames[i].section).append("]\n");
        if ((f & kContinentsChoice) != 0) line("continents", ContinentList(c.continents));
        if ((f & kPairsChoice) != 0) line("pairs", std::to_string(c.pairCount));
        if ((f & kBiggestChoice) != 0) {
            line("biggest-first", std::to_string(c.biggestFirst));
            line("biggest-second", std::to_string(c.biggestSecond));
        }
        if ((f & kTablesChoice) != 0) line("tables", TableList(c.tables));
        if ((f & kSumsChoice) != 0) line("sums", std::to_string(c.sumCount));
        if ((f & kTargetChoice) != 0) line("target", std::to_string(c.target));
    }
    return text;
}

}  // namespace

// Copies from the switch user's choices just the fields each game offers; the others keep the
// initial values of SetupChoices.
GameChoices DefaultGameChoices() {
    const platform::SetupChoices all = platform::SwitchUserChoices();
    GameChoices choices{};
    for (int i = 0; i < kGameCount; ++i) {
        platform::SetupChoices& c = choices[static_cast<std::size_t>(i)];
        const unsigned f = kGames[i].choices;
        if ((f & kContinentsChoice) != 0) c.continents = all.continents;
        if ((f & kPairsChoice) != 0) c.pairCount = all.pairCount;
        if ((f & kBiggestChoice) != 0) {
            c.biggestFirst = all.biggestFirst;
            c.biggestSecond = all.biggestSecond;
        }
        if ((f & kSumsChoice) != 0) c.sumCount = all.sumCount;
        if ((f & kTablesChoice) != 0) c.tables = all.tables;
        if ((f & kTargetChoice) != 0) c.target = all.target;
    }
    return choices;
}

// Makes text from a file fit for a message: bytes outside printable ASCII become \xNN, so a tab
// shows as \x09 and a two-byte UTF-8 letter as two escapes. `limit` counts bytes of the input, not
// characters written, and "..." is added only when more bytes follow.
std::string Quoted(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t shown = 0;
    // Unsigned, so bytes from 0x80 up compare as greater than "~" and are not negative numbers.
    for (unsigned char c : text) {
        if (shown == limit) return out + "...";
        if (c < ' ' || c > '~') {
            // Room for the backslash, the x, two hex digits and the closing zero.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
        ++shown;
    }
    return out;
}

// With XDG_CONFIG_HOME unset and HOME at /home/u, the user's path is
// /home/u/.config/classroom-games/settings.ini. If neither gives an absolute folder the path stays
// empty; LoadSettings then skips it and SaveSettings refuses.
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
    // The fallback is for a variable that is unset or empty. One that lists only relative folders
    // gives no system-wide files at all.
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/etc/xdg";
    for (const std::string& folder : Pieces(list, ':')) {
        // Kept in the order listed, most important first; LoadSettings relies on that order.
        if (!folder.empty() && folder[0] == '/') paths.system.push_back(folder + "/" + kFolder + "/" + kFileName);
    }
    return paths;
}

// Takes a file as a whole or not at all: on false, `settings` is as the caller passed it and
// `message` says why. A missing file is a success that changes nothing.
bool ReadSettingsFile(const std::string& path, bool systemWide, Settings& settings, std::string& message) {
    std::string text;
    std::string why;
    const int read = ReadWhole(path, text, why);
    if (read == 0) return true;  // nothing set there
    if (read < 0) {
        message = "cannot read the settings file " + path + ": " + why + "; using the defaults";
        return false;
    }
    Reading reading;
    reading.settings = settings;
    reading.systemWide = systemWide;
    std::string error;
    const int line = Parse(text, reading, error);
    if (line == 0) {
        settings = reading.settings;
        return true;
    }
    message = "the settings file " + path + " was not used: line " + std::to_string(line) + ", " + error +
              "; using the defaults";
    return false;
}

// Layers the files from least to most important, each overriding just the keys it sets. One that
// fails adds a message and is passed over, and the rest are still read.
LoadResult LoadSettings(const SettingsPaths& paths) {
    LoadResult result;
    std::string message;
    // Read backwards so the folder listed first has the last word: for "/a:/b", /b is read and
    // then /a over it.
    for (auto it = paths.system.rbegin(); it != paths.system.rend(); ++it) {
        if (!ReadSettingsFile(*it, true, result.settings, message)) result.messages.push_back(message);
    }
    if (!paths.user.empty() && !ReadSettingsFile(paths.user, false, result.settings, message)) {
        result.messages.push_back(message);
    }
    return result;
}

// Writes a temporary file in the target's folder and renames it over the target, so a reader finds
// either the old file or the new one, never half of one. Being in the same folder keeps both on
// one file system, which rename needs.
bool SaveSettings(const std::string& path, const Settings& s, std::string& message) {
    if (path.empty()) {
        message = "cannot keep the settings: neither XDG_CONFIG_HOME nor HOME names a folder";
        return false;
    }
    const fs::path target = SaveTarget(path);
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) {
        message = "cannot keep the settings in " + path + ": cannot make the folder " + target.parent_path().string() +
                  ": " + error.message();
        return false;
    }
    // Must come before this save makes its own temporary file, because files with this process's
    // number are removed too.
    RemoveLeftovers(target);
    const std::string bytes = SettingsText(s);

    mode_t mode = 0644;
    struct stat existing {};
    // An existing file keeps its permissions; a new one gets 0644.
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) mode = existing.st_mode & 07777;

    std::string temporary = target.string() + kSavingMark + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp replaces the XXXXXX in place, so from here `temporary` holds the real name that the
    // rename and the unlink need.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "cannot keep the settings in " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkostemp makes the file readable by its owner alone, so the mode has to be set. fchmod also
    // ignores the umask, so the mode is exactly the one chosen.
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        // A write may take only part of the bytes, so each round goes on from where the last one
        // stopped.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an empty or partial file.
    ok = ok && ::fsync(fd) == 0;
    // Kept before close, which may change errno.
    const int writeError = errno;
    // close stands first so that the descriptor is closed even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), target.c_str()) != 0) {
        // With `ok` still true it was the rename that failed, and errno is its own; otherwise the
        // error kept earlier applies.
        const int why = ok ? errno : writeError;
        ::unlink(temporary.c_str());
        message = "cannot keep the settings in " + path + ": " + std::strerror(why);
        return false;
    }
    // A folder that cannot be opened is passed over, since the new file is already in place and
    // the save has succeeded.
    if (const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);  // the rename itself survives a power cut
        ::close(folder);
    }
    return true;
}

// Gathers what a game is started with: each row that has a `hand` function copies its own
// preference, so a new preference is passed on by giving its row one.
platform::Handover HandoverOf(const Settings& s, int game) {
    platform::Handover h;
    for (const PreferenceRow& row : PreferenceRows()) {
        if (row.hand != nullptr) row.hand(s, h);
    }
    // The Setup choices go along only for a switch user and a valid game number; with -1, for
    // example, the Handover keeps its initial choices.
    if (s.switchUser && game >= 0 && game < kGameCount) h.choices = s.choices[static_cast<std::size_t>(game)];
    return h;
}

}  // namespace chooser
