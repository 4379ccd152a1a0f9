// Owner-drawn buttons and icons: what a launcher draws its large buttons with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/report.h"
#include "test_app.h"

namespace {

using testapp::AddButton;
using testapp::Commands;
using testapp::g_log;
using testapp::Script;
using testapp::Start;

constexpr int kTile = 7;
constexpr RECT kTileRect{100, 100, 260, 220};

// A square icon, red on a transparent ground: its middle half is filled.
constexpr char kSquare
    [] = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\">"
         "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>";

HICON g_icon = nullptr;
// Tests read the last entry to learn how the button was most recently drawn.
std::vector<UINT> g_states;  // itemState of each WM_DRAWITEM

// The tile's face and edge as a push button's, with the icon at (20, 20), 40 x 40.
bool DrawTile(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_DRAWITEM) return false;
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    g_states.push_back(item.itemState);
    // A copy, because DrawFrameControl takes a pointer it may write through and the item is const
    // here.
    RECT r = item.rcItem;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | ((item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
    // The device context's origin is the button's own corner, so (20, 20) here is (120, 120) in
    // the main window.
    DrawIconEx(item.hDC, 20, 20, g_icon, 40, 40, 0, nullptr, DI_NORMAL);
    return true;
}

std::unique_ptr<harness::Program> StartWithTile(double scale = 1.0) {
    // The states are global and would otherwise carry over from an earlier start, such as the
    // first pass of the loop over scales.
    g_states.clear();
    harness::Options options;
    options.scale = scale;
    return Start(Script()
                     .Create([](HWND hwnd) {
                         // The size leaves out the string's terminating null, so the decoder gets
                         // only the SVG text.
                         g_icon = CreateIconFromResourceEx(reinterpret_cast<const BYTE*>(kSquare), sizeof kSquare - 1,
                                                           TRUE, 0x00030000, 40, 40, 0);
                         AddButton(hwnd, "", BS_OWNERDRAW, kTileRect.left, kTileRect.top,
                                   kTileRect.right - kTileRect.left, kTileRect.bottom - kTileRect.top, kTile);
                     })
                     .Messages(DrawTile),
                 options);
}

TEST(OwnerDraw, TheParentPaintsTheButtonPressedWhilePressedAndAClickIsACommand) {
    auto p = StartWithTile();
    // Stops the test if the button was never drawn, since back() on an empty vector is undefined.
    ASSERT_FALSE(g_states.empty());
    EXPECT_EQ(g_states.back() & ODS_SELECTED, 0u);
    // Two pixels in from the corner lies on the frame's edge, which changes between raised and
    // sunken. The colour is remembered and compared rather than spelled out.
    const std::uint32_t raised = p->Frame().At(kTileRect.left + 2, kTileRect.top + 2);
    p->MouseDown(150, 150);
    EXPECT_NE(g_states.back() & ODS_SELECTED, 0u) << "drawn pushed in";
    EXPECT_NE(p->Frame().At(kTileRect.left + 2, kTileRect.top + 2), raised) << "the sunken edge";
    p->MouseUp(150, 150);
    EXPECT_EQ(g_states.back() & ODS_SELECTED, 0u);
    EXPECT_EQ(p->Frame().At(kTileRect.left + 2, kTileRect.top + 2), raised);
    // The list is read after the release and holds one entry, so the press and release together
    // make one command.
    EXPECT_EQ(Commands(), std::vector<int>{kTile});
}

TEST(OwnerDraw, AnSvgIconIsDrawnAtItsPlaceAndSizeAtEveryScale) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        auto p = StartWithTile(scale);
        const platform::Surface& frame = p->Frame();
        // Adding 0.5 aims at the middle of the logical pixel before scaling. For x = 20 the sum is
        // 140.5, which gives frame column 140 at scale 1 and 281 at scale 2. The square covers 10
        // to 30 in the icon's own coordinates, so 11 and 20 fall inside it, and 5 and 35 fall on
        // the transparent ground.
        auto at = [&](int x, int y) {  // a logical pixel of the icon, inside the tile
            return frame.At(static_cast<int>((kTileRect.left + 20 + x + 0.5) * scale),
                            static_cast<int>((kTileRect.top + 20 + y + 0.5) * scale));
        };
        EXPECT_EQ(at(20, 20), 0xFF0000u) << "the square's middle";
        EXPECT_EQ(at(11, 11), 0xFF0000u) << "just inside its corner";
        EXPECT_EQ(at(5, 5), 0xC0C0C0u) << "the transparent ground shows the button's face";
        EXPECT_EQ(at(35, 20), 0xC0C0C0u);
    }
}

TEST(OwnerDraw, DataThatIsNoImageMakesNoIcon) {
    testapp::DirectPlatform platform;
    const char text[] = "not a picture";
    EXPECT_EQ(CreateIconFromResourceEx(reinterpret_cast<const BYTE*>(text), sizeof text, TRUE, 0x00030000, 40, 40, 0),
              nullptr);
    // The failure must leave exactly one report, and the size is asserted first because the next
    // line reads element 0.
    ASSERT_EQ(platform::Reports().size(), 1u);
    EXPECT_NE(platform::Reports()[0].find("neither SVG nor PNG"), std::string::npos);
    // No icon was made in this test, so this handle names nothing and DestroyIcon must refuse it.
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x20000))));
}

}  // namespace
