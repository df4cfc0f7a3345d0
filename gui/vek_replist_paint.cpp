// TReportListView painting: header cells (common header, column headers with sort marks),
// data cells (shading, selection, highlight, check boxes, password masking, shortening), the
// empty message and the inter-row indicator.
#include <algorithm>

#include "gui/vek_replist.h"
#include "gui/vek_replist_internal.h"
#include "platform/rtl/numbers.h"

namespace vek {

namespace {
constexpr TColor kGrey = 0x808080;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kFixedCell = 0xC0C0C0;
constexpr TColor kBtnShadow = static_cast<TColor>(0xFF000010);
constexpr TColor kInactiveCaption = static_cast<TColor>(0xFF000003);

// The pen colour and position stay set after the call, so callers carry on with a bare LineTo from
// x2, y2 to add the next edge in the same colour.
void Line(TCanvas& c, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  c.GetPen().SetColor(color);
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}
} // namespace

// With the common header shown, the column headers move down from grid row 0 to row 1. MouseDown
// and DblClick ask this too, so painting and clicks agree on which row sorts and sizes.
bool TReportListView::ColumnHeaderRow(int32_t ARow) const {
  return columnHeadersVisible_ && ((commonHeaderVisible_ && ARow == 1) || (!commonHeaderVisible_ && ARow == 0));
}

// Walks back from the last column to the first one whose rectangle is not empty. The header
// borders end there; 0 comes back when no column has a visible rectangle.
int32_t TReportListView::LastVisibleRight() const {
  for (int32_t g = GetColCount() - 1; g >= 0; --g) {
    const TRect r = CellRect(g, 0);
    if (!r.IsEmpty()) return r.Right;
  }
  return 0;
}

namespace replist_detail {
// The cut is estimated from the average character width, less 4 characters to make up for the
// dots. 20 characters measuring 120 pixels with a Room of 60 give 20 * 60 / 120 - 4 = 6 kept
// characters. At least one is kept, even when Room is negative.
std::string ShortenCellText(const std::string& Text, bool Checked, bool RightAligned, int32_t Room,
                            const std::function<int32_t(const std::string&)>& Width) {
  const std::string visible = Checked && !Text.empty() ? Text.substr(1) : Text;
  const int32_t w = Width(visible);
  // Leaving here on a zero width also protects the division by w below. The text goes back whole,
  // with its mark.
  if (w <= 0 || Room >= w) return Text;
  const int32_t n = std::max(Round(static_cast<double>(Text.size()) * Room / w - 4), 1);
  if (RightAligned) {
    const size_t keep = std::min(static_cast<size_t>(n), Text.size());
    return Text.substr(0, 1) + "..." + Text.substr(Text.size() - keep);
  }
  return Text.substr(0, static_cast<size_t>(n)) + "...";
}
} // namespace replist_detail

void TReportListView::DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) {
  TCanvas& cv = GetCanvas();
  // The cell painters leave their own colours and styles on the canvas, so every cell starts again
  // from the grid's font, a solid one-pixel pen and a solid brush.
  cv.SetFont(GetFont());
  cv.GetPen().SetWidth(1);
  cv.GetPen().SetStyle(psSolid);
  cv.GetBrush().SetStyle(bsSolid);
  if (ARow < GetFixedRows())
    DrawHeaderCell(ACol, ARow, ARect);
  else
    DrawDataCell(ACol, ARow, ARect);
  // The text inset takes 4 pixels on the left and 5 on the right, which is the 9 subtracted from
  // the column width wherever a text is fitted.
  const TRect t{ARect.Left + 4, ARect.Top + 2, ARect.Right - 5, ARect.Bottom};
  TDrawGrid::DrawCell(ACol, ARow, t, AState);
}

void TReportListView::DrawHeaderCell(int32_t ACol, int32_t ARow, TRect ARect) {
  TCanvas& cv = GetCanvas();
  const int32_t c = ACol + 1;
  TRect b = ARect;
  const TRect t{ARect.Left + 4, ARect.Top + 2, ARect.Right - 5, ARect.Bottom};
  const int32_t e = LastVisibleRight();
  if (commonHeaderVisible_ && ARow == 0) {
    // The band runs from 0 to the last visible column whatever ACol is, so each cell of this row
    // paints the same complete header and text.
    b = TRect{0, ARect.Top, e, ARect.Bottom};
    cv.GetFont().SetColor(colorCommonHdText_);
    cv.GetBrush().SetColor(colorCommonHd_);
    const std::string& text = data_->GetCommonHeader();
    const int32_t w = cv.TextWidth(text);
    int32_t x = b.Left + 4;
    if (commonHeaderAlignment_ == taRightJustify) x = e - w - 5;
    if (commonHeaderAlignment_ == taCenter) x = (b.Left + e) / 2 - w / 2;
    cv.TextRect(b, x, t.Top, text);
    Line(cv, kWhite, b.Left, b.Bottom - 1, b.Left, b.Top);
    cv.LineTo(e, b.Top);
    Line(cv, kGrey, b.Left + 1, b.Bottom - 1, e - 1, b.Bottom - 1);
    cv.LineTo(e - 1, b.Top);
    Line(cv, kBlack, e, b.Bottom - 1, e, b.Top - 1);
    return;
  }
  if (!ColumnHeaderRow(ARow)) return;
  cv.GetBrush().SetColor(GetFixedColor());
  cv.GetFont().SetColor(colorColumnHdText_);
  std::string text = GetColName(c);
  const bool sorted = c == GetSortColumn();
  const int32_t reserve = sorted ? 13 : 0;
  // A sorted column gives up 13 more pixels for its mark: 100 wide leaves 100 - 9 - 13 = 78. A
  // 26-character name measuring 156 is then cut to 26 * 78 / 156 - 3 = 10 characters plus the
  // dots.
  const int32_t room = GetColWidths(c) - 9 - reserve;
  int32_t w = cv.TextWidth(text);
  // A text of zero width (empty, or only characters the font does not draw) needs no
  // shortening, and dividing by its width would not be defined.
  if (w > 0 && room < w) {
    const int32_t n = std::max(Round(static_cast<double>(text.size()) * room / w - 3), 1);
    text = text.substr(0, static_cast<size_t>(n)) + "...";
    w = cv.TextWidth(text);
  }
  if (GetFont().GetStyle().Contains(fsItalic)) w += 2;
  const TAlignment al = GetColAlignment(c);
  // x is where the text starts, and a is the distance of the sort mark's centre from t.Left. The
  // mark follows left-aligned and centred texts by 10 pixels but stands 11 pixels before a
  // right-aligned one.
  int32_t x = t.Left, a = w + 10;
  if (al == taRightJustify) {
    x = t.Right - w;
    a = (t.Right - t.Left) - w - 11;
  } else if (al == taCenter) {
    x = (t.Left + t.Right) / 2 - w / 2;
    a = (t.Right - t.Left) / 2 + w / 2 + 10;
  }
  cv.TextRect(b, x, t.Top, text);
  if (sorted) {
    // Keeps the mark inside the cell after a long text: in a column 100 wide, a is at most 89, so
    // the centre lies at 93 and the right corner at 97.
    a = std::min(a, GetColWidths(c) - 11);
    const int32_t mx = t.Left + a, my = t.Top + (t.Bottom - t.Top) / 2;
    // True draws the triangle with its tip up, false with its tip down.
    if (GetSortOrder()) {
      Line(cv, kGrey, mx - 4, my + 3, mx, my - 3);
      cv.GetPen().SetColor(kWhite);
      cv.LineTo(mx + 4, my + 3);
      cv.LineTo(mx - 4, my + 3);
    } else {
      Line(cv, kWhite, mx + 4, my - 3, mx, my + 3);
      cv.GetPen().SetColor(kGrey);
      cv.LineTo(mx - 4, my - 3);
      cv.LineTo(mx + 4, my - 3);
    }
  }
  Line(cv, kWhite, b.Left, b.Bottom - 1, b.Left, b.Top);
  cv.LineTo(e, b.Top);
  Line(cv, kGrey, b.Left + 1, b.Bottom - 1, e - 1, b.Bottom - 1);
  cv.LineTo(e - 1, b.Top);
}

void TReportListView::DrawDataCell(int32_t ACol, int32_t ARow, TRect ARect) {
  TCanvas& cv = GetCanvas();
  const int32_t c = ACol + 1, r = DataRowOfGridRow(ARow);
  const bool fixedCol = ACol < GetFixedCols();
  TRect b = ARect;
  if (!fixedCol) {
    // A fixed column keeps its exact rectangle because its raised border is drawn along b.
    if (!(GetOptions() & goVertLine)) ++b.Right;
    if (!(GetOptions() & goHorzLine)) ++b.Bottom;
  }
  TRect t{ARect.Left + 4, ARect.Top + 2, ARect.Right - 5, ARect.Bottom};
  const bool checkedCol = GetCheckedCol(c);

  // 1. The text: a password column masks everything but the mark of a checked column.
  std::string text = r <= GetNrOfRows() ? data_->GetStoredElem(c, r) : std::string();
  // The mask has a fixed length, so it does not tell how long the text is, and OnBeforeRenderCell
  // receives only the masked form. An empty cell in a checked column stays empty, which lets the
  // check box test below still see it as empty.
  if (GetColumnIsPwd(c)) {
    if (!checkedCol)
      text = "******";
    else if (!text.empty())
      text = text.substr(0, 1) + "******";
  }
  // 2.-5. Colours.
  TColor font = colorText_;
  TColor brush = colorBkgdNormal_;
  // Counted from the first row below the fixed ones: a pattern of 3 shades three rows, leaves
  // three normal, and so on. 0 switches shading off and must not reach the division.
  if (rowColPattern_ > 0 && ((ARow - GetFixedRows()) / rowColPattern_) % 2 == 0) brush = colorBkgdShaded_;
  TFontStyles style{};
  if (enabled_) {
    const bool rs = GetRowSelect(r), cs = GetColSelect(c);
    if (rs && cs) {
      brush = colorSelectedBoth_;
      font = colorSelectedBothText_;
    } else if (cs) {
      brush = colorSelectedCol_;
      font = colorSelectedColText_;
    } else if (rs) {
      brush = colorSelectedRow_;
      font = colorSelectedRowText_;
    }
    // Highlighting comes after selection and so wins over it; 0 means no highlighted row or
    // column.
    if ((highLightRow_ != 0 && r == highLightRow_) || (highLightColumn_ != 0 && c == highLightColumn_)) {
      brush = colorHigh_;
      font = colorHighText_;
      if (highLightBold_) style.Include(fsBold);
    }
  }
  if (fixedCol) brush = kFixedCell;
  // The pen matches the brush, so the cell's rectangle shows no outline unless the handler picks
  // another pen colour.
  TColor pen = brush;
  if (!enabled_) font = kInactiveCaption;
  // 6. The caller's say.
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, c, r, pen, brush, font, style, text);
  // The style must be on the canvas before the text is shortened, because bold changes the
  // measured width.
  cv.GetFont().SetStyle(style);
  cv.GetFont().SetColor(font);
  cv.GetBrush().SetColor(brush);
  cv.GetPen().SetColor(pen);
  // Taken after the handler ran, so the tick gets the same colour as the text.
  rememberedFont_ = font;
  const bool italic = GetFont().GetStyle().Contains(fsItalic);

  // 7. Shortening (the mark of a checked column is no part of what must fit).
  text = replist_detail::ShortenCellText(text, checkedCol, GetColAlignment(c) == taRightJustify,
                                         GetColWidths(c) - 9 - (checkedCol ? 16 : 0),
                                         [&](const std::string& s) { return cv.TextWidth(s); });
  // 8. Background.
  cv.GetPen().SetWidth(1);
  cv.Rectangle(b);

  // t is captured by reference: moving t.Left for the check box also moves and clips the text
  // drawn afterwards.
  auto drawText = [&](const std::string& s) {
    int32_t w = cv.TextWidth(s) + (italic ? 2 : 0);
    int32_t x = t.Left;
    if (GetColAlignment(c) == taRightJustify) x = t.Right - w;
    if (GetColAlignment(c) == taCenter) x = (t.Left + t.Right) / 2 - w / 2;
    cv.TextRect(t, x, t.Top - 1, s);
  };
  // 9.-10. Check box and text, or the text alone.
  if (checkedCol) {
    if (!text.empty() || showEmptyCheckBoxes_) {
      t.Left += 16;
      // Shortening always keeps the first character, so the mark can still be read here; a blank
      // or an empty text means unchecked.
      const bool checked = !text.empty() && text[0] != ' ';
      drawText(text.empty() ? text : text.substr(1));
      // Read-only marks have no box, just the tick.
      if (!roCheckmarks_) {
        cv.GetPen().SetColor(enabled_ ? kBtnShadow : kInactiveCaption);
        cv.Rectangle(b.Left + 4, b.Top + 4, b.Left + 15, b.Top + 15);
      }
      cv.GetPen().SetColor(enabled_ ? rememberedFont_ : kInactiveCaption);
      if (checked)
        for (int32_t i = 0; i < 3; ++i) {
          cv.MoveTo(b.Left + 6, b.Top + 8 + i);
          cv.LineTo(b.Left + 9, b.Top + 11 + i);
          cv.MoveTo(b.Left + 8, b.Top + 10 + i);
          cv.LineTo(b.Left + 13, b.Top + 5 + i);
        }
    }
  } else {
    drawText(text);
  }
  // 11. Raised border of the fixed first column.
  if (fixedCol) {
    Line(cv, kWhite, b.Left, b.Bottom - 1, b.Left, b.Top);
    cv.LineTo(b.Right, b.Top);
    Line(cv, kGrey, b.Left + 1, b.Bottom - 1, b.Right - 1, b.Bottom - 1);
    cv.LineTo(b.Right - 1, b.Top);
  }
  // The inherited DrawCell still runs on this canvas after the cell is painted, so bold must not
  // carry over to it.
  cv.GetFont().SetStyle(TFontStyles{});
}

void TReportListView::Paint() {
  if (suppressPaint_) return;
  TDrawGrid::Paint();
  TCanvas& cv = GetCanvas();
  const int32_t h = CountHeadRows();
  const int32_t line = GetGridLineWidth();
  int32_t heads = 0;
  // Each heading row counts with its grid line: heights 20 and 18 with a line of 1 give 40.
  // Negative heights count as 0.
  for (int32_t g = 0; g < h; ++g) heads += std::max(GetRowHeights(g), 0) + line;
  if (GetNrOfRows() == 0) {
    cv.GetPen().SetWidth(1);
    cv.GetPen().SetColor(GetColor());
    cv.GetBrush().SetStyle(bsSolid);
    cv.GetBrush().SetColor(GetColor());
    const TRect area{0, heads, GetWidth(), GetHeight()};
    cv.Rectangle(area);
    if (!emptyMessage_.empty()) {
      cv.SetFont(GetFont());
      cv.GetFont().SetColor(colorEmptyMsg_);
      const int32_t x = (GetWidth() - cv.TextWidth(emptyMessage_)) / 2;
      // Centres the message in the space below the headings, 2 pixels higher: height 300, heads 40
      // and a text height of 16 give 38 + 122 = 160.
      const int32_t y = heads - 2 + (GetHeight() - heads - cv.TextHeight(emptyMessage_)) / 2;
      cv.TextRect(area, x, y, emptyMessage_);
    }
  }
  // The inter-row indicator lies on the grid line above data row k (k = NrOfRows + 1: below
  // the last row); only rows from TopRow on are walked, so the cost does not grow with the
  // number of rows.
  const int32_t k = interRowIndi_;
  // 0 means no indicator. The lower bound drops positions scrolled off above TopRow, since data
  // row k sits in grid row k + h - 1.
  if (k != 0 && k >= GetTopRow() - h + 1 && k <= GetNrOfRows() + 1) {
    int32_t y = heads;
    const int32_t target = k + h - 1;
    // With h = 2, k = 5 and TopRow 4, the target is grid row 6, so rows 4 and 5 are added. The
    // walk stops once y passes the window's bottom, and then nothing is drawn.
    for (int32_t g = GetTopRow(); g < target && y <= GetHeight(); ++g) y += std::max(GetRowHeights(g), 0) + line;
    if (y <= GetHeight()) {
      cv.GetPen().SetColor(interRowColor_);
      cv.GetPen().SetWidth(interRowWidth_);
      cv.MoveTo(0, y - 1);
      cv.LineTo(GetWidth(), y - 1);
      cv.GetPen().SetWidth(1);
    }
  }
}

} // namespace vek
