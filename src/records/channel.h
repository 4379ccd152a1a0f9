// What a game started by the Chooser tells it about its board, line by line, through a
// pipe the Chooser passes as the descriptor named in GAMES_RECORD_FD. A game started
// by hand has no such variable and writes nothing.
//
// The lines (ASCII, words separated by one space, each line at most kMaxLineLength
// bytes with its newline):
//   records 1                                         first: the format and its version
//   start GAME [KEY=VALUE ...]                        a board starts, with its Setup choices
//   pick AT_MS TURN_MS right|wrong mouse|switch       AT_MS since the board's start,
//                                                     TURN_MS since the start of its turn
//   ignored AT_MS REASON mouse|switch                 a press that picked nothing, and why
//   dropped COUNT                                     COUNT lines before this one were lost
//   end finished|left|closed                          the board is over
// GAME is letters (at most 32), KEY lower-case letters, digits and '-' (at most 32),
// VALUE letters, digits and ",._-" (at most 64), REASON as KEY; at most 16 choices;
// times at most 86400000.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/event.h"

namespace records {

inline constexpr const char* kRecordFdVariable = "GAMES_RECORD_FD";
constexpr std::size_t kMaxLineLength = 512;
constexpr std::uint32_t kMaxEventMs = 86400000;

// ---- The game's side -------------------------------------------------------------

// Writes a game's lines. It never blocks and never stops the game: a line the pipe
// has no room for is dropped and counted (and the count sent when there is room
// again), a Chooser that has gone away ends the writing, and SIGPIPE is ignored.
class ChannelWriter {
public:
    // The descriptor of GAMES_RECORD_FD, when it names a pipe open for writing;
    // otherwise a writer that writes nothing.
    static ChannelWriter FromEnvironment();
    explicit ChannelWriter(int fd = -1);  // takes `fd` over (-1: writes nothing)
    ~ChannelWriter();
    ChannelWriter(ChannelWriter&& other) noexcept;
    ChannelWriter& operator=(ChannelWriter&& other) noexcept;

    bool Active() const { return fd_ >= 0; }
    // `setup`: the game's Setup choices, "KEY=VALUE" words separated by spaces.
    void BoardStarted(std::string_view game, std::string_view setup);
    void Picked(const Pick& pick);
    void Ignored(const IgnoredPress& press);
    void BoardEnded(Ending ending);                     // finished, left or closed
    std::uint64_t Dropped() const { return dropped_; }  // lines lost in all

private:
    void Write(std::string line);
    int fd_ = -1;
    bool headerSent_ = false;
    std::uint64_t dropped_ = 0;
    std::uint64_t unreported_ = 0;  // dropped since the last "dropped" line
};

// ---- The Chooser's side ----------------------------------------------------------

// A pipe for one game: the read end non-blocking, both close-on-exec.
struct ChannelPipe {
    int readFd = -1;
    int writeFd = -1;
};
bool OpenChannelPipe(ChannelPipe* pipe);
// In the child, between fork and exec (async-signal-safe): the write end stays open
// across exec. The game's environment then gets RecordFdAssignment(writeFd).
bool KeepForGame(int writeFd);
std::string RecordFdAssignment(int writeFd);  // "GAMES_RECORD_FD=N"

struct ChannelEvent {
    enum class Kind { Start, Pick, Ignored, Dropped, End };
    Kind kind = Kind::Start;
    std::string game;                  // Start
    std::string setup;                 // Start: the choices, as sent
    Pick pick;                         // Pick
    IgnoredPress press;                // Ignored
    std::uint64_t dropped = 0;         // Dropped
    Ending ending = Ending::Finished;  // End
};

// One line (without its newline) as an event; false, with why, for anything else.
bool ParseChannelLine(std::string_view line, ChannelEvent* event, std::string* why);

// Reads a game's lines as they come. The game is not trusted: lines are bounded,
// parsed strictly, and what is not a line of the format is skipped, counted, and
// described once in Problem().
class ChannelReader {
public:
    explicit ChannelReader(int fd = -1);  // takes the read end over
    ~ChannelReader();
    ChannelReader(const ChannelReader&) = delete;
    ChannelReader& operator=(const ChannelReader&) = delete;

    int Fd() const { return fd_; }  // for poll(): readable when there is something
    // Reads what has come (at most kMaxReadBytes a call, so a game that floods the
    // pipe cannot hold up the Chooser) and adds its events to `events`. False once
    // the game has closed its end (then everything has been read).
    bool Poll(std::vector<ChannelEvent>& events);
    static constexpr std::size_t kMaxReadBytes = 65536;

    const std::string& Problem() const { return problem_; }
    int RejectedLines() const { return rejected_; }

private:
    void Take(std::string_view line, std::vector<ChannelEvent>& events);
    void Reject(const std::string& why);
    int fd_ = -1;
    std::string partial_;
    bool skipping_ = false;  // inside a line that was too long, up to its newline
    bool headerSeen_ = false;
    std::string problem_;
    int rejected_ = 0;
};

}  // namespace records
