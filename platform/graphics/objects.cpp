// TPen, TBrush and TFont: plain property holders that report changes.
#include "platform/graphics/brush.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen.h"

namespace vek {

namespace {
// MulDiv with rounding halves away from zero, as the platform's MulDiv does.
int32_t MulDivRound(int32_t a, int32_t b, int32_t c) {
  // The product is 64-bit because two int32_t factors can exceed 32 bits.
  int64_t p = static_cast<int64_t>(a) * b;
  // Division truncates toward zero, so half of c is added in the direction of the sign: 5 * 1 / 2
  // gives 3 and -5 * 1 / 2 gives -3. This relies on a positive c.
  int64_t q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
  return static_cast<int32_t>(q);
}
constexpr int32_t kDefaultHeight = -11; // 8 points at 96 pixels per inch
} // namespace

// TPen

void TPen::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}
void TPen::SetWidth(int32_t v) {
  // Clamping before the comparison means that setting 0 on a pen of width 1 fires nothing.
  if (v < 1) v = 1;
  if (v == width_) return;
  width_ = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  if (v == mode_) return;
  mode_ = v;
  Changed();
}
// Copies the fields directly, so OnChange fires once rather than per property, even if the values
// were equal. The source's handler isn't copied.
void TPen::Assign(const TPen& src) {
  if (&src == this) return;
  color_ = src.color_;
  width_ = src.width_;
  style_ = src.style_;
  mode_ = src.mode_;
  Changed();
}

// TBrush

void TBrush::SetColor(TColor v) {
  // Giving a clear brush a colour makes it solid, so even the same colour is a change there.
  if (v == color_ && style_ != bsClear) return;
  color_ = v;
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}
void TBrush::Assign(const TBrush& src) {
  if (&src == this) return;
  color_ = src.color_;
  style_ = src.style_;
  Changed();
}

// TFont

TFont::TFont() : name_("MS Sans Serif"), height_(kDefaultHeight), color_(clWindowText) {}

void TFont::SetName(const std::string& v) {
  if (v == name_ || v.empty()) return;
  name_ = v;
  Changed();
}
// A negative height gives a positive size: -11 at 96 pixels per inch is -792 / 96, rounded to -8,
// and returned as 8.
int32_t TFont::GetSize() const { return -MulDivRound(height_, 72, PixelsPerInch); }
void TFont::SetSize(int32_t v) {
  // Stored before SetHeight, whose OnChange handler may already call HeightAt, and stored even
  // when the rounded height stays the same.
  pointSize_ = v;
  SetHeight(-MulDivRound(v, PixelsPerInch, 72));
}
int32_t TFont::HeightAt(int32_t Ppi) const {
  if (Ppi == PixelsPerInch) return height_;
  // 10 points are 13 pixels at 96 dpi but 41.7 at 300: scale the points, not the rounded pixels.
  if (pointSize_ > 0 && height_ == -MulDivRound(pointSize_, PixelsPerInch, 72)) return -MulDivRound(pointSize_, Ppi, 72);
  int32_t h = MulDivRound(height_, Ppi, PixelsPerInch);
  // A tiny font may round to 0, which SetHeight and SetLogFont take as the default height; one
  // pixel with the original sign is kept instead.
  return h != 0 ? h : (height_ < 0 ? -1 : 1);
}
void TFont::SetHeight(int32_t v) {
  if (v == 0) v = kDefaultHeight;
  if (v == height_) return;
  height_ = v;
  Changed();
}
void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = v;
  Changed();
}
void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}
void TFont::SetEscapement(int32_t v) {
  if (v == escapement_) return;
  escapement_ = v;
  Changed();
}
void TFont::SetOrientation(int32_t v) {
  if (v == orientation_) return;
  orientation_ = v;
  Changed();
}
void TFont::SetQuality(TFontQuality v) {
  if (v == quality_) return;
  quality_ = v;
  Changed();
}
void TFont::SetPitch(TFontPitch v) {
  if (v == pitch_) return;
  pitch_ = v;
  Changed();
}
void TFont::SetCharset(uint8_t v) {
  if (v == charset_) return;
  charset_ = v;
  Changed();
}

// Carries neither colour nor point size, and the height is height_ unscaled.
TLogFont TFont::GetLogFont() const {
  TLogFont lf;
  lf.lfHeight = height_;
  lf.lfEscapement = escapement_;
  lf.lfOrientation = orientation_;
  lf.lfWeight = style_.Contains(fsBold) ? 700 : 400;
  lf.lfItalic = style_.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = style_.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = style_.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = charset_;
  lf.lfQuality = static_cast<uint8_t>(quality_);
  lf.lfPitchAndFamily = pitch_ == fpFixed ? 1 : pitch_ == fpVariable ? 2 : 0;
  lf.lfFaceName = name_;
  return lf;
}

// Sets everything with a single notification. An empty face name keeps the old one, and colour and
// pointSize_ stay untouched.
void TFont::SetLogFont(const TLogFont& lf) {
  if (!lf.lfFaceName.empty()) name_ = lf.lfFaceName;
  height_ = lf.lfHeight == 0 ? kDefaultHeight : lf.lfHeight;
  escapement_ = lf.lfEscapement;
  orientation_ = lf.lfOrientation;
  TFontStyles s;
  // Weights shrink to bold or not: 600 comes back from GetLogFont as 700, and 500 as 400.
  if (lf.lfWeight >= 600) s.Include(fsBold);
  if (lf.lfItalic) s.Include(fsItalic);
  if (lf.lfUnderline) s.Include(fsUnderline);
  if (lf.lfStrikeOut) s.Include(fsStrikeOut);
  style_ = s;
  charset_ = lf.lfCharSet;
  // A byte beyond the last known quality becomes fqDefault instead of an undefined enum value.
  quality_ = lf.lfQuality <= fqClearTypeNatural ? static_cast<TFontQuality>(lf.lfQuality) : fqDefault;
  // Only the low two bits hold the pitch; the mask drops the font family bits above them.
  switch (lf.lfPitchAndFamily & 3) {
    case 1: pitch_ = fpFixed; break;
    case 2: pitch_ = fpVariable; break;
    default: pitch_ = fpDefault; break;
  }
  Changed();
}

void TFont::Assign(const TFont& src) {
  if (&src == this) return;
  name_ = src.name_;
  height_ = src.height_;
  // Copied along with the height so that HeightAt scales from the same points as the source does.
  pointSize_ = src.pointSize_;
  style_ = src.style_;
  color_ = src.color_;
  escapement_ = src.escapement_;
  orientation_ = src.orientation_;
  quality_ = src.quality_;
  pitch_ = src.pitch_;
  charset_ = src.charset_;
  Changed();
}

} // namespace vek
