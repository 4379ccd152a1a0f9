// The "button" class and where input goes.
#include <gtest/gtest.h>

#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Commands;
using testapp::Count;
using testapp::g_log;
using testapp::Script;
using testapp::Start;

// One control of each style, in a row, each 100 x 30.
enum : int { kPush = 1, kAutoCheck = 2, kRadio = 3, kAutoRadio = 4 };

// Every button has WS_GROUP, so each is a group of its own and a click on one cannot clear the
// mark of another.
std::unique_ptr<harness::Program> StartWithOneOfEach() {
    return Start(Script().Create([](HWND hwnd) {
        AddButton(hwnd, "Push", WS_GROUP | BS_PUSHBUTTON, 10, 10, 100, 30, kPush);
        AddButton(hwnd, "Check", WS_GROUP | BS_AUTOCHECKBOX, 120, 10, 100, 30, kAutoCheck);
        AddButton(hwnd, "Radio", WS_GROUP | BS_RADIOBUTTON, 230, 10, 100, 30, kRadio);
        AddButton(hwnd, "Auto", WS_GROUP | BS_AUTORADIOBUTTON, 340, 10, 100, 30, kAutoRadio);
    }));
}

TEST(Buttons, AClickSendsTheIdAndWhatItDoesToTheMarkDependsOnTheStyle) {
    struct Case {
        int id;
        int checkAfterOneClick;
        int checkAfterTwoClicks;
    };
    const Case cases[] = {
        {kPush, 0, 0},       // no mark at all
        {kAutoCheck, 1, 0},  // toggles
        {kRadio, 0, 0},      // never checks itself
        {kAutoRadio, 1, 1},  // checks itself
    };
    for (const Case& c : cases) {
        // A new program for each case, so every mark starts cleared. The exact match on one
        // command also needs the commands of the previous case to be gone by then.
        auto p = StartWithOneOfEach();
        p->Click(c.id);
        EXPECT_EQ(Commands(), std::vector<int>{c.id}) << "control " << c.id;
        EXPECT_EQ(p->Child(c.id)->check, c.checkAfterOneClick) << "control " << c.id;
        p->Click(c.id);
        EXPECT_EQ(p->Child(c.id)->check, c.checkAfterTwoClicks) << "control " << c.id;
        ASSERT_FALSE(g_log.empty());
    }
}

TEST(Buttons, TheCommandCarriesTheButtonAndComesAfterTheMarkChanged) {
    // Starts at -1 so that a handler that never ran differs from one that saw a cleared mark. Both
    // variables are declared before the program because the handler writes to them by reference,
    // and locals are destroyed in reverse order.
    int checkSeen = -1;
    LPARAM from = 0;
    auto p = Start(Script()
                       .Create([](HWND hwnd) { AddButton(hwnd, "Check", BS_AUTOCHECKBOX, 10, 10, 100, 30, 9); })
                       .Messages([&](HWND, UINT msg, WPARAM, LPARAM lParam) {
                           if (msg == WM_COMMAND) {
                               from = lParam;
                               // Asked from inside the handler, since after the click the mark
                               // would read 1 whichever of the two came first.
                               checkSeen = static_cast<int>(
                                   SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0));
                           }
                           return false;
                       }));
    p->Click(9);
    EXPECT_EQ(from, reinterpret_cast<LPARAM>(p->Child(9)->hwnd));
    EXPECT_EQ(checkSeen, 1);
}

TEST(Buttons, SettingTheMarkFromCodeSendsNoCommand) {
    auto p = StartWithOneOfEach();
    // The push button is left out because it has no mark to set.
    for (int id : {kAutoCheck, kRadio, kAutoRadio}) {
        const HWND b = p->Child(id)->hwnd;
        SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED) << id;
        SendMessageA(b, BM_SETCHECK, BST_UNCHECKED, 0);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED) << id;
    }
    // Lets waiting messages through first, so a command that was posted rather than sent would be
    // seen too.
    p->PumpUntilIdle();
    EXPECT_TRUE(Commands().empty());
}

// Auto radio groups run from a WS_GROUP control to the next one, in creation
// order, hidden controls included.
TEST(Buttons, AutoRadioGroupsAreClosedByTheNextGroupMarkEvenAHiddenOne) {
    // This makes three groups: 11 and 12; the hidden 101 with 21 and 22; and 31 with 32. Without
    // 101, the buttons 21 and 22 would belong to the group of 11, and a click on 21 would clear
    // 11.
    auto p = Start(Script().Create([](HWND hwnd) {
        AddButton(hwnd, "a1", WS_GROUP | BS_AUTORADIOBUTTON, 10, 10, 60, 20, 11);
        AddButton(hwnd, "a2", BS_AUTORADIOBUTTON, 80, 10, 60, 20, 12);
        const HWND separator = AddButton(hwnd, "", WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 1, 1, 101);
        ShowWindow(separator, SW_HIDE);
        AddButton(hwnd, "b1", BS_AUTORADIOBUTTON, 10, 40, 60, 20, 21);
        AddButton(hwnd, "b2", BS_AUTORADIOBUTTON, 80, 40, 60, 20, 22);
        AddButton(hwnd, "plain", WS_GROUP | BS_RADIOBUTTON, 10, 70, 60, 20, 31);
        AddButton(hwnd, "c1", BS_AUTORADIOBUTTON, 80, 70, 60, 20, 32);
    }));
    auto checks = [&] {
        std::vector<int> out;
        for (int id : {11, 12, 21, 22, 31, 32}) out.push_back(p->Child(id)->check);
        return out;
    };
    // Marked by message because a plain radio button does not check itself when clicked.
    SendMessageA(p->Child(31)->hwnd, BM_SETCHECK, BST_CHECKED, 0);
    p->Click(11);
    p->Click(21);
    EXPECT_EQ(checks(), (std::vector<int>{1, 0, 1, 0, 1, 0}));
    p->Click(12);
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 1, 0, 1, 0}));
    p->Click(22);
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0, 1, 1, 0}));
    // Button 32 is in the group of 31 but clears only other auto radio buttons, so both end up
    // marked.
    p->Click(32);
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0, 1, 1, 1})) << "a plain radio button is left alone";
}

// The point (300, 200) lies below the row, which ends at y = 40. The first case releases at
// another point than it pressed, as a small movement within the button still makes a click.
TEST(Buttons, AClickIsAPressAndAReleaseBothInsideTheButton) {
    struct Case {
        const char* what;
        POINT down, up;
        bool clicked;
    };
    const Case cases[] = {
        {"inside, inside", {50, 20}, {60, 25}, true},
        {"inside, outside", {50, 20}, {300, 200}, false},
        {"outside, inside", {300, 200}, {50, 20}, false},
    };
    for (const Case& c : cases) {
        auto p = StartWithOneOfEach();
        p->MouseDown(c.down.x, c.down.y);
        p->MouseUp(c.up.x, c.up.y);
        EXPECT_EQ(Commands().size(), c.clicked ? 1u : 0u) << c.what;
    }
}

TEST(Buttons, PressesOnTheBackgroundAHiddenOrADisabledButtonReachTheMainWindow) {
    auto p = StartWithOneOfEach();
    ShowWindow(p->Child(kRadio)->hwnd, SW_HIDE);
    EnableWindow(p->Child(kAutoRadio)->hwnd, FALSE);
    const POINT presses[] = {{600, 300}, {280, 25}, {390, 25}};  // background, hidden, disabled
    for (const POINT& at : presses) {
        // Emptied for each press, so that the count and the search below see this press alone.
        g_log.clear();
        p->ClickAt(at.x, at.y);
        // Must stop the test on failure: the search result below is dereferenced without a check
        // and needs an entry to find.
        ASSERT_EQ(Count(WM_LBUTTONDOWN, p->MainWindow()), 1) << at.x << "," << at.y;
        const auto& down = *std::find_if(g_log.begin(), g_log.end(),
                                         [](auto& r) { return r.message == WM_LBUTTONDOWN; });
        // The position is in the main window's coordinates. The press over the hidden button
        // arrives as (280, 25), not as (50, 15) from that button's corner.
        EXPECT_EQ(GET_X_LPARAM(down.lParam), at.x);
        EXPECT_EQ(GET_Y_LPARAM(down.lParam), at.y);
        EXPECT_TRUE(Commands().empty());
    }
    g_log.clear();
    p->Click(kPush);
    EXPECT_EQ(Count(WM_LBUTTONDOWN, p->MainWindow()), 0) << "a press on a live button is the button's";
}

// Space and Enter are the keys that could press a focused button, so the absence of commands shows
// that the clicked button did not take them.
TEST(Buttons, EveryKeyGoesToTheMainWindowAndAHeldKeyIsOnePress) {
    auto p = StartWithOneOfEach();
    p->Click(kPush);  // a button that was just clicked takes no keyboard focus
    g_log.clear();
    p->PressKey('A');
    p->PressKey(VK_SPACE);
    p->KeyDown(VK_RETURN);
    p->KeyDown(VK_RETURN);  // auto-repeat while held
    p->KeyDown(VK_RETURN);
    p->KeyUp(VK_RETURN);
    p->PressKey(VK_RETURN);
    std::vector<WPARAM> keys;
    for (const auto& r : g_log) {
        if (r.message == WM_KEYDOWN) {
            EXPECT_EQ(r.hwnd, p->MainWindow());
            keys.push_back(r.wParam);
        }
    }
    // Enter appears twice: once for the three downs of the held key, and once for the separate
    // press after its release.
    EXPECT_EQ(keys, (std::vector<WPARAM>{'A', VK_SPACE, VK_RETURN, VK_RETURN}));
    EXPECT_TRUE(Commands().empty());
}

TEST(Buttons, ADisabledButtonSendsNothingAndIsGreyed) {
    auto p = StartWithOneOfEach();
    // A copy, so that it still holds the enabled look when the later frame is compared with it.
    const auto before = p->Frame().pixels;
    EnableWindow(p->Child(kPush)->hwnd, FALSE);
    // Lets the repaint happen before the frame and the painted text are looked at.
    p->PumpUntilIdle();
    p->Click(kPush);
    EXPECT_TRUE(Commands().empty());
    EXPECT_NE(before, p->Frame().pixels) << "the disabled look differs";
    bool grey = false;
    for (const auto& run : platform::LastPaintRuns(p->Child(kPush)->hwnd))
        grey = grey || run.textColor == RGB(128, 128, 128);
    EXPECT_TRUE(grey) << "the caption is drawn grey";
}

TEST(Buttons, FontIsKeptAndReturned) {
    auto p = StartWithOneOfEach();
    LOGFONTA lf{};
    // In a LOGFONT a negative height asks for the height of the characters, a positive one for
    // that of the whole cell.
    lf.lfHeight = -20;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    const HFONT font = CreateFontIndirectA(&lf);
    const HWND b = p->Child(kPush)->hwnd;
    // Zero is the answer for a button that has not been given a font.
    EXPECT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), 0);
    SendMessageA(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(b, WM_GETFONT, 0, 0)), font);
    p->PumpUntilIdle();
    EXPECT_EQ(p->Child(kPush)->fontFace, "Tahoma");
    EXPECT_EQ(p->Child(kPush)->fontHeight, -20);
    const auto runs = platform::LastPaintRuns(b);
    // Must stop the test if nothing was painted, because back() needs at least one run.
    ASSERT_FALSE(runs.empty()) << "lParam 1 redraws";
    EXPECT_EQ(runs.back().height, -20);
    EXPECT_EQ(runs.back().text, "Push");
}

}  // namespace
