// The two font makers and the text drawing convention.
#pragma once

#include "platform/winapi.h"
#include "shell/game.h"

namespace shell {

// Attribute bits of MakePointFont.
constexpr unsigned kFontBold = 1;
constexpr unsigned kFontItalic = 2;
constexpr unsigned kFontUnderline = 4;
constexpr unsigned kFontStrikeOut = 8;

inline constexpr const char* kTextFace = "Times New Roman";
inline constexpr const char* kButtonFace = "Tahoma";

// A font `heightTenths` tenths of a point high (width 0: the face's own), made for
// `hdc`; the device context is left exactly as it was. The caller owns the font.
HFONT MakePointFont(HDC hdc, const char* face, int heightTenths, int widthTenths, unsigned attributes,
                    bool logicalResolution);

// The Tahoma font of a board button: height -MulDiv(size, LOGPIXELSY, divisor).
// The caller owns it (it is handed to one button and kept for the run).
HFONT ButtonFont(int size, int divisor);

// The Times New Roman font of painted texts, tenths of a point, logical resolution.
HFONT TextFont(HDC hdc, int heightTenths);

// TextOutA at the spot's top-left corner with the current font and colours.
void DrawSpot(HDC hdc, const TextSpot& spot);
void DrawTextAt(HDC hdc, int x, int y, const char* text);

}  // namespace shell
