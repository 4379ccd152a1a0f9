// Small text helpers of the records: words, strict numbers, percent-encoding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// The words of `line`, split at single spaces (an empty word where two meet).
std::vector<std::string> SplitWords(std::string_view line);
// A decimal number of at most 15 digits, no sign, no leading zero (but "0").
bool ParseInt(std::string_view text, std::int64_t* value);
// Every byte outside [A-Za-z0-9=,._-] as %XX, so that any text is one word; the
// empty text as "%".
std::string PercentEncode(std::string_view text);
std::string PercentDecode(std::string_view word);

}  // namespace records
