// What the tests of a game's records share: the pipe a game is handed through the
// environment, and its lines read back with the Chooser's reader.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/channel.h"

namespace game_channel {

// The environment a game reads its handover from, set for one test and cleared after.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& values) : values_(values) {
        for (const auto& [name, value] : values_) setenv(name.c_str(), value.c_str(), 1);
    }
    ~Environment() {
        for (const auto& entry : values_) unsetenv(entry.first.c_str());
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<std::string, std::string> values_;
};

// A pipe as the Chooser makes it for a game: the write end kept across exec, its
// number in GAMES_RECORD_FD. The game takes the write end over and closes it.
class HandedPipe {
public:
    HandedPipe() {
        EXPECT_TRUE(records::OpenChannelPipe(&ends_));
        EXPECT_TRUE(records::KeepForGame(ends_.writeFd));
        const std::string assignment = records::RecordFdAssignment(ends_.writeFd);
        setenv(records::kRecordFdVariable, assignment.substr(assignment.find('=') + 1).c_str(), 1);
    }
    ~HandedPipe() {
        unsetenv(records::kRecordFdVariable);
        if (ends_.readFd >= 0) close(ends_.readFd);
    }
    HandedPipe(const HandedPipe&) = delete;
    HandedPipe& operator=(const HandedPipe&) = delete;

    int WriteFd() const { return ends_.writeFd; }
    int ReadFd() const { return ends_.readFd; }
    // The read end, for a reader that takes it over.
    int TakeReadFd() {
        const int fd = ends_.readFd;
        ends_.readFd = -1;
        return fd;
    }

private:
    records::ChannelPipe ends_;
};

// A line as the reader understood it, written out again.
inline std::string LineOf(const records::ChannelEvent& e) {
    using Kind = records::ChannelEvent::Kind;
    switch (e.kind) {
    case Kind::Start: return "start " + e.game + (e.setup.empty() ? "" : " " + e.setup);
    case Kind::Pick:
        return "pick " + std::to_string(e.pick.atMs) + " " + std::to_string(e.pick.turnMs) +
               (e.pick.right ? " right " : " wrong ") + records::InputName(e.pick.by);
    case Kind::Ignored:
        return "ignored " + std::to_string(e.press.atMs) + " " + e.press.reason + " " + records::InputName(e.press.by);
    case Kind::Dropped: return "dropped " + std::to_string(e.dropped);
    case Kind::End: return std::string("end ") + records::EndingName(e.ending);
    }
    return "?";
}

// Everything the game wrote, once it has closed its end, through the Chooser's reader:
// every line must be understood.
inline std::vector<std::string> ReadLines(int readFd) {
    records::ChannelReader reader(readFd);
    std::vector<records::ChannelEvent> events;
    while (true) {
        pollfd ready{reader.Fd(), POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) {
            ADD_FAILURE() << "the game's end of the pipe is still open";
            break;
        }
        if (!reader.Poll(events)) break;
    }
    EXPECT_EQ(reader.Problem(), "");
    EXPECT_EQ(reader.RejectedLines(), 0);
    std::vector<std::string> lines;
    for (const auto& event : events) lines.push_back(LineOf(event));
    return lines;
}

}  // namespace game_channel
