// Windows and messages: creation, destruction, children, the message loop.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless.h"
#include "platform/core.h"
#include "platform/report.h"
#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Count;
using testapp::g_log;
using testapp::g_main;
using testapp::Script;
using testapp::Start;

// Start's program creates the window through WinMain, whose WM_CREATE reaches onCreate by way of
// testapp::Proc, so the buttons exist by the time their IDs are looked up.
TEST(Windows, CreateSendsWmCreateDuringTheCallAndChildIdsComeFromTheMenuParameter) {
    bool createdBeforeReturn = false;
    Script s;
    s.onCreate = [&](HWND hwnd) {
        // Proc logs a message before it calls onCreate, so this WM_CREATE is already counted here:
        // 1 means it was sent, and sent once.
        createdBeforeReturn = Count(WM_CREATE, hwnd) == 1;
        AddButton(hwnd, "A", BS_PUSHBUTTON, 10, 10, 50, 20, 17);
        // An ID above 255 shows that the menu parameter is not cut to a byte: 300 would become 44
        // and the lookup below would fail.
        AddButton(hwnd, "B", BS_PUSHBUTTON, 70, 10, 50, 20, 300);
    };
    auto p = Start(s);
    EXPECT_TRUE(createdBeforeReturn);
    ASSERT_NE(p->MainWindow(), nullptr);
    const HWND a = GetDlgItem(p->MainWindow(), 17);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetDlgCtrlID(a), 17);
    EXPECT_EQ(GetParent(a), p->MainWindow());
    EXPECT_EQ(GetDlgItem(p->MainWindow(), 300), p->ChildByCaption("B")->hwnd);
    // Neither button has ID 5, so the lookup must give null rather than some other child.
    EXPECT_EQ(GetDlgItem(p->MainWindow(), 5), nullptr);
}

TEST(Windows, MainWindowOf750By520HasA742By493ClientAreaAndItsCaption) {
    auto p = Start(Script());
    RECT client{};
    ASSERT_TRUE(GetClientRect(p->MainWindow(), &client));
    // The frame and caption take 750 - 742 = 8 units of the width and 520 - 493 = 27 of the
    // height.
    EXPECT_EQ(client.right - client.left, 742);
    EXPECT_EQ(client.bottom - client.top, 493);
    RECT outer{};
    GetWindowRect(p->MainWindow(), &outer);
    // The position and the outer size are the ones WinMain passes to CreateWindowExA.
    EXPECT_EQ(outer.left, 25);
    EXPECT_EQ(outer.top, 30);
    EXPECT_EQ(outer.right - outer.left, 750);
    EXPECT_EQ(outer.bottom - outer.top, 520);
    // The picture covers the client area without the frame, so its size is the client size and not
    // 750 x 520.
    EXPECT_EQ(p->Frame().width, 742);
    EXPECT_EQ(p->Frame().height, 493);
    char caption[32];
    GetWindowTextA(p->MainWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "TestApp");
}

TEST(Windows, DestroyingAWindowTakesItsChildrenAndSendsWmDestroy) {
    auto p = Start(Script().Create([](HWND hwnd) {
        AddButton(hwnd, "A", BS_PUSHBUTTON, 10, 10, 50, 20, 1);
        AddButton(hwnd, "B", BS_PUSHBUTTON, 70, 10, 50, 20, 2);
    }));
    const HWND main = p->MainWindow();
    const HWND a = GetDlgItem(main, 1);
    EXPECT_TRUE(IsWindow(a));
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(DestroyWindow(a)) << "a stale handle is refused, not a crash";
    EXPECT_EQ(p->Children().size(), 1u);

    // Both handles are fetched while the windows still live; after the close there is no parent
    // left to look B up in.
    const HWND b = GetDlgItem(main, 2);
    p->CloseWindow();  // WM_CLOSE -> DefWindowProcA -> DestroyWindow -> WM_DESTROY -> quit
    EXPECT_TRUE(p->Ended());
    EXPECT_EQ(p->ExitCode(), 0);
    // Counting for the main handle leaves out messages sent to other windows. A second WM_DESTROY
    // would mean the window was torn down twice.
    EXPECT_EQ(Count(WM_CLOSE, main), 1);
    EXPECT_EQ(Count(WM_DESTROY, main), 1);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_FALSE(IsWindow(main));
}

// SendMessageA is synchronous, so the child is gone before this returns, while the enumeration is
// still under way. TRUE asks for the next child.
BOOL CloseEachChild(HWND child, LPARAM) {
    SendMessageA(child, WM_CLOSE, 0, 0);
    return TRUE;
}

TEST(Windows, EnumChildWindowsGoesInCreationOrderEvenWhenTheCallbackClosesEachChild) {
    auto p = Start(Script().Create([](HWND hwnd) {
        for (int id = 1; id <= 5; ++id) AddButton(hwnd, "x", BS_PUSHBUTTON, 10 * id, 10, 8, 8, id);
    }));
    // A lambda passed as a plain callback pointer cannot capture, so the list is static. It
    // outlives the test body and is cleared before each enumeration that fills it.
    static std::vector<int> seen;
    seen.clear();
    EnumChildWindows(
        p->MainWindow(),
        [](HWND child, LPARAM) -> BOOL {
            seen.push_back(GetDlgCtrlID(child));
            return TRUE;
        },
        0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));

    seen.clear();
    EnumChildWindows(
        p->MainWindow(),
        [](HWND child, LPARAM) -> BOOL {
            seen.push_back(GetDlgCtrlID(child));
            // The child is pushed before the size is compared: after the first, 1 < 2 goes on;
            // after the second, 2 < 2 is FALSE and stops, with both IDs recorded.
            return seen.size() < 2;  // stop after the second
        },
        0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    // Walking the live list by index would skip children here: closing 1 moves 2 into its slot,
    // the walk goes on to 3 and then 5, and 2 and 4 are left.
    EnumChildWindows(p->MainWindow(), CloseEachChild, 0);
    EXPECT_TRUE(p->Children().empty()) << "the default WM_CLOSE destroys each child";
}

TEST(Windows, SendMessageIsSynchronousAndReturnsTheProceduresResult) {
    // A true result makes Proc return 0 without reaching its switch. WM_NULL is 0, so the message
    // matched is 0x400, the one sent below.
    auto p = Start(Script().Messages(
        [](HWND, UINT msg, WPARAM wParam, LPARAM) { return msg == WM_NULL + 0x400 && wParam == 42; }));
    // Taken after Start, so the messages of creation and first paint are not counted. Exactly one
    // more record also shows that the send caused no further message to the main window's
    // procedure.
    const std::size_t before = g_log.size();
    SendMessageA(p->MainWindow(), 0x400, 42, 0);
    ASSERT_EQ(g_log.size(), before + 1) << "handled before SendMessageA returns";
    EXPECT_EQ(g_log.back().message, 0x400u);
    EXPECT_EQ(SendMessageA(nullptr, 0x400, 0, 0), 0);
    // A procedure's own result comes back, whatever it is.
    WNDCLASSA echo{};
    // Other messages must go on to DefWindowProcA, or creating the child could fail. The result is
    // odd, so it cannot be mistaken for the 0 that Proc gives: 42 * 2 + 1 = 85 and 7 * 2 + 1 = 15.
    echo.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return msg == 0x400 ? static_cast<LRESULT>(wParam * 2 + 1) : DefWindowProcA(hwnd, msg, wParam, lParam);
    };
    echo.lpszClassName = "Echo";
    ASSERT_NE(RegisterClassA(&echo), 0);
    HWND child = CreateWindowExA(0, "Echo", "", WS_CHILD, 0, 0, 10, 10, p->MainWindow(), nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(SendMessageA(child, 0x400, 42, 0), 85);
    EXPECT_EQ(SendMessageA(child, 0x400, 7, 0), 15);
}

TEST(Windows, QuitMessageEndsTheLoopWithItsExitCode) {
    // The 7 travels from the script to PostQuitMessage in Proc's WM_DESTROY, then comes back as
    // the wParam of the message that ends GetMessageA's loop, which WinMain returns.
    auto p = Start(Script().ExitCode(7));
    // Posting just queues the close; the window is destroyed when the pump lets the loop fetch it.
    PostMessageA(p->MainWindow(), WM_CLOSE, 0, 0);
    p->PumpUntilIdle();
    EXPECT_TRUE(p->Ended());
    EXPECT_EQ(p->ExitCode(), 7);
}

TEST(Windows, RegisteringAClassTwiceIsRefused) {
    // No program is started here, so the reset is what clears classes left by earlier tests; a
    // leftover "Twice" would make the first registration fail.
    platform::ResetPlatform();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    wc.lpszClassName = "TWICE";
    EXPECT_EQ(RegisterClassA(&wc), 0) << "class names ignore case";
    EXPECT_EQ(RegisterClassA(nullptr), 0);
}

TEST(Windows, TextAndVisibilityAndEnablingAreKeptPerWindow) {
    auto p = Start(Script().Create([](HWND hwnd) { AddButton(hwnd, "Old", BS_PUSHBUTTON, 10, 10, 50, 20, 3); }));
    const HWND b = GetDlgItem(p->MainWindow(), 3);
    EXPECT_TRUE(SetWindowTextA(b, "New caption"));
    // Eight bytes hold seven characters and the terminator, so the 11 characters of "New caption"
    // are cut to "New cap". The returned length leaves out the terminator.
    char text[8];
    EXPECT_EQ(GetWindowTextA(b, text, sizeof text), 7) << "truncated to the buffer";
    EXPECT_STREQ(text, "New cap");

    // The result tells the state before the call, not after it: hiding a visible button gives
    // TRUE, and showing it again below gives FALSE.
    EXPECT_EQ(ShowWindow(b, SW_HIDE), TRUE) << "returns whether it was visible";
    EXPECT_FALSE(IsWindowVisible(b));
    EXPECT_EQ(GetDlgItem(p->MainWindow(), 3), b) << "a hidden button keeps its ID";
    EXPECT_EQ(p->Child(3)->rect.left, 10) << "and its place";
    EXPECT_EQ(ShowWindow(b, SW_SHOWNORMAL), FALSE);
    EXPECT_TRUE(IsWindowVisible(b));

    EXPECT_EQ(EnableWindow(b, FALSE), FALSE) << "returns whether it was disabled";
    EXPECT_FALSE(IsWindowEnabled(b));
    // The button was disabled by the call above, so the earlier state reported now is nonzero.
    EXPECT_NE(EnableWindow(b, TRUE), FALSE);
}

TEST(Windows, CursorCounterShowsThePointerWhileItIsZeroOrMore) {
    testapp::DirectPlatform direct;
    const auto& backend = direct.backend;
    struct Step {
        BOOL show;
        int counter;
        bool visible;
    };
    // The steps share one counter and depend on their order: from 0 it goes -1, -2, -1, 0, 1, 0.
    // The third step matters most: one show after two hides leaves -1, so the pointer stays
    // hidden.
    const Step steps[] = {{FALSE, -1, false}, {FALSE, -2, false}, {TRUE, -1, false},
                          {TRUE, 0, true},    {TRUE, 1, true},    {FALSE, 0, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(ShowCursor(step.show), step.counter);
        EXPECT_EQ(backend.PointerVisible(), step.visible) << "after counter " << step.counter;
    }
}

TEST(Windows, MiscellaneousValues) {
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(GetDialogBaseUnits())), 8);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(GetDialogBaseUnits())), 16);
    EXPECT_EQ(WM_CREATE, 1u);
    EXPECT_EQ(WM_COMMAND, 0x111u);
    EXPECT_EQ(BM_SETCHECK, 0xF1u);
    // The sum is WS_CHILD 0x40000000, WS_VISIBLE 0x10000000 and button type 9.
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0x50000009u);
    EXPECT_EQ(WS_OVERLAPPEDWINDOW, 0x00CF0000u);
    EXPECT_EQ(SND_FILENAME | SND_ASYNC, 0x00020001u);
}

TEST(Windows, MessageBoxIsShownByTheBackend) {
    testapp::DirectPlatform direct;
    const auto& backend = direct.backend;
    // The headless backend is not driven by anyone, so the call must answer IDOK by itself; the
    // box is then found both in the reports, as caption and text, and in the backend's own list.
    EXPECT_EQ(MessageBoxA(nullptr, "This program requires Windows NT!", "Caption", MB_ICONERROR), IDOK);
    EXPECT_EQ(platform::Reports(), std::vector<std::string>{"Caption: This program requires Windows NT!"});
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
}

// ---- Erasing under buttons ---------------------------------------------------------

// The main window's erase, and the fill its paint begins with, leave alone the
// pixels a button repaints in the same round (each is filled once, by the button),
// and the picture is what it was.
TEST(Erase, WhatAButtonRepaintsIsNotFilledFirstAndThePictureStaysTheSame) {
    struct Case {
        const char* what;
        DWORD style;
        bool visible;
        bool erased;  // the erase and the paint's fill reach the button's middle
    };
    const Case cases[] = {
        {"push button", BS_PUSHBUTTON, true, false},
        {"check box", BS_AUTOCHECKBOX, true, false},
        {"owner-drawn button", BS_OWNERDRAW, true, false},
        {"hidden push button", BS_PUSHBUTTON, false, true},
    };
    constexpr COLORREF kBlue = RGB(0, 0, 255);  // the class brush: the erase
    constexpr COLORREF kRed = RGB(255, 0, 0);   // what the paint fills
    // These are static because the paint lambda captures nothing, yet has to share the sampled
    // place and the two pixels read with the test body.
    static constexpr RECT kPlace{100, 100, 180, 130};
    static std::uint32_t afterErase = 0, afterFill = 0;
    static POINT middle{};
    // At 1.75 the button's bottom edge falls between pixels, 130 * 1.75 = 227.5, so the area left
    // out of the fills is also tried where it does not end on a whole pixel.
    for (double scale : {1.0, 1.75}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at scale " + std::to_string(scale));
            harness::Options options;
            options.scale = scale;
            const DWORD style = c.style;
            const bool visible = c.visible;
            auto p = Start(Script()
                               .Background(kBlue)
                               .Create([style, visible](HWND hwnd) {
                                   HWND button = AddButton(hwnd, "", style, kPlace.left, kPlace.top, 80, 30, 1);
                                   // AddButton creates with WS_VISIBLE, so the hidden case has to
                                   // hide the button here, before the first paint.
                                   if (!visible) ShowWindow(button, SW_HIDE);
                               })
                               .PaintWith([](HWND hwnd) {
                                   PAINTSTRUCT ps{};
                                   HDC hdc = BeginPaint(hwnd, &ps);  // the erase
                                   const platform::Surface& frame = platform::Frame();
                                   // A fill waits for the next drawing: a text outside
                                   // the button makes the erase happen.
                                   TextOutA(hdc, 0, 0, "x", 1);
                                   // Read between the erase and the red fill; after the fill the
                                   // two could no longer be told apart.
                                   afterErase = frame.Row(middle.y)[middle.x];
                                   RECT client{};
                                   GetClientRect(hwnd, &client);
                                   HBRUSH red = CreateSolidBrush(kRed);
                                   FillRect(hdc, &client, red);
                                   DeleteObject(red);
                                   afterFill = frame.Row(middle.y)[middle.x];
                                   EndPaint(hwnd, &ps);
                               })
                               .Messages([](HWND, UINT msg, WPARAM, LPARAM lParam) {
                                   // An owner-drawn button is painted by its parent through this
                                   // message. Returning false for the others lets Proc handle
                                   // creation and painting as usual.
                                   if (msg != WM_DRAWITEM) return false;
                                   auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                                   DrawFrameControl(item->hDC, &item->rcItem, DFC_BUTTON, DFCS_BUTTONPUSH);
                                   return true;
                               }),
                           options);
            // The button's centre is (100 + 80 / 2, 100 + 30 / 2) = (140, 115). It is turned into
            // a physical pixel and then made relative to the canvas, as Row indexes the picture
            // itself. The paint inside Start sampled an older place; the repaint below overwrites
            // those readings.
            middle = p->PhysicalPoint(140, 115);
            middle.x -= p->Canvas().offset.x;
            middle.y -= p->Canvas().offset.y;
            // A copy, since the repaint draws into the same picture.
            const std::vector<std::uint32_t> before = p->Frame().pixels;
            const std::uint32_t shownBefore = p->Frame().Row(middle.y)[middle.x];
            // Guards the checks below: if a visible button's face were red itself, a fill reaching
            // it could not be noticed.
            ASSERT_EQ(shownBefore == platform::PixelOf(kRed), !c.visible) << "the button's face, or the paint's fill";

            // TRUE asks for the background to be erased; without it the repaint would not test the
            // erase.
            InvalidateRect(p->MainWindow(), nullptr, TRUE);
            p->PumpUntilIdle();

            // For a visible button both readings must still show its old face. For the hidden one
            // the pixel turns blue and then red.
            EXPECT_EQ(afterErase, c.erased ? platform::PixelOf(kBlue) : shownBefore) << "after the erase";
            EXPECT_EQ(afterFill, c.erased ? platform::PixelOf(kRed) : shownBefore) << "after the paint's fill";
            EXPECT_TRUE(p->Frame().pixels == before) << "every pixel as it was";
        }
    }
}

// The erase is kept back until the paint draws, and dropped only when the paint's
// first drawing fills all of it: whatever a paint does, the picture is as if the
// erase came first.
TEST(Erase, APaintSeesTheEraseBeforeWhatItDraws) {
    constexpr COLORREF kBlue = RGB(0, 0, 255);   // the class brush: the erase
    constexpr COLORREF kGreen = RGB(0, 128, 0);  // the picture before
    constexpr COLORREF kRed = RGB(255, 0, 0);    // what the paint fills
    struct Case {
        const char* what;
        // Selects the branch the second paint takes in the lambda below; 0 draws nothing.
        int paint;
        COLORREF left, right;  // at (100, 200) and (600, 200) afterwards
        bool ink;              // text drawn at (20, 20) shows
    };
    // The half-filled case catches an erase dropped too early: x = 600 lies outside the red fill
    // and would stay green. In the text cases the erase must come before the text, or it would
    // wipe the ink.
    const Case cases[] = {
        {"nothing drawn", 0, kBlue, kBlue, false},
        {"all of it filled", 1, kRed, kRed, false},
        {"the left half filled", 2, kRed, kBlue, false},
        {"text, then all but the text filled", 3, kRed, kRed, true},
        {"text only", 4, kBlue, kBlue, true},
    };
    static int paint = 0;
    static bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both are set before Start, because the first paint already runs inside it and must take
        // the green branch.
        first = true;
        paint = c.paint;
        auto p = Start(Script().Background(kBlue).PaintWith([](HWND hwnd) {
            PAINTSTRUCT ps{};
            HDC hdc = BeginPaint(hwnd, &ps);
            RECT client{};
            GetClientRect(hwnd, &client);
            HBRUSH green = CreateSolidBrush(kGreen);
            HBRUSH red = CreateSolidBrush(kRed);
            // With a client 742 wide the left half ends at 371, so the sample at x = 100 is inside
            // it and the one at 600 outside. The other fill starts at y = 60, below the rows
            // searched for text and above the samples at y = 200.
            const RECT left{0, 0, client.right / 2, client.bottom};
            const RECT belowText{0, 60, client.right, client.bottom};
            // The first paint covers the client in green whatever the case, so that green left
            // after the second paint betrays a missing erase.
            if (first) {
                FillRect(hdc, &client, green);
            } else {
                if (paint == 3 || paint == 4) TextOutA(hdc, 20, 20, "Hello", 5);
                if (paint == 1) FillRect(hdc, &client, red);
                if (paint == 2) FillRect(hdc, &left, red);
                if (paint == 3) FillRect(hdc, &belowText, red);
            }
            first = false;
            DeleteObject(green);
            DeleteObject(red);
            EndPaint(hwnd, &ps);
        }));
        // Makes sure the green picture was really there; otherwise finding no green later would
        // prove nothing.
        ASSERT_EQ(p->Frame().At(100, 200), platform::PixelOf(kGreen));
        InvalidateRect(p->MainWindow(), nullptr, TRUE);
        p->PumpUntilIdle();
        EXPECT_EQ(p->Frame().At(100, 200), platform::PixelOf(c.left));
        EXPECT_EQ(p->Frame().At(600, 200), platform::PixelOf(c.right));
        bool ink = false, green = false;
        for (int y = 20; y < 45; ++y) {
            for (int x = 20; x < 80; ++x) {
                const std::uint32_t pixel = p->Frame().At(x, y);
                // Ink is a pixel that is neither background colour, which also takes in blended
                // text edges. Leftover green would pass as ink too, so it is tracked separately.
                ink = ink || (pixel != platform::PixelOf(kBlue) && pixel != platform::PixelOf(kRed));
                green = green || pixel == platform::PixelOf(kGreen);
            }
        }
        EXPECT_EQ(ink, c.ink) << "the text";
        EXPECT_FALSE(green) << "nothing of the picture before is left";
    }
}

}  // namespace
