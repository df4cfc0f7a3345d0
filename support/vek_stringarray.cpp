/*
 * Keeps the cells of a table in one flat vector by unsorted row and reaches them through Order_,
 * which maps display rows to unsorted rows. Sorting only rearranges Order_, while inserting and
 * removing rows shift the storage and then renumber Order_ to match. Cells_, RowAttrib_,
 * ColAttrib_ and Order_ must agree with Cols_ and Rows_ whenever a public method returns. Methods
 * that alter contents, size or attributes call Changed as their last step, so a listener sees the
 * finished state.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "platform/rtl/numtext.h"
#include "platform/rtl/strings.h"
#include "support/vek_error.h"
#include "support/vek_stringarray.h"

namespace vek {

namespace {

// A larger request is a caller's mistake; refusing it up front gives EVEKError instead of the
// system's out-of-memory handling.
constexpr int64_t kMaxCells = int64_t{1} << 25;

// Tries the point as decimal separator first, then the comma. value is written only on success.
bool ReadNumber(const std::string& text, double& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  double v = 0.0;
  if (!TryStrToFloat(t, v, '.') && !TryStrToFloat(t, v, ',')) return false;
  if (!std::isfinite(v)) return false; // "INF" and "NAN" are texts here: they have no order
  value = v;
  return true;
}

} // namespace

// The growth step is set first because Resize divides by it. ColAttrib_ needs its one entry
// beforehand, since Resize copies the attribute of column 0 even from an empty table.
TStringArray::TStringArray(int32_t Cols, int32_t Rows, int32_t AllocRowsBy) {
  SetAllocRowsBy(AllocRowsBy);
  ColAttrib_.assign(1, 0);
  Cells_.clear();
  Resize(Cols, Rows);
}

// Takes an unsorted row, not a display row, and checks no range; callers do both. With Cols_ = 3 a
// row holds 4 strings, so column 2 of row 2 is element 1 * 4 + 2 = 6.
std::string& TStringArray::Cell(int32_t Col, int32_t UnsortedRow) {
  return Cells_[static_cast<size_t>(UnsortedRow - 1) * static_cast<size_t>(Cols_ + 1) + static_cast<size_t>(Col)];
}

const std::string& TStringArray::Cell(int32_t Col, int32_t UnsortedRow) const {
  return Cells_[static_cast<size_t>(UnsortedRow - 1) * static_cast<size_t>(Cols_ + 1) + static_cast<size_t>(Col)];
}

void TStringArray::Changed() {
  if (OnChange) OnChange(this);
}

// The minimum of 1 also keeps the divisions by the step in Reserve and Resize valid.
void TStringArray::SetAllocRowsBy(int32_t N) { AllocRowsBy_ = std::max(N, 1); }

void TStringArray::Reserve(int32_t Rows) {
  const int64_t step = AllocRowsBy_;
  // Rounds up to a multiple of the step: 11 rows with a step of 10 reserve room for 20.
  const int64_t rows = (Rows + step - 1) / step * step;
  const int64_t cells = std::min<int64_t>(rows * (Cols_ + 1), kMaxCells);
  if (static_cast<int64_t>(Cells_.capacity()) < cells) Cells_.reserve(static_cast<size_t>(cells));
}

void TStringArray::Resize(int32_t Cols, int32_t Rows) {
  Cols = std::max(Cols, 0);
  Rows = std::max(Rows, 0);
  const char* failure = "TStringArray.Resize: not enough memory";
  // Calculated in 64 bits, as the product of two int32_t sizes can exceed 32 bits.
  if (static_cast<int64_t>(Cols + int64_t{1}) * Rows > kMaxCells) throw EVEKError(failure);
  // Build the new state aside and swap it in, so that a failure leaves the array as it was.
  std::vector<std::string> cells;
  std::vector<uint8_t> rowAttrib, colAttrib;
  std::vector<int32_t> order;
  try {
    const int64_t step = AllocRowsBy_;
    const int64_t capRows = (Rows + step - 1) / step * step;
    cells.reserve(static_cast<size_t>(std::min<int64_t>(capRows * (Cols + 1), kMaxCells)));
    cells.resize(static_cast<size_t>(Cols + 1) * static_cast<size_t>(Rows));
    rowAttrib.assign(static_cast<size_t>(Rows), 0);
    colAttrib.assign(static_cast<size_t>(Cols + 1), 0);
    order.reserve(static_cast<size_t>(Rows));
  } catch (const std::bad_alloc&) {
    throw EVEKError(failure);
  }
  // Every allocation has succeeded: from here on nothing can fail, so moving is safe.
  const int32_t keepRows = std::min(Rows, Rows_), keepCols = std::min(Cols, Cols_);
  // Cell still uses the old Cols_ while the target index uses the new row width, so the members
  // may change only after this loop.
  for (int32_t r = 1; r <= keepRows; ++r)
    for (int32_t c = 0; c <= keepCols; ++c)
      cells[static_cast<size_t>(r - 1) * static_cast<size_t>(Cols + 1) + static_cast<size_t>(c)] = std::move(Cell(c, r));
  std::copy_n(RowAttrib_.begin(), keepRows, rowAttrib.begin());
  std::copy_n(ColAttrib_.begin(), keepCols + 1, colAttrib.begin());
  // Kept rows in their displayed order, then every row not shown yet in ascending order (the
  // new ones). Entries repeated by SetSortOrder count once, so the result is always a full
  // permutation of 1 .. Rows and no display row can point outside the cells.
  std::vector<bool> shown(static_cast<size_t>(Rows) + 1, false);
  // Shrinking drops the highest unsorted rows, not the last displayed ones. From order {3, 1, 2},
  // two rows leave {1, 2}, and four rows give {3, 1, 2, 4}.
  for (int32_t u : Order_)
    if (u >= 1 && u <= Rows && !shown[static_cast<size_t>(u)]) {
      shown[static_cast<size_t>(u)] = true;
      order.push_back(u);
    }
  for (int32_t u = 1; u <= Rows; ++u)
    if (!shown[static_cast<size_t>(u)]) order.push_back(u);
  Cells_.swap(cells);
  RowAttrib_.swap(rowAttrib);
  ColAttrib_.swap(colAttrib);
  Order_.swap(order);
  Cols_ = Cols;
  Rows_ = Rows;
  Changed();
}

void TStringArray::Clear() {
  for (auto& s : Cells_) s.clear();
  Changed();
}

std::string TStringArray::GetString(int32_t Col, int32_t Row) const {
  if (Col < 0 || Col > Cols_ || Row < 1 || Row > Rows_) return {};
  return Cell(Col, Order_[static_cast<size_t>(Row - 1)]);
}

void TStringArray::SetString(int32_t Col, int32_t Row, const std::string& S) {
  if (Col < 0 || Col > Cols_ || Row < 1 || Row > Rows_) return;
  // The length limit counts bytes.
  Cell(Col, Order_[static_cast<size_t>(Row - 1)]) = S.substr(0, MaxCellLength);
  Changed();
}

double TStringArray::GetAsNumber(int32_t Col, int32_t Row) const {
  double v = 0.0;
  if (!ReadNumber(GetString(Col, Row), v)) return 0.0;
  return v;
}

uint8_t TStringArray::GetRowAttrib(int32_t Row) const {
  if (Row < 1 || Row > Rows_) return 0;
  // Two steps: display row to unsorted row, then from its 1-based number to the 0-based index.
  return RowAttrib_[static_cast<size_t>(Order_[static_cast<size_t>(Row - 1)] - 1)];
}

void TStringArray::SetRowAttrib(int32_t Row, uint8_t Value) {
  if (Row < 1 || Row > Rows_) return;
  RowAttrib_[static_cast<size_t>(Order_[static_cast<size_t>(Row - 1)] - 1)] = Value;
  Changed();
}

uint8_t TStringArray::GetColAttrib(int32_t Col) const {
  if (Col < 0 || Col > Cols_) return 0;
  return ColAttrib_[static_cast<size_t>(Col)];
}

void TStringArray::SetColAttrib(int32_t Col, uint8_t Value) {
  if (Col < 0 || Col > Cols_) return;
  ColAttrib_[static_cast<size_t>(Col)] = Value;
  Changed();
}

int32_t TStringArray::GetSortOrder(int32_t Row) const {
  if (Row < 1 || Row > Rows_) return 0;
  return Order_[static_cast<size_t>(Row - 1)];
}

void TStringArray::SetSortOrder(int32_t Row, int32_t Index) {
  if (Row < 1 || Row > Rows_ || Index < 1 || Index > Rows_) return;
  // Does not fire OnChange. While a permutation is being restored one row may appear twice and
  // another not at all; Resize and RemoveRow allow for such repeats.
  Order_[static_cast<size_t>(Row - 1)] = Index;
}

void TStringArray::Sort(int32_t Col, int32_t ColSec, bool Ascending) {
  if (Col < 0 || Col > Cols_) return;
  const bool second = ColSec >= 0 && ColSec <= Cols_ && ColSec != Col;
  if (OnPercentDone) OnPercentDone(this, 0);
  struct Key {
    bool isNumber = false;
    double number = 0.0;
    std::string text;
  };
  // Keys are built once per row, so the comparisons need not parse or upper-case text again. They
  // are indexed by the display row before the sort.
  auto makeKey = [&](int32_t c, int32_t row) {
    Key k;
    const std::string& s = Cell(c, Order_[static_cast<size_t>(row - 1)]);
    k.isNumber = ReadNumber(s, k.number);
    // Blank cells land here too and sort as texts, after the numbers when ascending.
    if (!k.isNumber) k.text = AnsiUpperCase(s);
    return k;
  };
  std::vector<Key> primary, secondary;
  primary.reserve(static_cast<size_t>(Rows_));
  for (int32_t r = 1; r <= Rows_; ++r) primary.push_back(makeKey(Col, r));
  if (second)
    for (int32_t r = 1; r <= Rows_; ++r) secondary.push_back(makeKey(ColSec, r));
  auto compare = [](const Key& a, const Key& b) {
    // A number ranks below a text, so a descending sort shows the texts first.
    if (a.isNumber != b.isNumber) return a.isNumber ? -1 : 1;
    if (a.isNumber) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
  };
  // target[i] = display row (before sorting) that goes to display position i + 1
  std::vector<int32_t> target(static_cast<size_t>(Rows_));
  std::iota(target.begin(), target.end(), 1);
  std::stable_sort(target.begin(), target.end(), [&](int32_t a, int32_t b) {
    int c = compare(primary[static_cast<size_t>(a - 1)], primary[static_cast<size_t>(b - 1)]);
    if (c == 0 && second) c = compare(secondary[static_cast<size_t>(a - 1)], secondary[static_cast<size_t>(b - 1)]);
    // Descending tests c > 0 instead of reversing an ascending result, so equal rows keep their
    // displayed order in both directions.
    return Ascending ? c < 0 : c > 0;
  });
  if (OnPercentDone) OnPercentDone(this, 50);
  // Reach the sorted order by exchanges of two displayed rows, so that a listener can mirror
  // every step: at(p) is the pre-sort row now at position p, where(r) its inverse.
  std::vector<int32_t> at(static_cast<size_t>(Rows_)), where(static_cast<size_t>(Rows_));
  std::iota(at.begin(), at.end(), 1);
  std::iota(where.begin(), where.end(), 1);
  // At least 1, since p % step would otherwise divide by zero for tables under 50 rows.
  const int32_t step = std::max(Rows_ / 50, 1);
  for (int32_t p = 1; p <= Rows_; ++p) {
    const int32_t want = target[static_cast<size_t>(p - 1)];
    // Positions before p are settled, so q is never below p. For target {3, 1, 2}, p = 1 exchanges
    // 1 and 3, p = 2 exchanges 2 and 3, and p = 3 already fits.
    const int32_t q = where[static_cast<size_t>(want - 1)];
    if (q != p) {
      // Fires before the swap, so the listener still finds both rows at their old positions.
      if (OnBeforeSortExchange) OnBeforeSortExchange(this, p, q);
      std::swap(Order_[static_cast<size_t>(p - 1)], Order_[static_cast<size_t>(q - 1)]);
      // The row leaving position p must be remembered before at is swapped, because its entry in
      // where has to become q.
      const int32_t moved = at[static_cast<size_t>(p - 1)];
      std::swap(at[static_cast<size_t>(p - 1)], at[static_cast<size_t>(q - 1)]);
      where[static_cast<size_t>(want - 1)] = p;
      where[static_cast<size_t>(moved - 1)] = q;
    }
    if (OnPercentDone && p % step == 0) OnPercentDone(this, 50 + static_cast<int32_t>(int64_t{50} * p / Rows_));
  }
  if (OnPercentDone) OnPercentDone(this, 100);
  Changed();
}

void TStringArray::UnSort() {
  std::iota(Order_.begin(), Order_.end(), 1);
  Changed();
}

void TStringArray::InsertRow(int32_t Row) {
  if (Row < 1 || Row > Rows_ + 1) return;
  if (static_cast<int64_t>(Cols_ + int64_t{1}) * (Rows_ + 1) > kMaxCells) throw EVEKError("TStringArray.InsertRow: not enough memory");
  // The new row takes over the unsorted number of the row displayed there; at the end of the table
  // it gets the next free number.
  const int32_t p = (Row <= Rows_) ? Order_[static_cast<size_t>(Row - 1)] : Rows_ + 1;
  try {
    Reserve(Rows_ + 1);
    Cells_.insert(Cells_.begin() + static_cast<ptrdiff_t>(p - 1) * (Cols_ + 1), static_cast<size_t>(Cols_ + 1), std::string());
    RowAttrib_.insert(RowAttrib_.begin() + (p - 1), 0);
    // Renumbers before p itself is added, or the new entry would be raised too. Inserting at
    // display row 2 of {2, 3, 1} gives p = 3, then {2, 4, 1}, then {2, 3, 4, 1}.
    for (auto& u : Order_)
      if (u >= p) ++u;
    Order_.insert(Order_.begin() + (Row - 1), p);
  } catch (const std::bad_alloc&) {
    throw EVEKError("TStringArray.InsertRow: not enough memory");
  }
  ++Rows_;
  Changed();
}

void TStringArray::RemoveRow(int32_t Row) {
  if (Row < 1 || Row > Rows_) return;
  // Read before anything is erased, as both the storage and the renumbering below depend on it.
  const int32_t u = Order_[static_cast<size_t>(Row - 1)];
  Cells_.erase(Cells_.begin() + static_cast<ptrdiff_t>(u - 1) * (Cols_ + 1),
               Cells_.begin() + static_cast<ptrdiff_t>(u) * (Cols_ + 1));
  RowAttrib_.erase(RowAttrib_.begin() + (u - 1));
  Order_.erase(Order_.begin() + (Row - 1));
  // Must come before the loop, whose clamp uses the reduced count.
  --Rows_;
  for (auto& v : Order_) {
    // Closes the gap in the numbering: removing display row 1 of {2, 3, 1} leaves {3, 1}, which
    // becomes {2, 1}.
    if (v > u) --v;
    v = std::clamp(v, 1, std::max(Rows_, 1)); // a permutation edited by hand may repeat u
  }
  Changed();
}

} // namespace vek
