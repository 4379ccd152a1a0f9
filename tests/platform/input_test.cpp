// Input routing: which messages keys become, who gets a press while a window holds
// the capture, and the colour of the margins around the canvas.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/core.h"
#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Commands;
using testapp::Count;
using testapp::g_log;
using testapp::Script;

// ---- Keys ------------------------------------------------------------------------

struct KeyMessage {
    UINT message;
    WPARAM key;
    bool alt;  // lParam bit 29: an Alt key is down
    // Lets whole vectors of messages be compared in one check, with order and length included.
    bool operator==(const KeyMessage&) const = default;
};

// Used by the test framework to print a mismatch. Hex output stays on in a stream until changed,
// so it is switched back to decimal at the end.
std::ostream& operator<<(std::ostream& out, const KeyMessage& k) {
    return out << "{0x" << std::hex << k.message << ", 0x" << k.key << std::dec << (k.alt ? ", alt}" : "}");
}

// The key messages the main window received, in order.
std::vector<KeyMessage> KeyMessages() {
    std::vector<KeyMessage> keys;
    for (const testapp::Record& r : g_log) {
        // The range runs from WM_KEYDOWN to WM_SYSKEYUP and also contains WM_CHAR, which is left
        // out because it is derived from a key press and is not one itself.
        if (r.message >= WM_KEYDOWN && r.message <= WM_SYSKEYUP && r.message != WM_CHAR) {
            EXPECT_EQ(r.hwnd, testapp::g_main);
            // Bit 29 of lParam is set while Alt is down, which separates F10 alone from a key
            // pressed with Alt, though both arrive as system keys.
            keys.push_back(KeyMessage{r.message, r.wParam, ((r.lParam >> 29) & 1) != 0});
        }
    }
    return keys;
}

constexpr WPARAM kTab = 0x09;
constexpr WPARAM kControl = 0x11;
constexpr WPARAM kF1 = 0x70;

TEST(Keys, AltF10AndKeysPressedWithAltAreSystemKeysAndEveryOtherKeyIsAKey) {
    using P = harness::Program;
    struct Case {
        const char* what;
        std::function<void(P&)> press;
        std::vector<KeyMessage> expected;
    };
    const Case cases[] = {
        {"a switch's keys",
         [](P& p) {
             p.PressKey(VK_SPACE);
             p.PressKey(VK_RETURN);
             p.PressKey(kF1);
         },
         {{WM_KEYDOWN, VK_SPACE, false},
          {WM_KEYUP, VK_SPACE, false},
          {WM_KEYDOWN, VK_RETURN, false},
          {WM_KEYUP, VK_RETURN, false},
          {WM_KEYDOWN, kF1, false},
          {WM_KEYUP, kF1, false}}},
        {"Ctrl and a letter",
         [](P& p) {
             // Ctrl does not act like Alt: the letter pressed while it is held stays an ordinary
             // key message.
             p.KeyDown(kControl);
             p.PressKey('A');
             p.KeyUp(kControl);
         },
         {{WM_KEYDOWN, kControl, false},
          {WM_KEYDOWN, 'A', false},
          {WM_KEYUP, 'A', false},
          {WM_KEYUP, kControl, false}}},
        {"F10", [](P& p) { p.PressKey(VK_F10); }, {{WM_SYSKEYDOWN, VK_F10, false}, {WM_SYSKEYUP, VK_F10, false}}},
        {"Alt alone",
         [](P& p) { p.PressKey(VK_MENU); },
         {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYUP, VK_MENU, true}}},
        {"Alt+F4",
         [](P& p) {
             // The release of F4 comes while Alt is still down and so is a system key too. Alt's
             // own release also carries the Alt bit.
             p.KeyDown(VK_MENU);
             p.PressKey(VK_F4);
             p.KeyUp(VK_MENU);
         },
         {{WM_SYSKEYDOWN, VK_MENU, true},
          {WM_SYSKEYDOWN, VK_F4, true},
          {WM_SYSKEYUP, VK_F4, true},
          {WM_SYSKEYUP, VK_MENU, true}}},
        // Alt let go before Tab: Tab's release and every key after are ordinary keys.
        {"Alt+Tab, then space",
         [](P& p) {
             p.KeyDown(VK_MENU);
             p.KeyDown(kTab);
             // Alt's release is still a system key with the bit set, but from then on nothing
             // holds Alt, so the Tab release that follows has no system key press to match it.
             p.KeyUp(VK_MENU);
             p.KeyUp(kTab);
             p.PressKey(VK_SPACE);
         },
         {{WM_SYSKEYDOWN, VK_MENU, true},
          {WM_SYSKEYDOWN, kTab, true},
          {WM_SYSKEYUP, VK_MENU, true},
          {WM_KEYUP, kTab, false},
          {WM_KEYDOWN, VK_SPACE, false},
          {WM_KEYUP, VK_SPACE, false}}},
        {"Alt held down",
         [](P& p) {
             // Three presses without a release give a single message: the repeats of an Alt key
             // already down are dropped.
             p.KeyDown(VK_MENU);
             p.KeyDown(VK_MENU);
             p.KeyDown(VK_MENU);
         },
         {{WM_SYSKEYDOWN, VK_MENU, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = testapp::Start(Script());
        c.press(*p);
        EXPECT_EQ(KeyMessages(), c.expected);
        // The default procedure takes system keys quietly: nothing closes.
        EXPECT_FALSE(p->Ended());
        // Alt+F4 is among the cases, so this also checks that the key combination by itself sends
        // no WM_CLOSE.
        EXPECT_EQ(Count(WM_CLOSE), 0);
        EXPECT_EQ(Count(WM_DESTROY), 0);
    }
}

TEST(Keys, AnAltKeyTheDisplayReportsHeldMakesASystemKey) {
    // Alt went down before the window had the keyboard: only the display knows.
    testapp::DirectPlatform direct;
    const HWND main = testapp::MakeMainWindow("AltHeld");
    ShowWindow(main, SW_SHOWNORMAL);
    // No press of Alt itself is injected. The flag on the event is the sole sign of it, and the
    // second round without the flag shows that the state does not stick.
    for (const bool alt : {true, false}) {
        platform::InputEvent key;
        key.kind = platform::InputKind::KeyDown;
        key.key = 'X';
        key.alt = alt;
        direct.backend.Inject(key);
        // The same event is reused for the release, so it carries the same key and the same Alt
        // flag as the press.
        key.kind = platform::InputKind::KeyUp;
        direct.backend.Inject(key);
    }
    std::vector<KeyMessage> keys;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Paint and timer messages arrive on their own schedule and would make the expected list
        // unpredictable.
        if (msg.message != WM_PAINT && msg.message != WM_TIMER) {
            keys.push_back(KeyMessage{msg.message, msg.wParam, ((msg.lParam >> 29) & 1) != 0});
        }
        // The skipped messages are dispatched as well: a WM_PAINT comes back until its window has
        // been painted, so dropping it could keep the loop going. TranslateMessage is not called,
        // so no WM_CHAR joins the list.
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(
        keys,
        (std::vector<KeyMessage>{
            {WM_SYSKEYDOWN, 'X', true}, {WM_SYSKEYUP, 'X', true}, {WM_KEYDOWN, 'X', false}, {WM_KEYUP, 'X', false}}));
}

// ---- Presses, the margins and the capture ------------------------------------------

constexpr int kButton = 1;
// In client coordinates, 120 wide and 40 high. The tests press at (160, 120), which is its centre,
// and use (600, 300) as a point on the bare background.
constexpr RECT kButtonRect{100, 100, 220, 140};

std::unique_ptr<harness::Program> StartWithAButton(COLORREF background = RGB(255, 255, 255)) {
    auto p = testapp::Start(Script()
                                .Create([](HWND hwnd) {
                                    AddButton(hwnd, "Button", BS_PUSHBUTTON, kButtonRect.left, kButtonRect.top,
                                              kButtonRect.right - kButtonRect.left,
                                              kButtonRect.bottom - kButtonRect.top, kButton);
                                })
                                .Background(background));
    // Resizing comes after the start, so the window exists and its canvas is placed anew. The
    // tests of the margins rely on the horizontal offset this leaves.
    p->ResizeClientArea(1920, 1080);  // maximised: margins left and right
    return p;
}

// The presses (or releases) each window received, in order.
std::vector<HWND> Receivers(UINT message) {
    std::vector<HWND> to;
    for (const testapp::Record& r : g_log) {
        if (r.message == message) to.push_back(r.hwnd);
    }
    return to;
}

// A physical point in the left margin, half way down.
POINT InLeftMargin(const harness::Program& p) { return POINT{p.Canvas().offset.x / 2, 540}; }

TEST(Capture, WhileTheMainWindowHoldsItEveryPressInTheWindowIsTheMainWindows) {
    auto p = StartWithAButton();
    const HWND main = p->MainWindow();
    ASSERT_GT(p->Canvas().offset.x, 0) << "there are margins";
    EXPECT_EQ(SetCapture(main), nullptr);
    EXPECT_EQ(GetCapture(), main);
    // Clearing the log drops the messages from the start, so the lists below hold just the three
    // clicks.
    g_log.clear();

    // The clicks are given in physical pixels of the window, so client points are converted first;
    // the margin has no client point of its own and is taken as a physical one.
    const POINT onButton = p->PhysicalPoint(160, 120);
    const POINT onBackground = p->PhysicalPoint(600, 300);
    const POINT margin = InLeftMargin(*p);
    for (const POINT& at : {onButton, onBackground, margin}) p->ClickAtPhysical(at.x, at.y);

    EXPECT_EQ(Receivers(WM_LBUTTONDOWN), (std::vector<HWND>{main, main, main}));
    EXPECT_EQ(Receivers(WM_LBUTTONUP), (std::vector<HWND>{main, main, main}));
    // All three clicks went to the main window, including the one over the button, so the button
    // never saw a press that could become a command.
    EXPECT_TRUE(Commands().empty()) << "the button under the pointer is not pressed";
    const auto down = std::find_if(g_log.begin(), g_log.end(), [](auto& r) { return r.message == WM_LBUTTONDOWN; });
    // The position is relative to the window that gets the message: in the button's own
    // coordinates the same point would be 160 - 100 = 60 across and 120 - 100 = 20 down.
    EXPECT_EQ(GET_X_LPARAM(down->lParam), 160) << "in the main window's client coordinates";
    EXPECT_EQ(GET_Y_LPARAM(down->lParam), 120);
    EXPECT_EQ(GetCapture(), main) << "kept until given back";

    g_log.clear();
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // The window that loses the capture is told once, even when it gave the capture up itself.
    EXPECT_EQ(Count(WM_CAPTURECHANGED, main), 1);
    p->ClickAtPhysical(onButton.x, onButton.y);
    EXPECT_EQ(Commands(), std::vector<int>{kButton});
    // The command shows that the button was clicked, and the empty list shows that the press did
    // not go to the main window as well.
    EXPECT_TRUE(Receivers(WM_LBUTTONDOWN).empty()) << "the button's press again";
}

TEST(Capture, TakenFromAPressedButtonTheButtonComesUpWithoutAClick) {
    auto p = StartWithAButton();
    const HWND main = p->MainWindow();
    const HWND button = p->Child(kButton)->hwnd;
    const POINT onButton = p->PhysicalPoint(160, 120);
    p->MouseDownPhysical(onButton.x, onButton.y);
    // Pressing a button makes it take the capture, and it is this capture that the main window
    // takes away below.
    ASSERT_EQ(GetCapture(), button);
    // A copy of the pixels with the button drawn down, to compare with the frame after the capture
    // has moved.
    const auto pressed = p->Frame().pixels;

    g_log.clear();
    EXPECT_EQ(SetCapture(main), button);
    // The button is repainted through the message loop, so the frame shows it up again only after
    // pumping.
    p->PumpUntilIdle();
    EXPECT_NE(p->Frame().pixels, pressed) << "drawn up again";
    // The pointer is still over the button, yet the release goes to the new holder of the capture.
    // The button never sees it and sends no command.
    p->MouseUpPhysical(onButton.x, onButton.y);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Receivers(WM_LBUTTONUP), std::vector<HWND>{main});
}

// The backend learns, before it next sleeps, whether every press is the main
// window's (a switch plays): not while a button holds the capture for its press.
TEST(Capture, TheBackendIsToldWhileEveryPressIsTheMainWindows) {
    auto p = StartWithAButton();
    const HWND main = p->MainWindow();
    const POINT onButton = p->PhysicalPoint(160, 120);
    EXPECT_FALSE(p->ExpectingPresses());
    p->MouseDownPhysical(onButton.x, onButton.y);
    ASSERT_NE(GetCapture(), nullptr);
    EXPECT_FALSE(p->ExpectingPresses()) << "a button's press";
    // The button's press is finished first, so that the capture it took is gone before the main
    // window takes its own.
    p->MouseUpPhysical(onButton.x, onButton.y);

    SetCapture(main);
    // The backend learns of the change when the program is about to wait, so the queue has to run
    // dry before it can be asked.
    p->PumpUntilIdle();
    EXPECT_TRUE(p->ExpectingPresses());
    p->ClickAtPhysical(onButton.x, onButton.y);
    EXPECT_TRUE(p->ExpectingPresses()) << "kept while the main window holds it";
    ReleaseCapture();
    p->PumpUntilIdle();
    // Giving the capture back is passed on in the same way, again once the program is idle.
    EXPECT_FALSE(p->ExpectingPresses());
}

TEST(Margins, APressInTheMarginsIsAPressOnTheMainWindowOffTheCanvas) {
    auto p = StartWithAButton();
    const HWND main = p->MainWindow();
    g_log.clear();
    const POINT margin = InLeftMargin(*p);
    p->ClickAtPhysical(margin.x, margin.y);
    EXPECT_EQ(Receivers(WM_LBUTTONDOWN), std::vector<HWND>{main});
    EXPECT_EQ(Receivers(WM_LBUTTONUP), std::vector<HWND>{main});
    const auto down = std::find_if(g_log.begin(), g_log.end(), [](auto& r) { return r.message == WM_LBUTTONDOWN; });
    // The coordinate is negative, so it must be read as a signed 16-bit value; taken as unsigned
    // it would be a large positive number.
    EXPECT_LT(GET_X_LPARAM(down->lParam), 0) << "left of the client rectangle";
    EXPECT_TRUE(Commands().empty());
}

// ---- The margins' colour -----------------------------------------------------------

bool MarginsAre(const harness::Program& p, std::uint32_t color) {
    // Looks at what the window shows rather than at the canvas, since the canvas does not contain
    // the margins.
    const platform::Surface shown = p.ShownClientArea();
    const int left = p.Canvas().offset.x;
    const int right = left + p.Frame().width;
    // Samples every 7th row and every 5th column on both sides of the canvas. Columns that belong
    // to the canvas are skipped, and a wrong pixel between the samples goes unnoticed.
    for (int y = 0; y < shown.height; y += 7) {
        for (int x = 0; x < shown.width; x += 5) {
            if ((x < left || x >= right) && shown.At(x, y) != color) return false;
        }
    }
    return true;
}

TEST(Margins, TheyTakeTheColourOfTheClassBrushAsTheProgramChangesIt) {
    auto p = StartWithAButton();
    const HWND main = p->MainWindow();
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    EXPECT_TRUE(MarginsAre(*p, 0xFFFFFF));
    // A copy of the canvas, kept to show that changing the brush repaints the margins alone.
    const auto canvas = p->Frame().pixels;

    // The call returns the brush it replaced, which is the white one the program was started with.
    EXPECT_EQ(SetClassLongPtrA(main, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(yellow)),
              reinterpret_cast<ULONG_PTR>(white));
    EXPECT_EQ(GetClassLongPtrA(main, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(yellow));
    // No invalidation is requested here: changing the class brush is enough to have the margins
    // shown anew.
    p->PumpUntilIdle();
    EXPECT_TRUE(MarginsAre(*p, 0xFFFF00)) << "shown again at once";
    EXPECT_EQ(p->Frame().pixels, canvas) << "the canvas is not touched";

    // The last argument asks for the background to be erased, and this is what brings the new
    // brush onto the canvas, which until now kept its old pixels.
    InvalidateRect(main, nullptr, TRUE);
    p->PumpUntilIdle();
    const POINT background = p->PhysicalPoint(600, 300);
    // PhysicalPoint includes the canvas offset, while the frame starts at the canvas corner, so
    // the offset is taken off again before the pixel is read.
    EXPECT_EQ(p->Frame().At(background.x - p->Canvas().offset.x, background.y - p->Canvas().offset.y), 0xFFFF00u)
        << "erased with the new brush";

    // The white brush goes back into the class before the yellow one is deleted, so the class is
    // not left holding a deleted brush.
    SetClassLongPtrA(main, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(white));
    p->PumpUntilIdle();
    EXPECT_TRUE(MarginsAre(*p, 0xFFFFFF));
    DeleteObject(yellow);
}

}  // namespace
