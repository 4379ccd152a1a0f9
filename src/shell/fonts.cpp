// The two font makers and the text drawing convention.
#include "shell/fonts.h"

#include <cmath>
#include <cstring>

namespace shell {

namespace {
void CopyFace(LOGFONTA& lf, const char* face) {
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    // strncpy adds no terminator when the name fills the space it is given.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
}
}  // namespace

HFONT MakePointFont(HDC hdc, const char* face, int heightTenths, int widthTenths, unsigned attributes,
                    bool logicalResolution) {
    // Saves the graphics mode, transform and origins changed below; RestoreDC at the end brings
    // them back.
    SaveDC(hdc);
    // Work in plain device units whatever the caller set up.
    SetGraphicsMode(hdc, GM_ADVANCED);
    // World transforms work only in GM_ADVANCED, so the mode is set first.
    ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
    SetViewportOrgEx(hdc, 0, 0, nullptr);
    SetWindowOrgEx(hdc, 0, 0, nullptr);

    double dpiX = 0;
    double dpiY = 0;
    if (logicalResolution) {
        dpiX = GetDeviceCaps(hdc, LOGPIXELSX);
        dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    } else {
        // Pixels per millimetre times 25.4 gives pixels per inch: 1920 pixels over 508 mm make 96.
        dpiX = 25.4 * GetDeviceCaps(hdc, HORZRES) / GetDeviceCaps(hdc, HORZSIZE);
        dpiY = 25.4 * GetDeviceCaps(hdc, VERTRES) / GetDeviceCaps(hdc, VERTSIZE);
    }
    // One size in device units, still in tenths.
    POINT size{static_cast<LONG>(widthTenths * dpiX / 72), static_cast<LONG>(heightTenths * dpiY / 72)};
    DPtoLP(hdc, &size, 1);
    const double py = std::fabs(static_cast<double>(size.y));
    const double px = std::fabs(static_cast<double>(size.x));

    LOGFONTA lf{};
    // A negative height asks for character height without internal leading. At 96 dpi, 120 tenths
    // become 160 device tenths, hence -16; adding 0.5 rounds.
    lf.lfHeight = -static_cast<LONG>(py / 10 + 0.5);
    lf.lfWeight = (attributes & kFontBold) ? FW_BOLD : FW_DONTCARE;
    lf.lfItalic = (attributes & kFontItalic) ? 1 : 0;
    lf.lfUnderline = (attributes & kFontUnderline) ? 1 : 0;
    lf.lfStrikeOut = (attributes & kFontStrikeOut) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyFace(lf, face);
    HFONT font = CreateFontIndirectA(&lf);

    // The natural width is known only from a real font, so one is made, measured and replaced. An
    // average width of 7 with px half of py gives 4. The py test prevents a division by zero.
    if (widthTenths != 0 && py > 0) {
        HGDIOBJ previous = SelectObject(hdc, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, previous);
        DeleteObject(font);
        lf.lfWidth = static_cast<LONG>(tm.tmAveCharWidth * px / py + 0.5);
        font = CreateFontIndirectA(&lf);
    }
    RestoreDC(hdc, -1);
    return font;
}

HFONT ButtonFont(int size, int divisor) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTA lf{};
    CopyFace(lf, kButtonFace);
    lf.lfWeight = FW_NORMAL;
    // MulDiv rounds and avoids overflow in the product: size 12 at 96 dpi with divisor 72 gives
    // -16.
    lf.lfHeight = -MulDiv(size, dpi, divisor);
    return CreateFontIndirectA(&lf);
}

HFONT TextFont(HDC hdc, int heightTenths) { return MakePointFont(hdc, kTextFace, heightTenths, 0, 0, true); }

void DrawTextAt(HDC hdc, int x, int y, const char* text) { TextOutA(hdc, x, y, text, lstrlenA(text)); }

void DrawSpot(HDC hdc, const TextSpot& spot) { DrawTextAt(hdc, spot.x, spot.y, spot.text); }

}  // namespace shell
