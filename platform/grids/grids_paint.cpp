// TCustomGrid painting: the four cell areas, grid lines, fixed edges, focus frame, the empty
// area and the corner between the scroll bars (the bars are TScrollBar children). The order
// is fixed (see grids.h) so pixel tests can rely on it.
#include <algorithm>

#include "platform/controls/stdlook.h"
#include "platform/grids/grids.h"
#include "platform/grids/inplaceedit.h"

namespace vek {

namespace {
constexpr TColor kFixedLineColor = clBlack;
constexpr TColor kLineColor = clSilver;

}  // namespace

TCanvas& TCustomGrid::GetCanvas() {
  TCanvas& c = ControlCanvas();
  // Inside a paint cycle Paint has set the clip already.
  if (!(GetControlState() & csCustomPaint)) c.SetClipRect(GetClientRect());
  return c;
}

void TCustomGrid::PaintWindow(TCanvas& Canvas) {
  Canvas.SetClipRect(GetClientRect());
  Paint();
  Canvas.ClearClipRect();
  // The square between the two bars (the bars paint themselves).
  if (vbar_ && hbar_) {
    TRect cl = GetClientRect();
    Canvas.GetBrush().SetStyle(bsSolid);
    Canvas.GetBrush().SetColor(clBtnFace);
    Canvas.FillRect(Rect(cl.Right, cl.Bottom, GetWidth(), GetHeight()));
  }
}

void TCustomGrid::Paint() {
  TCanvas& c = ControlCanvas();
  TRect client = GetClientRect();
  c.SetClipRect(client);
  TRect clip = c.GetClipRect();
  if (clip.IsEmpty()) return;
  Axis ca = ColAxis(), ra = RowAxis();
  int32_t fixedW = ca.FixedExtent(), fixedH = ra.FixedExtent();
  int32_t gw = ca.DrawnExtent(), gh = ra.DrawnExtent();
  // The empty area right of and below the cells.
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(GetColor());
  if (gw < client.Right) c.FillRect(Rect(gw, 0, client.Right, client.Bottom));
  if (gh < client.Bottom) c.FillRect(Rect(0, gh, gw, client.Bottom));
  int32_t cc = GetColCount(), rc = GetRowCount();
  int32_t firstC = std::max(leftCol_, fixedCols_), firstR = std::max(topRow_, fixedRows_);
  PaintCells(c, ca, ra, 0, fixedCols_, 0, fixedRows_, 0, 0, true, true, clip);
  PaintCells(c, ca, ra, firstC, cc, 0, fixedRows_, fixedW, 0, false, true, clip);
  PaintCells(c, ca, ra, 0, fixedCols_, firstR, rc, 0, fixedH, true, false, clip);
  PaintCells(c, ca, ra, firstC, cc, firstR, rc, fixedW, fixedH, false, false, clip);
  // The focus frame of the current cell (or row).
  if (defaultDrawing_ && IsActiveControl() && !editorShown_ && !selHidden_ && IsValidCell(cur_.X, cur_.Y)) {
    TRect f{};
    if (options_ & goRowSelect) {
      int32_t y = ra.Start(cur_.Y);
      if (y >= 0) f = Rect(fixedW, y, gw, y + std::max(ra.Size(cur_.Y), 0));
    } else {
      f = CellRect(cur_.X, cur_.Y);
    }
    if (!f.IsEmpty()) {
      c.GetBrush().SetColor(GetColor());
      c.DrawFocusRect(f);
    }
  }
  // Called directly (outside a paint cycle) the cells went over the editor: bring it back.
  if (!(GetControlState() & csCustomPaint) && editor_ && editorShown_ && editor_->GetVisible()) editor_->Repaint();
}

void TCustomGrid::PaintCells(TCanvas& C, const Axis& H, const Axis& V, int32_t c0, int32_t c1, int32_t r0,
                             int32_t r1, int32_t x0, int32_t y0, bool FixedCol, bool FixedRow, const TRect& Clip) {
  TRect client = GetClientRect();
  if (x0 >= client.Right || y0 >= client.Bottom || c0 >= c1 || r0 >= r1) return;
  // Visible columns of the area, with their left edges.
  struct Span {
    int32_t Index, Pos, Size;
  };
  std::vector<Span> cols;
  int32_t areaRight = x0;
  for (int32_t i = c0, x = x0; i < c1 && x < client.Right; ++i) {
    int32_t s = H.Size(i);
    if (s >= 0) {
      if (x + s + H.Line > Clip.Left) cols.push_back(Span{i, x, s});
      x += s + H.Line;
    }
    areaRight = std::min(x, client.Right);
    if (x >= Clip.Right) break;
  }
  if (cols.empty()) return;
  bool fixedArea = FixedCol || FixedRow;
  // A hidden selection marks nothing (an empty block).
  TGridRect sel = selHidden_ ? TGridRect{0, 0, -1, -1} : NormalSelection();
  bool active = IsActiveControl() && !selHidden_;
  bool rowSel = (options_ & goRowSelect) != 0;
  TColor lineColorV = FixedRow || FixedCol ? kFixedLineColor : kLineColor;
  bool drawV = (fixedArea ? (options_ & goFixedVertLine) : (options_ & goVertLine)) != 0;
  bool drawH = (fixedArea ? (options_ & goFixedHorzLine) : (options_ & goHorzLine)) != 0;
  int32_t areaLeft = cols.front().Pos;
  // Where an area draws no lines their room shows the area's own background.
  TColor gapColor = fixedArea ? fixedColor_ : GetColor();
  for (int32_t j = r0, y = y0; j < r1 && y < client.Bottom && y < Clip.Bottom; ++j) {
    int32_t h = V.Size(j);
    if (h < 0) continue;
    int32_t rowBottom = y + h + V.Line;
    if (rowBottom <= Clip.Top) {
      y = rowBottom;
      continue;
    }
    // Lines of this row first: the vertical ones beside each cell, then the one below.
    C.GetBrush().SetStyle(bsSolid);
    if (H.Line > 0) {
      C.GetBrush().SetColor(drawV ? lineColorV : gapColor);
      for (const Span& s : cols) C.FillRect(Rect(s.Pos + s.Size, y, s.Pos + s.Size + H.Line, rowBottom));
    }
    if (V.Line > 0) {
      C.GetBrush().SetColor(drawH ? lineColorV : gapColor);
      C.FillRect(Rect(areaLeft, y + h, areaRight, rowBottom));
    }
    for (const Span& s : cols) {
      TRect r = Rect(s.Pos, y, s.Pos + s.Size, y + h);
      TGridDrawState st = 0;
      if (fixedArea) st |= gdFixed;
      bool isCur = s.Index == cur_.X && j == cur_.Y;
      if (!fixedArea && sel.Contains(s.Index, j)) st |= gdSelected;
      if (!fixedArea && active && isCur) st |= gdFocused;
      C.SetFont(GetFont());
      C.GetBrush().SetStyle(bsSolid);
      C.GetBrush().SetColor(fixedArea ? fixedColor_ : GetColor());
      C.GetPen().SetMode(pmCopy);
      C.GetPen().SetStyle(psSolid);
      C.GetPen().SetWidth(1);
      if ((st & gdSelected) && (!(st & gdFocused) || (options_ & goDrawFocusSelected) || rowSel)) {
        C.GetBrush().SetColor(clHighlight);
        C.GetFont().SetColor(clHighlightText);
      }
      if (defaultDrawing_) C.FillRect(r);
      TComponentRef<TControl> self(this);
      DrawCell(s.Index, j, r, st);
      if (!self) return;
      C.SetClipRect(Clip);
      if (defaultDrawing_ && fixedArea && !r.IsEmpty()) {
        // Raised edge: light left and top, shadow right and bottom.
        C.GetPen().SetMode(pmCopy);
        C.GetPen().SetStyle(psSolid);
        C.GetPen().SetWidth(1);
        if (options_ & goFixedVertLine) {
          C.GetPen().SetColor(clBtnHighlight);
          C.MoveTo(r.Left, r.Top);
          C.LineTo(r.Left, r.Bottom);
          C.GetPen().SetColor(clBtnShadow);
          C.MoveTo(r.Right - 1, r.Top);
          C.LineTo(r.Right - 1, r.Bottom);
        }
        if (options_ & goFixedHorzLine) {
          C.GetPen().SetColor(clBtnHighlight);
          C.MoveTo(r.Left, r.Top);
          C.LineTo(r.Right - ((options_ & goFixedVertLine) ? 1 : 0), r.Top);
          C.GetPen().SetColor(clBtnShadow);
          C.MoveTo(r.Left + ((options_ & goFixedVertLine) ? 1 : 0), r.Bottom - 1);
          C.LineTo(r.Right, r.Bottom - 1);
        }
      }
    }
    y = rowBottom;
  }
}

} // namespace vek
