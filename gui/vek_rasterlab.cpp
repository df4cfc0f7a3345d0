/*
 * Draws text as a grid of square dots and moves it by a timer. Characters live in a bit matrix,
 * either built in or sampled from a platform font by rendering each code into a small bitmap.
 * Setters store a value, re-fit height or position where needed and ask for a repaint; Paint then
 * builds background, raster, text and frame off screen and copies the result over. Painting also
 * records the text's pixel length, which the scroll step reads to decide when the text has left
 * the control, so a changed text counts there after the next paint.
 */
#include "gui/vek_rasterlab.h"

#include <algorithm>
#include <cstdlib>

#include "platform/controls/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/strings.h"

namespace vek {

namespace {
// Starting, stopping, querying and recognising the timer in WndProc all go by this one id, paired
// with the control's handle.
constexpr uint32_t kScrollTimer = 1;
}

// ---------------------------------------------------------------------------------------------
// Painting characters
// ---------------------------------------------------------------------------------------------

int32_t PaintChar(TCanvas& Canvas, const TRDCharMatrix& Font, int32_t X, int32_t Y, char Ch, int32_t DotSize,
                  int32_t DotSpacing, TColor ColorOn, TColor /*ColorOff*/, TColor /*ColorBakG*/, bool FixedWidth) {
  // Going through uint8_t keeps codes 128..255 from becoming negative indexes where char is
  // signed.
  const auto code = static_cast<uint8_t>(Ch);
  const int32_t p = DotSize + DotSpacing;
  int32_t first = Font.FirstCol[code], last = Font.LastCol[code];
  if (FixedWidth) {
    // CharWidth columns, moved right where the glyph's dots reach beyond them.
    const int32_t w = std::max(Font.CharWidth, 1);
    // With CharWidth 7, a glyph on columns 2..8 gives min(2, 8 - 7 + 1) = 2 and keeps 2..8, while
    // one on 3..5 gives max(0, -1) = 0 and shows 0..6. This relies on CharWidth being at least the
    // span of the widest glyph.
    first = std::max(0, std::min<int32_t>(first, last - w + 1));
    last = first + w - 1;
  }
  // Reached in proportional mode by a glyph with crossed columns; PaintString then still advances
  // by one empty column.
  if (last < first) return 0;
  // Rows holds 32 rows per glyph, and a matrix handed in by SetCharMatrix may carry any
  // CharHeight.
  const int32_t rows = std::clamp(Font.CharHeight, 0, 32);
  TCanvasStateSaver saved(Canvas);
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.GetBrush().SetColor(ColorOn);
  for (int32_t r = 0; r < rows; ++r) {
    const uint32_t bits = Font.Rows[code][r];
    if (!bits) continue;
    // The c < 32 bound matters because shifting a 32-bit value by 32 or more is undefined. The
    // returned width still counts the columns beyond it.
    for (int32_t c = first; c <= last && c < 32; ++c) {
      if (!(bits & (1u << c))) continue;
      const int32_t x = X + (c - first) * p, y = Y + r * p;
      if (DotSize == 1) Canvas.SetPixels(x, y, ColorOn);
      else Canvas.FillRect(Rect(x, y, x + DotSize, y + DotSize));
    }
  }
  return p * (last - first + 1);
}

void PaintString(TCanvas& Canvas, const TRDCharMatrix& Font, int32_t X, int32_t Y, const std::string& Text,
                 int32_t DotSize, int32_t DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBakG,
                 TRDBlockMode BlockMode, bool Proportional, int32_t& Length) {
  const int32_t p = DotSize + DotSpacing;
  const int32_t height = Canvas.GetSize().cy;
  int32_t x = X;
  // Blanks the column that ends at the current x, over the full canvas height, so the raster is
  // interrupted between characters. It captures x by reference and therefore has to run after each
  // advance.
  auto band = [&] {
    if (BlockMode != rdbmOn) return;
    TCanvasStateSaver saved(Canvas);
    Canvas.GetBrush().SetStyle(bsSolid);
    Canvas.GetBrush().SetColor(ColorBakG);
    Canvas.FillRect(Rect(x - p, 0, x, height));
  };
  band();
  for (char ch : Text) {
    const int32_t w = PaintChar(Canvas, Font, x, Y, ch, DotSize, DotSpacing, ColorOn, ColorOff, ColorBakG, !Proportional);
    // PaintChar's width lacks the gap, so one pitch is added. At pitch 4 a glyph of 5 columns
    // returns 20 and x moves by 24. CalcTextBitLength repeats this arithmetic and must change
    // together with it.
    x += Proportional ? w + p : p * (Font.CharWidth + 1);
    band();
  }
  Length = x - X + 1;
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

TRasterLab::TRasterLab(TComponent* AOwner) : TGraphicControl(AOwner), matrix_(BuiltInCharMatrix()) {
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  SetParentFont(false);
  // CreateBitFont answers this name with the built-in matrix instead of sampling a platform font.
  GetFont().SetName("default");
  GetFont().SetSize(8);
  matrix_ = BuiltInCharMatrix();
  StoreBounds(0, 0, 400, 68);
}

TRasterLab::~TRasterLab() {
  if (HasHandle()) KillTimer(GetHandle(), kScrollTimer);
}

void TRasterLab::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TRasterLab*>(Source);
  // A null Source also ends here, since dynamic_cast of null yields null.
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Fields are copied directly, not through the setters, which gives a single repaint. The frame
  // colours must be copied too, because SetColorScheme, which derives them, does not run. Bit
  // font, dot sizes, position and scroll settings stay as they are.
  frameStyle_ = src->frameStyle_;
  text_ = src->text_;
  colorLabBakG_ = src->colorLabBakG_;
  colorDotOn_ = src->colorDotOn_;
  colorScheme_ = src->colorScheme_;
  colorShadow_ = src->colorShadow_;
  colorHighlight_ = src->colorHighlight_;
  colorDark_ = src->colorDark_;
  Repaint();
}

void TRasterLab::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TRasterLab*>(Dest)) {
    // Assign finds a TRasterLab as its source here, so it copies and does not fall back to the
    // base class.
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Bit font
// ---------------------------------------------------------------------------------------------

void TRasterLab::CreateBitFont(const TFont* Font) {
  if (!Font || SameText(Font->GetName(), "default")) {
    matrix_ = BuiltInCharMatrix();
    return;
  }
  // Built in a zeroed local and stored at the end, so codes 0..31 keep empty glyphs and an
  // exception while sampling leaves the old font in place.
  TRDCharMatrix m{};
  // The cell matches the 32 rows and 32 column bits of the matrix; whatever a large font draws
  // beyond it is not sampled.
  TBitmap cell(32, 32);
  TCanvas& c = cell.GetCanvas();
  c.SetFont(*Font);
  c.GetFont().SetColor(clBlack);  // a white font would leave no trace on the white cell
  c.GetBrush().SetStyle(bsClear);
  int32_t lowest = -1;
  for (int code = 32; code < 256; ++code) {
    // The cell is reused, so the previous character has to be wiped before the brush goes back to
    // clear for the text.
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(clWhite);
    c.FillRect(Rect(0, 0, 32, 32));
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(0, 0, std::string(1, static_cast<char>(code)));
    uint32_t all = 0;
    for (int32_t i = 0; i < 32; ++i) {
      // Pixels are compared without their top byte, and anything short of pure white counts as
      // lit, including grey pixels of smoothed edges.
      const uint32_t* row = cell.ScanLine(i);
      uint32_t bits = 0;
      for (int32_t j = 0; j < 32; ++j)
        if ((row[j] & 0xFFFFFF) != 0xFFFFFF) bits |= 1u << j;
      m.Rows[code][i] = bits;
      // The OR of all rows shows which columns the glyph uses: 0110100 in binary gives first 2,
      // last 5 and a width of 4.
      all |= bits;
      if (bits) lowest = std::max(lowest, i);
    }
    if (all == 0) continue;  // no dots: columns 0..0, like the built-in font's empty glyphs
    int first = 0, last = 31;
    while (!(all & (1u << first))) ++first;
    while (!(all & (1u << last))) --last;
    m.FirstCol[code] = static_cast<uint8_t>(first);
    m.LastCol[code] = static_cast<uint8_t>(last);
    m.CharWidth = std::max(m.CharWidth, last - first + 1);
  }
  // One height serves the whole font: the lowest lit row found in any glyph, plus one. If nothing
  // was drawn, lowest is still -1 and the height is 0.
  m.CharHeight = lowest + 1;
  m.FirstCol[32] = 0;
  // A blank has no dots and would be one column wide. It gets about half the widest glyph instead,
  // so this must follow the loop: CharWidth 9 gives columns 0..4.
  m.LastCol[32] = static_cast<uint8_t>(m.CharWidth / 2);
  matrix_ = m;
}

void TRasterLab::FontChanged() {
  // The matrix comes first, since the automatic height and centring read its CharHeight and column
  // widths.
  CreateBitFont(&GetFont());
  ReapplyAuto();
  Repaint();
}

void TRasterLab::SetCharMatrix(const TRDCharMatrix& M) {
  matrix_ = M;
  Repaint();
}

int32_t TRasterLab::CalcTextBitLength(const std::string& Text) const {
  const int32_t p = Pitch();
  int32_t len = 0;
  for (char ch : Text) {
    const auto code = static_cast<uint8_t>(ch);
    // The 2 is one for the inclusive column range and one for the gap: columns 0..4 at pitch 4
    // give 6 * 4 = 24, the same advance as in PaintString.
    len += proportional_ ? (matrix_.LastCol[code] - matrix_.FirstCol[code] + 2) * p : (matrix_.CharWidth + 1) * p;
  }
  return len;
}

// ---------------------------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------------------------

void TRasterLab::SetText(const std::string& Value) {
  if (Value == text_) return;
  text_ = Value;
  if (autoCenter_) AdjustAutoCenter();
  Repaint();
}

void TRasterLab::ReapplyAuto() {
  if (autoHeight_) AdjustAutoHeight();
  if (autoCenter_) AdjustAutoCenter();
}

void TRasterLab::SetDotSize(int32_t Value) {
  // The lower limit of 1 also keeps the pitch above zero, which Paint divides by. Clamping before
  // the comparison makes 40 a no-op when the size is already 32.
  Value = std::clamp(Value, 1, 32);
  if (Value == dotSize_) return;
  dotSize_ = Value;
  ReapplyAuto();
  Repaint();
}

void TRasterLab::SetDotSpacing(int32_t Value) {
  Value = std::clamp(Value, 0, 3);
  if (Value == dotSpacing_) return;
  dotSpacing_ = Value;
  ReapplyAuto();
  Repaint();
}

// For properties whose change needs nothing beyond a repaint; an equal value returns early.
#define VEK_RASTERLAB_SETTER(Name, Type, field) \
  void TRasterLab::Set##Name(Type Value) {      \
    if (Value == field) return;                 \
    field = Value;                              \
    Repaint();                                  \
  }
// PosX and PosY are cut to RasterLabMaxPos: the dots are placed at PosX + offset + column *
// pitch in 32-bit arithmetic, which INT32_MIN as PosX overflowed.
void TRasterLab::SetPosX(int32_t Value) {
  // With AutoCenter on, a position set here lasts until the next recentring, for instance by
  // SetText or SetDotSize.
  Value = std::clamp(Value, -RasterLabMaxPos, RasterLabMaxPos);
  if (Value == posX_) return;
  posX_ = Value;
  Repaint();
}
void TRasterLab::SetPosY(int32_t Value) {
  Value = std::clamp(Value, -RasterLabMaxPos, RasterLabMaxPos);
  if (Value == posY_) return;
  posY_ = Value;
  Repaint();
}
VEK_RASTERLAB_SETTER(Proportional, bool, proportional_)
VEK_RASTERLAB_SETTER(CharBlockMode, TRDBlockMode, charBlockMode_)
VEK_RASTERLAB_SETTER(ColorDotOn, TColor, colorDotOn_)
VEK_RASTERLAB_SETTER(ColorDotOff, TColor, colorDotOff_)
VEK_RASTERLAB_SETTER(ColorLabBakG, TColor, colorLabBakG_)
VEK_RASTERLAB_SETTER(FrameStyle, TFrameStyle, frameStyle_)
#undef VEK_RASTERLAB_SETTER

void TRasterLab::SetColorScheme(TColorScheme Value) {
  // Returning early for the initial csStandard is fine because the fields start out with that
  // scheme's frame colours.
  if (Value == colorScheme_) return;
  colorScheme_ = Value;
  colorShadow_ = Value == csStandard ? TColor(0x808080) : clBtnShadow;
  colorHighlight_ = Value == csStandard ? clWhite : clBtnHighlight;
  colorDark_ = clBlack;
  Repaint();
}

void TRasterLab::SetAutoHeight(bool Value) {
  if (Value == autoHeight_) return;
  autoHeight_ = Value;
  if (Value) AdjustAutoHeight();
  Repaint();
}

void TRasterLab::SetAutoCenter(bool Value) {
  if (Value == autoCenter_) return;
  autoCenter_ = Value;
  if (Value) AdjustAutoCenter();
  else posX_ = 1;
  Repaint();
}

int32_t TRasterLab::FrameThickness() const {
  if (frameStyle_ >= 1 && frameStyle_ <= 3) return 1;
  if (frameStyle_ == 4 || frameStyle_ == 5) return 2;
  return 0;
}

// Frame thickness 1, pitch 4 and 12 rows give 1 + 48 = 49 pixels.
void TRasterLab::AdjustAutoHeight() { SetHeight(FrameThickness() + Pitch() * matrix_.CharHeight); }

// Width 400, text length 96 and thickness 1 give 152 + 1 + 1 = 154. A text wider than the control
// gets a negative position and is cut at both ends. Repainting is left to the caller.
void TRasterLab::AdjustAutoCenter() { posX_ = (GetWidth() - CalcTextBitLength(text_)) / 2 + FrameThickness() + 1; }

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

void TRasterLab::SetScrollMode(TRDScrollMode Value) {
  scrollMode_ = Value;
  // While designing, the mode is stored but the text stays still.
  if (GetComponentState() & csDesigning) return;
  // Must be set before UpdateTimer, which tests it. Changing from one direction to another keeps
  // the offsets reached so far; rdsmOff clears them.
  scrolling_ = Value != rdsmOff;
  if (Value == rdsmOff) {
    offsetX_ = 0;
    offsetY_ = 0;
  }
  UpdateTimer();
  if (Value == rdsmOff) Repaint();
}

void TRasterLab::SetScrollInterval(int32_t Value) {
  Value = std::max(Value, 10);
  if (Value == scrollInterval_) return;
  scrollInterval_ = Value;
  UpdateTimer();
}

void TRasterLab::SetScrollIncrement(int32_t Value) {
  // The magnitude of INT32_MIN does not fit: every increment is cut to RasterLabMaxPos.
  Value = Value == 0 ? 1 : int32_t(std::min<int64_t>(std::abs(int64_t{Value}), RasterLabMaxPos));
  if (Value == scrollIncrement_) return;
  scrollIncrement_ = Value;
  UpdateTimer();
}

void TRasterLab::SetScrollLoop(bool Value) {
  scrollLoop_ = Value;
  Repaint();
}

void TRasterLab::SetOnScrollTimer(TNotifyEvent Value) {
  onScrollTimer_ = std::move(Value);
  UpdateTimer();
}

bool TRasterLab::TimerRunning() const {
  // The handle is requested after HasHandle has confirmed there is one.
  return HasHandle() && Application->TimerActive(const_cast<TRasterLab*>(this)->GetHandle(), kScrollTimer);
}

void TRasterLab::UpdateTimer() {
  const HWND wnd = GetHandle();
  // Killing first means a changed interval takes effect at once and a stopped mode leaves no timer
  // behind. If SetTimer then fails, the exception leaves the new settings stored with no timer
  // running.
  KillTimer(wnd, kScrollTimer);
  if (scrollInterval_ > 0 && scrollMode_ != rdsmOff && scrolling_) {
    if (SetTimer(wnd, kScrollTimer, static_cast<uint32_t>(scrollInterval_)) == 0)
      throw EVEKRasterLabError(InstanceMessage(GetName(), "no timer available"));
  }
}

void TRasterLab::ScrollTimerEvent() {
  const int32_t textHeight = matrix_.CharHeight * Pitch();
  // Without ScrollLoop the text leaves for good; its offset stops at RasterLabMaxOffset
  // instead of running over the 32-bit range.
  auto step = [](int32_t& offset, int32_t by) {
    offset = int32_t(std::clamp<int64_t>(int64_t{offset} + by, -RasterLabMaxOffset, RasterLabMaxOffset));
  };
  // The new offset is stored before the event fires, so a handler reads the restarted position,
  // and the repaint follows it.
  auto restarted = [this](int32_t& offset, int32_t value) {
    offset = value;
    if (OnScrollLoopRestart) OnScrollLoopRestart(this);
  };
  switch (scrollMode_) {
  case rdsmOff:
    scrolling_ = false;
    offsetX_ = 0;
    offsetY_ = 0;
    break;
  case rdsmRight:
    step(offsetX_, scrollIncrement_);
    // With width 400 and painted length 97, offset 401 restarts at -97; at PosX 1 the text then
    // starts at x = -96, just outside the left edge.
    if (scrollLoop_ && offsetX_ > GetWidth()) restarted(offsetX_, -paintedLength_);
    break;
  case rdsmLeft:
    step(offsetX_, -scrollIncrement_);
    // With PosX 1, length 97 and width 400, offset -99 is the first to give a negative sum. The
    // restart at 399 puts the first dot at x = 400, right behind the edge.
    if (scrollLoop_ && posX_ + offsetX_ + paintedLength_ < 0) restarted(offsetX_, GetWidth() - posX_);
    break;
  case rdsmDown:
    step(offsetY_, scrollIncrement_);
    if (scrollLoop_ && posY_ + offsetY_ > GetHeight()) restarted(offsetY_, -textHeight);
    break;
  case rdsmUp:
    step(offsetY_, -scrollIncrement_);
    if (scrollLoop_ && posY_ + offsetY_ + textHeight < 0) restarted(offsetY_, GetHeight() - posY_);
    break;
  }
  Repaint();
}

void TRasterLab::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == static_cast<intptr_t>(kScrollTimer)) {
    TComponentRef<TRasterLab> self(this);
    Application->Guarded([&] {
      // The step runs before OnScrollTimer, so that handler sees the offsets already moved.
      ScrollTimerEvent();
      if (self && onScrollTimer_) onScrollTimer_(this);
    }, "TRasterLab scroll timer");
    return;
  }
  TGraphicControl::WndProc(Message);
}

// ---------------------------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------------------------

void TRasterLab::PaintFrame(TCanvas& C, int32_t W, int32_t H) const {
  auto line = [&](TColor color, std::initializer_list<TPoint> pts) {
    C.GetPen().SetColor(color);
    C.Polyline(pts);
  };
  const TColor S = colorShadow_, L = colorHighlight_, K = colorDark_;
  switch (frameStyle_) {
  case 1: line(S, {{0, 0}, {W - 1, 0}, {W - 1, H - 1}, {0, H - 1}, {0, 0}}); break;
  case 2:
  case 3: {
    // Styles 2 and 3 share their geometry and swap dark and highlight, which turns a sunken edge
    // into a raised one.
    const TColor inner = frameStyle_ == 2 ? K : L, outer = frameStyle_ == 2 ? L : K;
    line(inner, {{1, H - 3}, {1, 1}, {W - 2, 1}});
    line(outer, {{frameStyle_ == 2 ? 2 : 0, H - 1}, {W - 1, H - 1}, {W - 1, 0}});
    line(S, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
    break;
  }
  case 4:
  case 5: {
    const TColor a = frameStyle_ == 4 ? S : L, b = frameStyle_ == 4 ? L : S;
    line(a, {{1, 1}, {W - 1, 1}, {W - 1, H - 1}, {1, H - 1}, {1, 1}});
    // Drawn second, so this rectangle wins the pixels where it crosses the first, which lies one
    // pixel further right and down.
    line(b, {{0, 0}, {W - 2, 0}, {W - 2, H - 2}, {0, H - 2}, {0, 0}});
    break;
  }
  default: break;
  }
}

void TRasterLab::Paint() {
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  const int32_t p = Pitch();
  c.GetBrush().SetStyle(bsSolid);
  // With a raster the area is first filled with the unlit colour, and the lines below cut it into
  // dots; otherwise it is plain background.
  c.GetBrush().SetColor(charBlockMode_ != rdbmOff ? colorDotOff_ : colorLabBakG_);
  if (frameStyle_ != 0) c.FillRect(Rect(1, 1, W - 1, H - 1));
  else c.FillRect(Rect(0, 0, W, H));
  if (charBlockMode_ != rdbmOff && dotSpacing_ > 0) {
    c.GetPen().SetColor(colorLabBakG_);
    // Positive remainders keep the first line on or above the top whatever the offsets' sign.
    const int32_t oy = ((posY_ + offsetY_) % p + p) % p, ox = ((posX_ + offsetX_) % p + p) % p;
    // Each group of lines fills the DotSpacing pixels just before a dot row. At pitch 4, spacing 1
    // and a text y of -3, oy is 1 and the lines fall on 0, 4, 8, leaving dots on 1..3 and 5..7.
    // The extra rounds cover the rest at the far edge.
    for (int32_t b = 0; b <= H / p + 1; ++b)
      for (int32_t i = 1; i <= dotSpacing_; ++i) {
        const int32_t y = oy + b * p + i - dotSpacing_ - 1;
        c.MoveTo(0, y);
        c.LineTo(W, y);
      }
    for (int32_t b = 0; b <= W / p + 1; ++b)
      for (int32_t i = 1; i <= dotSpacing_; ++i) {
        const int32_t x = ox + b * p + i - dotSpacing_ - 1;
        c.MoveTo(x, 0);
        c.LineTo(x, H);
      }
  }
  // Text and raster start from the same position plus offset, so lit dots land exactly on unlit
  // ones while scrolling.
  PaintString(c, matrix_, posX_ + offsetX_, posY_ + offsetY_, text_, dotSize_, dotSpacing_, colorDotOn_, colorDotOff_,
              colorLabBakG_, charBlockMode_, proportional_, paintedLength_);
  // Comes after the text, whose dots and full-height bands would otherwise cover the frame.
  PaintFrame(c, W, H);
  TCanvas& canvas = GetCanvas();
  TCanvasStateSaver saved(canvas);
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Draw(0, 0, bmp);
}

} // namespace vek
