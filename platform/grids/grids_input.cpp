// TCustomGrid input: keyboard navigation, mouse selection, sizing and moving by the fixed
// cells and the wheel (the scroll bars are TScrollBar children: see BarScrolled).
#include <algorithm>

#include "platform/controls/application.h"
#include "platform/grids/grids.h"
#include "platform/grids/inplaceedit.h"

namespace vek {

namespace {
// Turns keys, mouse events and wheel notches into moves of the current cell, range selections,
// resizing or moving of columns and rows, and opening or closing of the cell editor. Keys and the
// wheel end in MoveCurrentTo, often by way of MoveBy, with MoveOrigin supplying the starting cell.
// A mouse gesture lives in state_: MouseDown picks it, MouseMove carries it on, and MouseUp takes
// a copy, resets it to gsNormal and finishes the work. Calls that may run outside code can destroy
// the grid, so many methods hold a TComponentRef to this and test it before touching members
// again.
constexpr int32_t kSizingZone = 3;  // pixels either side of a border that grab it
}  // namespace

// ---------------------------------------------------------------------------------------------
// [keyboard]

TGridCoord TCustomGrid::MoveOrigin(bool Clamped) const {
  // With a visible selection the start is simply the current cell; a hidden one starts at its top
  // left corner, which may lie outside the scrollable cells unless Clamped is set.
  if (!selHidden_) return cur_;
  TGridCoord o{hiddenSel_.Left, hiddenSel_.Top};
  if (Clamped) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow: with 1 fixed column and 1 column in all the bounds are 1 and 1, not 1 and 0.
    o.X = std::clamp(o.X, fixedCols_, std::max(fixedCols_, GetColCount() - 1));
    o.Y = std::clamp(o.Y, fixedRows_, std::max(fixedRows_, GetRowCount() - 1));
  }
  return o;
}

void TCustomGrid::MoveBy(int32_t Dc, int32_t Dr, TShiftState Shift) {
  int32_t cc = GetColCount(), rc = GetRowCount();
  // With nothing but fixed cells there is no target, and the clamps below would get an upper bound
  // under their lower one.
  if (cc <= fixedCols_ || rc <= fixedRows_) return;
  // From a hidden selection the step starts at its corner as it was given: from (0, 0) Down
  // reaches the first row, from past the end Up the last one.
  TGridCoord o = MoveOrigin(false);
  int32_t c = o.X, r = o.Y;
  // Hidden columns and rows are stepped over.
  auto stepC = [&](int32_t from, int32_t d) {
    int32_t v = from;
    do {
      int32_t nv = std::clamp(v + d, fixedCols_, cc - 1);
      // The clamp stopped the walk, so there is no visible column further on. Returning from
      // rather than v keeps the current cell off a hidden column at the edge: if the last column
      // is hidden, Right on the one before it stays put.
      if (nv == v) return from;
      v = nv;
    } while (colWidths_[static_cast<size_t>(v)] < 0);
    return v;
  };
  auto stepR = [&](int32_t from, int32_t d) {
    int32_t v = from;
    do {
      int32_t nv = std::clamp(v + d, fixedRows_, rc - 1);
      if (nv == v) return from;
      v = nv;
    } while (rowHeights_[static_cast<size_t>(v)] < 0);
    return v;
  };
  // Just the sign of Dc and Dr counts, so a call moves at most one visible cell on each axis,
  // whatever the distance passed.
  if (Dc) c = stepC(c, Dc > 0 ? 1 : -1);
  if (Dr) r = stepR(r, Dr > 0 ? 1 : -1);
  // A step that found nothing returns its start unchanged, and from a hidden selection that may be
  // out of range, so both results are clamped once more.
  c = std::clamp(c, fixedCols_, cc - 1);
  r = std::clamp(r, fixedRows_, rc - 1);
  bool extend = (Shift & ssShift) && (options_ & goRangeSelect);
  MoveCurrentTo(c, r, !extend, true);
}

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TCustomControl::KeyDown(Key, Shift);
  // The inherited call may destroy the grid, or set Key to 0 to show that the key is used up;
  // either way nothing is left to do here.
  if (!self || Key == 0) return;
  int32_t cc = GetColCount(), rc = GetRowCount();
  if (cc <= fixedCols_ || rc <= fixedRows_) return;
  bool ctrl = (Shift & ssCtrl) != 0;
  bool extend = (Shift & ssShift) && (options_ & goRangeSelect);
  bool rowSel = (options_ & goRowSelect) != 0;
  int32_t page = std::max(1, GetVisibleRowCount());
  int32_t firstC = fixedCols_, lastC = cc - 1, firstR = fixedRows_, lastR = rc - 1;
  // Taken by value before any scrolling. Unlike MoveBy, the cases below use this cell directly as
  // a target, so it has to be clamped.
  const TGridCoord from = MoveOrigin(true);
  switch (Key) {
    case VK_UP: MoveBy(0, -1, Shift); break;
    case VK_DOWN: MoveBy(0, 1, Shift); break;
    // With whole rows selected a column step would change nothing visible, so Left and Right
    // scroll the view by one column instead.
    case VK_LEFT:
      if (rowSel)
        SetLeftCol(leftCol_ - 1);
      else
        MoveBy(-1, 0, Shift);
      break;
    case VK_RIGHT:
      if (rowSel)
        SetLeftCol(leftCol_ + 1);
      else
        MoveBy(1, 0, Shift);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      int32_t d = Key == VK_NEXT ? page : -page;
      int32_t target = std::clamp(from.Y + d, firstR, lastR);
      // The view is shifted by the same distance as the current row, so the row keeps its place on
      // screen where there is room. With a page of 10, top row 12 and current row 15, Page Down
      // asks for top row 22 and row 25.
      MoveTopLeft(leftCol_, topRow_ + d);
      if (!self) return;
      MoveCurrentTo(from.X, target, !extend, true);
      break;
    }
    case VK_HOME:
      if (ctrl)
        MoveCurrentTo(firstC, firstR, !extend, true);
      else if (rowSel)
        MoveCurrentTo(from.X, firstR, !extend, true);
      else
        MoveCurrentTo(firstC, from.Y, !extend, true);
      break;
    case VK_END:
      if (ctrl)
        MoveCurrentTo(lastC, lastR, !extend, true);
      else if (rowSel)
        MoveCurrentTo(from.X, lastR, !extend, true);
      else
        MoveCurrentTo(lastC, from.Y, !extend, true);
      break;
    case VK_TAB: {
      if (!(options_ & goTabs) || ctrl || (Shift & ssAlt)) break;
      int32_t c = from.X, r = from.Y;
      if (!(Shift & ssShift)) {
        // Tab runs along the row and wraps to the first scrollable column of the next one: with 1
        // fixed column and 5 in all, Tab on (4, 2) goes to (1, 3). In row select mode each Tab is
        // a whole row. In the last cell c and r stay as they are.
        if (rowSel || c >= lastC) {
          if (r < lastR) {
            c = firstC;
            ++r;
          }
        } else {
          ++c;
        }
      } else {
        if (rowSel || c <= firstC) {
          if (r > firstR) {
            c = lastC;
            --r;
          }
        } else {
          --c;
        }
      }
      // Shift gives the direction here, so it must not extend the range as it does with the
      // arrows.
      MoveCurrentTo(c, r, true, true);
      break;
    }
    case VK_F2:
      if (!editorShown_) ShowEditor();
      // Puts the caret behind the text, so typing appends to the cell's content. The editor is
      // tested again because ShowEditor may not have opened it.
      if (editorShown_ && editor_) editor_->SetSelStart(static_cast<int32_t>(editor_->GetText().size()));
      break;
    default: break;
  }
}

void TCustomGrid::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  TCustomControl::KeyPress(Key);
  if (!self || Key == 0) return;
  // Where char is signed, characters from 128 up are negative and would fail the test for control
  // characters below; as unsigned, code 233 stays 233 and counts as text.
  unsigned char ch = static_cast<unsigned char>(Key);
  if (ch == 13) {
    // An editor that is always shown stays open on Enter: its text is committed and then selected,
    // ready to be overtyped. Otherwise Enter toggles between closing and opening it. Key becomes 0
    // when Enter was used.
    if (options_ & goAlwaysShowEditor) {
      if (editorShown_) {
        CommitEdit();
        if (self && editor_) editor_->SelectAll();
        Key = 0;
      }
    } else if (editorShown_) {
      HideEditor();
      Key = 0;
    } else if (CanEditShow()) {
      ShowEditor();
      Key = 0;
    }
    return;
  }
  if (ch == 27) {
    if (editorShown_) {
      RevertEdit();
      // The text has just been reverted, so the editor closes by the path that does not commit.
      if (!(options_ & goAlwaysShowEditor)) HideEditorNoCommit();
    }
    return;
  }
  if (ch < 32 || ch == 127 || editorShown_) return;
  // Typing on a cell starts editing it with that character. Key stays as it is: derived
  // grids read #0 after this step as "the grid used Enter" (and advance a row on it).
  if (!CanEditShow() || !CanEditModify() || !CanEditAcceptKey(Key)) return;
  ShowEditor();
  if (!self || !editorShown_ || !editor_) return;
  // Selecting everything first makes the typed character replace the old text: x typed on a cell
  // holding abc leaves x.
  editor_->SelectAll();
  editor_->SetSelText(std::string(1, Key));
}

bool TCustomGrid::WantsKey(uint16_t Key) const {
  if (Key == VK_TAB) return (options_ & goTabs) != 0;
  if (Key == VK_RETURN) return (options_ & goEditing) != 0;
  return false;
}

// ---------------------------------------------------------------------------------------------
// [focus]

void TCustomGrid::DoEnter() {
  // The focus frame is drawn depending on whether the grid is the active control, so the current
  // cell needs repainting on entry and again on exit.
  InvalidateCurrent();
  TComponentRef<TControl> self(this);
  TCustomControl::DoEnter();
  if (!self) return;
  if ((options_ & goAlwaysShowEditor) && !editorShown_ && CanEditShow()) ShowEditor();
}

void TCustomGrid::DoExit() {
  InvalidateCurrent();
  TCustomControl::DoExit();
}

// ---------------------------------------------------------------------------------------------
// [mouse]

// Index of the column (Vert true: its right border) or row whose border lies under (X, Y)
// where sizing is allowed: column borders in the fixed rows, row borders in the fixed columns.
int32_t TCustomGrid::SizingHit(int32_t X, int32_t Y, bool& Vert) const {
  Axis ca = ColAxis(), ra = RowAxis();
  TRect client = GetClientRect();
  if (!client.Contains(TPoint{X, Y})) return -1;
  // Walks the cells along one axis, the fixed ones first and then those from the scroll position
  // on, with pos as the running left or top edge. Where two zones overlap the earlier cell wins.
  auto borderNear = [](const Axis& a, int32_t p) {
    int32_t pos = 0;
    auto check = [&](int32_t i) {
      int32_t s = a.Size(i);
      // A negative size marks a hidden cell: it has no border and takes no room. Size 0 passes, so
      // a cell dragged shut can be grabbed again.
      if (s < 0) return false;
      int32_t border = pos + s;  // first pixel of the line after cell i
      // With a size of 64 from position 0, a line of 1 and a zone of 3, the positions 61 to 67
      // hit.
      if (p >= border - kSizingZone && p < border + a.Line + kSizingZone) return true;
      pos += a.Extent(i);
      return false;
    };
    for (int32_t i = 0; i < a.Fixed; ++i)
      if (check(i)) return i;
    for (int32_t i = std::max(a.First, a.Fixed); i < a.Count() && pos < a.Client; ++i)
      if (check(i)) return i;
    return -1;
  };
  if ((options_ & goColSizing) && Y < ra.FixedExtent()) {
    int32_t i = borderNear(ca, X);
    if (i >= 0) {
      Vert = true;
      return i;
    }
  }
  if ((options_ & goRowSizing) && X < ca.FixedExtent()) {
    int32_t i = borderNear(ra, Y);
    if (i >= 0) {
      Vert = false;
      return i;
    }
  }
  return -1;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  lastMouse_ = TPoint{X, Y};
  pressedOnCurrent_ = false;
  if (Button == mbLeft && !(GetComponentState() & csDesigning)) {
    if (!IsActiveControl() && CanFocus()) {
      SetFocus();
      if (!self) return;
    }
    bool vert = false;
    // Tested before the cells, so that a press near a border in the fixed cells sizes instead of
    // starting a move.
    int32_t s = SizingHit(X, Y, vert);
    if (s >= 0) {
      state_ = vert ? gsColSizing : gsRowSizing;
      sizingIndex_ = s;
      // The border keeps its offset from the mouse: a press anywhere in the zone, or a move
      // that goes nowhere, leaves the size as it is.
      sizingOrigin_ = (vert ? X : Y) - (vert ? colWidths_ : rowHeights_)[static_cast<size_t>(s)];
      TCustomControl::MouseDown(Button, Shift, X, Y);
      return;
    }
    TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= 0) {
      bool fixedRow = cell.Y < fixedRows_, fixedCol = cell.X < fixedCols_;
      if (fixedRow && !fixedCol && (options_ & goColMoving) && cell.X >= fixedCols_) {
        state_ = gsColMoving;
        moveFrom_ = moveTo_ = cell.X;
      } else if (fixedCol && !fixedRow && (options_ & goRowMoving)) {
        state_ = gsRowMoving;
        moveFrom_ = moveTo_ = cell.Y;
      } else if (IsValidCell(cell.X, cell.Y)) {
        bool extend = (Shift & ssShift) && (options_ & goRangeSelect);
        // Must be noted before MoveCurrentTo changes cur_; MouseUp uses it to tell a click on the
        // cell that was already current from one that just selected it.
        pressedOnCurrent_ = cell == cur_ && !extend;
        if (editorShown_ && !(cell == cur_) && !(options_ & goAlwaysShowEditor)) HideEditor();
        if (!self) return;
        MoveCurrentTo(cell.X, cell.Y, !extend, true);
        if (!self) return;
        state_ = gsSelecting;
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  lastMouse_ = TPoint{X, Y};
  switch (state_) {
    case gsColSizing:
      // With a width of 64 pressed at X 100 the origin is 36, so moving to 110 gives 74. The floor
      // of 0 matters because a negative width would mean a hidden column.
      SetColWidths(sizingIndex_, std::max(0, X - sizingOrigin_));
      if (!self) return;
      break;
    case gsRowSizing:
      SetRowHeights(sizingIndex_, std::max(0, Y - sizingOrigin_));
      if (!self) return;
      break;
    case gsSelecting: {
      if (!(options_ & goRangeSelect) || !(Shift & ssLeft)) break;
      TGridCoord cell = MouseCoord(std::clamp(X, 0, std::max(0, GetClientWidth() - 1)),
                                   std::clamp(Y, 0, std::max(0, GetClientHeight() - 1)));
      // Dragging past the edge scrolls one step per move.
      int32_t c = cell.X, r = cell.Y;
      // These four tests override the cell under the mouse. With the current row at 7, a move
      // below the client area targets row 8, and one over the fixed rows targets row 6.
      if (Y >= GetClientHeight() && cur_.Y < GetRowCount() - 1) r = cur_.Y + 1;
      if (Y < RowAxis().FixedExtent() && cur_.Y > fixedRows_) r = cur_.Y - 1;
      if (X >= GetClientWidth() && cur_.X < GetColCount() - 1) c = cur_.X + 1;
      if (X < ColAxis().FixedExtent() && cur_.X > fixedCols_) c = cur_.X - 1;
      if (c < fixedCols_) c = cur_.X;
      if (r < fixedRows_) r = cur_.Y;
      if (IsValidCell(c, r) && !(TGridCoord{c, r} == cur_)) {
        // Once the drag has left the cell, coming back to it and releasing must not open the
        // editor.
        pressedOnCurrent_ = false;
        MoveCurrentTo(c, r, false, true);
        if (!self) return;
      }
      break;
    }
    case gsColMoving:
    case gsRowMoving: {
      TGridCoord cell = MouseCoord(X, Y);
      int32_t to = state_ == gsColMoving ? cell.X : cell.Y;
      int32_t fixed = state_ == gsColMoving ? fixedCols_ : fixedRows_;
      // Fixed cells and misses are ignored, so the last valid target stands when the mouse leaves
      // the cells.
      if (to >= fixed) moveTo_ = to;
      break;
    }
    case gsNormal: {
      bool vert = false;
      int32_t s = SizingHit(X, Y, vert);
      SetCursor(s >= 0 ? (vert ? crHSplit : crVSplit) : crDefault);
      break;
    }
    default: break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  lastMouse_ = TPoint{X, Y};
  TGridState st = state_;
  // Reset before the work below, so code run by the move or by the editor already finds the grid
  // out of the gesture. Sizing needs no case here, as MouseMove has applied each size already.
  state_ = gsNormal;
  if (Button == mbLeft) {
    switch (st) {
      case gsColMoving:
        if (moveTo_ != moveFrom_) MoveColumn(moveFrom_, moveTo_);
        if (!self) return;
        break;
      case gsRowMoving:
        if (moveTo_ != moveFrom_) MoveRow(moveFrom_, moveTo_);
        if (!self) return;
        break;
      case gsSelecting:
        // A click on the current cell (not a drag) starts editing it.
        if (pressedOnCurrent_ && MouseCoord(X, Y) == cur_ && !editorShown_ && CanEditShow()) {
          ShowEditor();
          if (!self) return;
        }
        break;
      default: break;
    }
  }
  pressedOnCurrent_ = false;
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  TComponentRef<TControl> self(this);
  bool handled = TCustomControl::DoMouseWheelDown(Shift, MousePos);
  // True is also the answer when the grid was destroyed, which ends the handling without reading
  // cur_.
  if (!self || handled) return true;
  // Each notch moves the current row, as the keyboard does; the view follows it.
  if (IsValidCell(cur_.X, cur_.Y)) MoveBy(0, 1, 0);
  return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  TComponentRef<TControl> self(this);
  bool handled = TCustomControl::DoMouseWheelUp(Shift, MousePos);
  if (!self || handled) return true;
  // A Shift state of 0 means the wheel never extends the range, even with Shift held.
  if (IsValidCell(cur_.X, cur_.Y)) MoveBy(0, -1, 0);
  return true;
}

} // namespace vek
