// TNTabEd: number texts, cell painting, the highlighted headings and the fitted sizes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/vek_ntabed.h"
#include "gui/vek_ntabed_internal.h"
#include "platform/graphics/canvas.h"

namespace vek {

namespace {

// Largest value d decimals show in fixed-point (nine digits in all).
constexpr double kFixedLimit[9] = {999999999.0, 9999999.9, 999999.99, 99999.999, 9999.9999,
                                   999.99999,   99.999999, 9.9999999, 0.99999999};

// Scientific form in a field of Width characters: sign place, digit, point, as many decimals
// as fit (at least one), "E", exponent sign, two exponent digits; all '*' when the exponent
// needs three digits (or the value is no finite number).
std::string ExponentialText(double x, int32_t Width) {
  // Seven places go to the sign, digit, point and four exponent characters. Width 12 leaves 5
  // decimals, as in " 1.23457E+05"; any Width below 8 still gives a field of 8.
  int32_t decimals = std::max(Width - 7, 1);
  std::string field(static_cast<size_t>(std::max(Width, decimals + 7)), '*');
  if (!std::isfinite(x)) return field;
  std::string s = FloatToStrF(std::fabs(x), ffExponent, decimals + 1, 2);
  size_t e = s.find('E');
  if (e == std::string::npos || s.size() - e > 4) return field;  // "E+123": three digits
  // The magnitude was formatted without its sign, so the sign place is filled here. A blank for
  // non-negative values keeps both signs the same length.
  s = (x < 0 ? "-" : " ") + s;
  if (s.size() < field.size()) s.insert(0, field.size() - s.size(), ' ');
  return s;
}

} // namespace

std::string TNTabEd::NumberText(double Value, int32_t D) const {
  int32_t w = numWidth_;
  if (D >= 0 && D <= 8 && std::isfinite(Value)) {
    double a = std::fabs(Value);
    if (a <= kFixedLimit[D] && (Value == 0 || a >= std::pow(10.0, -D))) return StrFixed(Value, w, D);
  }
  return ExponentialText(Value, w + 8);
}

bool TNTabEd::LabelColumn(int32_t c) const {
  TMScaleType t = data_->GetMScaleType(c);
  return t == mstNominal || t == mstOrdinal;
}

// Takes data coordinates, not grid coordinates. DrawCell paints this text and AutoColWidth
// measures it, so a change here moves the fitted widths too.
std::string TNTabEd::CellText(int32_t Col, int32_t Row) const {
  uint8_t s = data_->GetCellState(Col, Row);
  // Any of the low six state bits means there is no value to show, so the element is not read.
  // Empty wins over invalid when both are set.
  if (s & 0x3F) {
    if (s & csEmpty) return "";
    if (s & csInvalid) return "-nan-";
    return "???";
  }
  double v = data_->GetElem(Col, Row);
  if (LabelColumn(Col)) {
    int32_t k = 0;
    // The range test must come before the label lookup. A value that is no ordinal, is out of
    // range or has an empty label falls through to the scale type name, a colon and the number.
    if (ntabed::OrdinalOf(v, k) && k >= 1 && k <= TDataTable::MaxNominals) {
      std::string label = data_->GetNominalID(Col, k);
      if (!label.empty()) return label;
    }
    return std::string(MScaleTypeNames[data_->GetMScaleType(Col)]) + ":" + ntabed::WholeNumberText(v);
  }
  // decPlaces_ counts from 0 and data columns from 1; a column without an entry gets 3 decimals.
  int32_t d = (Col >= 1 && Col <= static_cast<int32_t>(decPlaces_.size())) ? decPlaces_[static_cast<size_t>(Col - 1)] : 3;
  return NumberText(v, d);
}

// [painting] -----------------------------------------------------------------------------

void TNTabEd::Paint() {
  if (!Painting()) return;
  TCustomGrid::Paint();
  // A negative X means no heading is outlined. This has to follow the inherited paint, which would
  // otherwise draw over the inverted frame.
  if (outlined_.X >= 0) {
    // the heading whose menu is open: its rectangle widened by a pixel, inverted
    TRect r = CellRect(outlined_.X, outlined_.Y);
    if (!r.IsEmpty()) {
      TCanvas& cv = GetCanvas();
      TCanvasStateSaver saved(cv);
      cv.GetPen().SetMode(pmNot);
      cv.GetPen().SetWidth(1);
      cv.GetBrush().SetStyle(bsClear);
      cv.Rectangle(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    }
  }
  if (optimizeRowHeight_) {
    // Fitting the heights changes the geometry: it takes effect with the next paint, which
    // the change itself asks for, and stops there because the heights then stay the same.
    ++updateLock_;
    bool changed = false;
    for (int32_t i = -1; i <= GetNrOfRows(); ++i) {
      int32_t before = GetRowHeight(i);
      // AutoRowHeight stands first in the condition because it also sets the height: with the
      // operands swapped, row -1 would not be fitted while rA_ differs from 1. A change in that
      // row then asks for no repaint.
      if (AutoRowHeight(i, 3) != before && (i != -1 || rA_ == 1)) changed = true;
    }
    --updateLock_;
    if (changed) Invalidate();
  }
}

// Works in grid coordinates and splits the cells three ways: the corner, the data cells, and the
// rest, which go to DrawHeadingCell. The corner shows either the comment caption or the current
// position in data coordinates, which is why CurrentCellFeedback invalidates it on each move.
void TNTabEd::DrawCell(int32_t ACol, int32_t ARow, TRect ARect, TGridDrawState AState) {
  TCanvas& cv = GetCanvas();
  if (ACol == 0 && ARow == 0) {
    TRect r = ARect;
    cv.GetFont().SetStyle({});
    if (commentOpen_) {
      cv.GetBrush().SetColor(TColor(0x808000));
      cv.GetFont().SetColor(clWhite);
      cv.TextRect(r, r.Left + 3, r.Top + 2, "Comment:");
    } else {
      cv.GetBrush().SetColor(clWindow);
      cv.GetFont().SetColor(colorNormal_);
      cv.TextRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), r.Left + 3, r.Top + 2,
                  std::to_string(GetCol() - cA_) + ":" + std::to_string(GetRow() - rA_));
    }
    return;
  }
  if (ACol > cA_ && ARow > rA_) {
    // Data coordinates start at 1: with cA_ at 1, grid column 4 is data column 3.
    int32_t c = ACol - cA_, r = ARow - rA_;
    std::string text = CellText(c, r);
    uint8_t marks = data_->GetCellState(c, r) & (csMarkA | csMarkB);
    TFontStyles styles = cv.GetFont().GetStyle();
    if (marks) {
      cv.GetFont().SetColor(marks == csMarkA ? colorMarkedA_ : marks == csMarkB ? colorMarkedB_ : colorMarkedBoth_);
      if (boldMarks_) styles.Include(fsBold);
    } else if (!(AState & gdSelected) || ((AState & gdFocused) && !(GetOptions() & goDrawFocusSelected))) {
      cv.GetFont().SetColor(colorNormal_);
    }
    TColor fontColor = cv.GetFont().GetColor(), brushColor = cv.GetBrush().GetColor();
    // The hook may replace the text, both colours and the styles, so they are written to the
    // canvas only afterwards. Setting them earlier would lose its changes.
    BeforeRenderCell(c, r, text, fontColor, brushColor, styles);
    cv.GetFont().SetColor(fontColor);
    cv.GetFont().SetStyle(styles);
    cv.GetBrush().SetColor(brushColor);
    cv.GetBrush().SetStyle(bsSolid);
    cv.TextRect(ARect, ARect.Left + 2, ARect.Top + 1, text);
    return;
  }
  DrawHeadingCell(ACol, ARow, ARect);
}

void TNTabEd::DrawHeadingCell(int32_t ACol, int32_t ARow, TRect R) {
  TCanvas& cv = GetCanvas();
  TCanvasStateSaver saved(cv);
  R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  // Only the top left cell of the selection counts as current, so a selection of several cells
  // highlights one row heading and one column heading.
  TGridRect sel = GetSelection();
  std::string text;
  bool current = false;
  int32_t dy = 0;
  if (ARow > rA_) {  // row headings
    int32_t r = ARow - rA_;
    text = ACol == 0 ? data_->GetRowName(r) : std::to_string(data_->GetRowAttrib(r));
    current = ARow == sel.Top;
    dy = ACol == 1 ? 1 : 0;
  } else if (ACol > cA_) {  // column headings
    int32_t c = ACol - cA_;
    text = ARow == 0 ? data_->GetColName(c) : std::to_string(data_->GetColAttrib(c));
    current = ACol == sel.Left;
    dy = ARow == 1 ? 1 : 0;
  } else if (ACol == 0 && ARow == 1) {
    text = "Attribute";
  } else if (ACol == 1 && ARow == 0) {
    text = "Attrib";
  } else {
    text = "";
  }
  R.Right -= 1;  // the headings keep clear of the right edge
  TFontStyles st = cv.GetFont().GetStyle();
  if (current) {
    cv.GetFont().SetColor(colorSelected_);
    if (boldSelHeads_) st.Include(fsBold);
  } else {
    cv.GetFont().SetColor(colorNormal_);
  }
  cv.GetFont().SetStyle(st);
  cv.GetBrush().SetStyle(bsClear);
  // TextOut is given no rectangle, so the clip keeps a long name out of the neighbouring cell.
  cv.SetClipRect(cv.GetClipRect().Intersect(R));
  cv.TextOut(R.Left + 2, R.Top + 1 + dy, text);
}

// Invalidates the headings belonging to a cell, not the cell itself. Col and Row are grid
// coordinates.
void TNTabEd::HighLightSelCell(int32_t Col, int32_t Row) {
  InvalidateCell(Col, 0);
  if (rA_ == 1) InvalidateCell(Col, 1);
  InvalidateCell(0, Row);
  if (cA_ == 1) InvalidateCell(1, Row);
}

void TNTabEd::CurrentCellFeedback() {
  InvalidateCell(0, 0);
  TGridRect sel = GetSelection();
  // The old headings must be invalidated before highlighted_ is overwritten, or they would stay
  // painted as current.
  HighLightSelCell(highlighted_.X, highlighted_.Y);
  highlighted_ = TGridCoord{sel.Left, sel.Top};
  HighLightSelCell(highlighted_.X, highlighted_.Y);
}

void TNTabEd::BeforeRenderCell(int32_t colix, int32_t rowix, std::string& Text, TColor& ColorText, TColor& ColorBakg,
                               TFontStyles& FontStyles) {
  if (OnBeforeRenderCell) OnBeforeRenderCell(this, colix, rowix, Text, ColorText, ColorBakg, FontStyles);
}

// [look] ---------------------------------------------------------------------------------

void TNTabEd::SetLook(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  PaintNow();
  ChangedSetup();
}

void TNTabEd::SetColorBackground(TColor Value) {
  if (Value == GetColor()) return;
  SetColor(Value);
  ChangedSetup();
}

void TNTabEd::SetColorFixed(TColor Value) {
  if (Value == GetFixedColor()) return;
  SetFixedColor(Value);
  ChangedSetup();
}

void TNTabEd::SetBoldMarks(bool Value) {
  if (Value == boldMarks_) return;
  boldMarks_ = Value;
  PaintNow();
  ChangedSetup();
}

void TNTabEd::SetBoldSelHeads(bool Value) {
  if (Value == boldSelHeads_) return;
  boldSelHeads_ = Value;
  PaintNow();
  ChangedSetup();
}

// The heights are fitted in Paint, not here. Switching the option off does not put earlier heights
// back.
void TNTabEd::SetOptimizeRowHeight(bool Value) {
  if (Value == optimizeRowHeight_) return;
  optimizeRowHeight_ = Value;
  PaintNow();
  ChangedSetup();
}

// [fitted sizes] -------------------------------------------------------------------------

int32_t TNTabEd::AutoColWidth(int32_t Col, bool IncludeHeader, int32_t Extra) {
  if (Col < -1 || Col > GetNrOfColumns()) return 0;
  TCanvas& cv = GetCanvas();
  TCanvasStateSaver saved(cv);
  cv.SetFont(GetFont());
  int32_t w = 0;
  if (Col == -1) {
    w = cv.TextWidth(IncludeHeader ? "Attrib" : "255");
  } else if (Col == 0) {
    // Column 0 also holds the corner's "column:row" text, so it gets room for that even when the
    // row names are short.
    w = cv.TextWidth("999:9999");
    for (int32_t r = 1; r <= GetNrOfRows(); ++r) w = std::max(w, cv.TextWidth(data_->GetRowName(r)));
  } else {
    if (IncludeHeader) w = cv.TextWidth(data_->GetColName(Col));
    w = std::max(w, cv.TextWidth(std::to_string(data_->GetColAttrib(Col))));
    for (int32_t r = 1; r <= GetNrOfRows(); ++r) w = std::max(w, cv.TextWidth(CellText(Col, r)));
  }
  // The floor matters for a negative Extra: a text width of 50 with Extra 3 gives 61, with Extra
  // -60 it gives 4 instead of -2.
  w = std::max(w + Extra + 8, 4);
  SetColWidths(Col, w);
  highlighted_ = TGridCoord{GetCol(), GetRow()};
  return w;
}

// The height depends on the grid font and Extra alone, so equal Extra gives each row the same
// height: a text height of 13 with Extra 3 gives 18. Paint calls this in mid-paint, hence the
// saved canvas state around the font change.
int32_t TNTabEd::AutoRowHeight(int32_t Row, int32_t Extra) {
  TCanvas& cv = GetCanvas();
  TCanvasStateSaver saved(cv);
  cv.SetFont(GetFont());
  // "9GMgÜ$§[{|" in the Western code page: the tallest and deepest glyphs
  int32_t h = std::max(cv.TextHeight("9GMg\xDC$\xA7[{|") + Extra + 2, 8);
  SetRowHeight(Row, h);
  highlighted_ = TGridCoord{GetCol(), GetRow()};
  return h;
}

} // namespace vek
