/*
 * Carries a board's events through a pipe as lines of text and turns them back into events at the
 * other end. The launching side opens the pipe with OpenChannelPipe and calls KeepForGame in the
 * child; the started game finds the descriptor through FromEnvironment. ChannelWriter's event
 * methods each build one line and hand it to Write, which sends the header and any loss count
 * ahead of it. ChannelReader::Poll gathers bytes into lines, Take holds out for the header, and
 * ParseChannelLine makes the events. Both sides share the header text, the length limit and the
 * word layouts, so a change to one needs the other.
 */
#include "records/channel.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "records/text.h"

namespace records {

namespace {

constexpr const char* kHeader = "records 1";
constexpr std::size_t kMaxChoices = 16;

// An empty word fails here, so callers need no check of their own for a missing key, value or
// name.
bool AllOf(std::string_view word, std::size_t most, bool (*good)(char)) {
    if (word.empty() || word.size() > most) return false;
    for (char c : word) {
        if (!good(c)) return false;
    }
    return true;
}
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool KeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }
bool ValueChar(char c) { return Letter(c) || (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '_' || c == '-'; }

// Compared at 64 bits before narrowing: 4294967297 is refused instead of wrapping to 1. `ms` is
// left alone on failure.
bool ParseMs(std::string_view word, std::uint32_t* ms) {
    std::int64_t value = 0;
    if (!ParseInt(word, &value) || value > kMaxEventMs) return false;
    *ms = static_cast<std::uint32_t>(value);
    return true;
}

bool ParseInput(std::string_view word, Input* input) {
    if (word == "mouse") {
        *input = Input::Mouse;
    } else if (word == "switch") {
        *input = Input::Switch;
    } else {
        return false;
    }
    return true;
}

// Splits at the first '='. A second one lands in the value, where ValueChar refuses it, so "a=b=c"
// fails, as do "a=" and "=b".
bool ParseChoice(std::string_view word) {
    const std::size_t equals = word.find('=');
    return equals != std::string_view::npos && AllOf(word.substr(0, equals), 32, KeyChar) &&
           AllOf(word.substr(equals + 1), 64, ValueChar);
}

// Returns false so that a caller can set the reason and fail in one statement.
bool Refuse(std::string* why, const char* text) {
    *why = text;
    return false;
}

}  // namespace

// Checks the word count before touching any word after the verb. `event` is reset first but may be
// partly filled when a later word fails, so its contents count only when the result is true.
bool ParseChannelLine(std::string_view line, ChannelEvent* event, std::string* why) {
    const std::vector<std::string> w = SplitWords(line);
    const std::string& verb = w[0];
    *event = ChannelEvent{};
    if (verb == "start") {
        if (w.size() < 2 || w.size() > 2 + kMaxChoices)
            return Refuse(why, "a start line needs a game and at most 16 choices");
        if (!AllOf(w[1], 32, Letter)) return Refuse(why, "a game's name is letters only");
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (!ParseChoice(w[i])) return Refuse(why, "a choice is KEY=VALUE");
        }
        event->kind = ChannelEvent::Kind::Start;
        event->game = w[1];
        // The choices are cut from the line itself, not rejoined from the words; the 2 stands for
        // the single space after each of the first two words. For "start Chess level=3" the offset
        // is 5 + 5 + 2 = 12, where "level=3" begins.
        event->setup = w.size() > 2 ? std::string(line.substr(w[0].size() + w[1].size() + 2)) : std::string();
        return true;
    }
    if (verb == "pick") {
        if (w.size() != 5 || !ParseMs(w[1], &event->pick.atMs) || !ParseMs(w[2], &event->pick.turnMs) ||
            (w[3] != "right" && w[3] != "wrong") || !ParseInput(w[4], &event->pick.by)) {
            return Refuse(why, "a pick line is: pick AT_MS TURN_MS right|wrong mouse|switch");
        }
        event->kind = ChannelEvent::Kind::Pick;
        event->pick.right = w[3] == "right";
        return true;
    }
    if (verb == "ignored") {
        if (w.size() != 4 || !ParseMs(w[1], &event->press.atMs) || !AllOf(w[2], 32, KeyChar) ||
            !ParseInput(w[3], &event->press.by)) {
            return Refuse(why, "an ignored line is: ignored AT_MS REASON mouse|switch");
        }
        event->kind = ChannelEvent::Kind::Ignored;
        event->press.reason = w[2];
        return true;
    }
    if (verb == "dropped") {
        std::int64_t count = 0;
        if (w.size() != 2 || !ParseInt(w[1], &count) || count == 0)
            return Refuse(why, "a dropped line is: dropped COUNT");
        event->kind = ChannelEvent::Kind::Dropped;
        event->dropped = static_cast<std::uint64_t>(count);
        return true;
    }
    if (verb == "end") {
        if (w.size() != 2) return Refuse(why, "an end line is: end finished|left|closed");
        if (w[1] == "finished") {
            event->ending = Ending::Finished;
        } else if (w[1] == "left") {
            event->ending = Ending::Left;
        } else if (w[1] == "closed") {
            event->ending = Ending::Closed;
        } else {
            return Refuse(why, "an end line is: end finished|left|closed");
        }
        event->kind = ChannelEvent::Kind::End;
        return true;
    }
    return Refuse(why, "not a line of the records");
}

// ---- The writer ----------------------------------------------------------------------

ChannelWriter ChannelWriter::FromEnvironment() {
    const char* value = std::getenv(kRecordFdVariable);
    std::int64_t fd = 0;
    // Numbers below 3 are the standard streams, which must not be taken over and later closed by
    // the writer.
    if (value == nullptr || !ParseInt(value, &fd) || fd < 3 || fd > 65535) return ChannelWriter();
    const int descriptor = static_cast<int>(fd);
    struct stat info {};
    const int flags = fcntl(descriptor, F_GETFL);
    // Only a pipe's write end: a number that happens to name another open file (a
    // stale variable, a typo) must not get the records written into it.
    if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY || fstat(descriptor, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        return ChannelWriter();
    }
    return ChannelWriter(descriptor);
}

ChannelWriter::ChannelWriter(int fd) : fd_(fd) {
    if (fd_ < 0) return;
    // Without O_NONBLOCK a full pipe would stall the game inside write(); with it, write() fails
    // with EAGAIN and the line is counted as dropped.
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
    // A Chooser that has gone away must not end the game.
    struct sigaction current {};
    // Only the default action is replaced, so a handler the program installed stays. The change
    // holds for the whole process and outlasts this writer.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, nullptr);
    }
}

ChannelWriter::~ChannelWriter() {
    if (fd_ >= 0) close(fd_);
}

ChannelWriter::ChannelWriter(ChannelWriter&& other) noexcept
    : fd_(other.fd_), headerSent_(other.headerSent_), dropped_(other.dropped_), unreported_(other.unreported_) {
    // Leaves one owner for the descriptor; otherwise both destructors would close it.
    other.fd_ = -1;
}

ChannelWriter& ChannelWriter::operator=(ChannelWriter&& other) noexcept {
    // Assigning a writer to itself would otherwise close the very descriptor it keeps.
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.fd_;
        headerSent_ = other.headerSent_;
        dropped_ = other.dropped_;
        unreported_ = other.unreported_;
        other.fd_ = -1;
    }
    return *this;
}

// Sends up to three pieces in a fixed order: the header once, the count of lines lost so far, then
// the line. With three lines lost, the next call sends "dropped 3" first, so the reader learns of
// the gap where it happened. If a piece does not fit, the rest waits and the current line joins
// the losses.
void ChannelWriter::Write(std::string line) {
    if (fd_ < 0) return;
    // Each line is far below PIPE_BUF, so a write puts all of it in the pipe or none.
    auto send = [this](const std::string& text) {
        while (true) {
            if (write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size())) return true;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {  // EPIPE: the Chooser is gone
                close(fd_);
                fd_ = -1;
            }
            return false;
        }
    };
    if (!headerSent_) {
        if (!send(std::string(kHeader) + "\n")) {
            // send() sets fd_ to -1 when the pipe has failed, so only losses to a full pipe are
            // counted. The count is of the caller's line, not of the header.
            if (fd_ >= 0) ++dropped_, ++unreported_;
            return;
        }
        headerSent_ = true;
    }
    if (unreported_ > 0) {
        if (!send("dropped " + std::to_string(unreported_) + "\n")) {
            if (fd_ >= 0) ++dropped_, ++unreported_;
            return;
        }
        unreported_ = 0;
    }
    line += '\n';
    if (line.size() > kMaxLineLength) line = "dropped 1\n";  // cannot happen with the frame's words
    if (!send(line) && fd_ >= 0) ++dropped_, ++unreported_;
}

void ChannelWriter::BoardStarted(std::string_view game, std::string_view setup) {
    std::string line = "start ";
    line += game;
    if (!setup.empty()) {
        line += ' ';
        line += setup;
    }
    Write(std::move(line));
}

void ChannelWriter::Picked(const Pick& pick) {
    Write("pick " + std::to_string(pick.atMs) + " " + std::to_string(pick.turnMs) +
          (pick.right ? " right " : " wrong ") + InputName(pick.by));
}

void ChannelWriter::Ignored(const IgnoredPress& press) {
    Write("ignored " + std::to_string(press.atMs) + " " + press.reason + " " + InputName(press.by));
}

void ChannelWriter::BoardEnded(Ending ending) {
    // The format has words for three endings only, so Abnormal goes out as Closed.
    Write(std::string("end ") + EndingName(ending == Ending::Abnormal ? Ending::Closed : ending));
}

// ---- The Chooser's side ----------------------------------------------------------------

bool OpenChannelPipe(ChannelPipe* channel) {
    int ends[2];
    // Setting close-on-exec as the pipe is made leaves no moment when another thread's fork and
    // exec could inherit the ends. Only the read end is made non-blocking here; ChannelWriter does
    // it for its own.
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    channel->readFd = ends[0];
    channel->writeFd = ends[1];
    return true;
}

// The child has its own descriptor flags, so clearing close-on-exec there leaves the parent's copy
// as it was.
bool KeepForGame(int writeFd) {
    const int flags = fcntl(writeFd, F_GETFD);
    return flags >= 0 && fcntl(writeFd, F_SETFD, flags & ~FD_CLOEXEC) == 0;
}

std::string RecordFdAssignment(int writeFd) { return std::string(kRecordFdVariable) + "=" + std::to_string(writeFd); }

ChannelReader::ChannelReader(int fd) : fd_(fd) {}

ChannelReader::~ChannelReader() {
    if (fd_ >= 0) close(fd_);
}

void ChannelReader::Reject(const std::string& why) {
    ++rejected_;
    // Keeps the first reason only; later ones just raise the count.
    if (problem_.empty()) problem_ = "The game sent records that were not understood and were skipped: " + why + ".";
}

// Until the exact header arrives, each line is rejected, even a well-formed one. The header itself
// yields no event.
void ChannelReader::Take(std::string_view line, std::vector<ChannelEvent>& events) {
    if (!headerSeen_) {
        if (line == kHeader) {
            headerSeen_ = true;
        } else {
            Reject("the first line was not \"records 1\"");
        }
        return;
    }
    ChannelEvent event;
    std::string why;
    if (ParseChannelLine(line, &event, &why)) {
        events.push_back(std::move(event));
    } else {
        Reject(why);
    }
}

// A line may arrive in pieces, so partial_ carries its beginning over to the next call. Events can
// be added even when the result is false, because the last lines and the closing may be met in one
// call; callers must handle them first. The end shows only when each copy of the write end is
// closed, the launching side's included.
bool ChannelReader::Poll(std::vector<ChannelEvent>& events) {
    if (fd_ < 0) return false;
    char buffer[4096];
    std::size_t total = 0;
    while (total < kMaxReadBytes) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) {  // the game has closed its end (or the pipe failed)
            if (!partial_.empty() && !skipping_) Reject("the last line had no end");
            partial_.clear();
            close(fd_);
            fd_ = -1;
            return false;
        }
        total += static_cast<std::size_t>(n);
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!skipping_) Take(partial_, events);
                skipping_ = false;
                partial_.clear();
            } else if (!skipping_) {
                const auto byte = static_cast<unsigned char>(c);
                // The 1 is for the newline: 511 characters are accepted, making 512 bytes with it,
                // and the 512th is refused. Tabs and carriage returns are refused too.
                if (partial_.size() + 1 >= kMaxLineLength || byte < 0x20 || byte > 0x7E) {
                    Reject(byte < 0x20 || byte > 0x7E ? "a line held a byte that is not plain text"
                                                      : "a line was too long");
                    // Drops the rest of the line unread, so one bad line is rejected once and
                    // reading resumes after its newline.
                    skipping_ = true;
                    partial_.clear();
                } else {
                    partial_ += c;
                }
            }
        }
    }
    // The limit was reached, and the pipe may still hold more for the next call.
    return true;
}

}  // namespace records
