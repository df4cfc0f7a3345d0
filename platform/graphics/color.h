#pragma once
// Colours: 32-bit values $00BBGGRR. A value whose high byte is $FF names a system colour
// ($FF000000 | index, in the classic order of the platform's system colour indices); such
// values must go through ColorToRGB before any arithmetic on their channels.
#include <cstdint>
#include <functional>
#include <string>

namespace vek {

/// A colour $00BBGGRR, or a system colour $FF0000nn, or clNone / clDefault.
using TColor = uint32_t;

/// The colour value of red, green and blue (0..255 each).
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
/// Red channel of an RGB colour (resolve system colours with ColorToRGB first).
constexpr uint8_t GetRValue(TColor c) { return static_cast<uint8_t>(c & 0xFF); }
/// Green channel of an RGB colour.
constexpr uint8_t GetGValue(TColor c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
/// Blue channel of an RGB colour.
constexpr uint8_t GetBValue(TColor c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// Named colours
constexpr TColor clBlack = 0x000000;      ///< black
constexpr TColor clMaroon = 0x000080;     ///< dark red
constexpr TColor clGreen = 0x008000;      ///< dark green
constexpr TColor clOlive = 0x008080;      ///< dark yellow
constexpr TColor clNavy = 0x800000;       ///< dark blue
constexpr TColor clPurple = 0x800080;     ///< dark magenta
constexpr TColor clTeal = 0x808000;       ///< dark cyan
constexpr TColor clGray = 0x808080;       ///< middle grey
constexpr TColor clSilver = 0xC0C0C0;     ///< light grey
constexpr TColor clRed = 0x0000FF;        ///< red
constexpr TColor clLime = 0x00FF00;       ///< green
constexpr TColor clYellow = 0x00FFFF;     ///< yellow
constexpr TColor clBlue = 0xFF0000;       ///< blue
constexpr TColor clFuchsia = 0xFF00FF;    ///< magenta
constexpr TColor clAqua = 0xFFFF00;       ///< cyan
constexpr TColor clWhite = 0xFFFFFF;      ///< white
constexpr TColor clLtGray = 0xC0C0C0;     ///< same as clSilver
constexpr TColor clDkGray = 0x808080;     ///< same as clGray
constexpr TColor clMoneyGreen = 0xC0DCC0; ///< pale green
constexpr TColor clSkyBlue = 0xF0CAA6;    ///< pale blue
constexpr TColor clCream = 0xF0FBFF;      ///< off-white
constexpr TColor clMedGray = 0xA4A0A0;    ///< medium grey
constexpr TColor clNone = 0x1FFFFFFF;     ///< no colour (ColorToRGB gives white)
constexpr TColor clDefault = 0x20000000;  ///< the default colour of the context (ColorToRGB gives black)

// System colours ($FF000000 | index)
constexpr TColor clScrollBar = 0xFF000000;             ///< 0: scroll bar track
constexpr TColor clBackground = 0xFF000001;            ///< 1: desktop
constexpr TColor clActiveCaption = 0xFF000002;         ///< 2: title bar of the active window
constexpr TColor clInactiveCaption = 0xFF000003;       ///< 3: title bar of an inactive window
constexpr TColor clMenu = 0xFF000004;                  ///< 4: menu background
constexpr TColor clWindow = 0xFF000005;                ///< 5: window (edit) background
constexpr TColor clWindowFrame = 0xFF000006;           ///< 6: window frame
constexpr TColor clMenuText = 0xFF000007;              ///< 7: menu text
constexpr TColor clWindowText = 0xFF000008;            ///< 8: window text
constexpr TColor clCaptionText = 0xFF000009;           ///< 9: title bar text
constexpr TColor clActiveBorder = 0xFF00000A;          ///< 10: active window border
constexpr TColor clInactiveBorder = 0xFF00000B;        ///< 11: inactive window border
constexpr TColor clAppWorkSpace = 0xFF00000C;          ///< 12: MDI work space
constexpr TColor clHighlight = 0xFF00000D;             ///< 13: selection background
constexpr TColor clHighlightText = 0xFF00000E;         ///< 14: selection text
constexpr TColor clBtnFace = 0xFF00000F;               ///< 15: button face
constexpr TColor clBtnShadow = 0xFF000010;             ///< 16: button shadow
constexpr TColor clGrayText = 0xFF000011;              ///< 17: disabled text
constexpr TColor clBtnText = 0xFF000012;               ///< 18: button text
constexpr TColor clInactiveCaptionText = 0xFF000013;   ///< 19: inactive title bar text
constexpr TColor clBtnHighlight = 0xFF000014;          ///< 20: button highlight
constexpr TColor cl3DDkShadow = 0xFF000015;            ///< 21: dark 3-D shadow
constexpr TColor cl3DLight = 0xFF000016;               ///< 22: 3-D light
constexpr TColor clInfoText = 0xFF000017;              ///< 23: tool tip text
constexpr TColor clInfoBk = 0xFF000018;                ///< 24: tool tip background
constexpr TColor clHotLight = 0xFF00001A;              ///< 26: hot-tracked item
constexpr TColor clGradientActiveCaption = 0xFF00001B; ///< 27: gradient end of the active title bar
constexpr TColor clGradientInactiveCaption = 0xFF00001C; ///< 28: gradient end of an inactive title bar
constexpr TColor clMenuHighlight = 0xFF00001D;         ///< 29: highlighted menu item
constexpr TColor clMenuBar = 0xFF00001E;               ///< 30: menu bar

/// True when c names a system colour (high byte $FF).
constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000u) == 0xFF000000u; }

/// The RGB value of c. System colours come from a fixed table (the classic standard scheme):
/// scroll bar, menu, borders, button face and 3-D... light greys ($C0C0C0, 3-D light $DFDFDF),
/// desktop teal $808000, captions navy (active) and grey (inactive), window white, window
/// frame/texts black, caption text white, work space, shadow and grey text $808080,
/// highlight navy with white text, inactive caption text $C0C0C0, button highlight white,
/// dark shadow black, tool tip black on $E1FFFF, hot light $CC6600, gradient captions
/// $F0CAA6 / $C0C0C0, menu highlight navy, menu bar $C0C0C0; an unknown index gives black.
/// clNone gives white and clDefault black; any other value is returned with its high byte cleared.
TColor ColorToRGB(TColor c);

// Colour names. The names are the constants above ("clBlack" ... "clWhite", "clMoneyGreen" ...
// "clMedGray", "clNone", "clDefault" and the system colours "clScrollBar" ... "clMenuBar");
// reading ignores case and also knows the aliases "clLtGray" and "clDkGray". Other values are
// written as "$" and eight upper-case hex digits of $00BBGGRR ("$00FF8040").

/// The name of c ("clRed", "clBtnFace"); false (Ident unchanged) when c has none.
bool ColorToIdent(TColor c, std::string& Ident);
/// The colour named Ident (any case); false (c unchanged) when the name is unknown.
bool IdentToColor(const std::string& Ident, TColor& c);
/// The name of c, else its hex form "$00BBGGRR".
std::string ColorToString(TColor c);
/// The colour of a name, or of a number ("$00FF8040", "0x00FF8040", "16744512", "-1"; 32-bit
/// values, negative ones as their two's complement); EConvertError for anything else.
TColor StringToColor(const std::string& S);
/// Calls Proc with every colour name in the order of the constants (for lists of colours).
void GetColorValues(const std::function<void(const std::string& Name)>& Proc);

/// The 16 colours of the VGA palette in palette order (black, maroon, green, olive, navy,
/// purple, teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white).
extern const TColor VgaPalette[16];

} // namespace vek
