/*
 * Formats each diagnostic line, prints it to stderr and appends it to one process-wide record,
 * which is read and emptied under the same lock.
 */
#include "platform/report.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

// The audio thread may report too, so the record has its own lock.
struct ReportRecord {
    std::mutex mutex;
    std::vector<std::string> lines;
};

ReportRecord& Record() {
    static ReportRecord record;
    return record;
}

}  // namespace

void Report(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up `args`, so the second pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra byte is the string's own terminator. A negative length, a format error, leaves the
    // line empty.
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);

    ReportRecord& record = Record();
    const std::lock_guard<std::mutex> lock(record.mutex);
    // Printed under the lock, so stderr and the record keep the same order.
    std::fprintf(stderr, "%s\n", line.c_str());
    record.lines.push_back(std::move(line));
}

std::vector<std::string> Reports() {
    ReportRecord& record = Record();
    const std::lock_guard<std::mutex> lock(record.mutex);
    return record.lines;
}

void ResetReports() {
    ReportRecord& record = Record();
    const std::lock_guard<std::mutex> lock(record.mutex);
    record.lines.clear();
}

}  // namespace platform
