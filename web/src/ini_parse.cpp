// The one entry point of the INI reader the Chooser uses (ini.h's ini_parse_stream),
// for the browser build, where the system's library cannot be linked. It reads as
// the Debian build of that library is configured: ';' and '#' start a comment line,
// " ;" starts a comment after a value, "name = value" or "name: value", [section]
// lines, an indented line continues the previous value, a byte-order mark at the
// start is skipped, lines of up to 200 bytes. It returns 0, or the number of the
// first line in error (handler refused it, or not a section or a name = value
// line), after reading every line.
#include <cctype>
#include <cstring>
#include <string>

#include "ini.h"

namespace {

std::string Trim(const std::string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

// Where the first of `chars`, or an inline comment (';' after white space), is.
std::size_t FindOrComment(const std::string& s, const char* chars) {
    bool afterSpace = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((chars != nullptr && std::strchr(chars, s[i]) != nullptr) || (afterSpace && s[i] == ';')) return i;
        afterSpace = std::isspace(static_cast<unsigned char>(s[i])) != 0;
    }
    return std::string::npos;
}

}  // namespace

extern "C" int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user) {
    char buffer[INI_MAX_LINE];
    std::string section, previousName;
    int lineNumber = 0, error = 0;
    while (reader(buffer, INI_MAX_LINE, stream) != nullptr) {
        ++lineNumber;
        std::string raw = buffer;
        if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (!previousName.empty() && std::isspace(static_cast<unsigned char>(raw[0]))) {
            std::string value = line;
            const std::size_t comment = FindOrComment(value, nullptr);
            if (comment != std::string::npos) value = Trim(value.substr(0, comment));
            if (!handler(user, section.c_str(), previousName.c_str(), value.c_str()) && error == 0) error = lineNumber;
            continue;
        }
        if (line[0] == '[') {
            const std::size_t end = FindOrComment(line.substr(1), "]");
            if (end != std::string::npos && line[1 + end] == ']') {
                section = line.substr(1, end);
                previousName.clear();
            } else if (error == 0) {
                error = lineNumber;
            }
            continue;
        }
        const std::size_t split = FindOrComment(line, "=:");
        if (split == std::string::npos || (line[split] != '=' && line[split] != ':')) {
            if (error == 0) error = lineNumber;
            continue;
        }
        const std::string name = Trim(line.substr(0, split));
        std::string value = line.substr(split + 1);
        const std::size_t comment = FindOrComment(value, nullptr);
        if (comment != std::string::npos) value = value.substr(0, comment);
        value = Trim(value);
        previousName = name;
        if (!handler(user, section.c_str(), name.c_str(), value.c_str()) && error == 0) error = lineNumber;
    }
    return error;
}
