// Timers and painting, and the order in which the loop hands out messages.
#include <gtest/gtest.h>

#include "platform/backend/headless.h"
#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Count;
using testapp::g_log;
using testapp::Script;
using testapp::Start;

TEST(Timers, ATimerTicksEvery300MsByTheLoopsClock) {
    // The timer is set while the window is being created, so its 300 ms count from the clock's
    // value at that moment.
    auto p = Start(Script().Create([](HWND hwnd) { SetTimer(hwnd, 1, 300, nullptr); }));
    struct Step {
        int advanceMs;
        int ticksSoFar;
    };
    // The advances add up to 299, 300, 600, 750, 900 and 1800 ms, which hold 0, 1, 2, 2, 3 and 6
    // whole intervals. The pair of 150 ms steps shows that a partly elapsed interval carries over
    // from one advance to the next.
    const Step steps[] = {{299, 0}, {1, 1}, {300, 2}, {150, 2}, {150, 3}, {900, 6}};
    for (const Step& s : steps) {
        p->Advance(s.advanceMs);
        EXPECT_EQ(Count(WM_TIMER), s.ticksSoFar) << "at " << p->NowMs() << " ms";
    }
    for (const auto& r : g_log) {
        if (r.message == WM_TIMER) {
            EXPECT_EQ(r.wParam, 1u) << "the timer ID";
        }
    }
}

TEST(Timers, ALateLoopGetsOneTickNotABacklog) {
    testapp::DirectPlatform direct;
    auto& backend = direct.backend;
    const HWND hwnd = testapp::MakeMainWindow("Late");
    SetTimer(hwnd, 1, 300, nullptr);
    // Ticks were due at 300, 600 and 900 ms, but the queue is not read until 1000. The loop below
    // drains it and must find a single WM_TIMER for all three.
    backend.SetNow(1000);  // three intervals late
    MSG msg{};
    int ticks = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ticks += msg.message == WM_TIMER;
    EXPECT_EQ(ticks, 1);
    // One millisecond before the fourth multiple of 300. A timer that started again from the late
    // reading would be due at 1300 instead, and the check at 1200 would fail.
    backend.SetNow(1199);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the next tick keeps the 300 ms cadence";
    backend.SetNow(1200);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST(Timers, ALookWithoutRemovingSeesTheTickThatRemovingTakes) {
    testapp::DirectPlatform direct;
    const HWND hwnd = testapp::MakeMainWindow("Peek");
    SetTimer(hwnd, 1, 300, nullptr);  // made first, due last
    SetTimer(hwnd, 2, 200, nullptr);
    // Timer 2 has been due since 200 ms and timer 1 only since this instant, so the order of due
    // times is the reverse of the order of creation. Picking by creation or by ID would return
    // timer 1.
    direct.backend.SetNow(300);  // both due: the second since 200 ms
    MSG look{};
    // PM_NOREMOVE must leave the tick pending and choose it by the same rule as PM_REMOVE, or a
    // program that looks first would then take a different message from the one it saw.
    ASSERT_TRUE(PeekMessageA(&look, nullptr, 0, 0, PM_NOREMOVE));
    MSG taken{};
    ASSERT_TRUE(PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(look.message, WM_TIMER);
    EXPECT_EQ(taken.message, WM_TIMER);
    EXPECT_EQ(taken.wParam, 2u) << "the tick due first";
    EXPECT_EQ(look.wParam, taken.wParam);
}

TEST(Loop, PostedMessagesAndInputComeBeforePaintAndPaintBeforeTimers) {
    testapp::DirectPlatform direct;
    auto& backend = direct.backend;
    const HWND hwnd = testapp::MakeMainWindow("Order");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetTimer(hwnd, 1, 300, nullptr);
    // All four sources are ready before the first message is read: the shown window needs
    // painting, the timer is due, and a posted message and a key follow. They are made ready in
    // another order than the expected one, so the result can't come from the order of arrival.
    backend.SetNow(300);
    PostMessageA(hwnd, 0x400, 0, 0);
    platform::InputEvent key;
    key.kind = platform::InputKind::KeyDown;
    key.key = 'K';
    backend.Inject(key);
    std::vector<UINT> order;
    MSG msg{};
    while (order.size() < 4 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching matters here: WM_PAINT is not a queued entry but comes back for as long as
        // the window has an update region, so without handling it the timer's turn would never
        // come.
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{0x400, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST(Painting, InvalidatingPaintsOnceWhenNothingElseIsQueuedAndErasesWithTheClassBrush) {
    auto p = Start(Script().Background(RGB(0, 128, 0)));
    const int paintsAtStart = Count(WM_PAINT);
    EXPECT_EQ(paintsAtStart, 1) << "UpdateWindow painted the shown window once";
    // Frame pixels are 0xRRGGBB, while RGB() puts red in the lowest byte. Green is the middle byte
    // in both, so 128 reads as 0x008000 either way.
    EXPECT_EQ(p->Frame().At(300, 300), 0x008000u) << "erased with the class brush";
    // Both calls add to one update region, which yields a single WM_PAINT however many
    // invalidations fed it.
    InvalidateRect(p->MainWindow(), nullptr, FALSE);
    InvalidateRect(p->MainWindow(), nullptr, TRUE);
    EXPECT_EQ(Count(WM_PAINT), paintsAtStart) << "nothing is painted before the loop runs";
    p->PumpUntilIdle();
    EXPECT_EQ(Count(WM_PAINT), paintsAtStart + 1) << "two invalidations, one paint";
    p->PumpUntilIdle();
    EXPECT_EQ(Count(WM_PAINT), paintsAtStart + 1) << "BeginPaint validated";
}

TEST(Painting, AnInvalidationBeforeBeginPaintInsideThePaintDoesNotRepaintForever) {
    auto p = Start(Script().PaintWith([](HWND hwnd) {
        // BeginPaint validates the whole update region, including what this call has just added,
        // so nothing is pending after EndPaint. Invalidating after BeginPaint would instead leave
        // a new region and another paint.
        InvalidateRect(hwnd, nullptr, TRUE);
        PAINTSTRUCT ps{};
        const HDC hdc = BeginPaint(hwnd, &ps);
        RECT r{0, 0, 100, 100};
        FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
    }));
    const int paints = Count(WM_PAINT);
    // A second of loop time gives a leftover update region the chance to show up as further
    // paints.
    p->Advance(1000);
    EXPECT_EQ(Count(WM_PAINT), paints);
}

TEST(Painting, PaintingIsClippedToTheUpdateRegionAndChildrenPaintOnTop) {
    auto p = Start(Script()
                       .Create([](HWND hwnd) { AddButton(hwnd, "On top", BS_PUSHBUTTON, 100, 100, 120, 40, 5); })
                       .PaintWith([](HWND hwnd) {
                           PAINTSTRUCT ps{};
                           const HDC hdc = BeginPaint(hwnd, &ps);
                           RECT all{};
                           GetClientRect(hwnd, &all);
                           const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
                           FillRect(hdc, &all, yellow);
                           DeleteObject(yellow);
                           EndPaint(hwnd, &ps);
                       }));
    const auto& f = p->Frame();
    // Yellow tells the byte orders apart: RGB(255, 255, 0) is 0x00FFFF as a COLORREF but 0xFFFF00
    // in the frame.
    EXPECT_EQ(f.At(50, 50), 0xFFFF00u);
    EXPECT_EQ(f.At(104, 104), 0xC0C0C0u) << "the button's face covers the parent's fill";

    // Only the invalidated part is drawn again.
    auto& frame = platform::Frame();
    // Both marks go straight into the frame, row by row at y * width + x, behind the drawing
    // calls, so only a repaint can remove them. The point (10, 10) lies inside the invalidated 20
    // x 20 corner and turns yellow again. The point (300, 300) lies outside and keeps its mark,
    // although the paint handler fills the whole client area.
    frame.pixels[static_cast<std::size_t>(10 * frame.width + 10)] = 0x123456;
    frame.pixels[static_cast<std::size_t>(300 * frame.width + 300)] = 0x123456;
    RECT part{0, 0, 20, 20};
    InvalidateRect(p->MainWindow(), &part, FALSE);
    p->PumpUntilIdle();
    EXPECT_EQ(f.At(10, 10), 0xFFFF00u);
    EXPECT_EQ(f.At(300, 300), 0x123456u);
}

TEST(Painting, HidingOrDestroyingAButtonRedrawsTheParentUnderIt) {
    auto p = Start(Script().Create([](HWND hwnd) {
        AddButton(hwnd, "A", BS_PUSHBUTTON, 100, 100, 120, 40, 5);
        AddButton(hwnd, "B", BS_PUSHBUTTON, 300, 100, 120, 40, 6);
    }));
    EXPECT_EQ(p->Frame().At(104, 104), 0xC0C0C0u);
    // Hiding the button must invalidate the parent's area beneath it. The point (104, 104) is four
    // pixels inside the button's corner, so it shows the grey face while the button is visible and
    // the parent's white ground once it is gone.
    ShowWindow(p->Child(5)->hwnd, SW_HIDE);
    p->PumpUntilIdle();
    EXPECT_EQ(p->Frame().At(104, 104), 0xFFFFFFu);
    DestroyWindow(p->Child(6)->hwnd);
    p->PumpUntilIdle();
    EXPECT_EQ(p->Frame().At(304, 104), 0xFFFFFFu);
    ShowWindow(GetDlgItem(p->MainWindow(), 5), SW_SHOWNORMAL);
    p->PumpUntilIdle();
    EXPECT_EQ(p->Frame().At(104, 104), 0xC0C0C0u);
}

TEST(Painting, UpdateWindowPaintsAtOnce) {
    auto p = Start(Script());
    const int paints = Count(WM_PAINT);
    InvalidateRect(p->MainWindow(), nullptr, TRUE);
    UpdateWindow(p->MainWindow());
    EXPECT_EQ(Count(WM_PAINT), paints + 1);
    // The update region is empty by now, and UpdateWindow sends WM_PAINT only when there is
    // something to paint.
    UpdateWindow(p->MainWindow());
    EXPECT_EQ(Count(WM_PAINT), paints + 1) << "nothing left to paint";
}

TEST(Painting, AFrameIsShownOnlyWhenSomethingChanged) {
    auto p = Start(Script().Create([](HWND hwnd) { SetTimer(hwnd, 1, 300, nullptr); }));
    auto& backend = static_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
    const int frames = backend.FramesPresented();
    EXPECT_GE(frames, 1);
    // Ten timer intervals pass, and none of their ticks draws anything.
    p->Advance(3000);
    EXPECT_EQ(backend.FramesPresented(), frames) << "ticks that draw nothing show nothing";
    InvalidateRect(p->MainWindow(), nullptr, TRUE);
    p->PumpUntilIdle();
    EXPECT_EQ(backend.FramesPresented(), frames + 1);
}

}  // namespace

namespace {

// Button IDs in the order their WM_COMMAND arrived. The list outlives a test, so a test that uses
// it clears it first.
std::vector<int> g_commands;

// Records each command, and button 1 also enables button 2, so handling one click changes what the
// next one can hit.
LRESULT EnablingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        g_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == 1) EnableWindow(GetDlgItem(hwnd, 2), TRUE);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Queues a press and a release at the same point without running the loop, so several clicks can
// be waiting before any of them is handled.
void InjectClick(platform::HeadlessBackend& backend, int x, int y) {
    for (platform::InputKind kind : {platform::InputKind::MouseDown, platform::InputKind::MouseUp}) {
        platform::InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        backend.Inject(e);
    }
}

// Two clicks that arrive together: the first enables the button the second
// lands on. Each press is routed only after the one before it was handled.
TEST(Loop, APressIsRoutedOnlyAfterThePressesBeforeItWereHandled) {
    testapp::DirectPlatform direct;
    g_commands.clear();
    const HWND main = testapp::MakeMainWindow("Enabling", EnablingProc);
    ShowWindow(main, SW_SHOWNORMAL);
    AddButton(main, "A", BS_PUSHBUTTON, 10, 10, 100, 30, 1);
    const HWND b = AddButton(main, "B", BS_PUSHBUTTON, 10, 50, 100, 30, 2);
    EnableWindow(b, FALSE);
    // Button A covers y 10 to 40 and B covers 50 to 80, so the clicks land on A and then on B. B
    // is still disabled when its click is injected. If the target were chosen at that moment, B
    // would send no command and the list would be just {1}.
    InjectClick(direct.backend, 50, 20);
    InjectClick(direct.backend, 50, 60);
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(g_commands, (std::vector<int>{1, 2}));
}

}  // namespace
