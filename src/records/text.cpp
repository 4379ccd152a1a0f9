/*
 * Escapes free text into single words and reads words and numbers back, so that a space can
 * separate fields on a line. PercentEncode emits no space, which lets SplitWords cut a line first
 * and PercentDecode restore each word afterwards. Number parsing is strict, while decoding keeps a
 * malformed escape as it stands.
 */
#include "records/text.h"

#include "records/event.h"

namespace records {

const char* EndingName(Ending ending) {
    switch (ending) {
    case Ending::Finished: return "finished";
    case Ending::Left: return "left";
    case Ending::Closed: return "closed";
    case Ending::Abnormal: return "abnormal";
    }
    // Reached only when no case matches, as with an integer cast to Ending.
    return "abnormal";
}

const char* InputName(Input input) { return input == Input::Switch ? "switch" : "mouse"; }

// The result holds at least one word: an empty line gives one empty word, and "a " gives "a" and
// "".
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        words.emplace_back(line.substr(start, space == std::string_view::npos ? line.npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return words;
}

bool ParseInt(std::string_view text, std::int64_t* value) {
    // Fifteen digits stay far below the int64 limit, so the loop needs no overflow check. On
    // failure *value is left untouched.
    if (text.empty() || text.size() > 15 || (text.size() > 1 && text[0] == '0')) return false;
    std::int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

namespace {

bool Plain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '=' || c == ',' ||
           c == '.' || c == '_' || c == '-';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    // A bare "%" cannot be mistaken for a literal percent sign, which encodes as "%25".
    if (text.empty()) return "%";
    static const char kHex[] = "0123456789ABCDEF";
    std::string word;
    // Unsigned, so that a byte above 127 still gives table indexes 0 to 15: 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        if (Plain(c)) {
            word += static_cast<char>(c);
        } else {
            word += '%';
            word += kHex[c >> 4];
            word += kHex[c & 15];
        }
    }
    return word;
}

std::string PercentDecode(std::string_view word) {
    if (word == "%") return "";
    std::string text;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Both digits must be present: "%41" gives "A", while a trailing "%4" is copied literally.
        if (word[i] == '%' && i + 2 < word.size() && HexValue(word[i + 1]) >= 0 && HexValue(word[i + 2]) >= 0) {
            text += static_cast<char>(HexValue(word[i + 1]) * 16 + HexValue(word[i + 2]));
            i += 2;
        } else {
            text += word[i];
        }
    }
    return text;
}

}  // namespace records
