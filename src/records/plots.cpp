/*
 * Turns counted progress into bar plots, a table and a printable page by GDI calls. DrawReport
 * lays out the page and hands each game to DrawGameProgress, which builds four Series from the
 * periods and lets DrawSeries draw them; DrawLastBoards adds the table. Values below zero travel
 * along this path as "nothing to show". Text is measured and drawn in whatever font the DC holds,
 * so a Font object must be alive around those calls. SaveReportPng puts a headless backend in
 * place, runs DrawReport in a window of its own and takes the backend away again.
 */
#include "records/plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/backend/headless.h"
#include "platform/core.h"

namespace records {

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kBar = RGB(0, 60, 150);       // 10:1 on white
constexpr COLORREF kFaint = RGB(200, 200, 200);  // grid lines and "no board" marks
constexpr COLORREF kShade = RGB(238, 238, 238);  // every other table row
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr const char* kFace = "Liberation Sans";

// A font selected into the DC for as long as it lives.
class Font {
public:
    Font(HDC hdc, int pixels, bool bold) : hdc_(hdc) {
        LOGFONTA lf{};
        // A negative height asks GDI for the height of the characters themselves; a positive one
        // would mean the whole cell, with its internal leading, and give smaller letters.
        lf.lfHeight = -pixels;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", kFace);
        font_ = CreateFontIndirectA(&lf);
        old_ = SelectObject(hdc_, font_);
    }
    ~Font() {
        // The old font goes back first, because GDI must not delete an object that is still
        // selected into a DC. Nested Font objects therefore have to end in reverse order, which
        // block scope ensures.
        SelectObject(hdc_, old_);
        DeleteObject(font_);
    }
    // A copy would restore and delete the same font a second time.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    HDC hdc_;
    HFONT font_;
    HGDIOBJ old_;
};

void Fill(HDC hdc, RECT rect, COLORREF color) {
    // Right and bottom are exclusive. Empty or inverted rectangles are dropped here, so callers
    // need no check of their own: a bar for the value 0 has no height and ends here.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Measures in the font selected at the moment of the call, so the Font that will draw the text
// must already be alive.
int TextWidth(HDC hdc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void Text(HDC hdc, int x, int y, const std::string& text, COLORREF color = kInk) {
    SetTextColor(hdc, color);
    // Transparent mode leaves what lies behind the letters, such as a shaded table row, instead of
    // painting a box in the background colour.
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void TextRight(HDC hdc, int right, int y, const std::string& text) { Text(hdc, right - TextWidth(hdc, text), y, text); }

std::string ShortDate(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(tm.tm_mday) + " " + kMonths[tm.tm_mon];
}

// One decimal below ten seconds, whole seconds from there on: 9.4 gives "9.4 s", 12.6 gives "13
// s".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, seconds < 10 ? "%.1f s" : "%.0f s", seconds);
    return text;
}

std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A value at or above `v` that reads well as the top of an axis: 1, 2 or 5 times a power of ten.
double NiceTop(double v) {
    // Also catches zero and negative values, for which the logarithm below has no usable result.
    if (v <= 1) return 1;
    // For 37 the power is 10; the steps try 10, 20 and 50, and 50 is the first that is high
    // enough.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= v) return step * power;
    }
    return 10 * power;
}

struct Series {
    const char* title;
    std::vector<double> values;  // one per period; < 0: nothing to show
    // Bar heights are divided by this, so it must stay above zero; DrawGameProgress starts at 1 or
    // more and only raises it.
    double top = 1;
    std::function<std::string(double)> format;
    const char* none = nullptr;  // said instead of the plot when no value is shown
};

// The plot of one series: its title and latest value, the bars, the axis and its labels.
void DrawSeries(HDC hdc, const RECT& area, const Series& series, const std::vector<Period>& periods, int textPx) {
    const int titlePx = textPx + 2;
    std::string latest;
    // Searches from the newest period backwards, so the figure beside the title may come from an
    // earlier period when the last ones have nothing to show.
    for (auto v = series.values.rbegin(); v != series.values.rend(); ++v) {
        if (*v >= 0) {
            latest = series.format(*v);
            break;
        }
    }
    {
        Font title(hdc, titlePx, true);
        Text(hdc, area.left, area.top, series.title);
        if (!latest.empty()) TextRight(hdc, area.right, area.top, latest);
    }
    Font labels(hdc, textPx, false);
    // The label font has to be selected by now: the width of the top label decides how much room
    // the axis takes on the left.
    const int axisWidth = TextWidth(hdc, series.format(series.top)) + 6;
    // On the report page a cell is 110 pixels high with 12 pixel text, so the plot starts 14 + 6 +
    // 12 = 32 below the cell's top, ends 18 above its bottom and is 60 high.
    RECT plot{area.left + axisWidth, area.top + titlePx + textPx / 2 + 12, area.right, area.bottom - textPx - 6};
    // In a very small cell only the title and latest value, drawn above, appear.
    if (plot.bottom - plot.top < 10 || plot.right - plot.left < 10) return;
    TextRight(hdc, plot.left - 6, plot.top - textPx / 2, series.format(series.top));
    TextRight(hdc, plot.left - 6, plot.bottom - textPx, series.format(0));
    Fill(hdc, RECT{plot.left, plot.top, plot.right, plot.top + 1}, kFaint);
    const bool any = std::any_of(series.values.begin(), series.values.end(), [](double v) { return v >= 0; });
    if (!any && series.none != nullptr) {
        const int width = TextWidth(hdc, series.none);
        Text(hdc, (plot.left + plot.right - width) / 2, (plot.top + plot.bottom - textPx) / 2, series.none);
    }
    const int n = static_cast<int>(series.values.size());
    const int height = plot.bottom - plot.top;
    for (int i = 0; i < n; ++i) {
        // Both edges are computed from the full width, so rounding never adds up and each slot
        // ends where the next begins. Seven slots in 100 pixels start at 0, 14, 28, 42, 57, 71 and
        // 85.
        const int left = plot.left + (plot.right - plot.left) * i / n;
        const int right = plot.left + (plot.right - plot.left) * (i + 1) / n;
        // A gap between bars where there is room for one; a bar at least a pixel wide.
        const int gap = right - left >= 3 ? std::max(1, (right - left) / 5) : 0;
        const double v = series.values[static_cast<std::size_t>(i)];
        if (v < 0) {
            // Two cases share a negative value: no board leaves the slot empty, while boards
            // without such a value get a low faint mark. The lookup needs exactly one value per
            // period, in the same order.
            if (periods[static_cast<std::size_t>(i)].boards == 0) continue;
            Fill(hdc, RECT{left + gap, plot.bottom - 3, right - gap, plot.bottom}, kFaint);
            continue;
        }
        // The value is capped at the top so that no bar leaves the plot. With a top of 50 and a
        // height of 60, 37 gives 44.4, drawn as 44 pixels.
        const int barHeight = static_cast<int>(std::lround(std::min(v, series.top) / series.top * height));
        Fill(hdc, RECT{left + gap, plot.bottom - barHeight, right - gap, plot.bottom}, kBar);
    }
    Fill(hdc, RECT{plot.left, plot.bottom, plot.right, plot.bottom + 2}, kInk);  // the axis
    if (!periods.empty()) {
        Text(hdc, plot.left, plot.bottom + 4, ShortDate(periods.front().startMs));
        TextRight(hdc, plot.right, plot.bottom + 4, ShortDate(periods.back().startMs));
    }
}

std::string Percent(double v) { return std::to_string(static_cast<int>(std::lround(v))) + " %"; }

}  // namespace

void DrawGameProgress(HDC hdc, const RECT& area, const GameProgress& game, Spacing spacing) {
    const std::vector<Period>& periods = spacing == Spacing::Days ? game.days : game.weeks;
    Series boards{"Boards", {}, 1, [](double v) { return std::to_string(static_cast<int>(v)); }};
    Series right{"Right picks", {}, 100, Percent};
    Series time{"Time per pick", {}, 1, Seconds};
    Series presses{"Presses per pick", {}, 2, Decimal, "no switch picks"};
    // One value is pushed to every series for each period, which keeps their indexes in step with
    // `periods`. The -1 stands for a period without boards, picks or switch picks.
    for (const Period& p : periods) {
        boards.values.push_back(p.boards > 0 ? p.boards : -1);
        right.values.push_back(p.picks > 0 ? 100 * p.RightShare() : -1);
        time.values.push_back(p.medianPickMs >= 0 ? p.medianPickMs / 1000.0 : -1);
        presses.values.push_back(p.PressesPerPick());
        boards.top = std::max(boards.top, NiceTop(p.boards));
        // A period without picks has a median of -1, which becomes -0.001 here; NiceTop answers 1
        // and the top stays as it was.
        time.top = std::max(time.top, NiceTop(p.medianPickMs / 1000.0));
        // Rounded up to a whole number of presses, so 2.3 gives a top of 3; the -1 of a period
        // without switch picks cannot lower the starting 2.
        presses.top = std::max(presses.top, std::ceil(p.PressesPerPick()));
    }
    const Series* all[] = {&boards, &right, &time, &presses};
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The report's strip of 747 by 110 takes the single row, since 747 is more than 330.
    const bool row = width > 3 * height;
    const int columns = row ? 4 : 2;
    const int rows = row ? 1 : 2;
    const int gapX = 24;
    const int gapY = 20;
    const int cellWidth = (width - gapX * (columns - 1)) / columns;
    const int cellHeight = (height - gapY * (rows - 1)) / rows;
    const int textPx = std::clamp(cellHeight / 9, 12, 20);
    for (int i = 0; i < 4; ++i) {
        // Cells fill from left to right, then down: with two columns, plot 2 lands in column 0 of
        // row 1.
        const int x = area.left + (i % columns) * (cellWidth + gapX);
        const int y = area.top + (i / columns) * (cellHeight + gapY);
        DrawSeries(hdc, RECT{x, y, x + cellWidth, y + cellHeight}, *all[i], periods, textPx);
    }
}

void DrawLastBoards(HDC hdc, const RECT& area, const std::vector<BoardRow>& boards) {
    const int textPx = 15;
    const int rowHeight = 24;
    struct Column {
        const char* title;
        int right;  // the column's right edge, in 1000ths of the width (text is right-aligned but the first two)
    };
    const Column columns[] = {{"Started", 0},    {"Game", 240},    {"Picks", 470}, {"Right", 580},
                              {"Per pick", 720}, {"Presses", 850}, {"Ended", 1000}};
    const int width = area.right - area.left;
    // For the first two columns this is where the text starts, for the others where it ends. With
    // the report's left edge of 40 and width of 747, "Picks" ends its column at 40 + 351 = 391.
    auto at = [&](int column) { return area.left + width * columns[column].right / 1000; };
    {
        Font bold(hdc, textPx, true);
        Text(hdc, area.left + 4, area.top + 3, columns[0].title);
        Text(hdc, at(1) + 4, area.top + 3, columns[1].title);
        for (int c = 2; c < 7; ++c) TextRight(hdc, at(c) - 4, area.top + 3, columns[c].title);
    }
    Fill(hdc, RECT{area.left, area.top + rowHeight - 2, area.right, area.top + rowHeight}, kInk);
    Font plain(hdc, textPx, false);
    int y = area.top + rowHeight;
    // A row is drawn only if it fits completely; the remaining boards are left out without a note.
    for (std::size_t i = 0; i < boards.size() && y + rowHeight <= area.bottom; ++i, y += rowHeight) {
        const BoardRow& b = boards[i];
        // The shade must come before the row's text, or it would cover it.
        if (i % 2 == 1) Fill(hdc, RECT{area.left, y, area.right, y + rowHeight}, kShade);
        Text(hdc, area.left + 4, y + 3, LocalDateTime(b.startedAtMs));
        Text(hdc, at(1) + 4, y + 3, b.game);
        TextRight(hdc, at(2) - 4, y + 3, std::to_string(b.picks));
        // The check keeps a board without picks from dividing by zero, and 100.0 makes the
        // division a floating-point one.
        TextRight(hdc, at(3) - 4, y + 3, b.picks > 0 ? Percent(100.0 * b.rightPicks / b.picks) : "-");
        TextRight(hdc, at(4) - 4, y + 3, b.medianPickMs >= 0 ? Seconds(b.medianPickMs / 1000.0) : "-");
        TextRight(hdc, at(5) - 4, y + 3, b.switchPresses > 0 ? std::to_string(b.switchPresses) : "-");
        TextRight(hdc, at(6) - 4, y + 3, b.ending.empty() ? "not ended" : b.ending);
    }
}

void DrawReport(HDC hdc, const Progress& progress, std::int64_t nowMs) {
    const int margin = 40;
    const int right = kReportWidth - margin;
    Fill(hdc, RECT{0, 0, kReportWidth, kReportHeight}, kPaper);
    {
        Font heading(hdc, 30, true);
        Text(hdc, margin, 30,
             "Progress of " + (progress.pupilName.empty() ? std::string("a pupil") : progress.pupilName));
    }
    {
        Font line(hdc, 16, false);
        // The end of the span is exclusive, the midnight after its last day, so one millisecond
        // less names the last day itself.
        Text(hdc, margin, 72,
             "Weeks from " + ShortDate(progress.fromMs) + " to " + ShortDate(progress.toMs - 1) +
                 " (bars: one a week). "
                 "Printed " +
                 LocalDateTime(nowMs) + ".");
    }
    // Pointers are sorted instead of the games, since `progress` is const and the games hold long
    // vectors.
    std::vector<const GameProgress*> games;
    for (const GameProgress& game : progress.games) games.push_back(&game);
    auto boards = [](const GameProgress* g) {
        int n = 0;
        for (const Period& p : g->weeks) n += p.boards;
        return n;
    };
    // Stable, so games with equally many boards keep the order they have in `progress.games`.
    std::stable_sort(games.begin(), games.end(), [&](auto* a, auto* b) { return boards(a) > boards(b); });
    constexpr std::size_t kMostGames = 5;
    int y = 110;
    for (std::size_t i = 0; i < games.size() && i < kMostGames; ++i) {
        {
            Font title(hdc, 22, true);
            const int count = boards(games[i]);
            Text(hdc, margin, y, games[i]->game + ": " + std::to_string(count) + (count == 1 ? " board" : " boards"));
        }
        Fill(hdc, RECT{margin, y + 30, right, y + 31}, kFaint);
        DrawGameProgress(hdc, RECT{margin, y + 40, right, y + 150}, *games[i], Spacing::Weeks);
        // Each game takes 170 pixels. Five of them bring y from 110 to 960, which leaves the table
        // 994 to 1129: its heading and four rows. The line about more games costs one of those
        // rows.
        y += 170;
    }
    Font line(hdc, 16, false);
    if (games.empty()) {
        Text(hdc, margin, y, "No boards in these weeks.");
        y += 40;
    } else if (games.size() > kMostGames) {
        Text(hdc, margin, y - 10,
             "And " + std::to_string(games.size() - kMostGames) + " more games (see the Chooser).");
        y += 20;
    }
    {
        Font title(hdc, 22, true);
        Text(hdc, margin, y, "The last boards");
    }
    DrawLastBoards(hdc, RECT{margin, y + 34, right, kReportHeight - margin}, progress.lastBoards);
}

bool SaveReportPng(const Progress& progress, std::int64_t nowMs, const std::string& path, std::string* why) {
    // Checked before anything is touched, because the reset below would pull the window system
    // from under a running program. `why` must point to a string; it is written only on failure.
    if (platform::FindWindow(platform::MainWindow()) != nullptr) {
        *why = "a window is open: the report is drawn by a window system of its own";
        return false;
    }
    platform::ResetPlatform();
    platform::HeadlessBackend backend;
    backend.SetDisplayScale(kReportScale);
    platform::SetBackend(&backend);
    platform::SetLogicalDpi(96, 96);
    WNDCLASSA page{};
    page.lpfnWndProc = DefWindowProcA;
    page.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    page.lpszClassName = "ClassroomGamesReport";
    RegisterClassA(&page);
    // Frame and caption are added to the outer size so that the page itself keeps its full width
    // and height inside them.
    HWND window = CreateWindowExA(
        0, page.lpszClassName, "Progress report", WS_OVERLAPPED, 0, 0, kReportWidth + 2 * platform::kFrameWidth,
        kReportHeight + 2 * platform::kFrameWidth + platform::kCaptionHeight, nullptr, nullptr, nullptr, nullptr);
    bool ok = window != nullptr;
    if (ok) {
        ShowWindow(window, SW_SHOW);
        HDC hdc = GetDC(window);
        DrawReport(hdc, progress, nowMs);
        ReleaseDC(window, hdc);
        // The picture is taken while the window still exists; it is destroyed only afterwards.
        ok = platform::WritePng(platform::Frame(), path);
        if (!ok) *why = "cannot write " + path;
        DestroyWindow(window);
    } else {
        *why = "cannot make the page";
    }
    // Reached on success and failure alike. `backend` is a local object, so the platform must let
    // go of it before this function returns.
    platform::SetBackend(nullptr);
    platform::ResetPlatform();
    return ok;
}

}  // namespace records
