// One game started by the Chooser, recorded: its channel read into the store.
//
// The Chooser makes the pipe (OpenChannelPipe), starts the game with the write end
// (KeepForGame, RecordFdAssignment), closes its own copy of the write end, and then:
//   GameRecording recording(store, readFd, pupil, "Twinplus", preferences);
//   ... recording.Poll(nowMs) from its loop, whenever the read end is readable ...
//   recording.GameEnded(abnormally, nowMs) once waitpid says the game has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/channel.h"
#include "records/store.h"

namespace records {

class GameRecording {
public:
    // `preferences`: the preferences in force, "key=value" words, as the Chooser
    // handed them over.
    GameRecording(Store& store, int readFd, const Pupil& pupil, std::string game, std::string preferences);
    ~GameRecording();  // as GameEnded(false, the time now)
    GameRecording(const GameRecording&) = delete;
    GameRecording& operator=(const GameRecording&) = delete;

    int Fd() const { return reader_.Fd(); }
    // Reads what the game has sent and records it; `nowMs` is the wall clock.
    void Poll(std::int64_t nowMs);
    // The game has ended (`abnormally`: by a signal or a failure exit). Reads what is
    // left; a board still open ends "abnormal" when the game did not end well, and
    // "closed" otherwise.
    void GameEnded(bool abnormally, std::int64_t nowMs);

    // What was not understood ("" when everything was), for the Chooser's log.
    const std::string& Problem() const { return reader_.Problem(); }
    std::uint64_t DroppedByGame() const { return dropped_; }

private:
    void Take(const ChannelEvent& event, std::int64_t nowMs);
    Store& store_;
    ChannelReader reader_;
    Pupil pupil_;
    std::string game_;
    std::string preferences_;
    bool boardOpen_ = false;
    bool ended_ = false;
    BoardId board_ = 0;
    std::uint64_t dropped_ = 0;
};

// The wall clock in milliseconds since 1970.
std::int64_t WallClockMs();

}  // namespace records
