/*
 * Compares the controls a program made, and the lines of text it painted, with tables of what a
 * screen should hold. Both checks report a difference in count first, then walk the part the two
 * lists share and hand each property to Field. Differences are added as non-fatal failures, so one
 * call reports them all and the test goes on.
 */
#include "support/expect.h"

#include <gtest/gtest.h>

#include <sstream>

namespace expect {

namespace {

// Reports one field that differs: the screen and the item, the field, expected, actual.
template <typename T>
void Field(const std::string& item, const char* field, const T& expected, const T& actual) {
    if (expected == actual) return;
    ADD_FAILURE() << item << ": " << field << " expected " << ::testing::PrintToString(expected) << ", actual "
                  << ::testing::PrintToString(actual);
}

// Equal numbers give equal text, so comparing the strings compares the values, while a failure
// shows 0xff instead of 255.
std::string Hex(DWORD value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

}  // namespace

void ExpectControls(std::string_view screen, const std::vector<harness::ChildInfo>& children,
                    std::span<const Control> expected) {
    if (children.size() != expected.size())
        ADD_FAILURE() << screen << ": " << expected.size() << " controls expected, " << children.size() << " made";
    // Keeps k within both lists: with 5 expected and 3 made, three are compared. Items pair up by
    // position alone, so one missing from the middle makes the later ones differ too.
    const std::size_t count = std::min(children.size(), expected.size());
    for (std::size_t k = 0; k < count; ++k) {
        const Control& want = expected[k];
        const harness::ChildInfo& got = children[k];
        const std::string item = std::string(screen) + ", control " + std::to_string(k) + " (ID " +
                                 std::to_string(want.id) + " \"" + want.caption + "\")";
        Field(item, "ID (creation order)", want.id, got.id);
        Field(item, "class", std::string("button"), got.className);
        Field(item, "caption", want.caption, got.text);
        // Field deduces a single type from both values, so the rectangle's LONG edges are cast to
        // int.
        Field(item, "x", want.x, static_cast<int>(got.rect.left));
        Field(item, "y", want.y, static_cast<int>(got.rect.top));
        // The right and bottom edges are exclusive, so left 10 and right 110 make a width of 100.
        Field(item, "width", want.width, static_cast<int>(got.rect.right - got.rect.left));
        Field(item, "height", want.height, static_cast<int>(got.rect.bottom - got.rect.top));
        Field(item, "style", Hex(want.style), Hex(got.style));
        Field(item, "check", want.check, got.check);
        Field(item, "enabled", want.enabled, got.enabled);
        Field(item, "visible", want.visible, got.visible);
        Field(item, "font face", want.fontFace, got.fontFace);
        Field(item, "font height", want.fontHeight, got.fontHeight);
    }
}

// Order counts here as well: the right lines painted in another sequence are reported as
// differing.
void ExpectLines(std::string_view screen, const std::vector<platform::TextRun>& runs, std::span<const Line> expected) {
    if (runs.size() != expected.size())
        ADD_FAILURE() << screen << ": " << expected.size() << " lines expected, " << runs.size() << " painted";
    const std::size_t count = std::min(runs.size(), expected.size());
    for (std::size_t k = 0; k < count; ++k) {
        const Line& want = expected[k];
        const platform::TextRun& got = runs[k];
        const std::string item = std::string(screen) + ", line " + std::to_string(k) + " (\"" + want.text + "\")";
        Field(item, "text", want.text, got.text);
        Field(item, "x", want.x, got.x);
        Field(item, "y", want.y, got.y);
        Field(item, "height", want.height, got.height);
        Field(item, "colour", Hex(want.color), Hex(got.textColor));
        Field(item, "face", want.face, got.face);
    }
}

}  // namespace expect
