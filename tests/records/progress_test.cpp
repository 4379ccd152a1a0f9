/*
 * Plays a fixed set of boards into a store in a temporary folder and checks what is made of them:
 * figures by day and week, a CSV export, and the plots and report drawn from the same figures. The
 * fixture fills the store before each test, and the expected numbers follow from its picks and
 * times. The drawing tests run PlotWinMain inside the harness, whose window procedure hands
 * painting to g_paint. The globals g_width, g_height and g_paint therefore have to be set before
 * the program is created.
 */
#include "records/progress.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>

#include "records/plots.h"
#include "records_fixture.h"
#include "support/harness.h"

namespace {

using records::BoardStart;
using records::Input;
using records::Store;

// Milliseconds of a UTC time (the tests run with TZ=UTC).
std::int64_t At(int year, int month, int day, int hour) {
    // struct tm counts years from 1900 and months from 0, and timegm reads it as UTC whatever the
    // zone: At(1970, 1, 1, 1) gives 3,600,000.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000;
}

// Gives each test a new database with four boards of Ann and one of Bo. Ann's boards get the ids 1
// to 4 in the order of the calls below, which is not their order in time; the CSV test relies on
// both.
class RecordsProgress : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // The C library keeps the zone it has read, so it must be told of the change before days
        // and weeks are worked out in local time.
        tzset();
        records::StoreOptions options;
        options.path = folder_ / "records.sqlite";
        store_ = std::make_unique<Store>(options);
        // The quotes and the comma in the name make the CSV export quote it.
        ann_ = *store_->AddPupil("Ann \"Ace\", Jr");
        const std::int64_t other = *store_->AddPupil("Bo");
        // This week's Monday, 2 March 2026: a mouse board and a switch board.
        Board(ann_, "Twinplus", At(2026, 3, 2, 9),
              {{1000, true, Input::Mouse}, {3000, false, Input::Mouse}, {2000, true, Input::Mouse}}, 0);
        // Two picks and two ignored presses, all by switch: four presses for two picks.
        Board(ann_, "Twinplus", At(2026, 3, 2, 10), {{4000, true, Input::Switch}, {6000, true, Input::Switch}}, 2);
        // Last week's Tuesday; and a board before the span.
        Board(ann_, "Sumtales", At(2026, 2, 24, 11), {{500, true, Input::Mouse}}, 0);
        // Outside the two weeks that the first test asks for, but inside the eight weeks of the
        // report.
        Board(ann_, "Twinplus", At(2026, 2, 10, 11), {{700, false, Input::Mouse}}, 0);
        // The same game and hour as Ann's first board, so it would show up in her Monday if the
        // pupils were mixed.
        Board(other, "Twinplus", At(2026, 3, 2, 9), {{100, true, Input::Mouse}}, 0);
    }
    void TearDown() override { unsetenv("TZ"), tzset(); }

    struct P {
        std::uint32_t turnMs;
        bool right;
        Input by;
    };
    // Records a finished board from the turn times alone. The time of each pick is the sum of the
    // turns so far: turns of 1000, 3000 and 2000 ms give picks at 1000, 4000 and 6000, and the
    // board ends at 6000.
    void Board(std::int64_t pupil, const char* game, std::int64_t started, std::vector<P> picks, int ignored) {
        const auto board = store_->StartBoard(BoardStart{pupil, "", game, "sums=9", "scanning=off", started});
        std::uint32_t at = 0;
        for (const P& p : picks) {
            at += p.turnMs;
            store_->RecordPick(board, records::Pick{at, p.turnMs, p.right, p.by});
        }
        // The ignored presses come after the picks, at the time of the last one, and so take the
        // last event numbers of the board.
        for (int i = 0; i < ignored; ++i)
            store_->RecordIgnored(board, records::IgnoredPress{at, "guard", Input::Switch});
        store_->EndBoard(board, records::Ending::Finished, started + at);
    }

    records_test::Folder folder_;
    std::unique_ptr<Store> store_;
    std::int64_t ann_ = 0;
};

// Asks on Wednesday 4 March for two weeks and the last three boards. The span is whole weeks from
// Monday, the current one included: from 23 February up to the start of 9 March.
TEST_F(RecordsProgress, DaysAndWeeksOfEachGame) {
    const records::Progress progress = store_->QueryProgress(ann_, At(2026, 3, 4, 12), 2, 3);
    EXPECT_EQ(progress.pupilName, "Ann \"Ace\", Jr");
    EXPECT_EQ(progress.fromMs, At(2026, 2, 23, 0));
    EXPECT_EQ(progress.toMs, At(2026, 3, 9, 0));
    ASSERT_EQ(progress.games.size(), 2u);
    const records::GameProgress& sumtales = progress.games[0];
    const records::GameProgress& twinplus = progress.games[1];
    EXPECT_EQ(sumtales.game, "Sumtales");
    ASSERT_EQ(twinplus.days.size(), 14u);
    ASSERT_EQ(twinplus.weeks.size(), 2u);
    // Day 0 is Monday 23 February, so day 7 is the Monday after it.
    EXPECT_EQ(twinplus.days[7].label, "2026-03-02");

    const records::Period& monday = twinplus.days[7];
    // Both of Monday's boards count together: turns of 1000, 3000, 2000, 4000 and 6000 ms, of
    // which the one of 3000 is wrong. Sorted, the middle one is 3000.
    EXPECT_EQ(monday.boards, 2);
    EXPECT_EQ(monday.picks, 5);
    EXPECT_EQ(monday.rightPicks, 4);
    EXPECT_EQ(monday.medianPickMs, 3000);
    EXPECT_EQ(monday.switchPicks, 2);
    // The presses by switch are the two picks and the two ignored presses, so 4 / 2 = 2.0 presses
    // per pick.
    EXPECT_EQ(monday.switchPresses, 4);
    EXPECT_DOUBLE_EQ(monday.PressesPerPick(), 2.0);
    EXPECT_EQ(twinplus.weeks[1].boards, 2);
    EXPECT_EQ(twinplus.weeks[1].medianPickMs, 3000);
    EXPECT_EQ(twinplus.weeks[0].boards, 0) << "the board of 10 February is before the span";
    // A period without picks answers with a negative value, which keeps "no data" apart from a
    // median or share of zero.
    EXPECT_EQ(twinplus.weeks[0].medianPickMs, -1);
    EXPECT_LT(twinplus.weeks[0].RightShare(), 0);
    EXPECT_EQ(sumtales.weeks[0].boards, 1);
    EXPECT_EQ(sumtales.days[1].medianPickMs, 500);
    EXPECT_LT(sumtales.weeks[0].PressesPerPick(), 0) << "no switch picks";
    int all = 0;
    for (const auto& day : twinplus.days) all += day.boards;
    EXPECT_EQ(all, 2) << "Bo's board is not Ann's";

    // The last boards are of all games, newest first, and here three of Ann's four; the one of 10
    // February falls off the end.
    ASSERT_EQ(progress.lastBoards.size(), 3u);
    EXPECT_EQ(progress.lastBoards[0].startedAtMs, At(2026, 3, 2, 10));
    EXPECT_EQ(progress.lastBoards[0].picks, 2);
    EXPECT_EQ(progress.lastBoards[0].switchPresses, 4);
    EXPECT_EQ(progress.lastBoards[0].ignoredPresses, 2);
    // With an even number of picks the median is the mean of the middle two: (4000 + 6000) / 2.
    EXPECT_EQ(progress.lastBoards[0].medianPickMs, 5000);
    EXPECT_EQ(progress.lastBoards[0].ending, "finished");
    EXPECT_EQ(progress.lastBoards[1].rightPicks, 2);
    EXPECT_EQ(progress.lastBoards[2].game, "Sumtales");
}

TEST_F(RecordsProgress, CsvOfAPupilsRecordsQuotesAsRfc4180Says) {
    const std::string csv = store_->ExportCsv(ann_);
    std::vector<std::string> lines;
    // Splits at CR LF, so text after the last line end would be left out; the check of the final
    // two characters below covers that.
    for (std::size_t start = 0, end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(csv.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 1u + 3 + 4 + 1 + 1) << csv;  // the header, then one row per event
    EXPECT_EQ(lines[0],
              "pupil,board,game,setup,preferences,started,ended,ending,event,at_ms,kind,turn_ms,correct,input,reason");
    // Rows run by the start of the board, not by its id: board 4 is the oldest. Its single pick
    // came after 700 ms, which is also its end.
    EXPECT_EQ(lines[1],
              "\"Ann \"\"Ace\"\", Jr\",4,Twinplus,sums=9,scanning=off,2026-02-10T11:00:00.000+00:00,"
              "2026-02-10T11:00:00.700+00:00,finished,1,700,pick,700,wrong,mouse,");
    // The second ignored press of board 2 is its fourth event, at 4000 + 6000 ms; an ignored press
    // has no turn time and no right or wrong, so those fields stay empty.
    EXPECT_EQ(lines.back(),
              "\"Ann \"\"Ace\"\", Jr\",2,Twinplus,sums=9,scanning=off,2026-03-02T10:00:00.000+00:00,"
              "2026-03-02T10:00:10.000+00:00,finished,4,10000,ignored,,,switch,guard");
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");

    struct Case {
        const char* field;
        const char* csv;
    };
    // A comma, a quote, a line feed or a carriage return puts the field in quotes, and a quote
    // inside is doubled; other text, the empty one too, stays bare.
    const Case cases[] = {{"plain", "plain"},
                          {"", ""},
                          {"a,b", "\"a,b\""},
                          {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"two\nlines", "\"two\nlines\""},
                          {"cr\r", "\"cr\r\""}};
    for (const Case& c : cases) EXPECT_EQ(records::CsvField(c.field), c.csv);
}

// A window of `width` x `height` that paints with `g_paint`: the plots as the Chooser
// would show them.
std::function<void(HDC)> g_paint;
int g_width = 742;
int g_height = 493;

// Hands WM_PAINT to g_paint between BeginPaint and EndPaint; the quit message posted on WM_DESTROY
// is what ends the loop in PlotWinMain.
LRESULT CALLBACK_Paint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        g_paint(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int PlotWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CALLBACK_Paint;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Plots";
    RegisterClassA(&wc);
    // CreateWindowExA takes the outer size, so the frame and caption are added to the size wanted
    // for the drawing.
    HWND hwnd = CreateWindowExA(0, "Plots", "Plots", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, g_width + 8,
                                g_height + 27, nullptr, nullptr, instance, nullptr);
    ShowWindow(hwnd, show);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
    return 0;
}

// Counts exact matches; a blended pixel at an edge does not count.
int CountPixels(const platform::Surface& frame, std::uint32_t pixel) {
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) n += frame.At(x, y) == pixel;
    }
    return n;
}

constexpr std::uint32_t kBarPixel = 0x003C96;

TEST_F(RecordsProgress, PlotsFitTheGameWindowInWhiteboardSizes) {
    const records::Progress progress = store_->QueryProgress(ann_, At(2026, 3, 4, 12), 2, 3);
    for (const records::Spacing spacing : {records::Spacing::Weeks, records::Spacing::Days}) {
        g_width = 742;
        g_height = 493;
        // Holds references to progress and spacing, so the program that paints with it must end
        // within this round of the loop, as it does.
        g_paint = [&](HDC hdc) { records::DrawGameProgress(hdc, RECT{10, 10, 732, 483}, progress.games[1], spacing); };
        harness::Program program(PlotWinMain);
        const auto runs = program.TextRuns();
        ASSERT_FALSE(runs.empty());
        for (const auto& run : runs) {
            // A negative GDI font height is the height of the characters themselves, so -16 or
            // less means at least 16 pixels.
            EXPECT_LE(run.height, -16) << run.text << ": whiteboard-sized text";
            EXPECT_GE(run.x, 0);
            EXPECT_GE(run.y, 0);
            EXPECT_LT(run.y, 493 - 16) << run.text;
        }
        for (const char* title : {"Boards", "Right picks", "Time per pick", "Presses per pick"}) {
            EXPECT_TRUE(program.ShowsText(title)) << title;
        }
        // Monday's figures once more: 4 of 5 picks right, a median of 3000 ms, and 4 presses for 2
        // picks.
        EXPECT_TRUE(program.ShowsText("80 %")) << "this week's share of right picks";
        EXPECT_TRUE(program.ShowsText("3.0 s")) << "this week's median time";
        EXPECT_TRUE(program.ShowsText("2.0")) << "presses per pick";
        EXPECT_GT(CountPixels(program.Frame(), kBarPixel), 2000) << "the bars";
        // Checked while the window is still open: what the drawing created it must have deleted by
        // the end of the paint.
        EXPECT_EQ(program.LiveGdiObjects(), 0);
    }
}

TEST_F(RecordsProgress, TheReportIsOnePageOfPlotsAndTheLastBoards) {
    // Eight weeks and ten boards take in the board of 10 February, so Twinplus has three boards
    // here.
    const records::Progress progress = store_->QueryProgress(ann_, At(2026, 3, 4, 12), 8, 10);
    g_width = records::kReportWidth;
    g_height = records::kReportHeight;
    g_paint = [&](HDC hdc) { records::DrawReport(hdc, progress, At(2026, 3, 4, 12)); };
    {
        harness::Program program(PlotWinMain);
        EXPECT_TRUE(program.ShowsText("Progress of Ann \"Ace\", Jr"));
        EXPECT_TRUE(program.ShowsText("Twinplus: 3 boards"));
        EXPECT_TRUE(program.ShowsText("Sumtales: 1 board"));
        EXPECT_TRUE(program.ShowsText("The last boards"));
        EXPECT_TRUE(program.ShowsText("2026-02-10 11:00")) << "the oldest board is a row";
        EXPECT_GT(CountPixels(program.Frame(), kBarPixel), 1000);
        EXPECT_EQ(program.LiveGdiObjects(), 0);
        std::string why;
        // Saving must fail and say why while a program's window is open; so the real save comes
        // after this block, when the program is gone.
        EXPECT_FALSE(records::SaveReportPng(progress, 0, folder_ / "refused.png", &why)) << "a window is open";
        EXPECT_FALSE(why.empty());
        program.CloseWindow();
    }
    std::string why;
    const std::string png = folder_ / "report.png";
    ASSERT_TRUE(records::SaveReportPng(progress, At(2026, 3, 4, 12), png, &why)) << why;
    if (const char* keep = std::getenv("RECORDS_REPORT_PNG")) {  // to look at it
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);
    }
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Reads a big-endian 32-bit number. The casts keep bytes above 127 from being extended as
    // negative values.
    auto big = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    // In a PNG the width stands at byte 16 and the height at 20, after the 8-byte signature and
    // the length and type of the first chunk. A4 is 210 x 297 mm: 210 / 25.4 * 150 = 1240.2,
    // rounded up to 1241, and 1753.9 to 1754.
    EXPECT_EQ(big(16), 1241u) << "A4 at 150 dpi";
    EXPECT_EQ(big(20), 1754u);
}

}  // namespace
