#include <algorithm>
#include <new>
#include <numeric>

#include "platform/rtl/strings.h"
#include "support/vek_datatable.h"
#include "support/vek_error.h"

namespace vek {

TDataTable::TDataTable(int32_t Cols, int32_t Rows) { Resize(Cols, Rows); }

bool TDataTable::InTable(int32_t Col, int32_t Row) const {
  return Col >= 1 && Col <= GetNrOfColumns() && Row >= 1 && Row <= GetNrOfRows() &&
         States_.size() == static_cast<size_t>(GetNrOfColumns()) * static_cast<size_t>(GetNrOfRows());
}

size_t TDataTable::StateIx(int32_t Col, int32_t Row) const {
  return static_cast<size_t>(Row - 1) * static_cast<size_t>(GetNrOfColumns()) + static_cast<size_t>(Col - 1);
}

void TDataTable::DataChanged() {
  if (OnDataChanged) OnDataChanged(this);
}

void TDataTable::SetupChanged() {
  if (OnSetupChanged) OnSetupChanged(this);
}

void TDataTable::Resized(int32_t OldCols, int32_t OldRows) {
  if (OnResized) OnResized(this, OldCols, OldRows, GetNrOfColumns(), GetNrOfRows());
}

// New column i comes from old column colMap[i - 1] (0: a new blank column), rows likewise.
// Everything is built aside and swapped in, so a failed allocation leaves the table intact.
void TDataTable::Rebuild(const std::vector<int32_t>& colMap, const std::vector<int32_t>& rowMap) {
  const int32_t nc = static_cast<int32_t>(colMap.size()), nr = static_cast<int32_t>(rowMap.size());
  TMatrix data;
  std::vector<uint8_t> states;
  std::vector<ColumnInfo> cols;
  std::vector<RowInfo> rows;
  try {
    data.Resize(nc, nr);
    states.assign(static_cast<size_t>(nc) * static_cast<size_t>(nr), 0);
    cols.resize(static_cast<size_t>(nc));
    rows.resize(static_cast<size_t>(nr));
    for (int32_t c = 0; c < nc; ++c)
      if (colMap[static_cast<size_t>(c)] > 0) cols[static_cast<size_t>(c)] = Columns_[static_cast<size_t>(colMap[static_cast<size_t>(c)] - 1)];
    for (int32_t r = 0; r < nr; ++r)
      if (rowMap[static_cast<size_t>(r)] > 0) rows[static_cast<size_t>(r)] = Rows_[static_cast<size_t>(rowMap[static_cast<size_t>(r)] - 1)];
  } catch (const std::bad_alloc&) {
    throw EVEKError("TDataTable.Resize: not enough memory");
  }
  for (int32_t r = 0; r < nr; ++r) {
    const int32_t orow = rowMap[static_cast<size_t>(r)];
    if (orow <= 0) continue;
    for (int32_t c = 0; c < nc; ++c) {
      const int32_t ocol = colMap[static_cast<size_t>(c)];
      if (ocol <= 0) continue;
      data.SetVal(c + 1, r + 1, Data_.GetVal(ocol, orow));
      states[static_cast<size_t>(r) * static_cast<size_t>(nc) + static_cast<size_t>(c)] = GetCellState(ocol, orow);
    }
  }
  Data_ = std::move(data);
  States_.swap(states);
  Columns_.swap(cols);
  Rows_.swap(rows);
}

void TDataTable::Resize(int32_t Cols, int32_t Rows) {
  Cols = std::max(Cols, 0);
  Rows = std::max(Rows, 0);
  const int32_t oc = GetNrOfColumns(), orows = GetNrOfRows();
  std::vector<int32_t> colMap(static_cast<size_t>(Cols)), rowMap(static_cast<size_t>(Rows));
  for (int32_t c = 0; c < Cols; ++c) colMap[static_cast<size_t>(c)] = c < oc ? c + 1 : 0;
  for (int32_t r = 0; r < Rows; ++r) rowMap[static_cast<size_t>(r)] = r < orows ? r + 1 : 0;
  Rebuild(colMap, rowMap);
  Resized(oc, orows);
}

void TDataTable::Clear() {
  Data_.Fill(0.0);
  std::fill(States_.begin(), States_.end(), 0);
  DataChanged();
}

void TDataTable::SetElem(int32_t Col, int32_t Row, double Value) {
  if (!InTable(Col, Row)) return;
  Data_.SetVal(Col, Row, Value);
  DataChanged();
}

uint8_t TDataTable::GetCellState(int32_t Col, int32_t Row) const {
  if (!InTable(Col, Row)) return 0;
  return States_[StateIx(Col, Row)];
}

void TDataTable::SetCellState(int32_t Col, int32_t Row, uint8_t State) {
  if (!InTable(Col, Row)) return;
  States_[StateIx(Col, Row)] = State;
  DataChanged();
}

bool TDataTable::GetIsNumber(int32_t Col, int32_t Row) const {
  return InTable(Col, Row) && (States_[StateIx(Col, Row)] & (csInvalid | csEmpty)) == 0;
}

void TDataTable::SetIsEmpty(int32_t Col, int32_t Row, bool Empty) {
  if (!InTable(Col, Row)) return;
  uint8_t& s = States_[StateIx(Col, Row)];
  s = Empty ? (s | csEmpty) : (s & ~csEmpty);
  DataChanged();
}

void TDataTable::SetMarkedA(int32_t Col, int32_t Row, bool On) {
  if (!InTable(Col, Row)) return;
  uint8_t& s = States_[StateIx(Col, Row)];
  s = On ? (s | csMarkA) : (s & ~csMarkA);
  SetupChanged();
}

void TDataTable::SetMarkedB(int32_t Col, int32_t Row, bool On) {
  if (!InTable(Col, Row)) return;
  uint8_t& s = States_[StateIx(Col, Row)];
  s = On ? (s | csMarkB) : (s & ~csMarkB);
  SetupChanged();
}

void TDataTable::UnmarkAllCells() {
  for (auto& s : States_) s &= static_cast<uint8_t>(~(csMarkA | csMarkB));
  SetupChanged();
}

namespace {
// The record of a 1-based column or row, nullptr outside the table.
template <class Info>
Info* InfoAt(std::vector<Info>& v, int32_t i) {
  return i >= 1 && i <= static_cast<int32_t>(v.size()) ? &v[static_cast<size_t>(i - 1)] : nullptr;
}
template <class Info>
const Info* InfoAt(const std::vector<Info>& v, int32_t i) {
  return i >= 1 && i <= static_cast<int32_t>(v.size()) ? &v[static_cast<size_t>(i - 1)] : nullptr;
}
} // namespace

std::string TDataTable::GetColName(int32_t Col) const {
  const ColumnInfo* c = InfoAt(Columns_, Col);
  return c ? c->Name : std::string();
}

void TDataTable::SetColName(int32_t Col, const std::string& Name) {
  ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c) return;
  c->Name = Name.substr(0, MaxNameLength);
  SetupChanged();
}

std::string TDataTable::GetRowName(int32_t Row) const {
  const RowInfo* r = InfoAt(Rows_, Row);
  return r ? r->Name : std::string();
}

void TDataTable::SetRowName(int32_t Row, const std::string& Name) {
  RowInfo* r = InfoAt(Rows_, Row);
  if (!r) return;
  r->Name = Name.substr(0, MaxNameLength);
  SetupChanged();
}

uint8_t TDataTable::GetColAttrib(int32_t Col) const {
  const ColumnInfo* c = InfoAt(Columns_, Col);
  return c ? c->Attrib : 0;
}

void TDataTable::SetColAttrib(int32_t Col, uint8_t Value) {
  ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c) return;
  c->Attrib = Value;
  SetupChanged();
}

uint8_t TDataTable::GetRowAttrib(int32_t Row) const {
  const RowInfo* r = InfoAt(Rows_, Row);
  return r ? r->Attrib : 0;
}

void TDataTable::SetRowAttrib(int32_t Row, uint8_t Value) {
  RowInfo* r = InfoAt(Rows_, Row);
  if (!r) return;
  r->Attrib = Value;
  SetupChanged();
}

TMScaleType TDataTable::GetMScaleType(int32_t Col) const {
  const ColumnInfo* c = InfoAt(Columns_, Col);
  return c ? c->ScaleType : mstInterval;
}

void TDataTable::SetMScaleType(int32_t Col, TMScaleType Value) {
  ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c || Value > mstRatio) return;
  c->ScaleType = Value;
  SetupChanged();
}

std::string TDataTable::GetNominalID(int32_t Col, int32_t Ordinal) const {
  const ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c || Ordinal < 1 || Ordinal > MaxNominals) return {};
  return c->Labels[static_cast<size_t>(Ordinal - 1)];
}

void TDataTable::SetNominalID(int32_t Col, int32_t Ordinal, const std::string& Label) {
  ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c || Ordinal < 1 || Ordinal > MaxNominals) return;
  c->Labels[static_cast<size_t>(Ordinal - 1)] = Label.substr(0, MaxNominalLength);
  SetupChanged();
}

int32_t TDataTable::OrdinalOfNominalID(int32_t Col, const std::string& Label, bool IgnoreCase) const {
  const ColumnInfo* c = InfoAt(Columns_, Col);
  if (!c) return 0;
  const std::string wanted = Trim(Label);
  if (wanted.empty()) return 0;
  const auto& labels = c->Labels;
  for (int32_t i = 0; i < MaxNominals; ++i) {
    const std::string& l = labels[static_cast<size_t>(i)];
    if (IgnoreCase ? AnsiUpperCase(l) == AnsiUpperCase(wanted) : l == wanted) return i + 1;
  }
  return 0;
}

void TDataTable::SetFComment(const std::string& Text) {
  Comment_ = Text;
  SetupChanged();
}

void TDataTable::InsertRow(int32_t Row) {
  const int32_t n = GetNrOfRows();
  if (Row < 1 || Row > n + 1) return;
  std::vector<int32_t> cols(static_cast<size_t>(GetNrOfColumns())), rows;
  std::iota(cols.begin(), cols.end(), 1);
  for (int32_t r = 1; r <= n + 1; ++r) rows.push_back(r < Row ? r : (r == Row ? 0 : r - 1));
  Rebuild(cols, rows);
  Resized(GetNrOfColumns(), n);
}

void TDataTable::RemoveRow(int32_t Row) {
  const int32_t n = GetNrOfRows();
  if (Row < 1 || Row > n) return;
  std::vector<int32_t> cols(static_cast<size_t>(GetNrOfColumns())), rows;
  std::iota(cols.begin(), cols.end(), 1);
  for (int32_t r = 1; r <= n; ++r)
    if (r != Row) rows.push_back(r);
  Rebuild(cols, rows);
  Resized(GetNrOfColumns(), n);
}

void TDataTable::InsertColumn(int32_t Col) {
  const int32_t n = GetNrOfColumns();
  if (Col < 1 || Col > n + 1) return;
  std::vector<int32_t> rows(static_cast<size_t>(GetNrOfRows())), cols;
  std::iota(rows.begin(), rows.end(), 1);
  for (int32_t c = 1; c <= n + 1; ++c) cols.push_back(c < Col ? c : (c == Col ? 0 : c - 1));
  Rebuild(cols, rows);
  Resized(n, GetNrOfRows());
}

void TDataTable::RemoveColumn(int32_t Col) {
  const int32_t n = GetNrOfColumns();
  if (Col < 1 || Col > n) return;
  std::vector<int32_t> rows(static_cast<size_t>(GetNrOfRows())), cols;
  std::iota(rows.begin(), rows.end(), 1);
  for (int32_t c = 1; c <= n; ++c)
    if (c != Col) cols.push_back(c);
  Rebuild(cols, rows);
  Resized(n, GetNrOfRows());
}

void TDataTable::MirrorRows() {
  const int32_t n = GetNrOfRows();
  for (int32_t r = 1; r <= n / 2; ++r) ExchangeRows(r, n + 1 - r);
}

void TDataTable::MirrorColumns() {
  const int32_t n = GetNrOfColumns();
  for (int32_t c = 1; c <= n / 2; ++c) ExchangeColumns(c, n + 1 - c);
}

void TDataTable::ExchangeRows(int32_t Row1, int32_t Row2) {
  const int32_t n = GetNrOfRows(), nc = GetNrOfColumns();
  if (Row1 < 1 || Row1 > n || Row2 < 1 || Row2 > n || Row1 == Row2) return;
  for (int32_t c = 1; c <= nc; ++c) {
    const double v = Data_.GetVal(c, Row1);
    Data_.SetVal(c, Row1, Data_.GetVal(c, Row2));
    Data_.SetVal(c, Row2, v);
    std::swap(States_[StateIx(c, Row1)], States_[StateIx(c, Row2)]);
  }
  std::swap(Rows_[static_cast<size_t>(Row1 - 1)], Rows_[static_cast<size_t>(Row2 - 1)]);
  DataChanged();
}

void TDataTable::ExchangeColumns(int32_t Col1, int32_t Col2) {
  const int32_t n = GetNrOfColumns(), nr = GetNrOfRows();
  if (Col1 < 1 || Col1 > n || Col2 < 1 || Col2 > n || Col1 == Col2) return;
  for (int32_t r = 1; r <= nr; ++r) {
    const double v = Data_.GetVal(Col1, r);
    Data_.SetVal(Col1, r, Data_.GetVal(Col2, r));
    Data_.SetVal(Col2, r, v);
    std::swap(States_[StateIx(Col1, r)], States_[StateIx(Col2, r)]);
  }
  std::swap(Columns_[static_cast<size_t>(Col1 - 1)], Columns_[static_cast<size_t>(Col2 - 1)]);
  DataChanged();
}

// Stable order of first..last by less, reached by exchanges so that a listener can follow.
template <class Less>
void TDataTable::SortPermutation(int32_t first, int32_t last, int32_t kind, Less less) {
  if (first >= last) return;
  std::vector<int32_t> target(static_cast<size_t>(last - first + 1));
  std::iota(target.begin(), target.end(), first);
  std::stable_sort(target.begin(), target.end(), less);
  std::vector<int32_t> at(target.size()), where(target.size());
  std::iota(at.begin(), at.end(), first);
  std::iota(where.begin(), where.end(), first);
  auto ix = [&](int32_t v) { return static_cast<size_t>(v - first); };
  // One data notification at the end, not one per exchange; the handler comes back even when
  // an exchange handler throws.
  struct Restore {
    TNotifyEvent& slot;
    TNotifyEvent saved;
    ~Restore() { slot = std::move(saved); }
  } restore{OnDataChanged, std::move(OnDataChanged)};
  OnDataChanged = nullptr;
  for (int32_t p = first; p <= last; ++p) {
    const int32_t want = target[ix(p)];
    const int32_t q = where[ix(want)];
    if (q == p) continue;
    if (OnSortExchange) OnSortExchange(this, kind, p, q);
    if (kind == sekRows)
      ExchangeRows(p, q);
    else
      ExchangeColumns(p, q);
    const int32_t moved = at[ix(p)];
    std::swap(at[ix(p)], at[ix(q)]);
    where[ix(want)] = p;
    where[ix(moved)] = q;
  }
}

void TDataTable::SortRows(int32_t KeyCol, bool Ascending, int32_t FirstRow, int32_t LastRow) {
  if (KeyCol < 1 || KeyCol > GetNrOfColumns()) return;
  FirstRow = std::max(FirstRow, 1);
  LastRow = std::min(LastRow, GetNrOfRows());
  // Keys are taken before any exchange: the comparison must not see a half-sorted table.
  std::vector<std::pair<bool, double>> key(static_cast<size_t>(GetNrOfRows() + 1));
  for (int32_t r = FirstRow; r <= LastRow; ++r) key[static_cast<size_t>(r)] = {GetIsNumber(KeyCol, r), GetElem(KeyCol, r)};
  SortPermutation(FirstRow, LastRow, sekRows, [&](int32_t a, int32_t b) {
    const auto& ka = key[static_cast<size_t>(a)];
    const auto& kb = key[static_cast<size_t>(b)];
    if (ka.first != kb.first) return ka.first;
    if (!ka.first) return false;
    return Ascending ? ka.second < kb.second : ka.second > kb.second;
  });
  DataChanged();
}

void TDataTable::SortCols(int32_t KeyRow, bool Ascending, int32_t FirstCol, int32_t LastCol) {
  if (KeyRow < 1 || KeyRow > GetNrOfRows()) return;
  FirstCol = std::max(FirstCol, 1);
  LastCol = std::min(LastCol, GetNrOfColumns());
  std::vector<std::pair<bool, double>> key(static_cast<size_t>(GetNrOfColumns() + 1));
  for (int32_t c = FirstCol; c <= LastCol; ++c) key[static_cast<size_t>(c)] = {GetIsNumber(c, KeyRow), GetElem(c, KeyRow)};
  SortPermutation(FirstCol, LastCol, sekColumns, [&](int32_t a, int32_t b) {
    const auto& ka = key[static_cast<size_t>(a)];
    const auto& kb = key[static_cast<size_t>(b)];
    if (ka.first != kb.first) return ka.first;
    if (!ka.first) return false;
    return Ascending ? ka.second < kb.second : ka.second > kb.second;
  });
  DataChanged();
}

} // namespace vek
