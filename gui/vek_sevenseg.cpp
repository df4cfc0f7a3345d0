/*
 * Turns a text into seven-segment glyphs through a chain of bitmaps. The segment images loaded at
 * construction are coloured, combined on a white working image one character at a time, and scaled
 * into a strip of equal cells; painting then copies cells from the strip. CreateImageCache runs
 * that chain, and changes of colour or layout must pass through it because Paint itself only
 * notices a changed control size. The position of a character in SevenSegCharList is also the
 * number of its cell, so the list, the glyph count and the decimal point lookup in Paint belong
 * together.
 */
#include "gui/vek_sevenseg.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/resources.h"
#include "platform/graphics/canvas.h"
#include "support/vek_canvas.h"

namespace vek {

// The literal is split after \xB0 because a hex escape would otherwise swallow the following
// letters A to F. Slot 20 must stay the ".", since Paint addresses the decimal point by that
// number.
const char SevenSegCharList[] = "0123456789-+:\xB0" "ABCDEF.\x8D@";

namespace {

constexpr int32_t kWorkWidth = 312;
constexpr int32_t kWorkHeight = 432;
// Same order as the enum Segment, because the constructor loads the images by index.
constexpr const char* kSegmentNames[] = {"SEGVERT", "SEGHORZ", "SEGDOT", "SEGPLUS", "SEGCOLON", "SEGDEG"};

// Positions of the segments 1..7 on the working image (top-left corners).
struct Placed {
  bool Horizontal;
  int32_t X, Y;
};
constexpr Placed kSegmentPos[7] = {
    {true, 94, 0},    // 1 top
    {false, 37, 23},  // 2 upper left
    {false, 244, 23}, // 3 upper right
    {true, 57, 197},  // 4 middle
    {false, 0, 220},  // 5 lower left
    {false, 207, 220},// 6 lower right
    {true, 20, 394},  // 7 bottom
};

// Lit segments per digit and hex letter: bit s-1 for segment s.
constexpr uint8_t Bits(std::initializer_list<int> segs) {
  // Bits({3, 6}), the digit 1, gives 0x04 | 0x20 = 0x24.
  uint8_t b = 0;
  for (int s : segs) b = static_cast<uint8_t>(b | (1u << (s - 1)));
  return b;
}

// Characters without segments of their own give 0; CreateDigit draws "+", ":", the degree sign and
// the point from separate images.
uint8_t SegmentsOf(char Ch) {
  switch (Ch) {
  case '0': return Bits({1, 2, 3, 5, 6, 7});
  case '1': return Bits({3, 6});
  case '2': return Bits({1, 3, 4, 5, 7});
  case '3': return Bits({1, 3, 4, 6, 7});
  case '4': return Bits({2, 3, 4, 6});
  case '5': return Bits({1, 2, 4, 6, 7});
  case '6': return Bits({1, 2, 4, 5, 6, 7});
  case '7': return Bits({1, 3, 6});
  case '8': return Bits({1, 2, 3, 4, 5, 6, 7});
  case '9': return Bits({1, 2, 3, 4, 6, 7});
  case '-': return Bits({4});
  case 'A': case 'a': return Bits({1, 2, 3, 4, 5, 6});
  case 'B': case 'b': return Bits({2, 4, 5, 6, 7});
  case 'C': case 'c': return Bits({1, 2, 5, 7});
  case 'D': case 'd': return Bits({3, 4, 5, 6, 7});
  case 'E': case 'e': return Bits({1, 2, 4, 5, 7});
  case 'F': case 'f': return Bits({1, 2, 4, 5});
  default: return 0;
  }
}

// 0x00RRGGBB word of a (resolved) colour, as scan lines hold it.
uint32_t Word(TColor c) {
  // A TColor holds red in its lowest byte, a scan line holds blue there, so the two are swapped:
  // red 0x0000FF becomes 0xFF0000.
  const uint32_t v = static_cast<uint32_t>(ColorToRGB(c));
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

bool IsPoint(char c) { return c == '.' || c == ','; }

} // namespace

TSevenSeg::TSevenSeg(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Without csSetCaption the control's text does not follow its component name. csOpaque fits
  // because Paint covers the whole area.
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  SetText("8.8.8.8.");
  for (int i = 0; i < kSegmentCount; ++i) {
    segments_[i] = std::make_unique<TBitmap>();
    segments_[i]->LoadFromResourceName(kSegmentNames[i]);
    colored_[i] = std::make_unique<TBitmap>();
  }
  work_ = std::make_unique<TBitmap>(kWorkWidth, kWorkHeight, pf32bit);
  cache_ = std::make_unique<TBitmap>(0, 0, pf32bit);
  StoreBounds(0, 0, 216, 76);
  // Needs the bitmaps and the bounds, so it comes last. With the defaults a glyph is (216 - 16) /
  // 4 - 2 = 48 wide and 76 - 16 = 60 high.
  CreateImageCache();
}

TSevenSeg::~TSevenSeg() = default;

void TSevenSeg::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TSevenSeg*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  // The fields are written directly instead of through their setters, which would rebuild the
  // cache once per property.
  colorText_ = src->colorText_;
  colorBackGnd_ = src->colorBackGnd_;
  numDigits_ = src->numDigits_;
  SetText(src->GetText());
  frameStyle_ = src->frameStyle_;
  colorScheme_ = src->colorScheme_;
  colorShadow_ = src->colorShadow_;
  colorHighlight_ = src->colorHighlight_;
  margin_ = src->margin_;
  interDigDist_ = src->interDigDist_;
  CreateImageCache();
  Invalidate();
}

void TSevenSeg::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TSevenSeg*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

void TSevenSeg::RebuildAndRepaint() {
  // Rebuilding comes first: a paint would not detect a new colour, margin or gap and would copy
  // outdated cells.
  CreateImageCache();
  Repaint();
}

void TSevenSeg::SetNumDigits(int32_t Value) {
  // The lower limit also keeps the division in GlyphWidth valid.
  if (Value < 1 || Value > 32 || Value == numDigits_) return;
  numDigits_ = Value;
  RebuildAndRepaint();
}

void TSevenSeg::SetColorText(TColor Value) {
  if (Value == colorText_) return;
  colorText_ = Value;
  RebuildAndRepaint();
}

void TSevenSeg::SetColorBackGnd(TColor Value) {
  if (Value == colorBackGnd_) return;
  colorBackGnd_ = Value;
  RebuildAndRepaint();
}

void TSevenSeg::SetMargin(int32_t Value) {
  // At height 76 the limit is 37, which leaves 2 rows for glyphs. For heights below 2 the limit is
  // negative and the outer max yields 0; std::clamp would be undefined with such bounds.
  Value = std::max(0, std::min(Value, GetHeight() / 2 - 1));
  if (Value == margin_) return;
  margin_ = Value;
  RebuildAndRepaint();
}

void TSevenSeg::SetInterDigDist(int32_t Value) {
  Value = std::clamp(Value, 0, 255);
  if (Value == interDigDist_) return;
  interDigDist_ = Value;
  RebuildAndRepaint();
}

void TSevenSeg::SetFrameStyle(TFrameStyle Value) {
  if (Value == frameStyle_) return;
  frameStyle_ = Value;
  // The frame is not part of the cached glyphs, so no rebuild is needed.
  Invalidate();
}

void TSevenSeg::SetColorScheme(TColorScheme Value) {
  if (Value == colorScheme_) return;
  colorScheme_ = Value;
  colorShadow_ = Value == csStandard ? TColor(0x808080) : clBtnShadow;
  colorHighlight_ = Value == csStandard ? clWhite : clBtnHighlight;
  Invalidate();
}

void TSevenSeg::TextChanged() { Repaint(); }

void TSevenSeg::Resize() {
  if (GetWidth() != cachedWidth_ || GetHeight() != cachedHeight_) RebuildAndRepaint();
  TGraphicControl::Resize();
}

// ---------------------------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------------------------

void TSevenSeg::ColorizeSegments(TColor Color) {
  // Pure white marks background in CreateDigit, so white segments would vanish there.
  if (ColorToRGB(Color) == 0xFFFFFF) Color = TColor(0xFEFEFE);
  for (int i = 0; i < kSegmentCount; ++i) {
    TBitmap& dst = *colored_[i];
    dst.SetPixelFormat(pf32bit);
    dst.SetSize(segments_[i]->GetWidth(), segments_[i]->GetHeight());
    TCanvas& c = dst.GetCanvas();
    c.SetCopyMode(cmSrcCopy);
    // Starts again from the loaded image, so a new colour is never filled over an earlier one.
    c.Draw(0, 0, *segments_[i]);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(Color);
    const int32_t w = dst.GetWidth(), h = dst.GetHeight();
    // Fills the connected area that has the colour found at the seed point, so the seed must lie
    // inside the shape.
    auto fill = [&](int32_t x, int32_t y) { c.FloodFill(x, y, c.GetPixels(x, y), fsSurface); };
    // The colon consists of two separate dots and needs a seed in each; the degree ring is hollow
    // in the centre, so its seed sits near the left edge.
    if (i == kColon) {
      fill(18, h - 18);
      fill(w - 18, 18);
    } else if (i == kDeg) {
      fill(25, h / 2);
    } else {
      fill(w / 2, h / 2);
    }
  }
}

void TSevenSeg::CombineAnd(Segment S, int32_t X, int32_t Y) {
  TCanvas& c = work_->GetCanvas();
  // With AND the white surroundings of a segment image leave the pixels below unchanged, so
  // overlapping rectangles of neighbouring segments do not erase each other.
  c.SetCopyMode(cmSrcAnd);
  c.Draw(X, Y, *colored_[S]);
  c.SetCopyMode(cmSrcCopy);
}

void TSevenSeg::CreateDigit(char Ch, bool Dot) {
  TCanvas& c = work_->GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(clWhite);
  // The image must start white: ANDing red directly onto background 0x333333 would give 0x330000.
  // The background colour is therefore put in at the end.
  c.FillRect(Rect(0, 0, kWorkWidth, kWorkHeight));
  const uint8_t segs = SegmentsOf(Ch);
  for (int s = 0; s < 7; ++s)
    if (segs & (1u << s)) CombineAnd(kSegmentPos[s].Horizontal ? kHorz : kVert, kSegmentPos[s].X, kSegmentPos[s].Y);
  if (Ch == '+') CombineAnd(kPlus, 57, 120);
  if (Ch == ':') CombineAnd(kColon, 122, 121);
  if (Ch == '\xB0') CombineAnd(kDeg, 150, 0);
  if (Dot || IsPoint(Ch)) CombineAnd(kDot, 269, 394);
  // Every pure-white pixel is background, also those no fill from the corner reaches (the
  // hole of the degree ring); lit segments are never pure white (ColorizeSegments).
  const uint32_t white = 0xFFFFFF, back = Word(colorBackGnd_);
  for (int32_t y = 0; y < kWorkHeight; ++y) {
    uint32_t* row = work_->ScanLine(y);
    for (int32_t x = 0; x < kWorkWidth; ++x)
      if ((row[x] & 0xFFFFFF) == white) row[x] = back;
  }
}

// Integer division; leftover pixels stay unused at the right. The result goes negative when the
// gap exceeds a place's share: 32 digits in 200 pixels with a gap of 10 give 6 - 10 = -4.
int32_t TSevenSeg::GlyphWidth() const { return (GetWidth() - 2 * margin_) / numDigits_ - interDigDist_; }

void TSevenSeg::CreateImageCache() {
  // Recorded before the early return below, so a control too small for glyphs is not rebuilt at
  // every paint.
  cachedWidth_ = GetWidth();
  cachedHeight_ = GetHeight();
  const int32_t g = GlyphWidth(), H = GlyphHeight();
  if (g < 1 || H < 1) {  // places too small for any glyph: nothing to cache
    cache_->SetSize(0, 0);
    return;
  }
  cache_->SetSize(SevenSegGlyphCount * g, H);
  TCanvas& cc = cache_->GetCanvas();
  cc.GetBrush().SetStyle(bsSolid);
  cc.GetBrush().SetColor(colorBackGnd_);
  cc.FillRect(Rect(0, 0, SevenSegGlyphCount * g, H));
  ColorizeSegments(colorText_);
  cc.SetStretchMode(smHalftone);
  for (int32_t i = 0; i < SevenSegGlyphCount; ++i) {
    CreateDigit(SevenSegCharList[i], false);
    // The background is already in place when the glyph is scaled, so averaged edges blend segment
    // colour with background instead of white.
    cc.StretchDraw(Rect(i * g, 0, (i + 1) * g, H), *work_);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TSevenSeg::Paint() {
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), Ht = GetHeight();
  if (W <= 0 || Ht <= 0) return;
  if (W != cachedWidth_ || Ht != cachedHeight_) CreateImageCache();
  TBitmap bmp(W, Ht);
  TCanvas& c = bmp.GetCanvas();
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(colorBackGnd_);
  c.FillRect(Rect(0, 0, W, Ht));
  const int32_t g = GlyphWidth(), H = GlyphHeight();
  if (g >= 1 && H >= 1 && !cache_->Empty()) {
    const std::string& text = GetText();
    const TCanvas& cache = cache_->GetCanvas();
    size_t pos = 0;
    // Places and characters advance separately: "1.5" fills two places, ".5" also two, and "1.."
    // two, as the second point finds no character to join. Text beyond the last place is cut off.
    for (int32_t p = 1; p <= numDigits_ && pos < text.size(); ++p) {
      const char ch = text[pos++];
      char shown = ch;
      bool dot = false;
      if (IsPoint(ch)) {
        shown = 0;
        dot = true;
      } else if (pos < text.size() && IsPoint(text[pos])) {
        dot = true;
        ++pos;
      }
      const int32_t x = (p - 1) * (g + interDigDist_) + margin_;
      // The list holds capitals only. The cast matters for the degree sign, which is negative
      // where char is signed, and toupper is undefined for such values.
      shown = static_cast<char>(std::toupper(static_cast<unsigned char>(shown)));
      if (shown != 0) {
        for (int32_t i = 0; i < SevenSegGlyphCount; ++i) {
          // A character that is not found leaves its place blank but still uses it up.
          if (SevenSegCharList[i] != shown) continue;
          c.CopyRect(Rect(x, margin_, x + g, margin_ + H), cache, Rect(i * g, 0, (i + 1) * g, H));
          break;
        }
      }
      if (dot) {
        // Only the lower right corner of the "." cell is copied, so the digit already drawn
        // survives. The point sits at 269, 394 on the working image, beyond 5/6 of its size (260,
        // 360). For g = 48 and H = 60 the corner is 8 x 10 pixels, taken from x = 960 + 40.
        const int32_t dx = (5 * g) / 6, dy = (5 * H) / 6, src = 20 * g;
        c.CopyRect(Rect(x + dx, margin_ + dy, x + g, margin_ + H), cache, Rect(src + dx, dy, 21 * g, H));
      }
    }
  }
  DrawFrame(c, frameStyle_, 0, 0, W - 1, Ht - 1, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack, clBlack);
  TCanvas& canvas = GetCanvas();
  TCanvasStateSaver saved(canvas);
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, bmp);
}

} // namespace vek
