// A game killed by SIGKILL mid-board: every line it wrote before is read, and every
// pick it told is in the store, its board ended abnormally.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_channel.h"
#include "records/recording.h"
#include "records/store.h"
#include "records_fixture.h"

namespace {

// Everything that comes through `fd` until its last writer has gone.
std::string ReadToEnd(int fd) {
    std::string bytes;
    char buffer[4096];
    while (true) {
        // A closed pipe wakes poll as well, with a hangup, so the end of the stream reaches read
        // at once; ten seconds without any event mean that some process still holds the write end.
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) {
            ADD_FAILURE() << "a writer is still open";
            return bytes;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // The descriptor may be non-blocking, and an empty read there is no end of stream, so it
        // goes back to poll.
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs the real game in a child process, kills it while its board is open, and feeds the bytes
// left in the pipe twice: to the line reader, then to a GameRecording with a store of its own.
TEST(GameRecords, AGameKilledMidBoardLosesNothingItTold) {
    game_channel::HandedPipe pipe;
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // The copy made by dup2 lacks the close-on-exec flag, so it survives execl while both ends
        // opened with O_CLOEXEC close in the game.
        dup2(ready[1], STDOUT_FILENO);
        execl(GAMES_KILLED_GAME, GAMES_KILLED_GAME, static_cast<char*>(nullptr));
        // Reached only if execl failed; _exit keeps the child from running on through the test
        // program.
        _exit(127);
    }
    close(ready[1]);
    close(pipe.WriteFd());  // the game's alone now, as the Chooser leaves it
    pollfd said{ready[0], POLLIN, 0};
    ASSERT_EQ(poll(&said, 1, 60000), 1) << "the game did not make its picks";
    // Six zeroed bytes for five read ones, so the word is terminated for EXPECT_STREQ.
    char word[6] = {};
    ASSERT_EQ(read(ready[0], word, 5), 5);
    EXPECT_STREQ(word, "ready");
    close(ready[0]);
    kill(game, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    // Death by this very signal shows that the game was still running, not already ended by
    // itself.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // What the Chooser's reader makes of it.
    const std::string bytes = ReadToEnd(pipe.ReadFd());
    records::ChannelPipe again;
    ASSERT_TRUE(records::OpenChannelPipe(&again));
    // Nobody reads yet, so all the lines have to fit into the pipe's buffer; a short write fails
    // here.
    ASSERT_EQ(write(again.writeFd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(again.writeFd);
    // In a pick line the first number is the time since the board's start and the second the time
    // since the pick before: 600 - 500 = 100.
    const std::vector<std::string> expected = {
        "start Twinplus biggest-first=10 biggest-second=10 sums=9 scanning=off blinks=4 scan-step-ms=300 guard-ms=0 "
        "highlight=vanish highlight-colour=blue highlight-width=8",
        "pick 500 500 right mouse",
        "pick 600 100 wrong mouse",
        "pick 700 100 right mouse",
        "pick 800 100 right mouse",
    };
    EXPECT_EQ(game_channel::ReadLines(again.readFd), expected);

    // And the Chooser's recording of it, the game ended by a signal.
    records_test::Folder folder;
    const std::string database = folder / "records.sqlite";
    {
        records::StoreOptions options;
        options.path = database;
        records::Store store(options);
        const auto pupil = store.AddPupil("Robin");
        ASSERT_TRUE(pupil.has_value());
        // ReadLines has drained the pipe above, so the same bytes go into a new one.
        ASSERT_TRUE(records::OpenChannelPipe(&again));
        ASSERT_EQ(write(again.writeFd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(again.writeFd);
        records::GameRecording recording(store, again.readFd, records::Pupil{*pupil, "Robin"}, "Twinplus",
                                         "display=maximised");
        // The lines are taken in before the end is told, so the picks belong to a board that is
        // still open; the true stands for an end by signal and becomes the ending 'abnormal'.
        recording.Poll(records::WallClockMs());
        recording.GameEnded(true, records::WallClockMs());
        EXPECT_EQ(recording.Problem(), "");
        EXPECT_EQ(store.Problem(), "");
    }
    using records_test::QueryInt;
    EXPECT_EQ(QueryInt(database,
                       "SELECT COUNT(*) FROM boards WHERE game = 'Twinplus' AND ending = 'abnormal' AND "
                       "setup LIKE 'biggest-first=10 %highlight-width=8'"),
              1);
    EXPECT_EQ(QueryInt(database, "SELECT COUNT(*) FROM events"), 4);
    // Each query names all the values of one pick and must find one row, so neither a lost pick
    // nor a doubled one passes.
    const struct { int at, turn, correct; } picks[] = {{500, 500, 1}, {600, 100, 0}, {700, 100, 1}, {800, 100, 1}};
    for (const auto& p : picks) {
        EXPECT_EQ(
            QueryInt(database, "SELECT COUNT(*) FROM events WHERE kind = 'pick' AND input = 'mouse' AND at_ms = " +
                                   std::to_string(p.at) + " AND turn_ms = " + std::to_string(p.turn) +
                                   " AND correct = " + std::to_string(p.correct)),
            1)
            << "the pick at " << p.at;
    }
}

}  // namespace
