// TMarkSel: layout of the marks, painting, the hover highlight and picking with the mouse.
#include "gui/vek_marksel.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "support/vek_canvas.h"

namespace vek {

// Lays out the visible marks in a grid, paints them off-screen and lets the mouse highlight and
// pick one. Painting, MarkCenter and NearestMark number the visible marks in the same way, so a
// hidden mark takes no cell and the later ones move up; the three must stay in step. Hovering
// draws straight onto the control through HighlightMark and RestoreMark, while a click or double
// click goes through Pick, which stores the selection, fires the event and repaints. The colours
// come from CurrentLook, which swaps in greys while the control is disabled.
struct TMarkSel::Look {
  TColor SelFG, Marks, BackGnd, SelBG;
};

TMarkSel::TMarkSel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque | csDoubleClicks);
  StoreBounds(0, 0, 236, 178);
  // The array starts out all false, so without this the new control would show no marks.
  vis_.fill(true);
}

void TMarkSel::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TMarkSel*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  // The fields are copied directly rather than through the setters, which gives one repaint
  // instead of one per property. Event handlers and the hover state stay those of this control.
  nrOfColumns_ = src->nrOfColumns_;
  nrOfRows_ = src->nrOfRows_;
  selected_ = src->selected_;
  showZeroAsCross_ = src->showZeroAsCross_;
  colorBackGnd_ = src->colorBackGnd_;
  colorMarks_ = src->colorMarks_;
  colorSelFG_ = src->colorSelFG_;
  colorSelBG_ = src->colorSelBG_;
  colorHiLiteBG_ = src->colorHiLiteBG_;
  colorHiLiteSymbol_ = src->colorHiLiteSymbol_;
  frameStyle_ = src->frameStyle_;
  vis_ = src->vis_;
  Repaint();
}

void TMarkSel::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TMarkSel*>(Dest)) {
    // Assign accepts a TMarkSel source itself, so this call does not come back to AssignTo.
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Setters

namespace {
// Returns true when the value really changed; the setters use that to skip needless repaints.
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TMarkSel::SetNrOfColumns(int32_t Value) {
  // The range test stands before Store, so a refused value is not written. The lower limit of 1
  // also keeps Cells from dividing by zero.
  if (Value < 1 || Value > 51 || !Store(nrOfColumns_, Value)) return;
  Repaint();
}

void TMarkSel::SetNrOfRows(int32_t Value) {
  if (Value < 1 || Value > 51 || !Store(nrOfRows_, Value)) return;
  Repaint();
}

void TMarkSel::SetSelected(int32_t Value) {
  if (Value < -1 || Value > 51 || !Store(selected_, Value)) return;
  Repaint();
}

void TMarkSel::SetZeroAsCross(bool Value) {
  if (Store(showZeroAsCross_, Value)) Invalidate();
}

void TMarkSel::SetEnabled(bool Value) {
  if (Value == GetEnabled()) return;
  TGraphicControl::SetEnabled(Value);
  Invalidate();
}

bool TMarkSel::GetVis(int32_t Index) const {
  if (Index < 0 || Index >= NumMarkers) Index = 0;
  return vis_[static_cast<size_t>(Index)];
}

void TMarkSel::SetVis(int32_t Index, bool Visible) {
  // Index 0 is refused, which keeps mark 0 visible; NearestMark relies on that when it falls back
  // to 0.
  if (Index < 1 || Index >= NumMarkers) return;
  vis_[static_cast<size_t>(Index)] = Visible;
  Repaint();
}

void TMarkSel::ShowAllMarks() {
  for (size_t i = 1; i < vis_.size(); ++i) vis_[i] = true;
  Repaint();
}

void TMarkSel::HideAllMarks() {
  for (size_t i = 1; i < vis_.size(); ++i) vis_[i] = false;
  Repaint();
}

void TMarkSel::SetColorBackGnd(TColor Value) { if (Store(colorBackGnd_, Value)) Repaint(); }
void TMarkSel::SetColorMarks(TColor Value) { if (Store(colorMarks_, Value)) Repaint(); }
void TMarkSel::SetColorSelFG(TColor Value) { if (Store(colorSelFG_, Value)) Repaint(); }
void TMarkSel::SetColorSelBG(TColor Value) { if (Store(colorSelBG_, Value)) Repaint(); }
void TMarkSel::SetColorHiLiteBG(TColor Value) { if (Store(colorHiLiteBG_, Value)) Repaint(); }
void TMarkSel::SetColorHiLiteSymbol(TColor Value) { if (Store(colorHiLiteSymbol_, Value)) Repaint(); }

void TMarkSel::SetFrameStyle(TFrameStyle Value) {
  if (Value > fsEmbossed || !Store(frameStyle_, Value)) return;
  Repaint();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void TMarkSel::Cells(int32_t& cw, int32_t& ch) const {
  // At the initial size of 236 x 178 with 8 columns and 6 rows this gives 232 / 8 = 29 and 174 / 6
  // = 29, so the cells are square. The remainder of the division stays unused at the right and
  // bottom.
  cw = (GetWidth() - 4) / nrOfColumns_;
  ch = (GetHeight() - 4) / nrOfRows_;
}

bool TMarkSel::MarkCenter(int32_t Index, TPoint& Center) const {
  if (Index < 0 || Index >= NumMarkers || !vis_[static_cast<size_t>(Index)]) return false;
  int32_t k = 0;
  // Counts the visible marks before Index to find its cell. With marks 1 and 2 hidden, mark 10 has
  // k = 8, which is column 0 of row 1 in an 8-column grid; with 29-pixel cells its centre is (14,
  // 43).
  for (int32_t i = 0; i < Index; ++i) k += vis_[static_cast<size_t>(i)] ? 1 : 0;
  int32_t cw, ch;
  Cells(cw, ch);
  Center = TPoint{(k % nrOfColumns_) * cw + cw / 2, (k / nrOfColumns_) * ch + ch / 2};
  return true;
}

int32_t TMarkSel::NearestMark(int32_t X, int32_t Y) const {
  int32_t cw, ch;
  Cells(cw, ch);
  double best = 1e10;
  int32_t found = 0;
  int32_t k = 0;
  for (int32_t i = 0; i < NumMarkers; ++i) {
    // A hidden mark is skipped before k moves on, so it can neither be found nor use up a cell.
    if (!vis_[static_cast<size_t>(i)]) continue;
    const double dx = X - ((k % nrOfColumns_) * cw + cw / 2);
    const double dy = Y - ((k / nrOfColumns_) * ch + ch / 2);
    ++k;
    const double d = dx * dx + dy * dy;
    if (d < best) {  // strictly smaller: the lower index keeps a tie
      best = d;
      found = i;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Painting

TMarkSel::Look TMarkSel::CurrentLook() const {
  // Disabled, the four colours are fixed greys and the colour properties keep their values for
  // later.
  if (!GetEnabled()) return Look{TColor(0x808080), TColor(0x808080), TColor(0xC0C0C0), TColor(0xDEDEDE)};
  return Look{colorSelFG_, colorMarks_, colorBackGnd_, colorSelBG_};
}

void TMarkSel::DrawOneMark(TCanvas& c, int32_t Index, int32_t X, int32_t Y, int32_t cw, int32_t ch) const {
  if (Index == 0 && showZeroAsCross_) {
    // The cross covers the first cell, where mark 0 always is.
    c.MoveTo(4, 4);
    c.LineTo(cw + 1, ch + 1);
    c.MoveTo(4, ch);
    c.LineTo(cw + 1, 3);
    return;
  }
  DrawMarkOnCanvas(c, Index, X + 2, Y + 2);
}

void TMarkSel::Paint() {
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  const Look look = CurrentLook();
  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  c.GetPen().SetColor(look.BackGnd);
  c.GetBrush().SetColor(look.BackGnd);
  c.Rectangle(0, 0, W, H);
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetMode(pmCopy);
  c.GetPen().SetColor(look.Marks);
  int32_t cw, ch;
  Cells(cw, ch);
  const int32_t hx = cw / 2, hy = ch / 2;
  int32_t k = 0;
  for (int32_t i = 0; i < NumMarkers; ++i) {
    if (!vis_[static_cast<size_t>(i)]) continue;
    const int32_t x = (k % nrOfColumns_) * cw + hx, y = (k / nrOfColumns_) * ch + hy;
    ++k;
    if (i == selected_) {
      c.GetPen().SetColor(look.SelFG);
      c.GetBrush().SetColor(look.SelBG);
      // For the first 29-pixel cell the centre is 14 and the half width 14, so the box spans
      // columns 3 to 30, the right edge being left out.
      c.Rectangle(x - hx + 3, y - hy + 3, x + hx + 3, y + hy + 3);
    } else {
      c.GetPen().SetColor(look.Marks);
      c.GetBrush().SetColor(look.BackGnd);
    }
    DrawOneMark(c, i, x, y, cw, ch);
  }
  // Drawn after the marks, so that a selection box near the edge cannot cover the frame.
  DrawFrame(c, frameStyle_, 0, 0, W - 1, H - 1, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack, look.Marks);
  TCanvas& out = GetCanvas();
  out.Draw(0, 0, bmp);
  // Copying the bitmap has just wiped the highlight from the control, so it is drawn again on top.
  if (hiLiteShown_ && GetEnabled()) HighlightMark(out, lastHiLite_);
  if (OnPaint) OnPaint(this);
}

void TMarkSel::RestoreMark(TCanvas& c, int32_t Index) const {
  TPoint p;
  if (!MarkCenter(Index, p)) return;
  const Look look = CurrentLook();
  int32_t cw, ch;
  Cells(cw, ch);
  const int32_t hx = cw / 2, hy = ch / 2;
  // This draws on the control's own canvas outside Paint, so pen and brush are put back
  // afterwards.
  TCanvasStateSaver saved(c);
  const bool sel = Index == selected_;
  c.GetPen().SetColor(sel ? look.SelFG : look.BackGnd);
  c.GetBrush().SetColor(sel ? look.SelBG : look.BackGnd);
  // Same box as the selection in Paint and one pixel larger on each side than the one in
  // HighlightMark, so it wipes the highlight completely.
  c.Rectangle(p.X - hx + 3, p.Y - hy + 3, p.X + hx + 3, p.Y + hy + 3);
  c.GetPen().SetColor(sel ? look.SelFG : look.Marks);
  DrawOneMark(c, Index, p.X, p.Y, cw, ch);
}

void TMarkSel::HighlightMark(TCanvas& c, int32_t Index) const {
  TPoint p;
  if (!MarkCenter(Index, p)) return;
  int32_t cw, ch;
  Cells(cw, ch);
  const int32_t hx = cw / 2, hy = ch / 2;
  TCanvasStateSaver saved(c);
  c.GetPen().SetColor(colorHiLiteBG_);
  c.GetBrush().SetColor(colorHiLiteBG_);
  c.Rectangle(p.X - hx + 4, p.Y - hy + 4, p.X + hx + 2, p.Y + hy + 2);
  c.GetPen().SetColor(colorHiLiteSymbol_);
  DrawOneMark(c, Index, p.X, p.Y, cw, ch);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TMarkSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // The inherited call may run a handler that frees this control, so self is tested before a
  // member is touched.
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!self) return;
  lastMouse_ = TPoint{X, Y};
  if (!GetEnabled()) return;
  const int32_t m = NearestMark(X, Y);
  // Moving about within the same mark draws nothing, which avoids flicker.
  if (m == lastHiLite_ && hiLiteShown_) return;
  TCanvas& c = GetCanvas();
  if (hiLiteShown_) RestoreMark(c, lastHiLite_);
  HighlightMark(c, m);
  lastHiLite_ = m;
  hiLiteShown_ = true;
}

void TMarkSel::MouseLeave() {
  TGraphicControl::MouseLeave();
  if (!hiLiteShown_) return;
  // Cleared before drawing, so that a later paint does not bring the highlight back.
  hiLiteShown_ = false;
  RestoreMark(GetCanvas(), lastHiLite_);
}

void TMarkSel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // DblClick gets no coordinates and reads the position stored here and in the other mouse
  // methods.
  lastMouse_ = TPoint{X, Y};
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TMarkSel::Pick(int32_t X, int32_t Y, bool Double) {
  // (-1, -1) is the initial value of lastMouse_, meaning that no mouse position has been seen yet.
  if (X == -1 && Y == -1) return;
  TComponentRef<TControl> self(this);
  const int32_t m = NearestMark(X, Y);
  // Stored before the event, so the handler already reads the new selection and may change it
  // again; the field is not written a second time afterwards.
  selected_ = m;
  if (Double) {
    if (OnMarkDblClick) OnMarkDblClick(this, X, Y, m);
  } else if (OnMarkClick) {
    OnMarkClick(this, X, Y, m);
  }
  if (!self) return;
  lastHiLite_ = m;
  hiLiteShown_ = GetEnabled();
  Repaint();  // the picture with the new selection, the highlight over it
}

void TMarkSel::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // Other buttons still reach the inherited handling but select nothing.
  if (!self || Button != mbLeft) return;
  lastMouse_ = TPoint{X, Y};
  Pick(X, Y, false);
}

void TMarkSel::DblClick() {
  TComponentRef<TControl> self(this);
  TGraphicControl::DblClick();
  if (!self) return;
  // The second press of a double click comes at the position of the first click.
  Pick(lastMouse_.X, lastMouse_.Y, true);
}

} // namespace vek
