/*
 * Reads a pupil's boards and events from SQLite and condenses them into periods and board rows, or
 * writes them out as CSV. QueryProgress steps through two result sets and adds each row to Tally
 * objects through Count; once the rows are read, the tallies become the numbers shown. ExportCsv
 * skips the counting and gives one line per event. An error while stepping goes to Impl::Failed,
 * and what was read until then is still returned. Day and week limits come from the local calendar
 * helpers, so they follow daylight saving time.
 */
#include "records/progress.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string_view>

#include "records/database.h"

namespace records {

// ---- Local time ------------------------------------------------------------------------

namespace {

std::tm LocalTm(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return tm;
}

std::int64_t FromLocalTm(std::tm tm) {
    // With -1 mktime works out itself whether daylight saving applies on that date. The flag left
    // over from the original moment could shift the result by an hour once day or time has been
    // changed.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(mktime(&tm)) * 1000;
}

// Reorders the caller's vector. For 4000, 1000, 3000, 2000 nth_element puts 3000 at index 2 with
// the smaller values before it; the largest of those is 2000, so the median is 2500.
int Median(std::vector<int>& values) {
    if (values.empty()) return -1;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const int upper = *middle;
    const int lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

}  // namespace

std::int64_t LocalMidnight(std::int64_t ms) {
    std::tm tm = LocalTm(ms);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    return FromLocalTm(tm);
}

std::int64_t AddLocalDays(std::int64_t midnightMs, int days) {
    std::tm tm = LocalTm(midnightMs);
    // Moves the calendar day rather than adding 24 hours, since a day with a clock change lasts 23
    // or 25. mktime accepts days out of range: 32 January becomes 1 February, and negative steps
    // work too.
    tm.tm_mday += days;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    return FromLocalTm(tm);
}

std::string LocalDate(std::int64_t ms) {
    const std::tm tm = LocalTm(ms);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string LocalDateTime(std::int64_t ms) {
    const std::tm tm = LocalTm(ms);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    return text;
}

std::string IsoLocalTime(std::int64_t ms) {
    const std::tm tm = LocalTm(ms);
    // Minutes east of UTC. The sign is printed apart from the digits: -210 gives "-03:30", and an
    // offset of less than an hour would keep its minus too.
    const long offset = tm.tm_gmtoff / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000),
                  offset < 0 ? '-' : '+', std::labs(offset) / 60, std::labs(offset) % 60);
    return text;
}

std::string CsvField(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        // Puts a second quote before each one in the text: a,"b" comes out as "a,""b""".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string SpreadsheetText(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) return "'" + text;
    return text;
}

// ---- Progress -------------------------------------------------------------------------

namespace {

// Picks and presses of one board, or of one period, while they are counted.
struct Tally {
    int boards = 0;
    int picks = 0;
    int rightPicks = 0;
    int switchPicks = 0;
    int switchPresses = 0;
    int ignored = 0;
    // All turn times are kept, because a median cannot be carried along as a running number.
    std::vector<int> pickMs;

    // Leaves startMs and label to the caller, and puts `pickMs` in a different order through
    // Median.
    void Into(Period& period) {
        period.boards = boards;
        period.picks = picks;
        period.rightPicks = rightPicks;
        period.switchPicks = switchPicks;
        period.switchPresses = switchPresses;
        period.medianPickMs = Median(pickMs);
    }
};

// The row's event (kind, correct, input, turn_ms in columns first .. first + 3) into `tally`.
void Count(const Statement& row, int first, Tally& tally) {
    if (row.IsNull(first)) return;  // a board without events
    const bool pick = row.Text(first) == "pick";
    const bool bySwitch = row.Text(first + 2) == "switch";
    // Counted before the kind is looked at, so ignored presses are included: two switch picks and
    // three ignored switch presses make 5, or 2.5 presses per pick.
    if (bySwitch) ++tally.switchPresses;
    if (!pick) {
        ++tally.ignored;
        return;
    }
    ++tally.picks;
    if (row.Int(first + 1) != 0) ++tally.rightPicks;
    if (bySwitch) ++tally.switchPicks;
    tally.pickMs.push_back(static_cast<int>(row.Int(first + 3)));
}

}  // namespace

Progress Store::QueryProgress(std::int64_t pupil, std::int64_t nowMs, int weeks, int lastBoards) {
    Progress progress;
    progress.pupil = pupil;
    Impl& impl = *impl_;
    // Without a usable database the result holds the pupil's id and nothing else.
    if (!impl.InUse() && !Retry()) return progress;
    weeks = std::clamp(weeks, 1, 104);
    {
        Statement name(impl.db, "SELECT name FROM pupils WHERE id = ?1");
        name.Bind(1, pupil);
        if (name.Step() == SQLITE_ROW) progress.pupilName = name.Text(0);
    }
    // The span: whole weeks, Monday to Sunday, the last one holding today.
    const std::int64_t today = LocalMidnight(nowMs);
    // tm_wday counts from Sunday as 0, so Sunday becomes 6 and Monday 0.
    const int weekday = (LocalTm(today).tm_wday + 6) % 7;  // Monday 0
    const std::int64_t thisMonday = AddLocalDays(today, -weekday);
    const int dayCount = weeks * 7;
    std::vector<std::int64_t> dayStarts;
    dayStarts.reserve(static_cast<std::size_t>(dayCount) + 1);
    const std::int64_t first = AddLocalDays(thisMonday, -7 * (weeks - 1));
    // One entry more than there are days: the last is the exclusive end of the span. Two weeks
    // give 15 entries.
    for (int d = 0; d <= dayCount; ++d) dayStarts.push_back(AddLocalDays(first, d));
    progress.fromMs = dayStarts.front();
    progress.toMs = dayStarts.back();

    struct GameTallies {
        std::vector<Tally> days, weeks;
    };
    // The map is ordered by name, and so are the games in the result.
    std::map<std::string, GameTallies> games;
    Statement rows(impl.db,
                   "SELECT b.id, b.game, b.started_at, e.kind, e.correct, e.input, e.turn_ms "
                   "FROM boards b LEFT JOIN events e ON e.board_id = b.id "
                   "WHERE b.pupil_id = ?1 AND b.started_at >= ?2 AND b.started_at < ?3 ORDER BY b.id");
    // The left join yields one row with null event columns for a board without events, so it still
    // counts as played. Sorting by board id keeps a board's rows together, which the comparison
    // with `lastBoard` relies on.
    rows.Bind(1, pupil).Bind(2, progress.fromMs).Bind(3, progress.toMs);
    std::int64_t lastBoard = 0;
    int code = SQLITE_OK;
    while ((code = rows.Step()) == SQLITE_ROW) {
        GameTallies& tallies = games[rows.Text(1)];
        if (tallies.days.empty()) {
            tallies.days.resize(static_cast<std::size_t>(dayCount));
            tallies.weeks.resize(static_cast<std::size_t>(weeks));
        }
        const std::int64_t started = rows.Int(2);
        // The last day start not after `started`: a board begun exactly at entry 3 finds entry 4
        // and gets day 3. The limits in the query keep the index within the days.
        const auto day = static_cast<std::size_t>(std::upper_bound(dayStarts.begin(), dayStarts.end(), started) -
                                                  dayStarts.begin() - 1);
        Tally& dayTally = tallies.days[day];
        // The span begins on a Monday, so dividing by seven gives the week: day 9 lies in week 1.
        Tally& weekTally = tallies.weeks[day / 7];
        if (rows.Int(0) != lastBoard) {
            lastBoard = rows.Int(0);
            ++dayTally.boards;
            ++weekTally.boards;
        }
        Count(rows, 3, dayTally);
        // Counted again for the week, because its median cannot be derived from the medians of its
        // days.
        Count(rows, 3, weekTally);
    }
    if (code != SQLITE_DONE) impl.Failed(code);
    for (auto& [game, tallies] : games) {
        GameProgress out;
        out.game = game;
        // Days without a board get a period too, so every game has the same number of them.
        for (int d = 0; d < dayCount; ++d) {
            Period period;
            period.startMs = dayStarts[static_cast<std::size_t>(d)];
            period.label = LocalDate(period.startMs);
            tallies.days[static_cast<std::size_t>(d)].Into(period);
            out.days.push_back(period);
        }
        for (int w = 0; w < weeks; ++w) {
            Period period;
            period.startMs = dayStarts[static_cast<std::size_t>(w) * 7];
            period.label = LocalDate(period.startMs);
            tallies.weeks[static_cast<std::size_t>(w)].Into(period);
            out.weeks.push_back(period);
        }
        progress.games.push_back(std::move(out));
    }

    // The last boards, whenever they were played.
    Statement last(impl.db,
                   "SELECT b.id, b.game, b.setup, b.started_at, b.ended_at, b.ending, e.kind, e.correct, e.input, "
                   "e.turn_ms FROM (SELECT * FROM boards WHERE pupil_id = ?1 ORDER BY started_at DESC, id DESC "
                   "LIMIT ?2) b LEFT JOIN events e ON e.board_id = b.id ORDER BY b.started_at DESC, b.id DESC");
    // The limit sits in the inner query and therefore counts boards, not joined rows. SQLite takes
    // a negative limit as none at all, hence the floor of 0.
    last.Bind(1, pupil).Bind(2, std::int64_t{std::max(lastBoards, 0)});
    Tally tally;
    // Writes the finished tally into the newest row and empties it for the next board; before the
    // first board there is no row to fill.
    auto close = [&] {
        if (progress.lastBoards.empty()) return;
        BoardRow& row = progress.lastBoards.back();
        row.picks = tally.picks;
        row.rightPicks = tally.rightPicks;
        row.switchPresses = tally.switchPresses;
        row.ignoredPresses = tally.ignored;
        row.medianPickMs = Median(tally.pickMs);
        tally = Tally{};
    };
    while ((code = last.Step()) == SQLITE_ROW) {
        if (progress.lastBoards.empty() || progress.lastBoards.back().id != last.Int(0)) {
            // Must run before the new row is added, since it writes to the last one.
            close();
            BoardRow row;
            row.id = last.Int(0);
            row.game = last.Text(1);
            row.setup = last.Text(2);
            row.startedAtMs = last.Int(3);
            row.endedAtMs = last.IsNull(4) ? 0 : last.Int(4);
            row.ending = last.Text(5);
            progress.lastBoards.push_back(row);
        }
        Count(last, 6, tally);
    }
    // No further row announces the end of the last board, so it is closed here.
    close();
    if (code != SQLITE_DONE) impl.Failed(code);
    return progress;
}

std::string Store::ExportCsv(std::int64_t pupil) {
    Impl& impl = *impl_;
    // The names follow the order of the selected columns below, and the column numbers in the loop
    // depend on that order as well.
    std::string csv =
        "pupil,board,game,setup,preferences,started,ended,ending,event,at_ms,kind,turn_ms,correct,input,reason\r\n";
    if (!impl.InUse() && !Retry()) return csv;
    Statement rows(impl.db,
                   "SELECT p.name, b.id, b.game, b.setup, b.preferences, b.started_at, b.ended_at, b.ending, e.seq, "
                   "e.at_ms, e.kind, e.turn_ms, e.correct, e.input, e.reason "
                   "FROM pupils p JOIN boards b ON b.pupil_id = p.id LEFT JOIN events e ON e.board_id = b.id "
                   "WHERE p.id = ?1 ORDER BY b.started_at, b.id, e.seq");
    rows.Bind(1, pupil);
    int code = SQLITE_OK;
    while ((code = rows.Step()) == SQLITE_ROW) {
        std::string line;
        for (int column = 0; column < 15; ++column) {
            if (column > 0) line += ',';
            // The comma is already written, so a null leaves an empty field and the columns stay
            // aligned. A board without events ends in seven empty fields.
            if (rows.IsNull(column)) continue;
            if (column == 5 || column == 6) {
                line += IsoLocalTime(rows.Int(column));
            } else if (column == 12) {
                line += rows.Int(column) != 0 ? "right" : "wrong";
            } else {
                // The apostrophe is added first, so that it ends up inside the quotes when the
                // field needs them.
                line += CsvField(SpreadsheetText(rows.Text(column)));
            }
        }
        csv += line + "\r\n";
    }
    if (code != SQLITE_DONE) impl.Failed(code);
    return csv;
}

}  // namespace records
