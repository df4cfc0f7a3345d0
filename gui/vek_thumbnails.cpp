// TThumbnails: range and scrolling, geometry, painting the slides, the focus frame and
// selection by mouse.
#include "gui/vek_thumbnails.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"
#include "support/vek_canvas.h"

namespace vek {

namespace {
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// A 64-bit pixel position cut to what the 32-bit interface holds.
int32_t Saturated(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Frame(TCanvas& c, int32_t style, int32_t l, int32_t t, int32_t r, int32_t b) {
  DrawFrame(c, style, l, t, r, b, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack, clBlack);
}
}  // namespace

TThumbnails::TThumbnails(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csDoubleClicks is what lets a quick second press arrive as DblClick rather than as another
  // plain click.
  SetControlStyle(GetControlStyle() | csOpaque | csDoubleClicks);
  StoreBounds(0, 0, 260, 400);
  // The column count is a divisor in the scrolling and position code, so it has to be set here;
  // ColumnsFor returns at least 1.
  columns_ = ColumnsFor(260);
}

void TThumbnails::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TThumbnails*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  frameStyle_ = src->frameStyle_;
  outerFrameStyle_ = src->outerFrameStyle_;
  innerFrameStyle_ = src->innerFrameStyle_;
  colorBackGnd_ = src->colorBackGnd_;
  colorScheme_ = src->colorScheme_;
  schemeShadow_ = src->schemeShadow_;
  schemeHighlight_ = src->schemeHighlight_;
  slideSize_ = src->slideSize_;
  slideDistance_ = src->slideDistance_;
  slideMargin_ = src->slideMargin_;
  slideSelectMode_ = src->slideSelectMode_;
  min_ = src->min_;
  max_ = src->max_;
  firstThumbIx_ = src->firstThumbIx_;
  OnImageRequest = src->OnImageRequest;
  OnImageClick = src->OnImageClick;
  OnImageDblClick = src->OnImageDblClick;
  OnSlideRendered = src->OnSlideRendered;
  OnFocusChange = src->OnFocusChange;
  OnFirstImageRequest = src->OnFirstImageRequest;
  OnLastImageRequest = src->OnLastImageRequest;
  antiAlias_ = src->antiAlias_;
  colorCover_ = src->colorCover_;
  colorSelected_ = src->colorSelected_;
  colorFocus_ = src->colorFocus_;
  colorMark_ = src->colorMark_;
  focusedSlide_ = src->focusedSlide_;
  focusLinewidth_ = src->focusLinewidth_;
  // Must follow the copying of Min and Max. Which slides are selected is not copied, only the size
  // of the selection follows the new range.
  ResizeSelection();
  // The column count is not copied either, as it depends on this control's own width.
  SnapColumns();
  Repaint();
}

void TThumbnails::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TThumbnails*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Range, scrolling and geometry

void TThumbnails::ResizeSelection() {
  // An empty range (Max below Min) has no bits rather than a negative count.
  selection_.SetSize(std::max(0, max_ - min_ + 1));
}

// The bound written is kept and the other one yields when the range would hold too many
// slides, so that any range within the limits is reached whichever bound is written first.
void TThumbnails::SetMin(int32_t Value) {
  Value = std::clamp(Value, -ThumbMaxSlideNumber, ThumbMaxSlideNumber);
  int32_t top = max_;
  // A Min above Max passes this test and is accepted; it makes the range empty.
  if (int64_t{top} - Value + 1 > ThumbMaxSlides) {
    if (Value + ThumbMaxSlides - 1 >= 1)
      top = Value + ThumbMaxSlides - 1;
    else
      Value = top - ThumbMaxSlides + 1;  // Max cannot go below 1: Min yields after all
  }
  // Both bounds are compared, since the correction above may have moved either one.
  if (Value == min_ && top == max_) return;
  min_ = Value;
  max_ = top;
  ResizeSelection();
  Repaint();
}

void TThumbnails::SetMax(int32_t Value) {
  Value = std::clamp(Value, 1, ThumbMaxSlideNumber);
  // Max is at least 1, so here Min can always yield. If ThumbMaxSlides were 100, setting Max to
  // 250 with Min 1 would raise Min to 151.
  const int32_t bottom = int64_t{Value} - min_ + 1 > ThumbMaxSlides ? Value - ThumbMaxSlides + 1 : min_;
  if (Value == max_ && bottom == min_) return;
  min_ = bottom;
  max_ = Value;
  ResizeSelection();
  Repaint();
}

int32_t TThumbnails::ColumnsFor(int32_t Width) const {
  // The 20 stands for the 10 pixel borders left and right, and the distance is added back because
  // the last column needs no gap after it. With pitch 120 and distance 20, a width of 260 gives
  // 260 / 120 = 2 columns, and three fit from 360 on.
  return int32_t(std::max<int64_t>(1, (int64_t{Width} + slideDistance_ - 20) / Pitch()));
}

int32_t TThumbnails::GetColumns() const { return columns_; }

// The two extra rows cover those cut off at the top and bottom while scrolled. Paint uses the same
// formula.
int32_t TThumbnails::GetRows() const { return GetHeight() / Pitch() + 2; }

// Takes a slide position and stores it as the first slide of its row plus the scrolled fraction of
// that row. With 3 columns, 5 lies in the row starting at 4 and is stored as 4 + 1/3, so the grid
// moves up by a third of a row; 7 starts a row and stays 7.
void TThumbnails::SetFirstThumbIx(double Value) {
  if (std::isnan(Value)) return;
  // The larger of both bounds serves as upper limit, so that clamp stays valid for an empty range.
  double x = std::clamp(Value, double(min_), double(std::max(min_, max_)));
  const int32_t c = columns_;
  const int32_t r = Trunc(x - 1) / c;
  const double d = c * r + 1;
  x = d + (x - d) / c;
  if (x == firstThumbIx_) return;
  firstThumbIx_ = x;
  // Scrolling under a resting pointer moves another slide under it.
  const int32_t under = mouseInside_ && focusLinewidth_ > 0 ? CalcSlideIndex(lastMouse_.X, lastMouse_.Y) : focusedSlide_;
  const bool focusMoved = under != focusedSlide_;
  // Set before the repaint, which draws the focus frame around this slide.
  focusedSlide_ = under;
  // Painting runs event handlers that may free the grid, so this reference is checked before the
  // event below is raised.
  TComponentRef<TControl> self(this);
  Repaint();
  if (self && focusMoved && OnFocusChange) OnFocusChange(this);
}

bool TThumbnails::SnapColumns() {
  // Keep the first slide where it is when the column count changes: FirstThumbIx counts the
  // position within a row in fractions of the old row.
  const int32_t c = ColumnsFor(GetWidth());
  if (c == columns_) return false;
  // Undoes the stored form with the old column count: 4 + 1/3 with 3 columns is position 5 again.
  // With 2 columns that starts a row, so 5 is stored.
  const double x = std::clamp(Trunc(firstThumbIx_) + Frac(firstThumbIx_) * columns_, double(min_),
                              double(std::max(min_, max_)));
  columns_ = c;
  const int32_t r = Trunc(x - 1) / c;
  const double d = c * r + 1;
  firstThumbIx_ = d + (x - d) / c;
  return true;
}

void TThumbnails::Resize() {
  TGraphicControl::Resize();
  // Repaints here only for a new column count, when slides move to other places.
  if (SnapColumns()) Repaint();
}

void TThumbnails::SetSlideSize(int32_t Value) {
  // The slide may not be wider than the control, but the inner clamp keeps that limit at 50 or
  // more: a control 30 pixels wide still gets slides of 50.
  Value = std::min(std::max(Value, 50), std::clamp(GetWidth(), 50, ThumbMaxSlideSize));
  if (!Store(slideSize_, Value)) return;
  // The pitch depends on the slide measures, so the columns are worked out again before painting.
  SnapColumns();
  Repaint();
}

void TThumbnails::SetSlideDistance(int32_t Value) {
  if (!Store(slideDistance_, std::clamp(Value, 0, 100))) return;
  SnapColumns();
  Repaint();
}

void TThumbnails::SetSlideMargin(int32_t Value) {
  if (!Store(slideMargin_, std::clamp(Value, 0, 100))) return;
  SnapColumns();
  Repaint();
}

void TThumbnails::CalcSlidePos(int32_t Index, int32_t& X, int32_t& Y) const {
  const int32_t P = Pitch();
  // A slide far from the first one lies beyond any 32-bit pixel position.
  const int64_t k = int64_t{Index} - Trunc(firstThumbIx_);
  // Example with 3 columns, pitch 120, distance 20 and a first index of 4 + 1/3: slide 8 is 4
  // places on, in column 1 and row 1 counted from 0. X is 120 + 10 = 130, and Y is 120 + 20 - 40 +
  // 10 = 110.
  X = Saturated(int64_t{P} * (k % columns_) + 10);
  Y = Saturated(int64_t{P} * (k / columns_) + slideDistance_ - Round(Frac(firstThumbIx_) * P) + 10);
}

// The reverse of CalcSlidePos, with 0 for a point that hits no slide. Both must change together,
// along with the positions worked out in Paint.
int32_t TThumbnails::CalcSlideIndex(int32_t X, int32_t Y) const {
  const int32_t P = Pitch(), span = slideSize_ + 2 * slideMargin_;
  // The borders are excluded because Paint covers whatever part of a slide reaches into the top
  // and bottom strips.
  if (X < 10 || X > GetWidth() - 10 || Y < 10 || Y > GetHeight() - 10) return 0;
  const int32_t c = (X - 10) / P;
  // Rejects points right of the last column and in the gap between two columns.
  if (c + 1 > columns_ || X < P * c + 10 || X > P * c + span + 10) return 0;
  const int32_t f = Round(Frac(firstThumbIx_) * P);
  // In the example of CalcSlidePos, Y = 110 gives (110 + 40 - 20 - 10) / 120 = 1. Just above the
  // first row the dividend is negative and rounds to 0, which the comparison with h then rejects.
  const int32_t g = (Y + f - slideDistance_ - 10) / P;
  const int32_t h = P * g + slideDistance_ - f + 10;
  if (Y < h || Y > h + span) return 0;
  const int64_t id = int64_t{Trunc(firstThumbIx_)} + int64_t{g} * columns_ + c;
  return id < min_ || id > max_ ? 0 : int32_t(id);
}

// ---------------------------------------------------------------------------------------------
// Selection and look

void TThumbnails::SetSlideSelectMode(TSlideSelectMode Value) {
  if (Value > ssmMultiple || !Store(slideSelectMode_, Value)) return;
  // Several slides selected in one mode would not fit a mode that allows a single one.
  selection_.Clear();
  Repaint();
}

void TThumbnails::SetSelectedSlide(int32_t i, bool b) {
  // Keeps the bit index valid. The selection mode is not consulted, so a caller can select slides
  // in every mode, even several under ssmSingle.
  if (i < min_ || i > max_) return;
  selection_.SetBit(i - min_, b);
  Repaint();
}

void TThumbnails::ResetAllSelections() {
  selection_.Clear();
  Repaint();
}

void TThumbnails::SetFocusLinewidth(int32_t Value) {
  // Width 0 also switches off focus tracking in MouseMove.
  if (Store(focusLinewidth_, std::clamp(Value, 0, 10))) Repaint();
}

void TThumbnails::SetColorBackGnd(TColor Value) { if (Store(colorBackGnd_, Value)) Repaint(); }
void TThumbnails::SetColorCover(TColor Value) { if (Store(colorCover_, Value)) Repaint(); }
void TThumbnails::SetColorSelected(TColor Value) { if (Store(colorSelected_, Value)) Repaint(); }
void TThumbnails::SetColorFocus(TColor Value) { if (Store(colorFocus_, Value)) Repaint(); }
void TThumbnails::SetColorMark(TColor Value) { if (Store(colorMark_, Value)) Repaint(); }

void TThumbnails::SetColorScheme(TColorScheme Value) {
  if (!Store(colorScheme_, Value)) return;
  schemeShadow_ = Value == csStandard ? TColor(0x808080) : clBtnShadow;
  schemeHighlight_ = Value == csStandard ? clWhite : clBtnHighlight;
  Repaint();
}

void TThumbnails::SetFrameStyle(TFrameStyle Value) {
  // The range test comes first so that an invalid style is never stored.
  if (Value <= fsEmbossed && Store(frameStyle_, Value)) Repaint();
}
void TThumbnails::SetOuterFrameStyle(TFrameStyle Value) {
  if (Value <= fsEmbossed && Store(outerFrameStyle_, Value)) Repaint();
}
void TThumbnails::SetInnerFrameStyle(TFrameStyle Value) {
  if (Value <= fsEmbossed && Store(innerFrameStyle_, Value)) Repaint();
}

void TThumbnails::SetAntiAlias(bool Value) {
  if (Store(antiAlias_, Value)) Repaint();
}

// ---------------------------------------------------------------------------------------------
// Painting

void TThumbnails::Paint() {
  // A handler called below may change a property and so ask for another paint; the flag ends such
  // a nested call at once instead of recursing.
  if (painting_) return;
  if (!GetVisible() && !(GetComponentState() & csDesigning)) return;
  const int32_t Wb = GetWidth(), Hb = GetHeight();
  if (Wb <= 0 || Hb <= 0) return;
  painting_ = true;
  TComponentRef<TControl> self(this);
  // A handler may free the grid; the flag is then gone with it.
  struct Done {
    const TComponentRef<TControl>& self;
    bool& flag;
    ~Done() {
      if (self) flag = false;
    }
  } done{self, painting_};

  TBitmap bmp(Wb, Hb);
  TCanvas& c = bmp.GetCanvas();
  c.SetFont(GetFont());
  c.GetPen().SetColor(colorBackGnd_);
  c.GetBrush().SetColor(colorBackGnd_);
  c.Rectangle(0, 0, Wb, Hb);

  const int32_t P = Pitch(), S = slideSize_, m = slideMargin_, span = S + 2 * m;
  // Has to run before the column count and first index are read. The layout is then held in
  // locals, so a handler that changes a measure does not shift the slides halfway through.
  SnapColumns();
  const int32_t cols = columns_;
  const int32_t rows = Hb / P + 2;
  const int32_t first = Trunc(firstThumbIx_);
  const int32_t shift = Round(Frac(firstThumbIx_) * P);

  if (OnFirstImageRequest) OnFirstImageRequest(this);
  if (!self) return;
  auto own = std::make_unique<TBitmap>();
  // Handlers can fill this bitmap or point the variable at one of their own. Neither is reset
  // between slides, so the next request starts with what the previous one left.
  TBitmap* buffer = own.get();
  // Slides are requested column by column: with 3 columns starting at 4 the order is 4, 7, 10 and
  // so on, then 5, 8, 11.
  for (int32_t col = 1; col <= cols; ++col) {
    for (int32_t row = 1; row <= rows; ++row) {
      const int64_t slide = int64_t{first} + int64_t{row - 1} * cols + col - 1;
      if (slide < min_ || slide > max_) continue;
      const int32_t id = int32_t(slide);
      const int32_t x = (col - 1) * P + 10, y = (row - 1) * P + slideDistance_ - shift + 10;
      const int32_t x2 = x + span, y2 = y + span;
      // Without a handler, or if it leaves the answer alone, the slide shows a blank card with its
      // number.
      TImageRequestProcessing how = irpShowEmpty;
      int32_t markIt = -1;
      if (OnImageRequest) OnImageRequest(this, id, how, markIt, buffer);
      if (!self) return;
      // irpShowNothing leaves out card and image only; a mark and OnSlideRendered still follow.
      if (how != irpShowNothing) {
        const TColor face = selection_.GetBit(id - min_) ? colorSelected_ : colorCover_;
        c.GetPen().SetColor(face);
        c.GetBrush().SetColor(face);
        // Rectangle excludes its right and bottom edge, hence the 1 added to reach x2 and y2.
        c.Rectangle(x, y, x2 + 1, y2 + 1);
        Frame(c, outerFrameStyle_, x, y, x2, y2);
      }
      c.GetPen().SetColor(clBlack);
      if (how == irpShowEmpty) {
        c.GetBrush().SetColor(clWhite);
        c.Rectangle(x + m, y + m + 20, x2 - m, y2 - m - 20);
        c.GetFont().SetColor(clBlack);
        const std::string t = std::to_string(id);
        c.TextOut((x + x2) / 2 - c.TextWidth(t) / 2, (y + y2) / 2 - c.TextHeight(t) / 2, t);
      } else if (how == irpShowSlide && buffer && buffer->GetWidth() > 0 && buffer->GetHeight() > 0) {
        // The longer side fills the slide size, so smaller images are enlarged too, and the
        // shorter one is centred. For 300 x 400 and S = 100 the width is 75, starting (100 - 75) /
        // 2 = 12 pixels in.
        const int32_t w = buffer->GetWidth(), h = buffer->GetHeight();
        TRect target;
        if (w < h) {
          const int32_t l = Round(double(w) * S / h);
          target.Left = x + m + (S - l) / 2;
          target.Top = y + m;
          target.Right = target.Left + l;
          target.Bottom = y2 - m;
        } else {
          const int32_t l = Round(double(h) * S / w);
          target.Left = x + m;
          target.Top = y + m + (S - l) / 2;
          target.Right = x2 - m;
          target.Bottom = target.Top + l;
        }
        // HALFTONE averages source pixels, while COLORONCOLOR drops rows and columns, which is
        // quicker but coarser.
        SetStretchBltMode(c, antiAlias_ ? HALFTONE : COLORONCOLOR);
        c.StretchDraw(target, *buffer);
        Frame(c, innerFrameStyle_, target.Left, target.Top, target.Right, target.Bottom);
      }
      if (markIt != -1) {
        c.GetPen().SetColor(colorMark_);
        DrawMarkOnCanvas(c, markIt, x + 10, y + 12);
      }
      // The handler gets the off-screen canvas after image and mark are drawn, so it can draw on
      // top of both.
      if (OnSlideRendered) OnSlideRendered(this, c, x, y, id);
      if (!self) return;
    }
  }
  if (OnLastImageRequest) OnLastImageRequest(this);
  if (!self) return;
  own.reset();  // ours only: a bitmap a handler left in the buffer variable is the handler's

  c.GetPen().SetColor(colorBackGnd_);
  c.GetBrush().SetColor(colorBackGnd_);
  // Comes after the slides because it cuts off the rows that run into the upper and lower border.
  c.Rectangle(0, 0, Wb, 10);
  c.Rectangle(0, Hb - 10, Wb, Hb);
  Frame(c, frameStyle_, 0, 0, Wb - 2, Hb - 2);
  TCanvas& out = GetCanvas();
  out.Draw(0, 0, bmp);
  // The focus goes straight onto the control and not into the bitmap, in the same way the mouse
  // methods draw it between paints.
  if (focusLinewidth_ > 0 && focusedSlide_ >= min_ && focusedSlide_ <= max_) DrawFocus(out, focusedSlide_, colorFocus_);
}

void TThumbnails::DrawFocus(TCanvas& c, int32_t Slide, TColor Color) const {
  if (Slide < min_ || Slide > max_) return;
  int32_t x, y;
  CalcSlidePos(Slide, x, y);
  const int32_t m = slideMargin_, S = slideSize_, H = GetHeight(), W = GetWidth();
  TCanvasStateSaver saved(c);
  c.GetPen().SetWidth(1);
  c.GetPen().SetColor(Color);
  // A clear brush makes each rectangle an outline, so the slide inside stays visible. The loop
  // nests one such outline per pixel of line width.
  c.GetBrush().SetStyle(bsClear);
  for (int32_t j = 1; j <= focusLinewidth_; ++j)
    c.Rectangle(x + 2 + j - 1, std::max(y + 2, 2) + j - 1, x + 2 * m + S - j - 1,
                std::min(H - 3, y + 2 * m + S - 2) - j + 1);
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(colorBackGnd_);
  // The outline of a partly visible slide may lie in the border strips, so they are covered again,
  // leaving out the outermost 2 pixels where the control's frame runs.
  c.FillRect(TRect{2, 2, W - 2, 10});
  c.FillRect(TRect{2, H - 10, W - 2, H - 2});
}

void TThumbnails::RestoreFocus(int32_t Slide) {
  // Its outlines lie 2 .. FocusLinewidth + 1 pixels inside the slide. Within the margin they are
  // redrawn in the face colour; a frame that reaches the image or the card needs a paint.
  if (focusLinewidth_ + 1 >= slideMargin_) {
    Invalidate();
    return;
  }
  // The same outlines in the card's own colour make the frame disappear without a repaint.
  DrawFocus(GetCanvas(), Slide, selection_.GetBit(Slide - min_) ? colorSelected_ : colorCover_);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TThumbnails::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self) return;
  // Recorded even while the focus is off, because DblClick and scrolling rely on the last
  // position.
  lastMouse_ = TPoint{X, Y};
  mouseInside_ = true;
  if (focusLinewidth_ <= 0) return;
  const int32_t id = CalcSlideIndex(X, Y);
  if (id == focusedSlide_) return;
  TCanvas& c = GetCanvas();
  // The old frame is removed before the new one is drawn. If that only invalidates, the later
  // paint already finds the new focused slide.
  if (focusedSlide_ != 0) RestoreFocus(focusedSlide_);
  if (id != 0) DrawFocus(c, id, colorFocus_);
  focusedSlide_ = id;
  if (OnFocusChange) OnFocusChange(this);
}

void TThumbnails::MouseLeave() {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseLeave();
  if (!self) return;
  // From here on scrolling no longer moves the focus to the slide under the last position.
  mouseInside_ = false;
  if (focusedSlide_ == 0) return;
  if (focusLinewidth_ > 0) RestoreFocus(focusedSlide_);
  // Cleared even at line width 0, where no frame has to be removed but the focus may date from
  // before the width changed.
  focusedSlide_ = 0;
  if (OnFocusChange) OnFocusChange(this);
}

void TThumbnails::SelectByClick(int32_t Id, TShiftState Shift) {
  if (Id < min_ || Id > max_) return;  // a click on no slide changes nothing
  switch (slideSelectMode_) {
    case ssmDisabled:
      return;
    case ssmSingle:
      selection_.Clear();
      selection_.SetBit(Id - min_, true);
      lastClicked_ = Id;
      break;
    case ssmMultiple: {
      const bool ctrl = (Shift & ssCtrl) != 0, shift = (Shift & ssShift) != 0;
      // The anchor stays put on Shift clicks, so each one spans from the same slide: after a click
      // on 3, Shift on 6 selects 3 to 6, then Shift on 1 selects 1 to 3. Ctrl with Shift adds the
      // span to the selection. An anchor outside the range makes Shift count for nothing.
      if (shift && anchor_ >= min_ && anchor_ <= max_) {
        if (!ctrl) selection_.Clear();
        for (int32_t i = std::min(anchor_, Id); i <= std::max(anchor_, Id); ++i) selection_.SetBit(i - min_, true);
      } else if (ctrl) {
        // Ctrl alone toggles one slide and leaves the others; the slide becomes the anchor even
        // when it was switched off.
        selection_.SetBit(Id - min_, !selection_.GetBit(Id - min_));
        anchor_ = Id;
      } else {
        selection_.Clear();
        selection_.SetBit(Id - min_, true);
        anchor_ = Id;
      }
      break;
    }
  }
  Repaint();
}

void TThumbnails::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || (X == -1 && Y == -1)) return;
  // Kept for DblClick, which receives no position of its own.
  lastMouse_ = TPoint{X, Y};
  const int32_t id = CalcSlideIndex(X, Y);
  SelectByClick(id, Shift);
  // Raised in every selection mode, also for a click between slides, where the id is 0.
  if (OnImageClick) OnImageClick(this, X, Y, id);
}

void TThumbnails::DblClick() {
  TComponentRef<TControl> self(this);
  TGraphicControl::DblClick();
  if (!self || (lastMouse_.X == -1 && lastMouse_.Y == -1)) return;
  // The second press of a double click comes where the first click was released.
  if (OnImageDblClick) OnImageDblClick(this, lastMouse_.X, lastMouse_.Y, CalcSlideIndex(lastMouse_.X, lastMouse_.Y));
}

} // namespace vek
