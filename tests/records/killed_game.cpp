// Twinplus in a process of its own, headless, for the test that kills a game mid-board:
// with the handover in its environment it starts a board of 9 sums, makes four picks
// 100 ms apart (a right one, a wrong one, two right ones), says "ready" on its standard
// output and then waits, mid-board, for its end.
#include <unistd.h>

#include <cstdio>

#include "pairs/pairs.h"
#include "shell/shell.h"
#include "support/harness.h"

int main() {
    harness::Program program(TwinplusWinMain);
    program.Click(14);  // 9 sums
    program.Click(17);  // OK
    program.Advance(shell::kSettleMs);
    const shell::MatchBoard& board = shell::Matching();
    const int prompt = shell::ItemAt(shell::Column::Prompts, 0);
    const int key = board[shell::Column::Prompts].items[prompt].key;
    int right = 0;
    int wrong = 0;
    for (int i = 0; i < board.pairCount; ++i) {
        if (board[shell::Column::Answers].items[i].key == key) right = i;
        if (board[shell::Column::Answers].items[i].key != key) wrong = i;
    }
    program.Click(shell::kFirstPromptId + prompt);
    program.Advance(100);
    program.Click(shell::kFirstAnswerId + wrong);
    program.Advance(100);
    program.Click(shell::kFirstAnswerId + right);
    program.Advance(100);
    for (int p = 0; p < board.pairCount; ++p) {
        if (!board[shell::Column::Prompts].items[p].live) continue;
        program.Click(shell::kFirstPromptId + p);
        break;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    while (true) pause();
}
