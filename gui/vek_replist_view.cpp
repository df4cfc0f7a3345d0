// TReportListView: construction, properties, columns, selection, rows, files and Assign.
// Painting is in vek_replist_paint.cpp, mouse and keys in vek_replist_input.cpp, the row
// editor in vek_replist_editor.cpp.
#include <algorithm>
#include <new>

#include "gui/vek_replist.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/textfile.h"

namespace vek {

namespace {
// Presents a string table on a draw grid: data_ holds the cells, the base grid shows them, and
// three arrays indexed by column minus 1 hold alignment, editable and password flags. Callers
// count rows and columns from 1, while grid columns start at 0 and header rows lie above the data.
// Changes of size go to data_ first; UpdateGridSize and SetHeaderHeights then fit the grid to it.
// WireData leads changes in the store back to Changed and RepaintNow. The arrays must never be
// shorter than the column count, because the getters check only that count.
constexpr uint8_t kSelBit = 0x80;
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TReportListView::TReportListView(TComponent* AOwner) : TDrawGrid(AOwner) {
  suppressPaint_ = true;
  data_ = std::make_unique<TRLData>(nullptr);
  SetDefaultDrawing(false);
  SetFixedCols(0);
  SetFixedRows(1);
  TDrawGrid::SetFixedColor(static_cast<TColor>(0xFF00000F));
  // The new table takes over the grid's initial size, less the one header row: a grid of 5 rows
  // gives 4 data rows.
  data_->SetNrCols(GetColCount());
  data_->SetNrRows(GetRowCount() - 1);
  SizeColumnArrays(data_->GetNrOfColumns(), "failed to initialize table editor (out of memory)");
  // Comes after the arrays are sized, because the callbacks installed here look columns up in
  // them.
  WireData();
  SetOptions(goFixedVertLine | goFixedHorzLine | goColSizing | goRowSelect | goThumbTracking);
  UpdateGridSize();
  SetHeaderHeights();
  TDrawGrid::SetTopRow(1);
  suppressPaint_ = false;
}

TReportListView::~TReportListView() = default;

// The lambdas read the view's events when they are called, so a handler assigned later still takes
// effect. Assign runs this again after copying the data, so that the callbacks lead to this view.
void TReportListView::WireData() {
  TStringArray& st = data_->Store();
  // Changed runs even while painting is suppressed; only RepaintNow looks at suppressPaint_. Code
  // that changes many attributes has to detach this handler to avoid one event per change.
  st.OnChange = [this](TObject*) {
    Changed();
    RepaintNow();
  };
  auto percent = [this](TObject*, int32_t p) {
    if (OnPercentDone) OnPercentDone(this, p);
  };
  st.OnPercentDone = percent;
  data_->OnPercentDone = percent;
  st.OnBeforeSortExchange = [this](TObject*, int32_t a, int32_t b) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, a, b);
  };
  data_->OnBeforeHTMLExport = [this](TObject*, std::string& Text, int32_t Col, int32_t Row) {
    if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
  };
  data_->IsColumnMasked = [this](int32_t c) { return GetColumnIsPwd(c); };
  data_->ColumnAttributes = [this](int32_t c) { return ColumnLook(c); };
  data_->OnReadColumnAttributes = [this](int32_t c, const std::string& a) { ReadColumnLook(c, a); };
}

// Brings the three look arrays to n entries. Existing columns keep their look and new ones become
// left-justified, not editable and not masked: going from 3 to 5 columns fills indexes 3 and 4.
// Running out of memory surfaces as EVEKRepListError with the given text.
void TReportListView::SizeColumnArrays(int32_t n, const char* Failure) {
  try {
    const size_t old = colAlign_.size();
    colAlign_.resize(static_cast<size_t>(n), taLeftJustify);
    colEditable_.resize(static_cast<size_t>(n), false);
    colPwd_.resize(static_cast<size_t>(n), false);
    for (size_t i = old; i < static_cast<size_t>(n); ++i) {
      colAlign_[i] = taLeftJustify;
      colEditable_[i] = false;
      colPwd_[i] = false;
    }
  } catch (const std::bad_alloc&) {
    throw EVEKRepListError(InstanceMessage(GetName(), Failure));
  }
}

void TReportListView::RepaintNow() {
  if (!suppressPaint_) Repaint();
}

void TReportListView::UpdateGridSize() {
  const int32_t h = CountHeadRows();
  // At least one row stays below the headers even without data: with two header rows and no data
  // rows the grid gets 3 rows. MouseCell has to discount that blank row.
  SetRowCount(std::max(h + GetNrOfRows(), h + 1));
  SetFixedRows(h);
  SetColCount(GetNrOfColumns());
  SetFixedCols(fixedFirstColumn_ ? 1 : 0);
}

int32_t TReportListView::HeaderRowHeight() {
  TCanvas& c = GetCanvas();
  c.SetFont(GetFont());
  // The sample text has both a descender and a tall capital, so the height suits mixed text; 6
  // pixels are added to it. The control's font stays selected on the canvas.
  return c.TextHeight("gM") + 6;
}

void TReportListView::SetHeaderHeights() {
  const int32_t hh = HeaderRowHeight();
  for (int32_t r = 0; r < CountHeadRows(); ++r) SetRowHeights(r, hh);
}

void TReportListView::Changed() {
  if (OnChange) OnChange(this);
}
void TReportListView::ChangedSetup() {
  if (OnChangeSetup) OnChangeSetup(this);
}
void TReportListView::ChangedSelection() {
  if (OnSelectedChange) OnSelectedChange(this);
}

// ---------------------------------------------------------------------------------------------
// Sizes and headers

void TReportListView::SetNrRows(int32_t n) {
  // The data must have the new count before UpdateGridSize, which reads it back through
  // GetNrOfRows.
  data_->SetNrRows(n);
  // The selection goes back to the first cell before the grid is resized, so it cannot refer to
  // rows that are about to disappear.
  SetSelection(TGridRect{0, 0, 0, 0});
  UpdateGridSize();
  SetHeaderHeights();
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetNrCols(int32_t n) {
  const int32_t oldCount = GetColCount();
  // Read before the resize: added columns take the width of the column that was last until now, or
  // the default width if there was none.
  const int32_t w = oldCount > 0 ? TDrawGrid::GetColWidths(oldCount - 1) : GetDefaultColWidth();
  data_->SetNrCols(n);
  SizeColumnArrays(GetNrOfColumns(), "not enough memory on heap");
  UpdateGridSize();
  // Starts at the old last column, which just gets its own width again. Going from 3 to 5 columns
  // sets grid columns 2, 3 and 4; when columns are removed the loop does not run.
  for (int32_t g = std::max(oldCount - 1, 0); g < GetColCount(); ++g) TDrawGrid::SetColWidths(g, w);
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetCommonHeader(const std::string& S) {
  if (S == data_->GetCommonHeader()) return;
  data_->SetCommonHeader(S);
  Changed();
  RepaintNow();
}

void TReportListView::SetCommonHeaderVisible(bool v) {
  if (v == commonHeaderVisible_) return;
  commonHeaderVisible_ = v;
  UpdateGridSize();
  // Showing or hiding a header shifts the line between header and data rows. The top two rows go
  // back to the default height first, otherwise a former header row would keep its header height
  // as a data row. SetHeaderHeights then sets the rows that are still headers.
  for (int32_t r = 0; r < std::min(2, GetRowCount()); ++r) SetRowHeights(r, GetDefaultRowHeight());
  SetHeaderHeights();
  Changed();
  RepaintNow();
}

void TReportListView::SetColumnHeadersVisible(bool v) {
  if (v == columnHeadersVisible_) return;
  columnHeadersVisible_ = v;
  UpdateGridSize();
  for (int32_t r = 0; r < std::min(2, GetRowCount()); ++r) SetRowHeights(r, GetDefaultRowHeight());
  SetHeaderHeights();
  Changed();
  RepaintNow();
}

void TReportListView::SetCommonHeaderAlignment(TAlignment v) {
  if (v == commonHeaderAlignment_) return;
  commonHeaderAlignment_ = v;
  Changed();
  RepaintNow();
}

void TReportListView::SetFixedFirstColumn(bool v) {
  fixedFirstColumn_ = v;
  SetFixedCols(v ? 1 : 0);
  Changed();
  RepaintNow();
}

void TReportListView::SetDefaultColWidth(int32_t w) {
  TDrawGrid::SetDefaultColWidth(w);
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetDefaultRowHeight(int32_t h) {
  TDrawGrid::SetDefaultRowHeight(h);
  SetHeaderHeights();
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetLeftCol(int32_t v) {
  // Converts from a column counted from 1 to a grid column: 4 becomes 3. With a fixed first
  // column, 1 would become grid column 0, so the lower bound moves it to 1.
  v = std::min(v, GetNrOfColumns());
  // The grid keeps its left column among the scrollable ones.
  TDrawGrid::SetLeftCol(std::max(v - 1, GetFixedCols()));
}

void TReportListView::SetTopRow(int32_t v) {
  // v is a grid row, headers included. With 2 header rows and 10 data rows the accepted range is 2
  // to 11; with no data it shrinks to row 2 alone.
  const int32_t h = CountHeadRows();
  // Clamped to the scrollable rows: a value at the header rows would make the grid scroll a
  // fixed row, one past the data a row that does not exist.
  v = std::clamp(v, h, h + std::max(GetNrOfRows() - 1, 0));
  TDrawGrid::SetTopRow(std::max(v, GetFixedRows()));
}

void TReportListView::SetColorColumnHd(TColor c) {
  if (c == GetFixedColor()) return;
  SetFixedColor(c);
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetEmptyMessage(const std::string& S) {
  if (S == emptyMessage_) return;
  emptyMessage_ = S;
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetColorEmptyMsg(TColor c) {
  if (c == colorEmptyMsg_) return;
  colorEmptyMsg_ = c;
  RepaintNow();
  ChangedSetup();
}

void TReportListView::SetInterRowIndi(int32_t r) {
  if (r == interRowIndi_) return;
  interRowIndi_ = r;
  RepaintNow();
}

void TReportListView::SetShowEmptyCheckBoxes(bool v) {
  if (v == showEmptyCheckBoxes_) return;
  showEmptyCheckBoxes_ = v;
  RepaintNow();
}

void TReportListView::SetROCheckmarks(bool v) {
  if (v == roCheckmarks_) return;
  roCheckmarks_ = v;
  RepaintNow();
}

void TReportListView::SetSuppressPaint(bool v) {
  if (v == suppressPaint_) return;
  suppressPaint_ = v;
  // Nothing was drawn while painting was suppressed, so one repaint brings the display up to date.
  if (!v) RepaintNow();
}

void TReportListView::SetEnabled(bool Value) {
  enabled_ = Value;
  TDrawGrid::SetEnabled(Value);
  Refresh();
}

void TReportListView::SetRowSelectMode(int32_t m) {
  // Values outside 0 to 2 are pulled to the nearest end. Mode 2 keeps the row marks as they are;
  // modes 0 and 1 clear them and report the selection as changed even if no row was marked.
  rowSelectMode_ = std::clamp(m, 0, 2);
  if (rowSelectMode_ == 2) return;
  {
    TPaintPause pause(*this);
    SetAllRowMarks(false);
    if (rowSelectMode_ == 0)
      SetSelection(TGridRect{GetNrOfColumns() + 1, GetNrOfRows() + 1, GetNrOfColumns() + 1, GetNrOfRows() + 1});
  }
  ChangedSelection();
}

// ---------------------------------------------------------------------------------------------
// Columns

void TReportListView::SetColName(int32_t c, const TNameStrType& Name) {
  if (c < 1 || c > GetNrOfColumns()) return;
  data_->SetColName(c, Name);
  Changed();
  RepaintNow();
}

void TReportListView::SetColumnFormat(int32_t c, const TColFmtString& Fmt) {
  if (c < 1 || c > GetNrOfColumns()) return;
  data_->SetColumnFormat(c, Fmt);
  Changed();
  RepaintNow();
}

void TReportListView::SetCheckedCol(int32_t c, bool On) {
  data_->SetCheckedCol(c, On);
  Changed();
  RepaintNow();
}

TAlignment TReportListView::GetColAlignment(int32_t c) const {
  // The range test comes before the array access, so column 0 or a column past the end yields the
  // plain look instead of reading outside the array.
  return c >= 1 && c <= GetNrOfColumns() ? colAlign_[static_cast<size_t>(c - 1)] : taLeftJustify;
}

void TReportListView::SetColAlignment(int32_t c, TAlignment a) {
  if (c < 1 || c > GetNrOfColumns() || colAlign_[static_cast<size_t>(c - 1)] == a) return;
  colAlign_[static_cast<size_t>(c - 1)] = a;
  Changed();
  RepaintNow();
}

bool TReportListView::GetColumnIsPwd(int32_t c) const {
  return c >= 1 && c <= GetNrOfColumns() && colPwd_[static_cast<size_t>(c - 1)];
}

void TReportListView::SetColumnIsPwd(int32_t c, bool v) {
  if (c < 1 || c > GetNrOfColumns() || colPwd_[static_cast<size_t>(c - 1)] == v) return;
  colPwd_[static_cast<size_t>(c - 1)] = v;
  Changed();
  RepaintNow();
}

bool TReportListView::GetColumnEditable(int32_t c) const {
  return c >= 1 && c <= GetNrOfColumns() && colEditable_[static_cast<size_t>(c - 1)];
}

void TReportListView::SetColumnEditable(int32_t c, bool v) {
  // Unlike alignment and password, this flag raises no OnChange and causes no repaint.
  if (c >= 1 && c <= GetNrOfColumns()) colEditable_[static_cast<size_t>(c - 1)] = v;
}

void TReportListView::SetColWidths(int32_t c, int32_t w) {
  if (c >= 1 && c <= GetNrOfColumns()) TDrawGrid::SetColWidths(c - 1, w);
  ChangedSetup();
}

// Fits the column to its widest text by measuring every row in the control's font, so the cost
// grows with the row count. The result goes through SetColWidths, which raises OnChangeSetup.
void TReportListView::AutoColWidth(int32_t c, bool IncludeHeader, int32_t Extra) {
  if (c < 1 || c > GetNrOfColumns()) return;
  TCanvas& cv = GetCanvas();
  cv.SetFont(GetFont());
  const bool italic = GetFont().GetStyle().Contains(fsItalic);
  const bool checked = GetCheckedCol(c);
  // Room beyond the text itself: 16 pixels in a checkmark column and 2 for an italic font, so 18
  // when both apply.
  const int32_t indent = (checked ? 16 : 0) + (italic ? 2 : 0);
  int32_t w = 0;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r) {
    // A password column is measured by a fixed mask, so its width does not depend on the stored
    // text.
    std::string s = GetColumnIsPwd(c) ? std::string("******") : data_->GetStoredElem(c, r);
    // In a checkmark column the first stored character is not measured as text; the indent above
    // provides its room.
    if (checked && !GetColumnIsPwd(c) && !s.empty()) s.erase(0, 1);
    w = std::max(w, cv.TextWidth(s) + indent);
  }
  if (IncludeHeader) {
    const int32_t hindent = (c == GetSortColumn() ? 13 : 0) + (italic ? 2 : 0);
    w = std::max(w, cv.TextWidth(GetColName(c)) + hindent);
  }
  // A widest text of 40 pixels with Extra 0 gives 49. The floor of 4 matters when a negative Extra
  // outweighs the text.
  SetColWidths(c, std::max(w + Extra + 9, 4));
}

// Gives column c the client width left over by the other columns. With a client width of 400, a
// Margin of 10 and 300 taken by the others it becomes 90 pixels wide, and it never gets less than
// 16.
void TReportListView::ExpandColWidth(int32_t c, int32_t Margin) {
  if (c >= 1 && c <= GetNrOfColumns()) {
    int32_t others = 0;
    for (int32_t k = 1; k <= GetNrOfColumns(); ++k)
      if (k != c) others += std::max(GetColWidths(k), 0);
    // Calls the grid's setter directly, because the view's own SetColWidths would raise
    // OnChangeSetup a second time.
    TDrawGrid::SetColWidths(c - 1, std::max(GetClientWidth() - Margin - others, 16));
  }
  ChangedSetup();
}

// ---------------------------------------------------------------------------------------------
// Cells

void TReportListView::SetAllCheckmarksOfCol(int32_t c, bool v) {
  TPaintPause pause(*this);
  data_->SetAllCheckmarksOfCol(c, v);
}

void TReportListView::InvertAllCheckmarksOfCol(int32_t c) {
  TPaintPause pause(*this);
  data_->InvertAllCheckmarksOfCol(c);
}

void TReportListView::Fill(const std::string& S) {
  TPaintPause pause(*this);
  data_->Fill(S);
}

void TReportListView::Clear() {
  {
    TPaintPause pause(*this);
    data_->Clear();
    // The arrays are refilled, not resized, so they keep one entry for each column.
    std::fill(colAlign_.begin(), colAlign_.end(), taLeftJustify);
    std::fill(colPwd_.begin(), colPwd_.end(), false);
    std::fill(colEditable_.begin(), colEditable_.end(), false);
  }
  // Stands outside the block because RepaintNow does nothing while painting is suppressed, so the
  // pause has to end first.
  RepaintNow();
}

// ---------------------------------------------------------------------------------------------
// Sorting

void TReportListView::Sort(int32_t Col, int32_t ColSec, bool Ascending) {
  {
    TPaintPause pause(*this);
    data_->Sort(Col, ColSec, Ascending);
  }
  RepaintNow();
}

void TReportListView::UnSort() {
  {
    TPaintPause pause(*this);
    data_->UnSort();
  }
  RepaintNow();
}

void TReportListView::SetSortColumnSec(int32_t c) {
  // Accepts -1 and 0 besides real columns. Any other value is dropped, though OnChangeSetup is
  // still raised.
  if (c >= -1 && c <= GetNrOfColumns()) data_->SetSortColumnSec(c);
  ChangedSetup();
}

// ---------------------------------------------------------------------------------------------
// Selection

bool TReportListView::GetRowSelect(int32_t r) const {
  // The range is tested first, so the store is asked only about rows that exist; any other row
  // counts as not selected.
  return r >= 1 && r <= GetNrOfRows() && (data_->Store().GetRowAttrib(r) & kSelBit);
}

void TReportListView::SetRowSelect(int32_t r, bool On) {
  if (r < 1 || r > GetNrOfRows()) return;
  {
    TPaintPause pause(*this);
    const uint8_t a = data_->Store().GetRowAttrib(r);
    // Only the selection bit changes and the other seven keep their values: 0x05 becomes 0x85 when
    // selected and 0x05 again when deselected.
    data_->Store().SetRowAttrib(r, On ? (a | kSelBit) : (a & ~kSelBit));
  }
  // Raised after the pause has ended, and also when the row already had the requested state.
  ChangedSelection();
}

bool TReportListView::GetColSelect(int32_t c) const {
  return c >= 1 && c <= GetNrOfColumns() && (data_->Store().GetColAttrib(c) & kSelBit);
}

void TReportListView::SetColSelect(int32_t c, bool On) {
  if (c < 1 || c > GetNrOfColumns()) return;
  {
    TPaintPause pause(*this);
    const uint8_t a = data_->Store().GetColAttrib(c);
    data_->Store().SetColAttrib(c, On ? (a | kSelBit) : (a & ~kSelBit));
  }
  ChangedSelection();
}

int32_t TReportListView::FirstSelectedRow() const {
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    if (GetRowSelect(r)) return r;
  // Rows count from 1, so 0 can stand for no selected row.
  return 0;
}

int32_t TReportListView::FirstSelectedColumn() const {
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c)
    if (GetColSelect(c)) return c;
  return 0;
}

// Counts by scanning the rows on each call, since no running total is kept; avoid calling it
// inside a loop over rows.
int32_t TReportListView::NumSelectedRows() const {
  int32_t n = 0;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r) n += GetRowSelect(r) ? 1 : 0;
  return n;
}

int32_t TReportListView::NumSelectedColumns() const {
  int32_t n = 0;
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c) n += GetColSelect(c) ? 1 : 0;
  return n;
}

// Marks or unmarks every row without telling anyone: the store's OnChange is set aside so that the
// loop does not raise an event and a repaint per row. The callers here raise ChangedSelection once
// afterwards, and a new caller has to do the same.
void TReportListView::SetAllRowMarks(bool On) {
  TStringArray& st = data_->Store();
  TNotifyEvent keep = std::move(st.OnChange);
  st.OnChange = nullptr;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r) {
    const uint8_t a = st.GetRowAttrib(r);
    st.SetRowAttrib(r, On ? (a | kSelBit) : (a & ~kSelBit));
  }
  // Puts the handler back; without this, later edits in the store would no longer reach OnChange
  // or the screen.
  st.OnChange = std::move(keep);
}

// The column counterpart of SetAllRowMarks, with the same duty for the caller to report the
// change.
void TReportListView::SetAllColMarks(bool On) {
  TStringArray& st = data_->Store();
  TNotifyEvent keep = std::move(st.OnChange);
  st.OnChange = nullptr;
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c) {
    const uint8_t a = st.GetColAttrib(c);
    st.SetColAttrib(c, On ? (a | kSelBit) : (a & ~kSelBit));
  }
  st.OnChange = std::move(keep);
}

void TReportListView::SelectAllRows() {
  { TPaintPause pause(*this); SetAllRowMarks(true); }
  ChangedSelection();
}
void TReportListView::DeselectAllRows() {
  { TPaintPause pause(*this); SetAllRowMarks(false); }
  ChangedSelection();
}
void TReportListView::SelectAllColumns() {
  { TPaintPause pause(*this); SetAllColMarks(true); }
  ChangedSelection();
}
void TReportListView::DeselectAllColumns() {
  { TPaintPause pause(*this); SetAllColMarks(false); }
  ChangedSelection();
}

// Turns a mouse position into table coordinates. Col counts from 1 and is 0 outside the grid. Row
// is a data row, 0 for none, -1 on the column headers or -2 on the common header. Grid row 0 is
// the common header only while that header is visible.
void TReportListView::MouseCell(int32_t X, int32_t Y, int32_t& Col, int32_t& Row) const {
  int32_t gc = -1, gr = -1;
  MouseToCell(X, Y, gc, gr);
  Col = gc >= 0 ? gc + 1 : 0;
  if (gr < 0)
    Row = 0;
  else if (gr >= GetFixedRows())
    Row = DataRowOfGridRow(gr);
  else
    Row = (commonHeaderVisible_ && gr == 0) ? -2 : -1;
  // Catches the blank row that UpdateGridSize keeps under the headers of an empty table.
  if (Row > GetNrOfRows()) Row = 0;
}

// ---------------------------------------------------------------------------------------------
// Rows

int32_t TReportListView::AddRow() {
  SetNrRows(GetNrOfRows() + 1);
  return GetNrOfRows();
}

// Returns the row where the new one ended up. A Row from 1 to the row count inserts there; a
// larger one appends a single row, so 9 in a table of 5 rows gives 6. A Row below 1 adds nothing
// and comes back unchanged.
int32_t TReportListView::InsertRow(int32_t Row) {
  {
    TPaintPause pause(*this);
    if (Row >= 1 && Row <= GetNrOfRows()) {
      data_->Store().InsertRow(Row);
      // The store grew by the row; the data's count follows without a second resize.
      data_->SetNrRows(data_->Store().GetNrOfRows());
      SetSelection(TGridRect{0, 0, 0, 0});
      UpdateGridSize();
      SetHeaderHeights();
      ChangedSetup();
    } else if (Row > GetNrOfRows()) {
      Row = AddRow();
    }
    // The rows may no longer be in sorted order, so the remembered sort columns must not claim it.
    data_->ForgetSortColumns();
  }
  return Row;
}

void TReportListView::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > GetNrOfRows()) return;
  TPaintPause pause(*this);
  if (GetNrOfRows() > 1) {
    data_->Store().RemoveRow(Row);
    data_->SetNrRows(GetNrOfRows() - 1);
    UpdateGridSize();
    ChangedSetup();
  } else {
    // The only remaining row is not taken out of the store. Its cells are emptied, column 0
    // included, and the row count goes to 0.
    for (int32_t c = 0; c <= GetNrOfColumns(); ++c) data_->Store().SetString(c, Row, "");
    SetNrRows(0);
  }
}

void TReportListView::RemoveEmptyRows() {
  TPaintPause pause(*this);
  // Works from the bottom up because a removal moves the later rows up by one. If rows 3 and 4
  // were both empty, going down would remove 3, find the old row 4 in its place and step past it.
  for (int32_t r = GetNrOfRows(); r >= 1; --r) {
    bool empty = true;
    // Column 0 counts as well, so a row with text only there is kept.
    for (int32_t c = 0; c <= GetNrOfColumns() && empty; ++c) empty = GetElem(c, r).empty();
    if (empty) RemoveRow(r);
  }
}

// ---------------------------------------------------------------------------------------------
// Files: the look of a column travels in its colname element

std::string TReportListView::ColumnLook(int32_t c) const {
  static const char* const kAlign[] = {"l", "r", "c"};
  // Writes the form ReadColumnLook searches for, so both must change together. The letters follow
  // the order of the TAlignment values, and the remainder keeps the index within the three
  // entries. A right-justified password column gives align="r" password="1".
  std::string s = std::string("align=\"") + kAlign[GetColAlignment(c) % 3] + "\"";
  if (GetColumnIsPwd(c)) s += " password=\"1\"";
  // False flags are left out, as the reader takes a missing attribute for false.
  if (GetColumnEditable(c)) s += " editable=\"1\"";
  return s;
}

void TReportListView::ReadColumnLook(int32_t c, const std::string& Attributes) {
  if (c == 0) {  // a document begins: columns without a colname element get the plain look
    std::fill(colAlign_.begin(), colAlign_.end(), taLeftJustify);
    std::fill(colPwd_.begin(), colPwd_.end(), false);
    std::fill(colEditable_.begin(), colEditable_.end(), false);
    return;
  }
  // Checked against the array length and not the column count, because the XML readers enlarge the
  // arrays before the elements arrive.
  if (c < 1 || c > static_cast<int32_t>(colAlign_.size())) return;
  // Letter case does not matter, but the search is for the exact text, with double quotes and no
  // blanks around the equals sign.
  const std::string a = AnsiLowerCase(Attributes);
  auto has = [&](const char* attr) { return a.find(attr) != std::string::npos; };
  auto& al = colAlign_[static_cast<size_t>(c - 1)];
  // A missing or unknown alignment falls back to left. All three settings are overwritten, so
  // nothing from the column's earlier look remains.
  al = has("align=\"r\"") ? taRightJustify : has("align=\"c\"") ? taCenter : taLeftJustify;
  colPwd_[static_cast<size_t>(c - 1)] = has("password=\"1\"");
  colEditable_[static_cast<size_t>(c - 1)] = has("editable=\"1\"");
}


bool TReportListView::ReadFromXMLString(const std::string& Text, const std::string& DataID) {
  TStringStream s(Text);
  return ReadFromXMLStream(s, DataID);
}

bool TReportListView::ReadFromXMLStream(TStream& Stream, const std::string& DataID) {
  bool ok = false;
  {
    TPaintPause pause(*this);
    // The data announce the new column count before the colname elements come, so the look
    // arrays are sized as the elements are read (see OnReadColumnAttributes).
    SizeColumnArrays(std::max(TRLData::MaxFileColumns, GetNrOfColumns()), "not enough memory on heap");
    ok = data_->ReadFromXMLStream(Stream, DataID);
    // Cuts the arrays back from their enlarged size to the columns actually present. This and the
    // grid update also run when reading returned false, so the view matches whatever data_ holds
    // then.
    colAlign_.resize(static_cast<size_t>(GetNrOfColumns()));
    colPwd_.resize(static_cast<size_t>(GetNrOfColumns()));
    colEditable_.resize(static_cast<size_t>(GetNrOfColumns()));
    SetSelection(TGridRect{0, 0, 0, 0});
    UpdateGridSize();
    SetHeaderHeights();
  }
  ChangedSetup();
  return ok;
}

// Takes the same steps as ReadFromXMLStream, but reads from a text file the caller has opened and
// is left to close.
bool TReportListView::ReadFromOpenXMLFile(TTextFile& F, const std::string& DataID) {
  bool ok = false;
  {
    TPaintPause pause(*this);
    SizeColumnArrays(std::max(TRLData::MaxFileColumns, GetNrOfColumns()), "not enough memory on heap");
    ok = data_->ReadFromOpenXMLFile(F, DataID);
    colAlign_.resize(static_cast<size_t>(GetNrOfColumns()));
    colPwd_.resize(static_cast<size_t>(GetNrOfColumns()));
    colEditable_.resize(static_cast<size_t>(GetNrOfColumns()));
    SetSelection(TGridRect{0, 0, 0, 0});
    UpdateGridSize();
    SetHeaderHeights();
  }
  ChangedSetup();
  return ok;
}

bool TReportListView::LoadFromXMLFile(const std::string& FileName, const std::string& DataID) {
  TTextFile f(FileName);
  try {
    // Only a failure to open the file is turned into false here; an exception raised later while
    // reading goes on to the caller.
    f.Reset();
  } catch (const EInOutError&) {
    return false;
  }
  const bool ok = ReadFromOpenXMLFile(f, DataID);
  f.Close();
  return ok;
}

int32_t TReportListView::LoadLinesFromFile(int32_t FirstLine, int32_t MaxLines, const std::string& FileName) {
  int32_t n = 0;
  {
    TPaintPause pause(*this);
    n = data_->LoadLinesFromFile(FirstLine, MaxLines, FileName);
    // Plain lines bring no column look, so sizing after the load is enough here: columns that
    // remain keep their look and added ones start plain.
    SizeColumnArrays(GetNrOfColumns(), "not enough memory on heap");
    colAlign_.resize(static_cast<size_t>(GetNrOfColumns()));
    colPwd_.resize(static_cast<size_t>(GetNrOfColumns()));
    colEditable_.resize(static_cast<size_t>(GetNrOfColumns()));
    SetSelection(TGridRect{0, 0, 0, 0});
    UpdateGridSize();
    SetHeaderHeights();
  }
  ChangedSetup();
  return n;
}

// ---------------------------------------------------------------------------------------------
// Assign

void TReportListView::Assign(const TPersistent* Source) {
  const auto* s = dynamic_cast<const TReportListView*>(Source);
  // Another kind of source has none of the fields below, so the grid's own Assign deals with it.
  if (!s) {
    TDrawGrid::Assign(Source);
    return;
  }
  if (s == this) return;
  {
    TPaintPause pause(*this);
    autoAdvance_ = s->autoAdvance_;
    lastMouse_ = s->lastMouse_;
    anchorRow_ = s->anchorRow_;
    rowSelectMode_ = s->rowSelectMode_;
    sortEnabled_ = s->sortEnabled_;
    enabled_ = s->enabled_;
    // The base setter is called directly because the view's SetEnabled would also refresh in the
    // middle of the copy.
    TDrawGrid::SetEnabled(s->enabled_);
    showEmptyCheckBoxes_ = s->showEmptyCheckBoxes_;
    fixedFirstColumn_ = s->fixedFirstColumn_;
    interRowIndi_ = s->interRowIndi_;
    interRowColor_ = s->interRowColor_;
    interRowWidth_ = s->interRowWidth_;
    colorText_ = s->colorText_;
    colorBkgdNormal_ = s->colorBkgdNormal_;
    colorBkgdShaded_ = s->colorBkgdShaded_;
    rowColPattern_ = s->rowColPattern_;
    colorSelectedRow_ = s->colorSelectedRow_;
    colorSelectedRowText_ = s->colorSelectedRowText_;
    colorSelectedCol_ = s->colorSelectedCol_;
    colorSelectedColText_ = s->colorSelectedColText_;
    colorSelectedBoth_ = s->colorSelectedBoth_;
    colorSelectedBothText_ = s->colorSelectedBothText_;
    colorHigh_ = s->colorHigh_;
    colorHighText_ = s->colorHighText_;
    highLightBold_ = s->highLightBold_;
    highLightRow_ = s->highLightRow_;
    highLightColumn_ = s->highLightColumn_;
    commonHeaderAlignment_ = s->commonHeaderAlignment_;
    commonHeaderVisible_ = s->commonHeaderVisible_;
    columnHeadersVisible_ = s->columnHeadersVisible_;
    colorCommonHd_ = s->colorCommonHd_;
    colorCommonHdText_ = s->colorCommonHdText_;
    SetFixedColor(s->GetFixedColor());
    colorColumnHdText_ = s->colorColumnHdText_;
    // Both views now share the same handlers, which can tell them apart by the sender, since each
    // view passes itself.
    OnChange = s->OnChange;
    OnChangeSetup = s->OnChangeSetup;
    OnSelectedChange = s->OnSelectedChange;
    OnCheckedChange = s->OnCheckedChange;
    OnGetEditText = s->OnGetEditText;
    OnSetEditText = s->OnSetEditText;
    OnRequestEditFormat = s->OnRequestEditFormat;
    OnPercentDone = s->OnPercentDone;
    OnBeforeRenderCell = s->OnBeforeRenderCell;
    OnBeforeSortExchange = s->OnBeforeSortExchange;
    OnBeforeHTMLExport = s->OnBeforeHTMLExport;
    // The contents go into this view's own data object, so the two views do not share one.
    data_->Assign(s->data_.get());
    WireData();
    // Needs the header flags, the fixed column flag and the data copied above, as the grid size is
    // worked out from them.
    UpdateGridSize();
    SetHeaderHeights();
    SizeColumnArrays(GetNrOfColumns(), "not enough memory on heap");
    colAlign_ = s->colAlign_;
    colPwd_ = s->colPwd_;
    colEditable_ = s->colEditable_;
    suppressPaint_ = true;  // the source's own SuppressPaint comes into effect below
  }
  suppressPaint_ = s->suppressPaint_;
  RepaintNow();
}

// Turns the call round so that the copying code exists only in Assign.
void TReportListView::AssignTo(TPersistent* Dest) const {
  if (auto* d = dynamic_cast<TReportListView*>(Dest)) {
    d->Assign(this);
    return;
  }
  TDrawGrid::AssignTo(Dest);
}

} // namespace vek
