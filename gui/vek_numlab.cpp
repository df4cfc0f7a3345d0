// TNumLab: the numeric label, its display forms and its off-screen painting.
#include "gui/vek_numlab.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/vek_labelbox_internal.h"
#include "gui/vek_numio.h"
#include "gui/vek_numio_internal.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "support/vek_numeric.h"

namespace vek {
namespace {

using namespace numlab;

constexpr TColor kGrey = TColor(0x808080);

// Digits of the low 32 bits in a base, without leading zeros but at least minDigits of them.
std::string BaseText(uint32_t bits, int bitsPerDigit, int32_t minDigits, int maxDigits) {
  int needed = 1;
  for (uint32_t v = bits >> bitsPerDigit; v; v >>= bitsPerDigit) ++needed;
  const int digits = std::clamp<int>(std::max<int>(needed, minDigits), 1, maxDigits);
  switch (bitsPerDigit) {
    case 1: return IntToBinDigits(bits, static_cast<uint8_t>(digits));
    case 3: return IntToOctDigits(bits, static_cast<uint8_t>(digits));
    default: return IntToHexDigits(bits, static_cast<uint8_t>(digits));
  }
}

// Engineering form: a mantissa of 1 to below 1000 and an exponent that is a multiple of 3,
// with its sign and at least two digits ("12.35E+03", "470E-09").
std::string EngineeringText(double v, int32_t decimals, const TFormatSettings& fs) {
  int32_t e3 = 0;
  if (v != 0) e3 = static_cast<int32_t>(std::floor(std::floor(std::log10(std::fabs(v))) / 3.0)) * 3;
  std::string mant;
  for (int pass = 0; pass < 3; ++pass) {
    // Below 1e-300 the power of ten would itself be subnormal or zero (an INF or an inexact
    // mantissa): scale in two exact-enough steps instead.
    const double m = e3 < -300 ? (v * 1e300) * std::pow(10.0, -e3 - 300) : v / std::pow(10.0, e3);
    mant = Format(fs, "%.*f", decimals, m);
    // Rounding may carry the mantissa to 1000 (999.996 with two decimals), and log10 may land
    // a hair off at exact powers of ten: move the exponent and form the mantissa again.
    const double shown = std::fabs(m);
    if (v != 0 && Format(fs, "%.*f", decimals, shown).rfind("1000", 0) == 0) e3 += 3;
    else if (v != 0 && shown < 1 && Format(fs, "%.*f", decimals, shown).rfind("1", 0) != 0) e3 -= 3;
    else break;
  }
  const int32_t ae = std::abs(e3);
  return mant + "E" + (e3 < 0 ? "-" : "+") + (ae < 10 ? "0" : "") + std::to_string(ae);
}

// The entry of a "|"-separated list for a state index; the last entry for any other value.
std::string StateName(const std::string& list, double value) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = list.find('|', start);
    names.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  int32_t i;
  if (detail::RoundToInt32(value, i) && i >= 0 && static_cast<std::size_t>(i) < names.size())
    return names[static_cast<std::size_t>(i)];
  return names.back();
}

} // namespace

TNumLab::TNumLab(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Opaque until Transparent: every pixel is painted, so nothing behind needs painting first.
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  StoreBounds(0, 0, 160, 28);
}

void TNumLab::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TNumLab*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  leftSpace_ = src->leftSpace_;
  empty_ = src->empty_;
  labelWidth_ = src->labelWidth_;
  precision_ = src->precision_;
  leftText_ = src->leftText_;
  rightText_ = src->rightText_;
  frameStyle_ = src->frameStyle_;
  alignment_ = src->alignment_;
  rightTextAlignment_ = src->rightTextAlignment_;
  leftTextAlignment_ = src->leftTextAlignment_;
  overflowIndicator_ = src->overflowIndicator_;
  value_ = src->value_;
  stateText_ = src->stateText_;
  transparent_ = src->transparent_;
  SetControlStyle(transparent_ ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  colorLabBakG_ = src->colorLabBakG_;
  colorLabText_ = src->colorLabText_;
  colorOutBakG_ = src->colorOutBakG_;
  colorOutText_ = src->colorOutText_;
  frameShadow_ = src->frameShadow_;
  frameHighlight_ = src->frameHighlight_;
  colorScheme_ = src->colorScheme_;
  displayType_ = src->displayType_;
  Changed();
}

void TNumLab::AssignTo(TPersistent* Dest) const {
  // Dest's class or a base of ours: let Dest assign from this label.
  if (auto* dst = dynamic_cast<TNumLab*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Setters: compare, store, paint at once
// ---------------------------------------------------------------------------------------------

void TNumLab::Changed() {
  if (transparent_) Invalidate();  // the parent's background must be painted under it first
  else Repaint();
}

namespace {
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
} // namespace

void TNumLab::SetValue(double Value) {
  // A NaN never equals itself: compare bit patterns, so a NaN set twice paints once.
  if (value_ == Value || (std::isnan(value_) && std::isnan(Value))) return;
  value_ = Value;
  Changed();
}
void TNumLab::SetDisplayType(TDisplay Value) { if (Store(displayType_, Value)) Changed(); }
void TNumLab::SetPrecision(int32_t Value) {
  if (Value < 0) return;
  if (Store(precision_, std::min(Value, 15))) Changed();
}
void TNumLab::SetComma(bool Value) { if (Store(comma_, Value)) Changed(); }
void TNumLab::SetForcePlusSign(bool Value) { if (Store(forcePlusSign_, Value)) Changed(); }
void TNumLab::SetEmpty(bool Value) { if (Store(empty_, Value)) Changed(); }
void TNumLab::SetOverflowIndicator(const std::string& Value) { if (Store(overflowIndicator_, Value)) Changed(); }
void TNumLab::SetDTFormat(const std::string& Value) { if (Store(dtFormat_, Value)) Changed(); }
void TNumLab::SetStateText(const std::string& Value) { if (Store(stateText_, Value)) Changed(); }
void TNumLab::SetLeftText(const std::string& Value) { if (Store(leftText_, Value)) Changed(); }
void TNumLab::SetRightText(const std::string& Value) { if (Store(rightText_, Value)) Changed(); }
void TNumLab::SetLeftSpace(int32_t Value) {
  if (Value < 0) return;
  if (Store(leftSpace_, std::min(Value, GetWidth()))) Changed();
}
void TNumLab::SetLabelWidth(int32_t Value) {
  // The box is placed in 32-bit pixel arithmetic (LeftSpace + LabelWidth, LabelWidth - 6).
  Value = std::clamp(Value, -NumLabMaxLabelWidth, NumLabMaxLabelWidth);
  if (Store(labelWidth_, Value)) Changed();
}
void TNumLab::SetAlignment(TAlignment Value) { if (Store(alignment_, Value)) Changed(); }
void TNumLab::SetLeftTextAlignment(TAlignment Value) { if (Store(leftTextAlignment_, Value)) Changed(); }
void TNumLab::SetRightTextAlignment(TAlignment Value) { if (Store(rightTextAlignment_, Value)) Changed(); }
void TNumLab::SetColorLabBakG(TColor Value) { if (Store(colorLabBakG_, Value)) Changed(); }
void TNumLab::SetColorLabText(TColor Value) { if (Store(colorLabText_, Value)) Changed(); }
void TNumLab::SetColorOutBakG(TColor Value) { if (Store(colorOutBakG_, Value)) Changed(); }
void TNumLab::SetColorOutText(TColor Value) { if (Store(colorOutText_, Value)) Changed(); }
void TNumLab::SetFrameStyle(TFrameStyle Value) { if (Store(frameStyle_, Value)) Changed(); }

void TNumLab::SetColorScheme(TColorScheme Value) {
  if (!Store(colorScheme_, Value)) return;
  const detail::FrameColors c = detail::SchemeColors(Value);
  frameShadow_ = c.Shadow;
  frameHighlight_ = c.Highlight;
  Changed();
}

void TNumLab::SetTransparent(bool Value) {
  if (!Store(transparent_, Value)) return;
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  if (transparent_) Invalidate();
  else Repaint();
}

void TNumLab::SetEnabled(bool Value) {
  TGraphicControl::SetEnabled(Value);
  Refresh();
}

void TNumLab::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  mouseArea_ = 0;
  if (X > leftSpace_) mouseArea_ = 1;
  if (X > leftSpace_ + labelWidth_) mouseArea_ = 2;
  TGraphicControl::MouseMove(Shift, X, Y);
}

// ---------------------------------------------------------------------------------------------
// The value text
// ---------------------------------------------------------------------------------------------

std::string TNumLab::GetDisplayText() const {
  const TFormatSettings& fs = DefaultFormatSettings();
  const double v = value_;
  const int32_t p = precision_;
  std::string t;
  // Forms that cannot show the value give the overflow indicator instead of raising.
  const bool finite = std::isfinite(v);
  uint32_t bits = 0;
  switch (displayType_) {
    case dtFloat: t = finite ? Format(fs, "%*.*g", 1, p, v) : overflowIndicator_; break;
    case dtFixP: t = finite ? Format(fs, "%*.*f", 1, p, v) : overflowIndicator_; break;
    case dtExp: t = finite ? Format(fs, "%*.*e", 1, p, v) : overflowIndicator_; break;
    case dtInt:
    case dtZeroInt:
      // 2^63 is the first double beyond the signed 64-bit range.
      if (!finite || std::fabs(v) >= 9223372036854775808.0) {
        t = overflowIndicator_;
      } else {
        const int64_t r = Round64(v);
        t = displayType_ == dtInt ? Format(fs, "%*.*d", 1, 0, r) : Format(fs, "%.*d", p, r);
      }
      break;
    case dtHex: t = detail::Low32Bits(v, bits) ? BaseText(bits, 4, p, 8) : overflowIndicator_; break;
    case dtBin: t = detail::Low32Bits(v, bits) ? BaseText(bits, 1, p, 32) : overflowIndicator_; break;
    case dtOct: t = detail::Low32Bits(v, bits) ? BaseText(bits, 3, p, 11) : overflowIndicator_; break;
    case dtDateTime:
      // Only the years 1 to 9999 are dates: beyond them the run-time writer would form a year
      // of five digits or a negative one.
      if (!finite || v <= -693594.0 || v >= 2958466.0) {
        t = overflowIndicator_;
        break;
      }
      try {
        t = FormatDateTime(fs, dtFormat_, v);
      } catch (const EConvertError&) {
        t = overflowIndicator_;  // no date: NaN or beyond the calendar
      }
      break;
    case dtState: t = StateName(stateText_, v); break;
    case dtDeg:
    case numlab::dtDegMin:
    case numlab::dtDegMinSec: {
      const TDegreeFormat f = displayType_ == dtDeg ? vek::dtDecDeg : displayType_ == numlab::dtDegMin ? vek::dtDegMin : vek::dtDegMinSec;
      t = finite ? DegreeToStr(v, f, std::min(p, 9)) : overflowIndicator_;
      break;
    }
    case dtEEng:
    case dtEEngNoDP: t = finite ? EngineeringText(v, displayType_ == dtEEng ? p : 0, fs) : overflowIndicator_; break;
    default: t = finite ? Format(fs, "%*.*f", 1, p, v) : overflowIndicator_; break;
  }
  if (t == overflowIndicator_ && displayType_ != dtState) return t;
  if (displayType_ != dtHex && displayType_ != dtDateTime && displayType_ != dtState && displayType_ != dtBin) {
    // Only the separator chosen here: the text never depends on the system's point or comma.
    std::replace(t.begin(), t.end(), comma_ ? '.' : ',', comma_ ? ',' : '.');
    if (forcePlusSign_ && v > 0) t.insert(t.begin(), '+');
  }
  return t;
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TNumLab::Paint() {
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  const int32_t LS = leftSpace_, LW = labelWidth_;
  const bool enabled = GetEnabled();
  TCanvas& canvas = GetCanvas();
  canvas.SetFont(GetFont());
  const int32_t y0 = (H - canvas.TextHeight(detail::kTextHeightSample)) / 2;

  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  c.SetFont(GetFont());
  const TColor outside = transparent_ ? clWhite : colorOutBakG_;
  c.GetPen().SetColor(outside);
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(outside);
  c.Rectangle(0, 0, W, H);

  // Left caption.
  const int32_t tw = c.TextWidth(leftText_);
  const int32_t lx = leftTextAlignment_ == taLeftJustify    ? 7
                     : leftTextAlignment_ == taRightJustify ? LS - tw - 5
                                                            : (LS - tw) / 2;
  detail::DrawCaption(c, lx, y0, leftText_, enabled, colorOutText_);

  // Right caption; a right-aligned one casts its white copy to the lower left.
  const int32_t tw2 = c.TextWidth(rightText_);
  int32_t rx = LS + LW + 7;
  if (rightTextAlignment_ == taRightJustify) rx = W - tw2 - 6;
  if (rightTextAlignment_ == taCenter) rx = LS + LW + 1 + (W - LS - LW - tw2) / 2;
  detail::DrawCaption(c, rx, y0, rightText_, enabled, colorOutText_, rightTextAlignment_ == taRightJustify ? -1 : 1);

  // Box.
  detail::DrawLabelBox(c, LS, LW, H, frameStyle_, colorLabBakG_, detail::FrameColors{frameShadow_, frameHighlight_});

  // Value text.
  if (!empty_) {
    std::string text = GetDisplayText();
    if (OnBeforeDisplay) OnBeforeDisplay(this, text);
    int32_t tw3 = c.TextWidth(text);
    if (tw3 > LW - 6 && displayType_ != dtState) {
      text = overflowIndicator_;
      tw3 = c.TextWidth(text);
    }
    c.GetFont().SetColor(enabled ? colorLabText_ : kGrey);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(colorLabBakG_);
    const int32_t x = alignment_ == taLeftJustify    ? LS + 4
                      : alignment_ == taRightJustify ? LS + LW - 2 - tw3
                                                     : LS + 2 + (LW - tw3) / 2;
    c.TextRect(Rect(LS + 3, 2, LS + LW - 1, H - 3), x, y0, text);
  }

  // Transfer in one step: copied, or ANDed so that the white outside leaves the background.
  TCanvasStateSaver saved(canvas);
  if (transparent_) {
    const TColor box = colorLabText_ != clBlack ? clWhite : colorLabBakG_;
    canvas.GetPen().SetColor(box);
    canvas.GetBrush().SetStyle(bsSolid);
    canvas.GetBrush().SetColor(box);
    canvas.Rectangle(LS + 2, 2, LS + LW, H - 2);
    canvas.SetCopyMode(cmSrcAnd);
  } else {
    canvas.SetCopyMode(cmSrcCopy);
  }
  canvas.Draw(0, 0, bmp);
}

} // namespace vek
