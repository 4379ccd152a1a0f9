// The window system's one diagnostics channel (not for programs).
//
// Every message the platform gives — a font that is missing, a window that cannot
// open, a picture that cannot be written — goes through Report: one line on stderr,
// and the same line kept in a record that tests read. The record is emptied when
// the platform is reset, so each run (and each test) sees only its own messages.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Prints one line, formatted as printf does, to stderr (the newline is added here)
// and keeps it, without the newline, in the record.
[[gnu::format(printf, 1, 2)]] void Report(const char* format, ...);

// The lines reported since the last reset, oldest first.
std::vector<std::string> Reports();

// Empties the record (ResetPlatform does this too).
void ResetReports();

}  // namespace platform
