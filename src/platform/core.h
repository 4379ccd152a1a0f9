// What the window system's modules share among themselves (not for programs).
//
// Program-wide state is one plain struct per module, reset when a program starts,
// so that every run (and every test) begins from nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/winapi.h"

namespace platform {

// The main window's client area on this platform: what a 750 x 520 outer window
// leaves inside the classic 4-pixel frame and 19-pixel caption.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 19;
constexpr int OuterToClientWidth(int outer) { return outer - 2 * kFrameWidth; }
constexpr int OuterToClientHeight(int outer) { return outer - 2 * kFrameWidth - kCaptionHeight; }

// ---- Windows (window.cpp, message.cpp, button.cpp, paint.cpp) -------------------
struct Window {
    HWND handle = nullptr;
    std::string className;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;  // the class brush
    HWND parent = nullptr;
    int id = 0;   // control ID of a child
    RECT rect{};  // child: in the parent's client pixels; main window: its client area at 0,0
    DWORD style = 0;
    std::string text;
    bool visible = false;
    bool enabled = true;
    int check = 0;          // button check state
    HFONT font = nullptr;   // WM_SETFONT
    bool pressed = false;   // button: drawn pushed in (pointer down and inside)
    bool tracking = false;  // button: has the pointer captured
    bool destroyed = false;
    std::vector<HWND> children;  // creation order
    // Update region, kept as a bounding rectangle in the window's client pixels.
    bool dirty = false;
    RECT update{};
    bool erase = false;
};

// `text` in lower case, byte by byte: how class and face names are compared.
std::string LowerCase(const std::string& text);

// The window's client rectangle on the canvas (the main window's client area, logical pixels).
RECT ClientRectOnCanvas(const Window& w);

Window* FindWindow(HWND hwnd);  // nullptr for an unknown or destroyed handle
HWND MainWindow();              // the first top-level window created, or nullptr
Surface& Frame();               // the canvas's pixels, at its physical size

// ---- The canvas and the display scale (window.cpp) ------------------------------
// The main window's client area, as the programs see it, is a logical canvas of the
// size it was created with; nothing in it ever moves or changes size. The display
// shows it scaled uniformly by `scale` to fit the window's physical client area,
// centred: the frame holds the canvas at its physical size, re-rendered (not
// stretched) whenever the scale changes. Drawing maps logical to physical (gdi*.cpp),
// input maps physical to logical (message.cpp); nothing else sees physical pixels.
struct Canvas {
    double scale = 1.0;
    POINT offset{};       // the canvas's top-left corner in the client area, physical pixels
    int clientWidth = 0;  // the window's whole client area, physical pixels
    int clientHeight = 0;
};
const Canvas& CurrentCanvas();
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 8.0;
// A logical coordinate (canvas pixels) to the physical one: floor(v * scale + 0.5),
// so that rectangles that meet in logical pixels meet in physical ones.
int ToPhysical(int logical);
// The logical pixel a physical one (relative to the canvas's corner) lies in: the
// largest v with ToPhysical(v) <= physical.
int ToLogical(int physical);
// The window's client area is now `width` x `height` physical pixels: the scale
// follows, the canvas is centred, and a new scale re-renders everything.
void SetClientAreaSize(int width, int height);

// ---- GDI (gdi.cpp, font.cpp) ---------------------------------------------------
// A COLORREF (0x00BBGGRR) as a pixel of a Surface (0x00RRGGBB).
constexpr std::uint32_t PixelOf(COLORREF color) {
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
           static_cast<std::uint32_t>(GetBValue(color));
}

// One TextOutA as the pupil sees it.
struct TextRun {
    HWND window = nullptr;
    std::string text;
    int x = 0, y = 0;  // the DC's logical coordinates, as passed
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    bool opaque = true;
    std::string face;  // the LOGFONT face name
    int height = 0;    // the LOGFONT height
};

// A device context drawing into Frame(): `origin` is where the window's client
// (0, 0) lies on the canvas, `clip` (canvas pixels) bounds every pixel drawn.
// `forPaint` starts a fresh record of the window's text runs.
HDC OpenDC(HWND window, POINT origin, RECT clip, bool forPaint);
// Returns the frame pixels (physical) the context could draw into: what may have
// changed while it was open (empty for an unknown handle).
RECT CloseDC(HDC hdc);

// Drawing primitives for the built-in button painter (logical coordinates of the DC).
void FillColor(HDC hdc, const RECT& rect, COLORREF color);
void FillDisc(HDC hdc, const RECT& bounds, COLORREF color);
// A one-line 3D ring inside `rect`, `ring` lines in from its edge: the top and left
// lines in `topLeft`, the bottom and right in `bottomRight` (which get the corners).
// A line is one logical pixel, drawn round(scale) physical pixels thick (at least
// one), so that every edge of every button is as thick as every other.
void FillRing(HDC hdc, const RECT& rect, int ring, COLORREF topLeft, COLORREF bottomRight);
// Fills what `rings` such rings leave inside `rect`.
void FillInsideRings(HDC hdc, const RECT& rect, int rings, COLORREF color);
// A V-shaped stroke over the columns left .. left + width - 1: its top edge at `top`
// at both ends and `depth` lower in the middle, `thickness` high. Drawn column by
// physical column, so that it stays an even stroke at any scale.
void FillVee(HDC hdc, int left, int top, int width, int depth, int thickness, COLORREF color);
// The colour a brush paints; false for a null brush or an unknown handle.
bool BrushColor(HBRUSH brush, COLORREF* color);

// The text runs of the last paint of `window` (in drawing order).
const std::vector<TextRun>& LastPaintRuns(HWND window);
// Fonts and brushes made by CreateFontIndirectA / CreateSolidBrush and not yet deleted.
int LiveGdiObjects();
// The LOGFONT a font was made from; false for a handle that is not a live font.
bool DescribeFont(HFONT font, LOGFONTA* lf);
// The font a button uses when it was given none.
HFONT DefaultButtonFont();
void SetLogicalDpi(int x, int y);

// ---- Sound (sound.cpp) -----------------------------------------------------------
struct CueRecord {
    std::string name;             // as passed to PlaySoundA
    std::string path;             // the file that was looked for
    bool found = false;           // false: the built-in default sound played instead
    std::string problem;          // why a file that was there could not be played ("" otherwise)
    std::uint64_t bytesRead = 0;  // the decoding's work: 0 when it came from the cache
    std::uint64_t bytesAllocated = 0;
};
const std::vector<CueRecord>& CueLog();

// ---- The program's files (kernel.cpp) -------------------------------------------------
// The folder the running program's executable is in (empty when it cannot be
// told), read once: the cues and the window icon are looked for beside it.
const std::filesystem::path& ProgramFolder();

// ---- Cursor (message.cpp) --------------------------------------------------------
int CursorCounter();

// ---- Run control -----------------------------------------------------------------
// Every module's state back to what a program starts from. Call before each run.
void ResetPlatform();
void ResetWindows();
void ResetGdi();
void ResetSound();
void ResetIcons();

}  // namespace platform
