// The settings' second page: each game's own Setup choices for a switch user, in
// the words of the game's Setup screen. A switch user's game opens its Setup
// screen with them made, and the switch starts the board.
//
// A game's start button refuses a board without a continent or a times table, so
// the last one ticked cannot be unticked here.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "chooser/state.h"
#include "shell/fonts.h"
#include "shell/layouts.h"

namespace chooser {
namespace {

constexpr int kHeadingSize = 400;
constexpr int kLineSize = 140;
constexpr int kNameX = 20;
constexpr int kFirstX = 130;
constexpr int kRowHeight = 24;
constexpr int kSmall = 28;       // the - and + buttons
constexpr int kValueWidth = 90;  // the value between them

// The rows, top to bottom, one for each game with choices; Dazedizu's takes two
// lines (its continents, then its pairs).
constexpr int kFirstRowY = 92;
constexpr int kRowStep = 36;
constexpr int kDazedizuPairsY = 120;

// Where each game's row stands (a game without choices has none).
struct Rows {
    // Indexed by game number, as kGames is. A game without choices still gets a y here, the same
    // as the next game's row, so callers look at its choices flags before using it.
    int y[kGameCount];
};
// Worked out at compile time from kGames, so a game given choices there pushes the later rows down
// by itself.
constexpr Rows RowPlaces() {
    Rows rows{};
    int y = kFirstRowY;
    for (int g = 0; g < kGameCount; ++g) {
        rows.y[g] = y;
        const unsigned f = kGames[g].choices;
        // A row with continents moves the next one down by 120 - 92 + 36 = 64 pixels, from 92 to
        // 156; any other row by 36. The 120 is a fixed place, so this fits only while the game
        // with continents stands in the first row.
        if (f != 0) y += (f & kContinentsChoice) != 0 ? kDazedizuPairsY - kFirstRowY + kRowStep : kRowStep;
    }
    return rows;
}
constexpr Rows kRows = RowPlaces();
// Fixed, unlike the rows: when rows are added, the last one must still end above it.
constexpr int kBackY = 420;

// Dazedizu's ContinentBoxes, as its Setup screen names them.
struct Box {
    const char* caption;
    int x;
    int width;
};
// A caption's position here is its bit in SetupChoices::continents: Africa, at index 1, is bit 2.
// Reordering them would change what the mask means. Each box starts 5 pixels after the one before
// ends (130 + 110 = 240, then 245).
constexpr Box kContinentCaptions[] = {{"All but Easy", 130, 110},
                                      {"Africa", 245, 75},
                                      {"America", 325, 85},
                                      {"Europe", 415, 80},
                                      {"Asia and Australasia", 500, 180}};
constexpr int kTableX = 130;
constexpr int kTableWidth = 44;

// For a child window the menu argument carries the control's id, which comes back in the low word
// of WM_COMMAND's wParam; an id must therefore fit in 16 bits.
HWND Control(HWND parent, const char* caption, DWORD style, int x, int y, int width, int height, int id) {
    return CreateWindowExA(0, "button", caption, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

// Setting the mark by message sends no click back, so ChoicesCommand can call this without being
// entered again.
void Check(HWND window, int id, bool on) {
    SendMessageA(GetDlgItem(window, id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A value between a - and a + button; its text is painted at x + kSmall + 6.
void Stepper(HWND window, int x, int y, int downId, int upId) {
    Control(window, "-", WS_GROUP | BS_PUSHBUTTON, x, y, kSmall, kRowHeight, downId);
    Control(window, "+", WS_GROUP | BS_PUSHBUTTON, x + kSmall + kValueWidth, y, kSmall, kRowHeight, upId);
}
constexpr int StepperEnd(int x) { return x + 2 * kSmall + kValueWidth; }
// With these widths a stepper takes 146 pixels, so the three in one row start at 130, 292 and 454.
constexpr int kSecondX = StepperEnd(kFirstX) + 16;
constexpr int kSumsX = StepperEnd(kSecondX) + 16;
// Leaves room for nine table boxes: 130 + 9 * 44 + 12 = 538.
constexpr int kTableSumsX = kTableX + 9 * kTableWidth + 12;

// The value before or after `value` among `values` (it stays at either end).
template <std::size_t N>
int Neighbour(const int (&values)[N], int value, bool up) {
    // The search stops at the last entry even when nothing matches, so an unlisted value counts as
    // the last. Among 5, 10, 20, a 7 goes up to 20 and down to 10.
    std::size_t at = 0;
    while (at + 1 < N && values[at] != value) ++at;
    if (up && at + 1 < N) ++at;
    if (!up && at > 0) --at;
    return values[at];
}

// Takes the same x and y as the Stepper it belongs to. The text starts 34 pixels in and the +
// button 118 pixels in, so it has 84 pixels.
void Value(HDC hdc, int x, int y, const std::string& text) {
    shell::DrawTextAt(hdc, x + kSmall + 6, y + 3, text.c_str());
}

}  // namespace

// The old controls go first, then the view changes, so that painting and commands reach this
// page's functions. The boxes are ticked from state.editing, the copy that ChoicesCommand changes.
void OpenChoices(HWND window) {
    ClearScreen(window);
    state.view = View::Choices;
    for (int g = 0; g < kGameCount; ++g) {
        const platform::SetupChoices& c = state.editing.choices[static_cast<std::size_t>(g)];
        const unsigned f = kGames[g].choices;
        const int y = kRows.y[g];
        if ((f & kContinentsChoice) != 0) {
            for (int i = 0; i < static_cast<int>(std::size(kContinentCaptions)); ++i) {
                const Box& box = kContinentCaptions[i];
                Control(window, box.caption, WS_GROUP | BS_AUTOCHECKBOX, box.x, y, box.width, kRowHeight,
                        ChoiceId(g, kContinentBoxes + i));
                Check(window, ChoiceId(g, kContinentBoxes + i), (c.continents & (1u << i)) != 0);
            }
        }
        if ((f & kPairsChoice) != 0) {
            Stepper(window, kFirstX, (f & kContinentsChoice) != 0 ? kDazedizuPairsY : y, ChoiceId(g, kPairsDown),
                    ChoiceId(g, kPairsUp));
        }
        if ((f & kBiggestChoice) != 0) {
            Stepper(window, kFirstX, y, ChoiceId(g, kFirstDown), ChoiceId(g, kFirstUp));
            Stepper(window, kSecondX, y, ChoiceId(g, kSecondDown), ChoiceId(g, kSecondUp));
            Stepper(window, kSumsX, y, ChoiceId(g, kSumsDown), ChoiceId(g, kSumsUp));
        }
        if ((f & kTablesChoice) != 0) {
            for (int table = platform::kMinTable; table <= platform::kMaxTable; ++table) {
                // Box ids count from the lowest table, not from the table's own number;
                // ChoicesCommand adds kMinTable back.
                const int id = ChoiceId(g, kTableBoxes + table - platform::kMinTable);
                const std::string caption = std::to_string(table);
                Control(window, caption.c_str(), WS_GROUP | BS_AUTOCHECKBOX,
                        kTableX + (table - platform::kMinTable) * kTableWidth, y, kTableWidth - 2, kRowHeight, id);
                Check(window, id, (c.tables & platform::TableBit(table)) != 0);
            }
            Stepper(window, kTableSumsX, y, ChoiceId(g, kSumsDown), ChoiceId(g, kSumsUp));
        }
        if ((f & kTargetChoice) != 0) Stepper(window, kFirstX, y, ChoiceId(g, kTargetDown), ChoiceId(g, kTargetUp));
    }
    Control(window, "Back", WS_GROUP | BS_PUSHBUTTON, 300, kBackY, 110, 34, kBackId);
}

void PaintChoices(HDC hdc) {
    SetBkMode(hdc, TRANSPARENT);
    const HFONT heading = shell::TextFont(hdc, kHeadingSize);
    const HGDIOBJ previous = SelectObject(hdc, heading);
    SetTextColor(hdc, shell::kMagenta);
    shell::DrawTextAt(hdc, 20, 0, "Each game's Setup");
    const HFONT line = shell::TextFont(hdc, kLineSize);
    SelectObject(hdc, line);
    SetTextColor(hdc, shell::kBlue);
    shell::DrawTextAt(hdc, 24, 58, "A switch user's game opens its Setup with these chosen; the switch starts it");
    SetTextColor(hdc, shell::kBlack);
    for (int g = 0; g < kGameCount; ++g) {
        const platform::SetupChoices& c = state.editing.choices[static_cast<std::size_t>(g)];
        const unsigned f = kGames[g].choices;
        const int y = kRows.y[g];
        // Its y is the next game's, so painting its name would overprint that row.
        if (f == 0) continue;
        shell::DrawTextAt(hdc, kNameX, y + 3, kGames[g].program);
        if ((f & kPairsChoice) != 0) {
            // Must choose the same y as OpenChoices does for these buttons.
            Value(hdc, kFirstX, (f & kContinentsChoice) != 0 ? kDazedizuPairsY : y,
                  std::to_string(c.pairCount) + " pairs");
        }
        if ((f & kBiggestChoice) != 0) {
            Value(hdc, kFirstX, y, "first to " + std::to_string(c.biggestFirst));
            Value(hdc, kSecondX, y, "second to " + std::to_string(c.biggestSecond));
            Value(hdc, kSumsX, y, std::to_string(c.sumCount) + " sums");
        }
        if ((f & kTablesChoice) != 0) Value(hdc, kTableSumsX, y, std::to_string(c.sumCount) + " sums");
        if ((f & kTargetChoice) != 0) Value(hdc, kFirstX, y, "target " + std::to_string(c.target));
    }
    // A font still selected into the device context must not be deleted, so the earlier one goes
    // back first.
    SelectObject(hdc, previous);
    DeleteObject(heading);
    DeleteObject(line);
}

void ChoicesCommand(HWND window, int id) {
    if (id == kBackId) {
        ShowSettingsPage(window);
        return;
    }
    const int g = (id - kFirstChoiceId) / kChoiceIdStride;
    const int control = (id - kFirstChoiceId) % kChoiceIdStride;
    // Checked before g is used as an index: an id below the first choice or past the last game
    // changes nothing.
    if (id < kFirstChoiceId || g >= kGameCount) return;
    platform::SetupChoices& c = state.editing.choices[static_cast<std::size_t>(g)];
    // False for every other control; the stepper branches below read that as the - button.
    const bool up = control == kPairsUp || control == kFirstUp || control == kSecondUp || control == kSumsUp ||
                    control == kTargetUp;
    if (control >= kContinentBoxes && control < kContinentBoxes + 5) {
        const unsigned bit = 1u << (control - kContinentBoxes);
        // Flips the bit unless that would leave none: 00110 without 00010 becomes 00100, but 00100
        // without 00100 would be 0 and is kept.
        if ((c.continents ^ bit) != 0) c.continents ^= bit;
        // The box has already changed its own mark on the click, so it is set again from the mask.
        Check(window, id, (c.continents & bit) != 0);  // the last one stays ticked
    } else if (control >= kTableBoxes && control <= kTableBoxes + platform::kMaxTable - platform::kMinTable) {
        const unsigned bit = platform::TableBit(control - kTableBoxes + platform::kMinTable);
        if ((c.tables ^ bit) != 0) c.tables ^= bit;
        Check(window, id, (c.tables & bit) != 0);
    } else if (control == kPairsDown || control == kPairsUp) {
        c.pairCount = Neighbour(platform::kPairCounts, c.pairCount, up);
    } else if (control == kFirstDown || control == kFirstUp) {
        c.biggestFirst = Neighbour(platform::kNumberLimits, c.biggestFirst, up);
    } else if (control == kSecondDown || control == kSecondUp) {
        c.biggestSecond = Neighbour(platform::kNumberLimits, c.biggestSecond, up);
    } else if (control == kSumsDown || control == kSumsUp) {
        // Both kinds of sums stepper use these ids and this field; the game number in the id tells
        // the rows apart.
        c.sumCount = Neighbour(platform::kSumCounts, c.sumCount, up);
    } else if (control == kTargetDown || control == kTargetUp) {
        c.target = std::clamp(c.target + (up ? 1 : -1), platform::kMinTarget, platform::kMaxTarget);
    }
    // The steppers' values are painted text, not controls, so the window is erased and repainted
    // to show the new one.
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace chooser
