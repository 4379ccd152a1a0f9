// The board's records, told to the launcher through the handed-over pipe.
#include "shell/recorder.h"

#include <optional>

#include "records/channel.h"
#include "shell/game.h"
#include "shell/main_window.h"
#include "shell/preferences.h"

namespace shell {

namespace {

struct RecorderState {
    records::ChannelWriter writer = records::ChannelWriter(-1);
    // Set only by RecordBoardStart, with a pipe active; picks, ignored presses, scan steps and
    // endings are passed over while it is false.
    bool boardOpen = false;
    DWORD boardStartMs = 0;
    DWORD lastPickMs = 0;              // mouse play: a pick's turn runs from the last pick
    std::optional<DWORD> turnStartMs;  // switch play: when the button in turn was first hidden
};
RecorderState recorder;

// Both tables are indexed by the enum's value, so their order must follow HighlightStyle and
// HighlightColour.
constexpr const char* kHighlightStyleNames[] = {"vanish", "frame"};
constexpr const char* kHighlightColourNames[] = {"red", "blue", "black", "yellow-black"};

// Milliseconds from `since` to now, at most what a line may carry.
std::uint32_t MsSince(DWORD since) {
    // Unsigned, so the difference holds across a wrap of the tick count.
    const DWORD elapsed = GetTickCount() - since;
    return elapsed > records::kMaxEventMs ? records::kMaxEventMs : static_cast<std::uint32_t>(elapsed);
}

records::Input PressInput() { return Scanning().scanningOn ? records::Input::Switch : records::Input::Mouse; }

}  // namespace

const char* IgnoredReasonName(IgnoredBecause why) {
    switch (why) {
    case IgnoredBecause::Guard: return "guard";
    case IgnoredBecause::Settling: return "settling";
    case IgnoredBecause::NothingInTurn: return "nothing-in-turn";
    case IgnoredBecause::PickedLast: return "picked-last";
    case IgnoredBecause::HoldTooShort: return "hold-too-short";
    }
    // Reached only by a value outside the enumerators.
    return "nothing-in-turn";
}

void StartRecording() {
    GAMEPREFERENCES p{};
    GetGamePreferences(&p);
    recorder = RecorderState{};
    // With p zeroed above, a recordFd of 0 means no pipe, and the writer stays on -1.
    if (p.recordFd > 0) recorder.writer = records::ChannelWriter(p.recordFd);
}

void StopRecording() {
    // The ending has to be written before the state, and the writer with it, is replaced. A board
    // that has already ended gets no second ending.
    RecordBoardEnd(records::Ending::Closed);
    recorder = RecorderState{};
}

// Unlike StopRecording, this writes no ending for an open board.
void ResetRecorder() { recorder = RecorderState{}; }

bool Recording() { return recorder.writer.Active(); }

void AddChoice(std::string& words, const char* key, const std::string& value) {
    words += ' ';
    words += key;
    words += '=';
    words += value;
}

// The std::string argument selects the overload above, so this does not call itself.
void AddChoice(std::string& words, const char* key, int value) { AddChoice(words, key, std::to_string(value)); }

void RecordBoardStart(const Game& game, unsigned scanStepMs) {
    if (!Recording()) return;
    // A board entered while another is open ends the old one first, so each start is matched by
    // one ending.
    if (recorder.boardOpen) RecordBoardEnd(records::Ending::Left);
    std::string words;
    if (game.describeSetup != nullptr) game.describeSetup(game, words);
    const Highlight& highlight = Shell().access.highlight;
    AddChoice(words, "scanning", Scanning().scanningOn ? "on" : "off");
    AddChoice(words, "blinks", Scanning().blinkCount);
    AddChoice(words, "scan-step-ms", static_cast<int>(scanStepMs));
    AddChoice(words, "guard-ms", static_cast<int>(SwitchGuardMs()));
    AddChoice(words, "highlight", kHighlightStyleNames[static_cast<int>(highlight.style)]);
    AddChoice(words, "highlight-colour", kHighlightColourNames[static_cast<int>(highlight.colour)]);
    AddChoice(words, "highlight-width", highlight.width);
    // AddChoice puts a space before every choice; the first one is cut here, so " scanning=on
    // blinks=3" goes out as "scanning=on blinks=3".
    recorder.writer.BoardStarted(game.programName, words.empty() ? words : words.substr(1));
    recorder.boardOpen = true;
    recorder.boardStartMs = GetTickCount();
    recorder.lastPickMs = recorder.boardStartMs;
    // Without this, a switch pick made before the first hide would be timed from a turn of the
    // board before; now it falls back to the board's start.
    recorder.turnStartMs.reset();
}

void RecordPick(bool right) {
    if (!recorder.boardOpen) return;
    records::Pick pick;
    pick.atMs = MsSince(recorder.boardStartMs);
    pick.by = PressInput();
    // Board started at 1000, button hidden at 1500, pick at 2300: atMs is 1300 and a switch pick's
    // turnMs 800. A first mouse pick would have 1300 for both.
    const DWORD turnStart = pick.by == records::Input::Switch ? recorder.turnStartMs.value_or(recorder.boardStartMs)
                                                              : recorder.lastPickMs;
    pick.turnMs = MsSince(turnStart);
    pick.right = right;
    recorder.writer.Picked(pick);
    // Set after the line is written, since turnMs needs the old value, and by wrong picks and
    // switch picks too.
    recorder.lastPickMs = GetTickCount();
}

bool IgnorePress(IgnoredBecause why) {
    if (!recorder.boardOpen) return false;
    records::IgnoredPress press;
    press.atMs = MsSince(recorder.boardStartMs);
    press.reason = IgnoredReasonName(why);
    press.by = PressInput();
    recorder.writer.Ignored(press);
    return false;
}

void RecordScanStep(const ScanStep& step, const Scanner& scanner) {
    // Each new turn overwrites the time, so a pick is measured from the latest turn begun.
    if (recorder.boardOpen && TurnBegins(step, scanner)) recorder.turnStartMs = GetTickCount();
}

void RecordBoardEnd(records::Ending ending) {
    if (!recorder.boardOpen) return;
    recorder.writer.BoardEnded(ending);
    // Makes a later call do nothing: a board recorded as finished is not recorded again as closed
    // when the program stops.
    recorder.boardOpen = false;
}

// The count belongs to the current writer, so read it before StopRecording or ResetRecorder
// replaces that writer.
std::uint64_t RecordsDropped() { return recorder.writer.Dropped(); }

}  // namespace shell
