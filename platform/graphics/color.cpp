#include "platform/graphics/color.h"

#include <cstdint>
#include <cstdio>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numtext.h"
#include "platform/rtl/strings.h"

namespace vek {

namespace {
// The classic standard scheme, indexed by system colour number. Index 25 is unused.
constexpr TColor kSystemColors[] = {
    RGB(192, 192, 192), // 0 scroll bar
    RGB(0, 128, 128),   // 1 desktop
    RGB(0, 0, 128),     // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(192, 192, 192), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(192, 192, 192), // 10 active border
    RGB(192, 192, 192), // 11 inactive border
    RGB(128, 128, 128), // 12 application work space
    RGB(0, 0, 128),     // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(192, 192, 192), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(192, 192, 192), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(0, 0, 0),       // 21 3-D dark shadow
    RGB(223, 223, 223), // 22 3-D light
    RGB(0, 0, 0),       // 23 info text
    RGB(255, 255, 225), // 24 info background
    RGB(0, 0, 0),       // 25 unused
    RGB(0, 102, 204),   // 26 hot light
    RGB(166, 202, 240), // 27 gradient active caption
    RGB(192, 192, 192), // 28 gradient inactive caption
    RGB(0, 0, 128),     // 29 menu highlight
    RGB(192, 192, 192), // 30 menu bar
};
struct ColorName {
  TColor Color;
  const char* Name;
};

// Writing uses the first name of a colour: clSilver, not the alias clLtGray listed last.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};
constexpr ColorName kColorAliases[] = {{clLtGray, "clLtGray"}, {clDkGray, "clDkGray"}};

} // namespace

bool ColorToIdent(TColor c, std::string& Ident) {
  for (const ColorName& n : kColorNames)
    if (n.Color == c) {
      Ident = n.Name;
      return true;
    }
  return false;
}

bool IdentToColor(const std::string& Ident, TColor& c) {
  auto find = [&](const auto& table) {
    for (const ColorName& n : table)
      if (SameText(Ident, n.Name)) {
        c = n.Color;
        return true;
      }
    return false;
  };
  return find(kColorNames) || find(kColorAliases);
}

std::string ColorToString(TColor c) {
  std::string name;
  if (ColorToIdent(c, name)) return name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

TColor StringToColor(const std::string& S) {
  TColor c = 0;
  if (IdentToColor(S, c)) return c;
  int64_t v = 0;
  // Hex forms may use all 32 bits ($FF00000F); decimal ones the signed 32-bit range.
  if (!TryStrToInt64(S, v) || v < INT32_MIN || v > UINT32_MAX ||
      (v > INT32_MAX && S.find_first_of("$xX") == std::string::npos))
    throw EConvertError("'" + S + "' is not a valid colour");
  return static_cast<TColor>(static_cast<uint32_t>(v));
}

void GetColorValues(const std::function<void(const std::string& Name)>& Proc) {
  for (const ColorName& n : kColorNames) Proc(n.Name);
}

const TColor VgaPalette[16] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
                               clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};

TColor ColorToRGB(TColor c) {
  if (IsSystemColor(c)) {
    uint32_t index = c & 0xFF;
    return index < sizeof(kSystemColors) / sizeof(kSystemColors[0]) ? kSystemColors[index] : clBlack;
  }
  if (c == clNone) return clWhite;
  return c & 0x00FFFFFF;
}

} // namespace vek
