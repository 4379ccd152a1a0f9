/*
 * Checks the one-way line channel a game reports its board through, from ChannelWriter into a pipe
 * and out of ChannelReader as ChannelEvents, and on through GameRecording into a Store. Writer and
 * reader share nothing but the two descriptors of a Pipe, and both run in this process, so every
 * line has to wait in the pipe's buffer until a later poll. The writer's scope is closed first
 * wherever a test needs the reader to meet the end of the stream. The cases cover good lines,
 * descriptors that are refused, a full or abandoned pipe, malformed text, and what finally stands
 * in the database.
 */
#include "records/channel.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "records/recording.h"
#include "records_fixture.h"

namespace {

using records::ChannelEvent;
using records::ChannelReader;
using records::ChannelWriter;
using records::Input;
using Kind = records::ChannelEvent::Kind;

// Has no destructor: each end belongs to whichever reader, writer or recording takes it over, and
// a test closes by hand an end it gives to nobody.
struct Pipe {
    records::ChannelPipe ends;
    Pipe() { EXPECT_TRUE(records::OpenChannelPipe(&ends)); }
};

// Works with the write end open or closed. Poll appends to the vector and returns false at the end
// of the stream, keeping what that last call brought; while a writer is still open, a second Poll
// that adds nothing ends the loop instead.
std::vector<ChannelEvent> ReadAll(ChannelReader& reader) {
    std::vector<ChannelEvent> events;
    while (reader.Poll(events)) {
        const std::size_t before = events.size();
        reader.Poll(events);
        if (events.size() == before) break;
    }
    return events;
}

TEST(RecordsChannel, WhatTheGameWritesTheChooserReads) {
    Pipe pipe;
    ChannelReader reader(pipe.ends.readFd);
    {
        // The inner scope destroys the writer, which closes the write end. Without that the single
        // Poll below would return true.
        ChannelWriter writer(pipe.ends.writeFd);
        writer.BoardStarted("Dazedizu", "continents=africa,europe pairs=12");
        writer.Picked(records::Pick{1200, 1100, true, Input::Switch});
        writer.Ignored(records::IgnoredPress{1300, "guard", Input::Switch});
        writer.Picked(records::Pick{2500, 900, false, Input::Mouse});
        writer.BoardEnded(records::Ending::Finished);
        EXPECT_EQ(writer.Dropped(), 0u);
    }
    std::vector<ChannelEvent> events;
    EXPECT_FALSE(reader.Poll(events)) << "the writer has closed its end";
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::Start);
    EXPECT_EQ(events[0].game, "Dazedizu");
    EXPECT_EQ(events[0].setup, "continents=africa,europe pairs=12");
    EXPECT_EQ(events[1].kind, Kind::Pick);
    EXPECT_EQ(events[1].pick.atMs, 1200u);
    EXPECT_EQ(events[1].pick.turnMs, 1100u);
    EXPECT_TRUE(events[1].pick.right);
    EXPECT_EQ(events[1].pick.by, Input::Switch);
    EXPECT_EQ(events[2].kind, Kind::Ignored);
    EXPECT_EQ(events[2].press.reason, "guard");
    EXPECT_FALSE(events[3].pick.right);
    EXPECT_EQ(events[3].pick.by, Input::Mouse);
    EXPECT_EQ(events[4].kind, Kind::End);
    EXPECT_EQ(events[4].ending, records::Ending::Finished);
    EXPECT_EQ(reader.Problem(), "");
}

TEST(RecordsChannel, AGameStartedByHandOrHandedAnythingButAPipesWriteEndWritesNothing) {
    unsetenv(records::kRecordFdVariable);
    EXPECT_FALSE(ChannelWriter::FromEnvironment().Active());
    records_test::Folder folder;
    const std::string file = folder / "not-a-pipe";
    const int fileFd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    Pipe pipe;
    const std::string cases[] = {"",   "x", "-1", "1", "07", std::to_string(fileFd), std::to_string(pipe.ends.readFd),
                                 "999"};
    for (const std::string& value : cases) {
        // The last argument makes setenv overwrite, so each round replaces the value of the round
        // before.
        setenv(records::kRecordFdVariable, value.c_str(), 1);
        ChannelWriter writer = ChannelWriter::FromEnvironment();
        EXPECT_FALSE(writer.Active()) << "GAMES_RECORD_FD=" << value;
        writer.BoardStarted("Twinplus", "");
    }
    // Seeking to the end gives the file's size, so 0 shows that BoardStarted on the inactive
    // writer left the file empty.
    EXPECT_EQ(lseek(fileFd, 0, SEEK_END), 0) << "nothing written into the file";
    close(fileFd);
    setenv(records::kRecordFdVariable, std::to_string(pipe.ends.writeFd).c_str(), 1);
    EXPECT_TRUE(ChannelWriter::FromEnvironment().Active());  // (and closed again)
    unsetenv(records::kRecordFdVariable);
    // The temporary writer above took over the write end and closed it, so only the read end is
    // left to close.
    close(pipe.ends.readFd);
}

TEST(RecordsChannel, AFullPipeDropsWithACountAndAGoneChooserNeverStopsTheGame) {
    Pipe pipe;
    ChannelReader reader(pipe.ends.readFd);
    ChannelWriter writer(pipe.ends.writeFd);
    writer.BoardStarted("Sumtales", "target=9");
    int written = 0;
    // Stops at the tenth lost line. Since written counts the lost picks as well, more than 100
    // attempts means at least 91 picks fitted in the pipe.
    while (writer.Dropped() < 10) {  // nobody reads: the pipe fills, and the writer never waits
        writer.Picked(records::Pick{1, 1, true, Input::Switch});
        ++written;
    }
    std::vector<ChannelEvent> events = ReadAll(reader);
    writer.Picked(records::Pick{2, 2, true, Input::Switch});  // room again: the count goes first
    // Swapping discards the backlog read first, so index 0 is the first line written after the
    // pipe was emptied.
    ReadAll(reader).swap(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Dropped);
    EXPECT_EQ(events[0].dropped, 10u);
    EXPECT_EQ(events[1].pick.atMs, 2u);
    EXPECT_GT(written, 100);

    // The Chooser goes away: writing ends, and SIGPIPE has not ended this process.
    struct sigaction current {};
    // A null new action only queries the current handler and changes nothing.
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
    close(pipe.ends.readFd);
    // With no read end left, this write fails with an error instead of killing the process,
    // because SIGPIPE is ignored; the writer then turns inactive.
    writer.Picked(records::Pick{3, 3, true, Input::Switch});
    EXPECT_FALSE(writer.Active());
}

TEST(RecordsChannel, GarbageIsSkippedCountedAndReportedOnce) {
    const std::string lines[] = {
        "pick 1 2 right",               // a word short
        "pick -1 2 right mouse",        // a sign
        "pick 1 2 right mouse ",        // a trailing space
        "pick 1  2 right mouse",        // two spaces
        "pick 01 2 right mouse",        // a leading zero
        "pick 86400001 2 right mouse",  // too late
        "pick 1 2 maybe mouse",
        "pick 1 2 right foot",
        "ignored 1 Guard switch",  // upper case reason
        "start Twin+plus",
        "start Twinplus first=1;rm",
        "start Twinplus FIRST=10",
        "end abnormal",  // only the Chooser says so
        "dropped 0",
        "records 1",  // a second header
        "PICK 1 2 right mouse",
        std::string(600, 'a'),  // too long
        std::string("pick 1 2 right mouse\x01"),
        "",
    };
    Pipe pipe;
    ChannelReader reader(pipe.ends.readFd);
    std::string text = "start Twinplus\nrecords 1\n";  // before the header: garbage too
    // A good pick follows each bad line, which shows that the reader picks up again at the next
    // newline, even after the overlong line.
    for (const std::string& line : lines) text += line + "\npick 5 5 right mouse\n";
    text += "end fin";  // cut off by the end of the stream
    // Everything goes in with one write before anything is read, so the text must stay small
    // enough for the pipe's buffer.
    ASSERT_EQ(write(pipe.ends.writeFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(pipe.ends.writeFd);
    const std::vector<ChannelEvent> events = ReadAll(reader);
    ASSERT_EQ(events.size(), std::size(lines)) << "each good line between the bad ones";
    for (const ChannelEvent& event : events) EXPECT_EQ(event.kind, Kind::Pick);
    // The two extra are the start line ahead of the header and the unfinished "end fin": 19 bad
    // lines give 19 picks and 21 rejections.
    EXPECT_EQ(reader.RejectedLines(), static_cast<int>(std::size(lines)) + 2);
    EXPECT_EQ(reader.Problem(),
              "The game sent records that were not understood and were skipped: the first line was not \"records 1\".");
}

TEST(RecordsChannel, AGameRecordedFromItsLinesToTheStore) {
    records_test::Folder folder;
    records::StoreOptions options;
    options.path = folder / "records.sqlite";
    records::Store store(options);
    const records::Pupil pupil{*store.AddPupil("Finn"), "Finn"};
    // How a board's ending is decided: an end line from the game gives its own ending, and without
    // one the flag passed to GameEnded chooses between "abnormal" and "closed".
    struct Case {
        const char* name;
        bool sendsEnd;
        bool abnormally;
        const char* ending;
    };
    const Case cases[] = {
        {"finished", true, false, "finished"},
        {"killed mid-board", false, true, "abnormal"},
        {"exited mid-board without a word", false, false, "closed"},
    };
    for (const Case& c : cases) {
        Pipe pipe;
        records::GameRecording recording(store, pipe.ends.readFd, pupil, "Twinminus", "scanning=on blinks=2");
        {
            ChannelWriter writer(pipe.ends.writeFd);
            writer.BoardStarted("Twinplus", "first=5");  // not the game that was started: not believed
            writer.Picked(records::Pick{10, 10, true, Input::Mouse});
            writer.BoardStarted("Twinminus", "first=20 second=10 sums=20");
            // The argument is the time given to what is read now, so the Twinminus board gets
            // started_at 1000000. The lines written after this call are read only in GameEnded,
            // which supplies 1005000 as ended_at.
            recording.Poll(1'000'000);
            writer.Picked(records::Pick{900, 800, true, Input::Switch});
            writer.Ignored(records::IgnoredPress{950, "settling", Input::Switch});
            if (c.sendsEnd) writer.BoardEnded(records::Ending::Finished);
        }
        recording.GameEnded(c.abnormally, 1'005'000);
        EXPECT_EQ(recording.Problem(), "") << c.name;
    }
    const std::string db = options.path;
    using records_test::QueryInt;
    // All three cases write to the same store, hence 3. The setup comes from the game's start
    // line, the preferences from the recording's constructor.
    EXPECT_EQ(QueryInt(db,
                       "SELECT count(*) FROM boards WHERE game = 'Twinminus' AND setup = 'first=20 second=10 "
                       "sums=20' AND preferences = 'scanning=on blinks=2' AND started_at = 1000000 AND ended_at = "
                       "1005000"),
              3);
    // Six start lines were sent, two per case; the three for Twinplus made no board.
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM boards"), 3);
    for (const Case& c : cases) {
        EXPECT_EQ(QueryInt(db, std::string("SELECT count(*) FROM boards WHERE ending = '") + c.ending + "'"), 1)
            << c.name;
    }
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events WHERE kind = 'pick' AND turn_ms = 800 AND input = 'switch'"),
              3);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM events WHERE kind = 'ignored' AND reason = 'settling'"), 3);
}

}  // namespace
