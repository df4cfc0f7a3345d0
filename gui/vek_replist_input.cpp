// TReportListView input: header clicks that sort, check boxes toggled by mouse, row
// selection with Shift and Ctrl, the double click on a header border, keys, and the in-place
// editor's texts.
#include <algorithm>

#include "gui/vek_replist.h"
#include "platform/controls/messages.h"
#include "platform/grids/inplaceedit.h"

namespace vek {

namespace {
constexpr uint8_t kSelBit = 0x80;
} // namespace

void TReportListView::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  lastMouse_ = TPoint{X, Y};
  TDrawGrid::MouseMove(Shift, X, Y);
}

void TReportListView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TReportListView> self(this);
  lastMouse_ = TPoint{X, Y};  // a double click comes without a move in between
  // The second press of a double click on a header border arrives after DblClick sized the
  // column, so it now lies inside a column: it must not sort that one.
  const bool afterSizing = (Shift & ssDouble) && sizedByDblClick_;
  sizedByDblClick_ = false;
  TDrawGrid::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft || X <= 0 || X >= GetGridWidth() || Y <= 0 || Y >= GetGridHeight()) return;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (col < 0 || row < 0) return;
  TStringArray& st = data_->Store();

  if (ColumnHeaderRow(row)) {
    const TRect cell = CellRect(col, row);
    if (!sortEnabled_ || afterSizing || X - cell.Left <= 4 || cell.Right - X <= 4) return;
    const TCursor before = Screen->GetCursor();
    Screen->SetCursor(crHourGlass);
    // The selected data row stays selected: remember it by its unsorted index.
    const int32_t selData = SelectionHidden() ? 0 : DataRowOfGridRow(GetRow());
    const int32_t unsorted = selData >= 1 && selData <= GetNrOfRows() ? st.GetSortOrder(selData) : 0;
    data_->SetHeaderSortToggle(!data_->GetHeaderSortToggle());
    Sort(col + 1, GetSortColumnSec(), data_->GetHeaderSortToggle());
    if (unsorted > 0)
      for (int32_t d = 1; d <= GetNrOfRows(); ++d)
        if (st.GetSortOrder(d) == unsorted) {
          TGridRect sel = GetSelection();
          const int32_t g = GridRowOfDataRow(d);
          SetSelection(TGridRect{sel.Left, g, sel.Right, g});
          break;
        }
    Screen->SetCursor(before);
    return;
  }

  {
    TPaintPause pause(*this);
    const TGridOptions opt = GetOptions();
    const TGridOptions want = GetColumnEditable(col + 1) ? (opt | goEditing) : (opt & ~goEditing);
    if (want != opt) SetOptions(want);
    const int32_t r = row >= GetFixedRows() ? DataRowOfGridRow(row) : 0;
    const int32_t c = col + 1;
    if (r >= 1 && r <= GetNrOfRows() && GetCheckedCol(c) && !roCheckmarks_ && X - CellRect(col, row).Left < 18) {
      std::string s = st.GetString(c, r);
      if (!s.empty() || showEmptyCheckBoxes_) {
        const bool now = !data_->GetElemChecked(c, r);
        if (s.empty())
          s = "X";
        else
          s[0] = now ? 'X' : ' ';
        st.SetString(c, r, s);
        if (OnCheckedChange) OnCheckedChange(this, now, c, r);
      }
    }
    const int32_t s = SelectionHidden() ? 0 : DataRowOfGridRow(GetRow());
    const bool valid = s >= 1 && s <= GetNrOfRows();
    if (rowSelectMode_ == 1) {
      SetAllRowMarks(false);
      if (valid) st.SetRowAttrib(s, st.GetRowAttrib(s) | kSelBit);
      ChangedSelection();
    } else if (rowSelectMode_ == 2) {
      if (valid) {
        if (Shift & ssShift) {
          const int32_t a = std::clamp(anchorRow_, 1, GetNrOfRows());
          for (int32_t k = std::min(a, s); k <= std::max(a, s); ++k) st.SetRowAttrib(k, st.GetRowAttrib(k) | kSelBit);
        } else {
          anchorRow_ = s;
          if ((Shift & ssCtrl) || !useCtrlForMultiSel_) {
            st.SetRowAttrib(s, st.GetRowAttrib(s) ^ kSelBit);
          } else {
            SetAllRowMarks(false);
            st.SetRowAttrib(s, st.GetRowAttrib(s) | kSelBit);
          }
        }
      }
      ChangedSelection();
    }
  }
}

void TReportListView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TReportListView> self(this);
  TDrawGrid::MouseUp(Button, Shift, X, Y);
  if (!self || rowSelectMode_ != 2) return;
  if (X > GetGridWidth() || (Y > GetGridHeight() && Button == mbLeft)) {
    {
      TPaintPause pause(*this);
      SetAllRowMarks(false);
    }
    ChangedSelection();
  }
}

void TReportListView::DblClick() {
  const int32_t X = lastMouse_.X, Y = lastMouse_.Y;
  int32_t col = -1, row = -1;
  MouseToCell(X, Y, col, row);
  if (Y < GetGridHeight() && columnHeadersVisible_ && row >= 0 && ColumnHeaderRow(row)) {
    const TRect cell = CellRect(col, row);
    if (X - cell.Left < 5 || cell.Right - X <= 4) {
      int32_t k = X >= (cell.Left + cell.Right) / 2 ? col + 1 : col;
      while (k > 1 && GetColWidths(k) <= 0) --k;
      AutoColWidth(k, true, 0);
      sizedByDblClick_ = true;
    }
    return;
  }
  TDrawGrid::DblClick();
}

void TReportListView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TReportListView> self(this);
  const uint16_t k = Key;
  TDrawGrid::KeyDown(Key, Shift);
  if (!self) return;
  switch (k) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      {
        TPaintPause pause(*this);
        SetAllRowMarks(false);
        const int32_t s = SelectionHidden() ? 0 : DataRowOfGridRow(GetRow());
        // Only an existing data row is marked (a grid without data rows has none current).
        if (s >= 1 && s <= GetNrOfRows())
          data_->Store().SetRowAttrib(s, data_->Store().GetRowAttrib(s) | kSelBit);
      }
      ChangedSelection();
      break;
    }
    default: break;
  }
}

void TReportListView::KeyPress(char& Key) {
  TComponentRef<TReportListView> self(this);
  TDrawGrid::KeyPress(Key);
  if (!self) return;
  if (autoAdvance_ && (Key == 0 || Key == '\r')) {
    uint16_t down = VK_DOWN;
    KeyDown(down, 0);
  }
}

bool TReportListView::SelectCell(int32_t ACol, int32_t ARow) {
  const TGridOptions opt = GetOptions();
  const TGridOptions want = (ARow != 0 && GetColumnEditable(ACol + 1)) ? (opt | goEditing) : (opt & ~goEditing);
  if (want != opt) SetOptions(want);
  return TDrawGrid::SelectCell(ACol, ARow);
}

bool TReportListView::CanEditShow() {
  // Whole rows are selected, but the editor still goes to the cell that was clicked, and only
  // in an editable column of an existing data row.
  const int32_t r = DataRowOfGridRow(GetRow());
  return (GetOptions() & goEditing) && GetColumnEditable(GetCol() + 1) && r >= 1 && r <= GetNrOfRows() &&
         !SelectionHidden();
}

std::string TReportListView::GetEditText(int32_t ACol, int32_t ARow) {
  const int32_t c = ACol + 1, r = DataRowOfGridRow(ARow);
  // A password column is edited behind the edit box's password character: the text is never
  // shown in clear.
  if (TInplaceEdit* e = GetInplaceEditor()) e->SetPasswordChar(GetColumnIsPwd(c) ? '*' : '\0');
  std::string v = data_->GetStoredElem(c, r);
  if (GetCheckedCol(c) && !v.empty()) v.erase(0, 1);
  if (OnGetEditText) OnGetEditText(this, ACol, r, v);
  return v;
}

void TReportListView::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
  const int32_t c = ACol + 1, r = DataRowOfGridRow(ARow);
  std::string s = Value;
  if (GetCheckedCol(c)) {
    const std::string old = data_->GetStoredElem(c, r);
    s = ((old.empty() || old[0] == ' ') ? " " : "X") + Value;
  }
  if (s.size() > 255) s.resize(255);
  data_->Store().SetString(c, r, s);
  TCustomGrid::SetEditText(c, r, Value);
  if (OnSetEditText) OnSetEditText(this, ACol, r, Value);
}

void TReportListView::TopLeftChanged() {
  Invalidate();
  TDrawGrid::TopLeftChanged();
}

} // namespace vek
