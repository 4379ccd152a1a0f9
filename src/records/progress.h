// A pupil's progress, as the Chooser's progress screen and the printed report show
// it: for each game, per day and per week, how many boards, how many picks were
// right, how long a pick took and (for switch users) how many presses a pick took;
// and the last boards, one row each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records/store.h"

namespace records {

// One day or one week of one game.
struct Period {
    std::int64_t startMs = 0;  // local midnight (of the Monday, for a week), wall clock
    std::string label;         // "2026-03-02" (a day) or "2026-03-02" (the week's Monday)
    int boards = 0;
    int picks = 0;
    int rightPicks = 0;
    int medianPickMs = -1;  // -1: no pick
    int switchPicks = 0;
    int switchPresses = 0;  // every switch press: the picks and the presses ignored
    double RightShare() const { return picks > 0 ? static_cast<double>(rightPicks) / picks : -1.0; }
    double PressesPerPick() const { return switchPicks > 0 ? static_cast<double>(switchPresses) / switchPicks : -1.0; }
};

struct GameProgress {
    std::string game;
    std::vector<Period> days;   // every day of the span, oldest first
    std::vector<Period> weeks;  // every week of the span, oldest first
};

struct BoardRow {
    std::int64_t id = 0;
    std::string game;
    std::string setup;
    std::int64_t startedAtMs = 0;
    std::int64_t endedAtMs = 0;  // 0: not ended (yet)
    std::string ending;          // "" while not ended
    int picks = 0;
    int rightPicks = 0;
    int medianPickMs = -1;
    int switchPresses = 0;
    int ignoredPresses = 0;
};

struct Progress {
    std::int64_t pupil = 0;
    std::string pupilName;
    std::int64_t fromMs = 0;           // the span: local midnight of its first Monday ...
    std::int64_t toMs = 0;             // ... to the end of today
    std::vector<GameProgress> games;   // the games played in the span, by name
    std::vector<BoardRow> lastBoards;  // newest first
};

// Local-time helpers (the TZ of the process).
std::int64_t LocalMidnight(std::int64_t ms);  // the start of the day `ms` lies in
std::int64_t AddLocalDays(std::int64_t midnightMs, int days);
std::string LocalDate(std::int64_t ms);      // "2026-03-02"
std::string LocalDateTime(std::int64_t ms);  // "2026-03-02 09:15"
std::string IsoLocalTime(std::int64_t ms);   // "2026-03-02T09:15:04.120+01:00"

// RFC 4180: the field as it is, or quoted (quotes doubled) when it holds a comma, a
// quote, CR or LF.
std::string CsvField(const std::string& field);
// A spreadsheet runs a cell that begins with '=', '+', '-' or '@' (or a tab or a CR)
// as a formula: such a text gets a leading apostrophe, so that it shows as written.
std::string SpreadsheetText(const std::string& text);

}  // namespace records
