#pragma once
// TMarkSel: the 52 marker symbols of DrawMarkOnCanvas in a grid to pick one from. The mark
// nearest the mouse pointer is highlighted; a click selects it and reports it.
//
// Layout (control pixels, W x H the size): cells cw = (W - 4) div NrOfColumns wide and
// ch = (H - 4) div NrOfRows high; the k-th visible mark (k from 0, marks in index order)
// has its centre at ((k mod NrOfColumns) * cw + cw div 2, (k div NrOfColumns) * ch + ch div 2)
// and is drawn two pixels right of and below it. Marks past the last row lie outside the
// picture but can still be the nearest mark of a point near the bottom edge.
//
// The highlight of the mark under the mouse is drawn straight onto the control and kept by
// later paints while the pointer stays over the control; it goes when the pointer leaves.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/controls/controls.h"
#include "support/vek_types.h"

namespace vek {

/// OnMarkClick, OnMarkDblClick: (Sender, X, Y, Mark) with the mouse position in control
/// pixels and the mark 0..51.
using TMarkClickEvent = std::function<void(TObject* Sender, int32_t X, int32_t Y, int32_t Mark)>;

/// The mark selector (a graphic control: mouse only, no keys). 236 x 178 pixels when created.
/// Colour and grid setters store a changed value and repaint at once.
class TMarkSel : public TGraphicControl {
public:
  /// Creates the selector with the defaults below, every mark visible.
  explicit TMarkSel(TComponent* AOwner);

  /// Copies the grid, selection, colours, frame and visibility flags of another TMarkSel and
  /// repaints; anything else goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this selector when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Grid and selection
  /// Columns of the grid (8), 1..51.
  int32_t GetNrOfColumns() const { return nrOfColumns_; }
  /// Sets NrOfColumns; values outside 1..51 are ignored.
  void SetNrOfColumns(int32_t Value);
  /// Rows of the grid (6), 1..51.
  int32_t GetNrOfRows() const { return nrOfRows_; }
  /// Sets NrOfRows; values outside 1..51 are ignored.
  void SetNrOfRows(int32_t Value);
  /// The selected mark 0..51, -1 for none (-1).
  int32_t GetSelected() const { return selected_; }
  /// Sets Selected; values outside -1..51 are ignored.
  void SetSelected(int32_t Value);
  /// True when mark 0 shows as a diagonal cross over the first cell (true).
  bool GetShowZeroAsCross() const { return showZeroAsCross_; }
  /// Sets ShowZeroAsCross and invalidates.
  void SetZeroAsCross(bool Value);
  /// Enables or disables the selector (grey colours) and invalidates.
  void SetEnabled(bool Value) override;

  // Visibility of the marks
  /// True when mark Index is shown; a negative index or one of 52 and more reads mark 0.
  bool GetVis(int32_t Index) const;
  /// Shows or hides mark Index (1..51; mark 0 always stays visible, other indices are ignored)
  /// and repaints.
  void SetVis(int32_t Index, bool Visible);
  /// Shows marks 1..51 and repaints.
  void ShowAllMarks();
  /// Hides marks 1..51 (mark 0 stays) and repaints.
  void HideAllMarks();

  // Geometry
  /// The visible mark whose centre is nearest to (X, Y) in control pixels, the lower index on
  /// a tie; 0 when none is visible.
  int32_t NearestMark(int32_t X, int32_t Y) const;
  /// Centre of mark Index in control pixels; false when the mark is hidden or not a mark.
  bool MarkCenter(int32_t Index, TPoint& Center) const;

  // Colours and frame
  /// Background (clBtnFace).
  TColor GetColorBackGnd() const { return colorBackGnd_; }
  /// Sets ColorBackGnd.
  void SetColorBackGnd(TColor Value);
  /// Pen of the marks (clBlack).
  TColor GetColorMarks() const { return colorMarks_; }
  /// Sets ColorMarks.
  void SetColorMarks(TColor Value);
  /// Pen of the selected mark (clNavy).
  TColor GetColorSelFG() const { return colorSelFG_; }
  /// Sets ColorSelFG.
  void SetColorSelFG(TColor Value);
  /// Box behind the selected mark (clWhite).
  TColor GetColorSelBG() const { return colorSelBG_; }
  /// Sets ColorSelBG.
  void SetColorSelBG(TColor Value);
  /// Box behind the mark under the mouse (clRed).
  TColor GetColorHiLiteBG() const { return colorHiLiteBG_; }
  /// Sets ColorHiLiteBG.
  void SetColorHiLiteBG(TColor Value);
  /// Pen of the mark under the mouse (clWhite).
  TColor GetColorHiLiteSymbol() const { return colorHiLiteSymbol_; }
  /// Sets ColorHiLiteSymbol.
  void SetColorHiLiteSymbol(TColor Value);
  /// Frame around the control (fsEmbossed).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle (values above fsEmbossed are ignored).
  void SetFrameStyle(TFrameStyle Value);

  /// Fired on a click with the mark that became selected.
  TMarkClickEvent OnMarkClick;
  /// Fired on a double click with the mark that became selected.
  TMarkClickEvent OnMarkDblClick;
  /// Fired after each full paint.
  TNotifyEvent OnPaint;

protected:
  void Paint() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void MouseLeave() override;

private:
  struct Look;
  Look CurrentLook() const;
  void Cells(int32_t& cw, int32_t& ch) const;
  void DrawOneMark(TCanvas& c, int32_t Index, int32_t X, int32_t Y, int32_t cw, int32_t ch) const;
  void RestoreMark(TCanvas& c, int32_t Index) const;
  void HighlightMark(TCanvas& c, int32_t Index) const;
  void Pick(int32_t X, int32_t Y, bool Double);

  int32_t nrOfColumns_ = 8;
  int32_t nrOfRows_ = 6;
  int32_t selected_ = -1;
  bool showZeroAsCross_ = true;
  TColor colorBackGnd_ = clBtnFace;
  TColor colorMarks_ = clBlack;
  TColor colorSelFG_ = clNavy;
  TColor colorSelBG_ = clWhite;
  TColor colorHiLiteBG_ = clRed;
  TColor colorHiLiteSymbol_ = clWhite;
  TFrameStyle frameStyle_ = fsEmbossed;
  std::array<bool, 52> vis_{};
  int32_t lastHiLite_ = 0;
  bool hiLiteShown_ = false;  // the pointer is over the control and lastHiLite_ is drawn
  TPoint lastMouse_{-1, -1};
};

} // namespace vek
