// What a board tells the launcher that started the game: its start (the game, its
// Setup choices and the preferences in force), every pick, every press that picked
// nothing and why, and how it ended. The lines go through the pipe the launcher
// handed over (GAMEPREFERENCES::recordFd); a game started by hand has none, and then
// every call below does nothing at all.
//
// The frame calls these at fixed points: the Board entered (start), a board's pick
// (the MatchBoard's choice, Sumtales' take or refusal), a press the switch or the
// frame did not let pick, each scan step (a button's turn begins with its first
// hide), and the screen after the board (finished: the closing screen; left: back
// to Setup or to the launcher before the end; closed: the window closed).
#pragma once

#include <cstdint>
#include <string>

#include "records/event.h"
#include "shell/scanner.h"

namespace shell {

struct Game;

// Why a press picked nothing, as the records spell it.
enum class IgnoredBecause {
    Guard,          // within the guard time of the last press that counted
    Settling,       // the board has just come up
    NothingInTurn,  // no button is in turn (the empty position, between two columns)
    PickedLast,     // Sumtales: the number in turn is the one just picked
    HoldTooShort,   // let go before the teacher's hold time
};
const char* IgnoredReasonName(IgnoredBecause why);

// The program starts: the writer for the handed-over pipe, if any (the descriptor
// is made close-on-exec and non-blocking). It ends: a board still open is closed,
// and the descriptor too.
void StartRecording();
void StopRecording();
void ResetRecorder();  // as a program starts; what was open is closed
bool Recording();      // a pipe was handed over and is still open

// The Board is entered, with the scan step in force.
void RecordBoardStart(const Game& game, unsigned scanStepMs);
// A pick on the board: right, or wrong (a choice that meets another of a different
// key; in Sumtales a number refused). Mouse or switch as scanning is off or on.
void RecordPick(bool right);
// A press that picked nothing; always false, so that a press's admission can
// return it.
bool IgnorePress(IgnoredBecause why);
// One scan step: the first hide of a button's turn starts the turn a pick is timed from.
void RecordScanStep(const ScanStep& step, const Scanner& scanner);
// The board is over (nothing when none is open).
void RecordBoardEnd(records::Ending ending);

// Lines the pipe had no room for, in all.
std::uint64_t RecordsDropped();

// The game's Setup choices as the records spell them: " key=value" each.
void AddChoice(std::string& words, const char* key, const std::string& value);
void AddChoice(std::string& words, const char* key, int value);

}  // namespace shell
