// TNTabEd: construction, the data table and its notifications, sizes, cells, names, sorting.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <numeric>

#include "gui/vek_ntabed.h"
#include "gui/vek_ntabed_internal.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/inplaceedit.h"

namespace vek {

namespace ntabed {

// Writes a double in the shortest form that reads back to exactly the same value, independent of
// locale: 0.1 gives "0.1" and 1e100 gives "1E+100". The 64-byte buffer is larger than any such
// text, so the result code of to_chars is not examined.
std::string FullPrecisionText(double Value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, Value);
  std::string s(buf, res.ptr);
  for (char& ch : s)
    if (ch == 'e') ch = 'E';
  return s;
}

} // namespace ntabed

namespace {
constexpr int32_t kRowNameWidth = 80;
constexpr int8_t kDefaultDecimals = 3;
} // namespace

// Two grid columns and one grid row are fixed at the start: column 0 holds the row names, column 1
// the row attributes, row 0 the column headings. The table therefore gets two columns and one row
// less than the grid; a 5 by 5 grid would give 3 columns and 4 rows of data.
TNTabEd::TNTabEd(TComponent* AOwner) : TCustomGrid(AOwner), copyBuffer_(1, 1) {
  ++updateLock_;
  SetFixedCols(2);
  SetFixedRows(1);
  TCustomGrid::SetColWidths(1, attribColWidth_);
  TCustomGrid::SetColWidths(0, kRowNameWidth);
  SetOptions(GetOptions() | goEditing);
  try {
    ownedData_ = std::make_unique<TDataTable>(GetColCount() - 2, GetRowCount() - 1);
    data_ = ownedData_.get();
    decPlaces_.assign(static_cast<size_t>(GetColCount() - 2), kDefaultDecimals);
  } catch (const std::bad_alloc&) {
    // The members are put back to a consistent empty state before the allocation failure is passed
    // on as the editor's own exception type, with the instance name in its message.
    ownedData_.reset();
    data_ = nullptr;
    throw EVEKNTabedError(InstanceMessage(GetName(), "failed to initialize table editor (out of memory)"));
  }
  AttachTable();
  CreateInGridEditors();
  BuildMenus();
  SetColor(clWindow);
  SetFixedColor(clBtnFace);
  --updateLock_;
}

// A table handed in through AssignAnotherDataMatrix is not owned and can outlive the editor. Its
// handlers capture this, so they have to be cleared before the editor goes away.
TNTabEd::~TNTabEd() {
  DetachTable();
}

// Each handler is a single slot, so attaching replaces whatever was installed there before, and a
// table reports to one editor at a time. Call this whenever data_ has been pointed at another
// table.
void TNTabEd::AttachTable() {
  data_->OnDataChanged = [this](TObject* s) { DataHasChanged(s); };
  data_->OnSetupChanged = [this](TObject* s) { SetupHasChanged(s); };
  data_->OnResized = [this](TObject*, int32_t oc, int32_t orr, int32_t nc, int32_t nr) { TableResized(oc, orr, nc, nr); };
  data_->OnSortExchange = [this](TObject*, int32_t k, int32_t a, int32_t b) { SortExchange(k, a, b); };
}

void TNTabEd::DetachTable() {
  if (!data_) return;
  data_->OnDataChanged = nullptr;
  data_->OnSetupChanged = nullptr;
  data_->OnResized = nullptr;
  data_->OnSortExchange = nullptr;
}

// Switches the editor to another table. A table passed in is only borrowed; the caller keeps it
// alive for as long as it is in use here. Null gives the editor a new table of its own with the
// former dimensions, without copying the former contents.
void TNTabEd::AssignAnotherDataMatrix(TDataTable* Table) {
  if (Table == data_) return;
  HideEditor();
  int32_t oldCols = GetNrOfColumns(), oldRows = GetNrOfRows();
  DetachTable();
  // Held in a local so that the former table is destroyed only on return, after data_ has moved on
  // to its successor.
  std::unique_ptr<TDataTable> old = std::move(ownedData_);
  if (Table) {
    data_ = Table;
  } else {
    ownedData_ = std::make_unique<TDataTable>(oldCols, oldRows);
    data_ = ownedData_.get();
  }
  AttachTable();
  // The new table sent no resize notification for this switch, so the layout step is run by hand
  // with the old and new sizes.
  TableResized(oldCols, oldRows, GetNrOfColumns(), GetNrOfRows());
  ChangedData();
}

// Copies the data side: cells with their states, names, attributes, scale types, nominal labels,
// comment and decimals. Colours, widths and options are left alone; Assign handles those, and in
// turn copies no cells.
void TNTabEd::CopyContentsFrom(const TNTabEd& Source) {
  if (&Source == this) return;
  const TDataTable& s = Source.Data();
  BeginBulk();
  // TableResized does not look at quietData_, so the grid layout follows this resize even inside
  // the bulk section.
  data_->Resize(s.GetNrOfColumns(), s.GetNrOfRows());
  for (int32_t c = 1; c <= s.GetNrOfColumns(); ++c) {
    data_->SetColName(c, s.GetColName(c));
    data_->SetColAttrib(c, s.GetColAttrib(c));
    data_->SetMScaleType(c, s.GetMScaleType(c));
    for (int32_t k = 1; k <= TDataTable::MaxNominals; ++k) data_->SetNominalID(c, k, s.GetNominalID(c, k));
    for (int32_t r = 1; r <= s.GetNrOfRows(); ++r) {
      data_->SetElem(c, r, s.GetElem(c, r));
      data_->SetCellState(c, r, s.GetCellState(c, r));
    }
  }
  for (int32_t r = 1; r <= s.GetNrOfRows(); ++r) {
    data_->SetRowName(r, s.GetRowName(r));
    data_->SetRowAttrib(r, s.GetRowAttrib(r));
  }
  data_->SetFComment(s.GetComment());
  // Must come after Resize, whose notification changes decPlaces_ itself. The following resize
  // keeps the rule of one entry per data column.
  decPlaces_ = Source.decPlaces_;
  decPlaces_.resize(static_cast<size_t>(GetNrOfColumns()), kDefaultDecimals);
  EndBulk(true);
}

// Takes over dimensions, comment, appearance and behaviour settings from another editor. Cell
// values, names and marks are not transferred; use CopyContentsFrom for them.
void TNTabEd::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TNTabEd*>(Source);
  if (!src) {
    TCustomGrid::Assign(Source);  // raises EConvertAssignError for what it cannot take
    return;
  }
  if (src == this) return;
  SetAttribRowVisible(src->GetAttribRowVisible());
  SetAttribColVisible(src->GetAttribColVisible());
  Redimension(src->GetNrOfColumns(), src->GetNrOfRows());
  SetComment(src->GetComment());
  SetColorBackground(src->GetColorBackground());
  SetColorFixed(src->GetColorFixed());
  SetColorNormal(src->colorNormal_);
  SetColorSelected(src->colorSelected_);
  SetColorMarkedA(src->colorMarkedA_);
  SetColorMarkedB(src->colorMarkedB_);
  SetColorMarkedBoth(src->colorMarkedBoth_);
  SetBoldMarks(src->boldMarks_);
  SetBoldSelHeads(src->boldSelHeads_);
  SetNumWidth(src->numWidth_);
  SetDataReadOnly(src->dataReadOnly_);
  SetOptimizeRowHeight(src->optimizeRowHeight_);
  SetClipboardUseFullPrec(src->clipboardUseFullPrec_);
  SetNomEditDropDownCount(src->nomEditDropDownCount_);
  SetAutoAdvance(src->autoAdvance_);
  SetAutoAdvanceDir(src->autoAdvanceDir_);
  SetBlockInternalPopup(src->blockInternalPopup_);
  SetCommentEditingAllowed(src->commentEditingAllowed_);
  // Skipped when the widths agree, because the setter also puts the name column back to its
  // standard width and reports a setup change.
  if (src->GetDefaultColWidth() != GetDefaultColWidth()) SetDefaultColWidth(src->GetDefaultColWidth());
  SetPopupDMask(src->popupDMask_);
  SetPopupHMask(src->popupHMask_);
}

// Turns the call round so that the list of copied properties exists only in Assign.
void TNTabEd::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TNTabEd*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TCustomGrid::AssignTo(Dest);
}

// [notifications] ------------------------------------------------------------------------

void TNTabEd::DataHasChanged(TObject*) {
  // quietData_ is a nesting counter. While it is above zero the table's own notifications are
  // dropped, and the method that raised it decides which single event to send afterwards.
  if (quietData_ > 0) return;
  ChangedData();
  PaintNow();
}

void TNTabEd::SetupHasChanged(TObject*) {
  if (quietData_ > 0) return;
  ChangedSetup();
  PaintNow();
}

// Brings the grid and decPlaces_ into line with a new table size. Added columns and rows inherit
// the width, height and decimals of the last existing one, which is why these three are read
// before any count changes.
void TNTabEd::TableResized(int32_t OldCols, int32_t OldRows, int32_t NewCols, int32_t NewRows) {
  ++updateLock_;
  int32_t lastW = TCustomGrid::GetColWidths(GetColCount() - 1);
  int32_t lastH = TCustomGrid::GetRowHeights(GetRowCount() - 1);
  int8_t lastD = decPlaces_.empty() ? kDefaultDecimals : decPlaces_.back();
  try {
    decPlaces_.resize(static_cast<size_t>(std::max(NewCols, 0)), lastD);
  } catch (const std::bad_alloc&) {
    // The lock has to be released on this path too, since the normal release further down is not
    // reached.
    --updateLock_;
    throw EVEKNTabedError(InstanceMessage(GetName(), "not enough memory on heap"));
  }
  // The grid needs one column more than the data for the names, and another if the attribute
  // column is shown (cA_ is 1).
  SetColCount(NewCols + cA_ + 1);
  SetRowCount(NewRows + rA_ + 1);
  // Growing from 3 to 5 data columns with cA_ at 1 skips c = 3 and sets the widths of grid columns
  // 5 and 6. When the table shrinks the loop does not run.
  for (int32_t c = std::max(OldCols, 1); c <= NewCols; ++c)
    if (c > OldCols) TCustomGrid::SetColWidths(c + cA_, lastW);
  for (int32_t r = std::max(OldRows, 1); r <= NewRows; ++r)
    if (r > OldRows) TCustomGrid::SetRowHeights(r + rA_, lastH);
  --updateLock_;
  PaintNow();
}

// Decimals are kept in the editor and not in the table, so they are swapped here when the table
// exchanges two columns. Row exchanges need nothing, and indices outside 1..n are ignored.
void TNTabEd::SortExchange(int32_t Kind, int32_t Index1, int32_t Index2) {
  if (Kind != sekColumns) return;
  int32_t n = static_cast<int32_t>(decPlaces_.size());
  if (Index1 < 1 || Index2 < 1 || Index1 > n || Index2 > n) return;
  std::swap(decPlaces_[static_cast<size_t>(Index1 - 1)], decPlaces_[static_cast<size_t>(Index2 - 1)]);
}

// Every call needs a matching EndBulk. Both values are counters, so bulk sections can be nested.
void TNTabEd::BeginBulk() {
  ++updateLock_;
  ++quietData_;
}

// The counters go down before anything is reported, so a handler called from here no longer runs
// inside this bulk section. Data selects the event: true for changed contents, false for changed
// marks or layout.
void TNTabEd::EndBulk(bool Data) {
  --quietData_;
  --updateLock_;
  PaintNow();
  if (Data)
    ChangedData();
  else
    ChangedSetup();
}

void TNTabEd::ChangedData() {
  if (OnChange) OnChange(this);
}

// Unlike ChangedData, this does nothing while Painting() is false. The highlight is moved to the
// current cell first, so the handler already sees the new position.
void TNTabEd::ChangedSetup() {
  if (!Painting()) return;
  highlighted_ = TGridCoord{GetCol(), GetRow()};
  if (OnChangeSetup) OnChangeSetup(this);
}

void TNTabEd::ChangedHeading() {
  if (OnHeadingChanged) OnHeadingChanged(this);
}

void TNTabEd::PaintNow() {
  if (Painting()) Invalidate();
}

void TNTabEd::SetSuppressPaint(bool Value) {
  if (Value == suppressPaint_) return;
  suppressPaint_ = Value;
  if (!Value) PaintNow();
}

void TNTabEd::Loaded() {
  TCustomGrid::Loaded();
  // Grid coordinates of the first data cell: with the attribute column shown and the attribute row
  // hidden this is column 2, row 1.
  highlighted_ = TGridCoord{cA_ + 1, rA_ + 1};
}

void TNTabEd::FontChanged() {
  TCustomGrid::FontChanged();
  FontHasChanged();
}

void TNTabEd::FontHasChanged() {
  GetCanvas().GetFont().Assign(GetFont());
  PaintNow();
}

// [sizes] --------------------------------------------------------------------------------

void TNTabEd::SetNrCols(int32_t n) { Redimension(n, GetNrOfRows()); }

void TNTabEd::SetNrRows(int32_t n) { Redimension(GetNrOfColumns(), n); }

// Sizes below 1 are raised to 1, so a request for 0 by 0 yields a 1 by 1 table. The comparison
// follows the clamping, so that such a request on a 1 by 1 table changes nothing and sends no
// event.
void TNTabEd::Redimension(int32_t NCols, int32_t NRows) {
  NCols = std::max(NCols, 1);
  NRows = std::max(NRows, 1);
  if (NCols == GetNrOfColumns() && NRows == GetNrOfRows()) return;
  HideEditor();
  ++updateLock_;
  try {
    data_->Resize(NCols, NRows);  // the resize notification lays out the grid
  } catch (...) {
    --updateLock_;
    throw;
  }
  --updateLock_;
  PaintNow();
  ChangedSetup();
}

// Despite the name, this shows or hides a grid column: column 1, which holds the attributes of the
// rows. The data columns shift by one, so all widths are saved first and written back at their new
// positions.
void TNTabEd::SetAttribRowVisible(bool Value) {
  if (Value == GetAttribRowVisible()) return;
  HideEditor();
  ++updateLock_;
  int32_t cols = GetColCount();
  std::vector<int32_t> w(static_cast<size_t>(cols));
  for (int32_t i = 0; i < cols; ++i) w[static_cast<size_t>(i)] = TCustomGrid::GetColWidths(i);
  if (Value) {
    cA_ = 1;
    // The total grows before the fixed count here, and the fixed count drops before the total when
    // hiding. With a single data column the totals are 3 and 2, so any other order would leave no
    // column that is not fixed.
    SetColCount(GetNrOfColumns() + 2);
    SetFixedCols(2);
    // Former grid column i becomes i + 1. Widths 80, 60, 70 end up in columns 0, 2 and 3, and
    // column 1 gets the remembered attribute width.
    for (int32_t i = cols - 1; i >= 1; --i) TCustomGrid::SetColWidths(i + 1, w[static_cast<size_t>(i)]);
    TCustomGrid::SetColWidths(1, attribColWidth_);
  } else {
    // Remembers the present width, including one set by dragging, for the next time the column is
    // shown.
    attribColWidth_ = w[1];
    cA_ = 0;
    for (int32_t i = 2; i < cols; ++i) TCustomGrid::SetColWidths(i - 1, w[static_cast<size_t>(i)]);
    SetFixedCols(1);
    SetColCount(GetNrOfColumns() + 1);
  }
  --updateLock_;
  PaintNow();
  ChangedSetup();
}

// The counterpart for grid row 1, which holds the attributes of the columns, with the same order
// of count and fixed count. No height is remembered for it: when shown again it takes the height
// of the heading row.
void TNTabEd::SetAttribColVisible(bool Value) {
  if (Value == GetAttribColVisible()) return;
  HideEditor();
  ++updateLock_;
  int32_t rows = GetRowCount();
  std::vector<int32_t> h(static_cast<size_t>(rows));
  for (int32_t i = 0; i < rows; ++i) h[static_cast<size_t>(i)] = TCustomGrid::GetRowHeights(i);
  if (Value) {
    rA_ = 1;
    SetRowCount(GetNrOfRows() + 2);
    SetFixedRows(2);
    for (int32_t i = rows - 1; i >= 1; --i) TCustomGrid::SetRowHeights(i + 1, h[static_cast<size_t>(i)]);
    TCustomGrid::SetRowHeights(1, h[0]);
  } else {
    rA_ = 0;
    for (int32_t i = 2; i < rows; ++i) TCustomGrid::SetRowHeights(i - 1, h[static_cast<size_t>(i)]);
    SetFixedRows(1);
    SetRowCount(GetNrOfRows() + 1);
  }
  --updateLock_;
  PaintNow();
  ChangedSetup();
}

// Indices here are those of the data: -1 is the attribute column, 0 the row names, 1..n the data
// columns. Adding cA_ turns a data column into a grid column. A hidden attribute column and an
// index out of range both give 0.
int32_t TNTabEd::GetColWidths(int32_t i) const {
  if (i == -1) return cA_ == 1 ? TCustomGrid::GetColWidths(1) : 0;
  if (i == 0) return TCustomGrid::GetColWidths(0);
  if (i >= 1 && i <= GetNrOfColumns()) return TCustomGrid::GetColWidths(i + cA_);
  return 0;
}

void TNTabEd::SetColWidths(int32_t i, int32_t W) {
  if (i == -1) {
    // Stored even while the column is hidden, so the width takes effect when it is shown.
    attribColWidth_ = W;
    if (cA_ == 1) TCustomGrid::SetColWidths(1, W);
  } else if (i == 0) {
    TCustomGrid::SetColWidths(0, W);
  } else if (i >= 1 && i <= GetNrOfColumns()) {
    TCustomGrid::SetColWidths(i + cA_, W);
  } else {
    // An unknown index changes nothing, so no setup event is sent.
    return;
  }
  ChangedSetup();
}

// Uses the same index scheme as the widths. A height for the attribute row is dropped while that
// row is hidden, and no setup event is raised.
void TNTabEd::SetRowHeight(int32_t i, int32_t H) {
  if (i == -1) {
    if (rA_ == 1) TCustomGrid::SetRowHeights(1, H);
  } else if (i == 0) {
    TCustomGrid::SetRowHeights(0, H);
  } else if (i >= 1 && i <= GetNrOfRows()) {
    TCustomGrid::SetRowHeights(i + rA_, H);
  }
}

int32_t TNTabEd::GetRowHeight(int32_t i) const {
  if (i == -1) return rA_ == 1 ? TCustomGrid::GetRowHeights(1) : 0;
  if (i == 0) return TCustomGrid::GetRowHeights(0);
  if (i >= 1 && i <= GetNrOfRows()) return TCustomGrid::GetRowHeights(i + rA_);
  return 0;
}

void TNTabEd::SetDefaultColWidth(int32_t W) {
  TCustomGrid::SetDefaultColWidth(W);
  // A new default is not meant for the two heading columns, so their widths are written again
  // after the base call. A name column resized by the user returns to 80.
  TCustomGrid::SetColWidths(0, kRowNameWidth);
  if (cA_ == 1) TCustomGrid::SetColWidths(1, attribColWidth_);
  ChangedSetup();
}

void TNTabEd::SetNumWidth(int32_t Value) {
  // A width outside 1..20 is ignored, not clamped.
  if (Value >= 1 && Value <= 20 && Value != numWidth_) {
    numWidth_ = Value;
    PaintNow();
  }
  ChangedSetup();
}

// [cells] --------------------------------------------------------------------------------

void TNTabEd::Fill(double Value) {
  // Table notifications are muted during the fill, and Fill itself neither repaints nor raises
  // OnChange.
  ++quietData_;
  data_->DataMat().Fill(Value);
  --quietData_;
}

// Marks count as setup, not as data: the table's notification is muted and OnChangeSetup is used
// in place of OnChange.
void TNTabEd::SetElemMarkedA(int32_t Col, int32_t Row, bool On) {
  ++quietData_;
  data_->SetMarkedA(Col, Row, On);
  --quietData_;
  PaintNow();
  ChangedSetup();
}

void TNTabEd::SetElemMarkedB(int32_t Col, int32_t Row, bool On) {
  ++quietData_;
  data_->SetMarkedB(Col, Row, On);
  --quietData_;
  PaintNow();
  ChangedSetup();
}

bool TNTabEd::IfRowMarked(int32_t Row) const {
  if (Row < 1 || Row > GetNrOfRows()) return false;
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c)
    if (GetCellState(c, Row) & (csMarkA | csMarkB)) return true;
  return false;
}

bool TNTabEd::IfColumnMarked(int32_t Col) const {
  if (Col < 1 || Col > GetNrOfColumns()) return false;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    if (GetCellState(Col, r) & (csMarkA | csMarkB)) return true;
  return false;
}

bool TNTabEd::IfAnyMarked() const {
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    if (IfRowMarked(r)) return true;
  return false;
}

// A cell carrying both marks is counted here and in NrOfMarkedDataB, so the sum of the two can
// exceed the number of marked cells.
int32_t TNTabEd::NrOfMarkedDataA() const {
  int32_t n = 0;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    for (int32_t c = 1; c <= GetNrOfColumns(); ++c) n += GetElemMarkedA(c, r) ? 1 : 0;
  return n;
}

int32_t TNTabEd::NrOfMarkedDataB() const {
  int32_t n = 0;
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    for (int32_t c = 1; c <= GetNrOfColumns(); ++c) n += GetElemMarkedB(c, r) ? 1 : 0;
  return n;
}

void TNTabEd::UnMarkAllElems() {
  // The bulk section turns what could be one notification per cell into a single setup event.
  BeginBulk();
  data_->UnmarkAllCells();
  EndBulk(false);
}

void TNTabEd::MarkAllElemsA() {
  BeginBulk();
  MarkBlock(1, 1, GetNrOfColumns(), GetNrOfRows(), csMarkA, true);
  EndBulk(false);
}

void TNTabEd::MarkAllElemsB() {
  BeginBulk();
  MarkBlock(1, 1, GetNrOfColumns(), GetNrOfRows(), csMarkB, true);
  EndBulk(false);
}

// Clips the rectangle to the table, so an inverted or fully outside block touches nothing. Only
// Bit is changed: with state 5 and Bit 1, switching off leaves 4. It sends no event of its own;
// callers wrap it in BeginBulk and EndBulk.
void TNTabEd::MarkBlock(int32_t c1, int32_t r1, int32_t c2, int32_t r2, uint8_t Bit, bool On) {
  c1 = std::max(c1, 1);
  r1 = std::max(r1, 1);
  c2 = std::min(c2, GetNrOfColumns());
  r2 = std::min(r2, GetNrOfRows());
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) {
      uint8_t s = data_->GetCellState(c, r);
      data_->SetCellState(c, r, On ? static_cast<uint8_t>(s | Bit) : static_cast<uint8_t>(s & ~Bit));
    }
}

// A column out of range gives 0, the same as a column with no decimals. A stored -1 comes back as
// 255 through the unsigned return type.
uint8_t TNTabEd::GetDecPlaces(int32_t Col) const {
  if (Col < 1 || Col > static_cast<int32_t>(decPlaces_.size())) return 0;
  return static_cast<uint8_t>(decPlaces_[static_cast<size_t>(Col - 1)]);
}

void TNTabEd::SetDecPlaces(int32_t Col, int8_t D) {
  if (Col < 1 || Col > static_cast<int32_t>(decPlaces_.size())) return;
  // All negative values are stored as -1 and large ones stop at 10: -5 becomes -1, 12 becomes 10.
  if (D < 0) D = -1;
  if (D > 10) D = 10;
  decPlaces_[static_cast<size_t>(Col - 1)] = D;
  PaintNow();
  ChangedSetup();
}

void TNTabEd::Clear() {
  HideEditor();
  ++updateLock_;
  ++quietData_;
  data_->Clear();
  // Default names are numbered from 1, "C-1" and "R-1" onwards, and written after the table has
  // been cleared so that they remain.
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c) data_->SetColName(c, "C-" + std::to_string(c));
  for (int32_t r = 1; r <= GetNrOfRows(); ++r) data_->SetRowName(r, "R-" + std::to_string(r));
  std::fill(decPlaces_.begin(), decPlaces_.end(), kDefaultDecimals);
  --quietData_;
  --updateLock_;
  PaintNow();
}

void TNTabEd::InsertRow(int32_t r) {
  // r may be one past the last row, which appends.
  if (r < 1 || r > GetNrOfRows() + 1) return;
  HideEditor();
  // The flag is written directly and its former value restored, so a caller that had already
  // suppressed painting keeps it suppressed. SetSuppressPaint would trigger a paint of its own.
  bool was = suppressPaint_;
  suppressPaint_ = true;
  data_->InsertRow(r);
  suppressPaint_ = was;
  PaintNow();
}

void TNTabEd::InsertColumn(int32_t c) {
  if (c < 1 || c > GetNrOfColumns() + 1) return;
  HideEditor();
  bool was = suppressPaint_;
  suppressPaint_ = true;
  // the inserted column takes the decimals of the column it is inserted before
  int8_t d = decPlaces_.empty() ? kDefaultDecimals : decPlaces_[static_cast<size_t>(std::min(c, GetNrOfColumns()) - 1)];
  data_->InsertColumn(c);  // the resize notification appends one decimal entry
  // The entry was appended at the end, but belongs at position c. With decimals 1, 2, 3 and c = 2
  // the list is 1, 2, 3, 3 after the resize, 1, 2, 3 after the pop and 1, 2, 2, 3 after the
  // insert.
  decPlaces_.pop_back();
  decPlaces_.insert(decPlaces_.begin() + (c - 1), d);
  suppressPaint_ = was;
  PaintNow();
}

void TNTabEd::RemoveRow(int32_t r) {
  // The last remaining row cannot be removed, in keeping with the minimum size of 1 by 1 in
  // Redimension.
  if (r < 1 || r > GetNrOfRows() || GetNrOfRows() < 2) return;
  HideEditor();
  data_->RemoveRow(r);
}

void TNTabEd::RemoveColumn(int32_t c) {
  if (c < 1 || c > GetNrOfColumns() || GetNrOfColumns() < 2) return;
  HideEditor();
  // The wanted list is prepared beforehand because the resize notification cuts off the tail.
  // Removing column 1 from decimals 1, 2, 3 would leave 1, 2; assigning the copy afterwards gives
  // 2, 3.
  std::vector<int8_t> d = decPlaces_;
  d.erase(d.begin() + (c - 1));
  data_->RemoveColumn(c);
  decPlaces_ = d;
}

void TNTabEd::MirrorColumns() {
  bool was = suppressPaint_;
  suppressPaint_ = true;
  data_->MirrorColumns();
  // The table knows nothing of decPlaces_, so the decimals are mirrored here to stay with their
  // columns.
  std::reverse(decPlaces_.begin(), decPlaces_.end());
  suppressPaint_ = was;
  PaintNow();
}

void TNTabEd::MirrorRows() {
  bool was = suppressPaint_;
  suppressPaint_ = true;
  data_->MirrorRows();
  suppressPaint_ = was;
  PaintNow();
}

// [names] --------------------------------------------------------------------------------

void TNTabEd::SetColName(int32_t c, const std::string& Name) {
  if (c < 1 || c > GetNrOfColumns()) return;
  // Mutes the table's notification, so that OnChange is raised once, by the explicit call below.
  ++quietData_;
  data_->SetColName(c, Name);
  --quietData_;
  ChangedData();
  PaintNow();
}

void TNTabEd::SetRowName(int32_t r, const std::string& Name) {
  if (r < 1 || r > GetNrOfRows()) return;
  ++quietData_;
  data_->SetRowName(r, Name);
  --quietData_;
  ChangedData();
  PaintNow();
}

void TNTabEd::SetColAttrib(int32_t c, uint8_t Value) {
  if (c < 1 || c > GetNrOfColumns()) return;
  ++quietData_;
  data_->SetColAttrib(c, Value);
  --quietData_;
  PaintNow();
  ChangedData();
}

void TNTabEd::SetRowAttrib(int32_t r, uint8_t Value) {
  if (r < 1 || r > GetNrOfRows()) return;
  ++quietData_;
  data_->SetRowAttrib(r, Value);
  --quietData_;
  PaintNow();
  ChangedData();
}

// Only the first MaxNameLength bytes of the name are compared, and the comparison is
// case-sensitive. The first match wins; 0 means not found, as columns count from 1.
int32_t TNTabEd::FindColIndex(const std::string& Name) const {
  std::string n = Name.substr(0, TDataTable::MaxNameLength);
  for (int32_t c = 1; c <= GetNrOfColumns(); ++c)
    if (data_->GetColName(c) == n) return c;
  return 0;
}

int32_t TNTabEd::FindRowIndex(const std::string& Name) const {
  std::string n = Name.substr(0, TDataTable::MaxNameLength);
  for (int32_t r = 1; r <= GetNrOfRows(); ++r)
    if (data_->GetRowName(r) == n) return r;
  return 0;
}

void TNTabEd::SetComment(const std::string& Value) {
  std::string s;
  s.reserve(Value.size());
  // Control characters are dropped, not replaced, so "a", tab, "b" becomes "ab". The unsigned cast
  // keeps bytes from 128 up, which would be negative where char is signed.
  for (char ch : Value)
    if (static_cast<unsigned char>(ch) >= 32 && ch != 127) s += ch;
  if (s == data_->GetComment()) return;
  ++quietData_;
  data_->SetFComment(s);
  --quietData_;
  PaintNow();
}

// [sorting] ------------------------------------------------------------------------------

namespace {

// A sort key: numbers compare by value, texts by bytes; a cell without a number goes last.
struct SortKey {
  bool Valid = true;
  double Number = 0;
  std::string Text;
};

// Strict ordering for the sort: equal keys give false in both directions. Descending swaps the
// operands instead of negating the result, which would break that rule. Keys 5, none, 2 sort to 2,
// 5, none ascending and 5, 2, none descending. Number keys have empty texts and so fall through to
// the last line.
bool KeyLess(const SortKey& a, const SortKey& b, bool ascending) {
  if (a.Valid != b.Valid) return a.Valid;  // invalid keys last, in either direction
  if (!a.Valid) return false;
  if (a.Text != b.Text) return ascending ? a.Text < b.Text : b.Text < a.Text;
  return ascending ? a.Number < b.Number : b.Number < a.Number;
}

} // namespace

// Common core of all the sorts. KeyOf maps a row or column number of the table to its SortKey. The
// new order is worked out on indices alone, then cells, and headings on request, are rewritten
// from saved copies. Cells outside the block stay put, even in a row whose heading moves.
template <class Key>
void TNTabEd::SortBlock(bool ByRows, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                        int32_t LastRow, bool MoveHeadings, Key KeyOf) {
  FirstCol = std::max(FirstCol, 1);
  FirstRow = std::max(FirstRow, 1);
  LastCol = std::min(LastCol, GetNrOfColumns());
  LastRow = std::min(LastRow, GetNrOfRows());
  if (FirstCol > LastCol || FirstRow > LastRow) return;
  int32_t lo = ByRows ? FirstRow : FirstCol, hi = ByRows ? LastRow : LastCol;
  std::vector<int32_t> order(static_cast<size_t>(hi - lo + 1));
  std::iota(order.begin(), order.end(), lo);
  std::vector<SortKey> keys;
  keys.reserve(order.size());
  for (int32_t i : order) keys.push_back(KeyOf(i));
  // Only order is permuted; keys stays in the original sequence, hence the lookup by a - lo. Being
  // stable, the sort leaves rows or columns with equal keys in their former order.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return KeyLess(keys[static_cast<size_t>(a - lo)], keys[static_cast<size_t>(b - lo)], Ascending);
  });
  HideEditor();
  BeginBulk();
  // The cells of the block, read before anything is written.
  struct Cell {
    double V;
    uint8_t S;
  };
  std::vector<Cell> cells;
  for (int32_t r = FirstRow; r <= LastRow; ++r)
    for (int32_t c = FirstCol; c <= LastCol; ++c) cells.push_back({data_->GetElem(c, r), data_->GetCellState(c, r)});
  int32_t w = LastCol - FirstCol + 1;
  // Saved row by row: in a block starting at column 2, row 5 with w = 3, the cell at column 3, row
  // 6 is at index 1 * 3 + 1 = 4.
  auto old = [&](int32_t c, int32_t r) { return cells[static_cast<size_t>((r - FirstRow) * w + (c - FirstCol))]; };
  for (int32_t p = lo; p <= hi; ++p) {
    // order tells which old line goes to place p. Rows 3, 4, 5 with keys 9, 4, 7 give the order 4,
    // 5, 3 ascending, so row 3 receives the old row 4.
    int32_t from = order[static_cast<size_t>(p - lo)];
    if (ByRows) {
      for (int32_t c = FirstCol; c <= LastCol; ++c) {
        data_->SetElem(c, p, old(c, from).V);
        // Written after the value, so the saved state, marks included, is what the cell ends up
        // with.
        data_->SetCellState(c, p, old(c, from).S);
      }
    } else {
      for (int32_t r = FirstRow; r <= LastRow; ++r) {
        data_->SetElem(p, r, old(from, r).V);
        data_->SetCellState(p, r, old(from, r).S);
      }
    }
  }
  if (MoveHeadings) {
    if (ByRows) {
      std::vector<std::pair<std::string, uint8_t>> heads;
      // Collected in the new order, so entry p - lo is already the heading for place p. All
      // headings are read before the first is written, as writing would overwrite ones still
      // needed.
      for (int32_t i : order) heads.emplace_back(data_->GetRowName(i), data_->GetRowAttrib(i));
      for (int32_t p = lo; p <= hi; ++p) {
        data_->SetRowName(p, heads[static_cast<size_t>(p - lo)].first);
        data_->SetRowAttrib(p, heads[static_cast<size_t>(p - lo)].second);
      }
    } else {
      struct Head {
        std::string Name;
        uint8_t Attrib;
        TMScaleType Scale;
        std::vector<std::string> Labels;
        int8_t Dec;
      };
      std::vector<Head> heads;
      for (int32_t i : order) {
        // A column takes more with it than a row: scale type, nominal labels and the decimals held
        // by the editor.
        Head h{data_->GetColName(i), data_->GetColAttrib(i), data_->GetMScaleType(i), {}, decPlaces_[static_cast<size_t>(i - 1)]};
        for (int32_t k = 1; k <= TDataTable::MaxNominals; ++k) h.Labels.push_back(data_->GetNominalID(i, k));
        heads.push_back(std::move(h));
      }
      for (int32_t p = lo; p <= hi; ++p) {
        const Head& h = heads[static_cast<size_t>(p - lo)];
        data_->SetColName(p, h.Name);
        data_->SetColAttrib(p, h.Attrib);
        data_->SetMScaleType(p, h.Scale);
        for (int32_t k = 1; k <= TDataTable::MaxNominals; ++k) data_->SetNominalID(p, k, h.Labels[static_cast<size_t>(k - 1)]);
        decPlaces_[static_cast<size_t>(p - 1)] = h.Dec;
      }
    }
  }
  EndBulk(true);
}

void TNTabEd::SortRows(int32_t KeyCol, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                       int32_t LastRow, bool MoveHeadings) {
  // The key column must exist in the table but may lie outside the sorted block.
  if (KeyCol < 1 || KeyCol > GetNrOfColumns()) return;
  SortBlock(true, Ascending, FirstCol, FirstRow, LastCol, LastRow, MoveHeadings, [&](int32_t r) {
    // A cell that is not a number yields an invalid key and ends up last in either direction.
    return SortKey{data_->GetIsNumber(KeyCol, r), data_->GetElem(KeyCol, r), {}};
  });
}

void TNTabEd::SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol,
                       int32_t LastRow, bool MoveHeadings) {
  if (KeyRow < 1 || KeyRow > GetNrOfRows()) return;
  SortBlock(false, Ascending, FirstCol, FirstRow, LastCol, LastRow, MoveHeadings, [&](int32_t c) {
    return SortKey{data_->GetIsNumber(c, KeyRow), data_->GetElem(c, KeyRow), {}};
  });
}

// Headings are always moved here, because the attributes being sorted are part of them.
void TNTabEd::SortRowAttributes(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) {
  SortBlock(true, Ascending, FirstCol, FirstRow, LastCol, LastRow, true,
            [&](int32_t r) { return SortKey{true, static_cast<double>(data_->GetRowAttrib(r)), {}}; });
}

void TNTabEd::SortColAttributes(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) {
  SortBlock(false, Ascending, FirstCol, FirstRow, LastCol, LastRow, true,
            [&](int32_t c) { return SortKey{true, static_cast<double>(data_->GetColAttrib(c)), {}}; });
}

// Names compare byte by byte, not by the number in them: "C-10" comes before "C-2" when ascending.
// Number is the same for all keys, so equal names count as ties and keep their order.
void TNTabEd::SortColNames(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) {
  SortBlock(false, Ascending, FirstCol, FirstRow, LastCol, LastRow, true,
            [&](int32_t c) { return SortKey{true, 0, data_->GetColName(c)}; });
}

void TNTabEd::SortRowNames(bool Ascending, int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow) {
  SortBlock(true, Ascending, FirstCol, FirstRow, LastCol, LastRow, true,
            [&](int32_t r) { return SortKey{true, 0, data_->GetRowName(r)}; });
}

} // namespace vek
