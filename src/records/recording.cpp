/*
 * Turns the events read from a game's channel into calls on the store, with at most one board open
 * at a time. Poll and GameEnded pass the events to Take in the order they were read: a Start gives
 * board_ the id under which later picks, ignored presses and the end are recorded. GameEnded
 * empties the reader once and then closes a board still open.
 */
#include "records/recording.h"

#include <chrono>
#include <vector>

namespace records {

std::int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

GameRecording::GameRecording(Store& store, int readFd, const Pupil& pupil, std::string game, std::string preferences)
    : store_(store), reader_(readFd), pupil_(pupil), game_(std::move(game)), preferences_(std::move(preferences)) {}

GameRecording::~GameRecording() {
    if (!ended_) GameEnded(false, WallClockMs());
}

void GameRecording::Take(const ChannelEvent& event, std::int64_t nowMs) {
    using Kind = ChannelEvent::Kind;
    switch (event.kind) {
    case Kind::Start:
        if (event.game != game_) return;  // not the game that was started: not believed
        // A second Start with no End between them: the old id is about to be overwritten, and its
        // board could then no longer be ended.
        if (boardOpen_) store_.EndBoard(board_, Ending::Abnormal, nowMs);
        board_ = store_.StartBoard(BoardStart{pupil_.id, pupil_.name, game_, event.setup, preferences_, nowMs});
        boardOpen_ = true;
        break;
    case Kind::Pick:
        if (boardOpen_) store_.RecordPick(board_, event.pick);
        break;
    case Kind::Ignored:
        if (boardOpen_) store_.RecordIgnored(board_, event.press);
        break;
    case Kind::Dropped: dropped_ += event.dropped; break;
    case Kind::End:
        if (boardOpen_) store_.EndBoard(board_, event.ending, nowMs);
        boardOpen_ = false;
        break;
    }
}

void GameRecording::Poll(std::int64_t nowMs) {
    std::vector<ChannelEvent> events;
    reader_.Poll(events);
    for (const ChannelEvent& event : events) Take(event, nowMs);
}

void GameRecording::GameEnded(bool abnormally, std::int64_t nowMs) {
    if (ended_) return;
    ended_ = true;
    // The game has ended, so its end of the pipe is closed: everything it wrote is there.
    std::vector<ChannelEvent> events;
    while (reader_.Poll(events)) {
        if (events.empty()) break;
        for (const ChannelEvent& event : events) Take(event, nowMs);
        events.clear();
    }
    // The Poll that returned false may still have filled events.
    for (const ChannelEvent& event : events) Take(event, nowMs);
    if (boardOpen_) store_.EndBoard(board_, abnormally ? Ending::Abnormal : Ending::Closed, nowMs);
    boardOpen_ = false;
}

}  // namespace records
