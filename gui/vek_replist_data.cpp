// TRLData: sizes, columns, cells, check marks, default values, sorting, clipboard texts and
// Assign. The files are in vek_replist_files.cpp.
#include <algorithm>
#include <climits>
#include <new>

#include "gui/vek_replist.h"
#include "gui/vek_replist_internal.h"
#include "platform/controls/clipbrd.h"
#include "platform/rtl/strings.h"
#include "support/vek_text.h"

namespace vek {

const char* const RepListXmlTagText[10] = {"numcols", "numrows", "colname", "checkedcolumn", "commonheader",
                                           "columnformat", "cell", "comment", "/replist", "invalidtag"};

namespace replist_detail {

// Start is 1-based, and values below 1 count as 1. Blanks and one sign may come before the digits,
// and reading stops at the first other character. Start 4 in "rix5" gives 5; in "rix" it lies past
// the end and gives 0.
int32_t IntegerScan(std::string_view S, int32_t Start) {
  const int32_t len = static_cast<int32_t>(S.size());
  if (len == 0) return 0;
  int32_t i = std::max(Start, 1);
  if (i > len) return 0;
  while (i < len && S[static_cast<size_t>(i - 1)] == ' ') ++i;
  bool negative = false;
  // The blank-skipping loop stops at the last character, so this read stays in range even when the
  // text is all blanks; the result is then 0.
  char c = S[static_cast<size_t>(i - 1)];
  if (c == '-' || c == '+') {
    negative = c == '-';
    ++i;
  }
  int64_t v = 0;
  while (i <= len) {
    c = S[static_cast<size_t>(i - 1)];
    if (c < '0' || c > '9') break;
    // Capping v in each round keeps v * 10 far inside 64 bits and lets the negated value fit
    // int32_t. Too many digits therefore saturate at 2147483647 or -2147483647 instead of
    // wrapping.
    v = std::min<int64_t>(v * 10 + (c - '0'), INT32_MAX);
    ++i;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

// Gives exactly N digits (1 to 8), filled from the right and padded with zeros. Higher digits are
// dropped: 0x12345 with N = 4 gives "2345". Negative values show their two's complement, so -1
// gives "FFFF".
std::string HexDigits(int64_t Value, int32_t N) {
  N = std::clamp(N, 1, 8);
  static const char kHex[] = "0123456789ABCDEF";
  auto u = static_cast<uint64_t>(Value);
  std::string out(static_cast<size_t>(N), '0');
  for (int32_t k = N - 1; k >= 0; --k) {
    out[static_cast<size_t>(k)] = kHex[u & 15u];
    u >>= 4;
  }
  return out;
}

// N counts digits only, and a minus sign comes on top: -7 with N = 3 gives "-007". Digits that
// don't fit are lost on the left, so 1234 with N = 3 gives "234".
std::string DecimalDigits(int64_t Value, int32_t N) {
  N = std::clamp(N, 1, 255);
  // Adding 1 before the negation and again after it avoids the signed overflow that negating the
  // smallest int64_t would cause.
  uint64_t u = Value < 0 ? static_cast<uint64_t>(-(Value + 1)) + 1 : static_cast<uint64_t>(Value);
  std::string out(static_cast<size_t>(N), '0');
  for (int32_t k = N - 1; k >= 0 && u != 0; --k) {
    out[static_cast<size_t>(k)] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  return Value < 0 ? "-" + out : out;
}

// N = 0 is passed on for 'e' and 'f', while the hex and decimal helpers raise it to 1.
std::string RowIndexText(char Kind, int32_t Row, int32_t N) {
  switch (Kind) {
    case 'e':
    case 'f': return strff(Row, 1, std::clamp(N, 0, 255));
    case 'h': return HexDigits(Row, N);
    default: return DecimalDigits(Row, N);
  }
}

// Collects runs of printable characters, escapes each run as a whole and writes each control
// character between them as a numeric entity: "a", tab, "b" becomes "a&#9;b". The entities are
// added after the run is escaped, so that their own "&" is not escaped again.
std::string EscapeFileText(std::string_view Text) {
  std::string out;
  out.reserve(Text.size() + 8);
  size_t run = 0;
  // The loop goes one step past the end so that the last run is flushed too; that extra step adds
  // no entity.
  for (size_t i = 0; i <= Text.size(); ++i) {
    // Without the unsigned cast, bytes from 128 up could turn negative and be taken for control
    // characters.
    const auto c = i < Text.size() ? static_cast<uint8_t>(Text[i]) : 0;
    if (i < Text.size() && c >= 32 && c != 127) continue;
    out += EscapeXmlEntities(Text.substr(run, i - run));
    if (i < Text.size()) out += "&#" + std::to_string(c) + ";";
    run = i + 1;
  }
  return out;
}

// Splits at the NUL entities first and unescapes the pieces afterwards. In the other order, a
// literal "&#0;" in the data, stored as "&amp;#0;", would first turn into "&#0;" and then be
// mistaken for a NUL.
std::string UnescapeFileText(std::string_view Text) {
  // Every "&" of an escaped text starts an entity, so "&#0;" can only stand for a NUL (the
  // shared unescaper leaves it alone).
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t p = Text.find("&#0;", start);
    out += UnescapeXmlEntities(Text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    out += '\0';
    start = p + 4;
  }
  return out;
}

} // namespace replist_detail

using namespace replist_detail;

namespace {
std::string ColumnDefaultName(int32_t i) { return "C-" + std::to_string(i); }
// N counts bytes, not characters, and must not be negative, because the cast would make it a huge
// limit.
std::string Cut(const std::string& S, int32_t N) {
  return S.size() > static_cast<size_t>(N) ? S.substr(0, static_cast<size_t>(N)) : S;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and sizes

TRLData::TRLData(TComponent* AOwner) : TComponent(AOwner) {
  // The store gets at least one row even when the row count is 0.
  store_ = std::make_unique<TStringArray>(nrCols_, std::max(nrRows_, 1), 10);
  store_->Clear();
  ResizeColumnArrays(nrCols_, "failed to initialize (out of memory)");
  // Passes the store's sort event on through this object, so that a handler sees the TRLData as
  // sender and not the inner store.
  store_->OnBeforeSortExchange = [this](TObject* Sender, int32_t Row1, int32_t Row2) {
    BeforeSortExchange(Sender, Row1, Row2);
  };
  UpdateProgress();
}

TRLData::~TRLData() = default;

// Keeps the three per-column arrays at one length. Only columns that are new get a default name:
// growing from 3 to 5 adds "C-4" and "C-5". Shrinking discards the settings of the dropped columns
// for good.
void TRLData::ResizeColumnArrays(int32_t n, const char* Failure) {
  try {
    const auto old = static_cast<int32_t>(colNames_.size());
    colNames_.resize(static_cast<size_t>(n));
    colFormats_.resize(static_cast<size_t>(n));
    checkedCols_.resize(static_cast<size_t>(n), false);
    for (int32_t i = old; i < n; ++i) colNames_[static_cast<size_t>(i)] = ColumnDefaultName(i + 1);
  } catch (const std::bad_alloc&) {
    throw EVEKRLDataError(InstanceMessage(GetName(), Failure));
  }
}

// Counts cells including column 0, in 64 bits so that the product can't overflow. Both results are
// at least 1, even for an empty table. 1000 rows and 4 columns give a total of 5000 and a step of
// 51.
void TRLData::UpdateProgress() {
  const int64_t total = static_cast<int64_t>(nrRows_) * (nrCols_ + 1);
  progressTotal_ = static_cast<int32_t>(std::clamp<int64_t>(total, 1, INT32_MAX));
  progressStep_ = progressTotal_ / 100 + 1;
}

void TRLData::SetNrCols(int32_t n) {
  n = std::max(n, 1);
  const int32_t old = nrCols_;
  try {
    store_->Resize(n, std::max(nrRows_, 1));
  } catch (const std::bad_alloc&) {
    nrCols_ = old;
    throw EVEKError(InstanceMessage(GetName(), "the table cannot be resized (out of memory)"));
  }
  // The count changes only after the store has accepted the new size, so a failed resize keeps the
  // old one.
  nrCols_ = n;
  UpdateProgress();
  ResizeColumnArrays(n, "not enough memory on heap");
}

void TRLData::SetNrRows(int32_t n) {
  n = std::max(n, 0);
  try {
    store_->Resize(nrCols_, n);
  } catch (const std::bad_alloc&) {
    throw EVEKError(InstanceMessage(GetName(), "the table cannot be resized (out of memory)"));
  }
  nrRows_ = n;
  UpdateProgress();
}

// Calls may be nested; only the outermost one parks the handler. Each call needs a matching
// AttachChange, on error paths too, or change events stay off.
void TRLData::DetachChange() {
  if (detachDepth_++ == 0) {
    detachedChange_ = std::move(store_->OnChange);
    // A moved-from handler isn't guaranteed to be empty, so it is cleared explicitly.
    store_->OnChange = nullptr;
  }
}

// A handler set on the store while it was detached is overwritten here by the parked one.
void TRLData::AttachChange() {
  if (--detachDepth_ == 0) store_->OnChange = std::move(detachedChange_);
}

// ---------------------------------------------------------------------------------------------
// Columns

int32_t TRLData::ColumnIndex(const std::string& Name, bool Partial) const {
  const std::string key = AnsiLowerCase(Name);
  // Searching from the right means that the last of several columns with the same name wins. Case
  // is ignored, and -1 means not found.
  for (int32_t i = nrCols_; i >= 1; --i) {
    const std::string n = AnsiLowerCase(colNames_[static_cast<size_t>(i - 1)]);
    // An empty key would be found in every name, so partial search rejects it. Exact search lets
    // it match a column with an empty name.
    if (Partial ? (!key.empty() && n.find(key) != std::string::npos) : n == key) return i;
  }
  return -1;
}

TNameStrType TRLData::GetColName(int32_t i) const {
  return i >= 1 && i <= nrCols_ ? colNames_[static_cast<size_t>(i - 1)] : std::string();
}

void TRLData::SetColName(int32_t i, const TNameStrType& Name) {
  if (i >= 1 && i <= nrCols_) colNames_[static_cast<size_t>(i - 1)] = Cut(Name, MaxNameLength);
}

TColFmtString TRLData::GetColumnFormat(int32_t i) const {
  return i >= 1 && i <= nrCols_ ? colFormats_[static_cast<size_t>(i - 1)] : std::string();
}

void TRLData::SetColumnFormat(int32_t i, const TColFmtString& Fmt) {
  if (i >= 1 && i <= nrCols_) colFormats_[static_cast<size_t>(i - 1)] = Cut(Fmt, MaxFormatLength);
}

// Column 0 and columns out of range give false, so the cell methods can use this as their range
// check as well.
bool TRLData::GetCheckedCol(int32_t i) const { return i >= 1 && i <= nrCols_ && checkedCols_[static_cast<size_t>(i - 1)]; }

// In a checked column the stored text carries its mark as first character. Switching on turns
// "abc" into " abc", and switching off removes that character, mark included. The early return for
// an unchanged state prevents a second prefix.
void TRLData::SetCheckedCol(int32_t i, bool On) {
  if (i < 1 || i > nrCols_ || checkedCols_[static_cast<size_t>(i - 1)] == On) return;
  DetachChange();
  checkedCols_[static_cast<size_t>(i - 1)] = On;
  for (int32_t r = 1; r <= nrRows_; ++r) {
    std::string s = store_->GetString(i, r);
    // Empty cells stay empty, which reads as unchecked. It also protects substr(1), which throws
    // on an empty string.
    if (s.empty()) continue;
    // The mark counts towards MaxCellLength, so a cell that is already full loses its last byte
    // when the column is switched on.
    store_->SetString(i, r, On ? Cut(" " + s, MaxCellLength) : s.substr(1));
  }
  AttachChange();
}

// ---------------------------------------------------------------------------------------------
// Cells and check marks

std::string TRLData::GetElem(int32_t Col, int32_t Row) const {
  std::string s = store_->GetString(Col, Row);
  if (GetCheckedCol(Col) && !s.empty()) s.erase(0, 1);
  return s;
}

// Replaces the text but keeps the mark: "Xold" set to "new" becomes "Xnew". A cell that was empty
// gets a blank mark.
void TRLData::SetElem(int32_t Col, int32_t Row, const std::string& S) {
  if (GetCheckedCol(Col)) {
    const std::string old = store_->GetString(Col, Row);
    const char mark = old.empty() ? ' ' : old[0];
    store_->SetString(Col, Row, Cut(std::string(1, mark) + S, MaxCellLength));
  } else {
    store_->SetString(Col, Row, Cut(S, MaxCellLength));
  }
}

bool TRLData::GetElemChecked(int32_t Col, int32_t Row) const {
  if (!GetCheckedCol(Col)) return false;
  const std::string s = store_->GetString(Col, Row);
  // Any first character other than a blank counts as checked, not just 'X'.
  return !s.empty() && s[0] != ' ';
}

void TRLData::SetElemChecked(int32_t Col, int32_t Row, bool Checked) {
  if (!GetCheckedCol(Col)) return;
  std::string s = store_->GetString(Col, Row);
  // An empty cell has no mark position yet, so the mark becomes its whole content and GetElem
  // still returns an empty text.
  if (s.empty())
    s = Checked ? "X" : " ";
  else
    s[0] = Checked ? 'X' : ' ';
  store_->SetString(Col, Row, s);
}

void TRLData::SetAllCheckmarksOfCol(int32_t Col, bool Checked) {
  if (!GetCheckedCol(Col)) return;
  for (int32_t r = 1; r <= nrRows_; ++r) SetElemChecked(Col, r, Checked);
}

void TRLData::InvertAllCheckmarksOfCol(int32_t Col) {
  // By the check-mark rule, so that a cell marked with another character ('*') counts as
  // checked and becomes unchecked, not "X" again.
  if (!GetCheckedCol(Col)) return;
  for (int32_t r = 1; r <= nrRows_; ++r) SetElemChecked(Col, r, !GetElemChecked(Col, r));
}

int32_t TRLData::CountCheckedElemsInCol(int32_t Col) const {
  if (!GetCheckedCol(Col)) return 0;
  int32_t n = 0;
  for (int32_t r = 1; r <= nrRows_; ++r) n += GetElemChecked(Col, r) ? 1 : 0;
  return n;
}

int32_t TRLData::CountCheckedElemsInRow(int32_t Row) const {
  int32_t n = 0;
  for (int32_t c = 1; c <= nrCols_; ++c) n += GetElemChecked(c, Row) ? 1 : 0;
  return n;
}

void TRLData::CopyRow(int32_t Source, int32_t Dest) {
  if (Source < 1 || Source > nrRows_ || Dest < 1 || Dest > nrRows_) return;
  // Copies the raw strings from column 0 on, so the check marks travel with the text.
  for (int32_t c = 0; c <= nrCols_; ++c) store_->SetString(c, Dest, store_->GetString(c, Source));
  store_->SetRowAttrib(Dest, store_->GetRowAttrib(Source));
}

// Expects a bracketed kind, optionally a second bracketed part, then the default. For
// "[i][40]rix3" in row 7 the kind letter is 'i', "[40]" is dropped, and "rix3" asks for the row
// number in 3 digits: "007".
std::string TRLData::GetCellDefaultValue(int32_t Col, int32_t Row) const {
  std::string f = GetColumnFormat(Col);
  const size_t k = f.find(']');
  if (k == std::string::npos) return {};
  const std::string kind = f.substr(0, k + 1);
  f.erase(0, k + 1);
  if (f.empty() || kind.size() < 2) return {};
  if (size_t w = f.find(']'); w != std::string::npos) f.erase(0, w + 1);
  const std::string lower = AnsiLowerCase(f);
  switch (kind[1]) {
    case 'c':
    // Gives the first of the choices separated by '|'. Without a '|', find returns npos and substr
    // keeps the whole text.
    case 'l': return f.substr(0, f.find('|'));
    case 'd': return f;
    case 'e':
    case 'f':
    case 'h':
    case 'i':
      // Position 4 is right after a "rix" that starts the text. The lower-case copy serves only
      // the search, so a plain default keeps its case.
      if (lower.find("rix") != std::string::npos) return RowIndexText(kind[1], Row, IntegerScan(f, 4));
      return f;
    case 's':
      // The number is read right after the five characters of "$pwd$": "$pwd$8" passes 8, and a
      // missing number passes 0.
      if (lower.find("$pwd$") != std::string::npos) return InventPassword(IntegerScan(f, 6));
      return f;
    default: return {};
  }
}

void TRLData::Fill(const std::string& S) {
  DetachChange();
  for (int32_t c = 1; c <= nrCols_; ++c) {
    const bool checked = GetCheckedCol(c);
    for (int32_t r = 1; r <= nrRows_; ++r) {
      // Unlike SetElem, this reduces the mark to 'X' or a blank, so a cell marked '*' stays
      // checked but now holds 'X'.
      if (checked)
        store_->SetString(c, r, Cut(std::string(1, GetElemChecked(c, r) ? 'X' : ' ') + S, MaxCellLength));
      else
        store_->SetString(c, r, Cut(S, MaxCellLength));
    }
  }
  AttachChange();
  // Reports the whole fill once. Inside an outer detached section OnChange is still empty, and
  // nothing is reported.
  if (store_->OnChange) store_->OnChange(store_.get());
}

// The row and column counts, the comment, the common header and the remembered sort columns stay
// as they are.
void TRLData::Clear() {
  store_->Clear();
  for (int32_t i = 1; i <= nrCols_; ++i) {
    colNames_[static_cast<size_t>(i - 1)] = ColumnDefaultName(i);
    colFormats_[static_cast<size_t>(i - 1)].clear();
    checkedCols_[static_cast<size_t>(i - 1)] = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Sorting

void TRLData::Sort(int32_t Col, int32_t ColSec, bool Ascending) {
  // The settings are stored before the sort starts, so a handler called during the exchanges
  // already sees the new ones.
  sortColumn_ = Col;
  sortColumnSec_ = ColSec;
  sortOrder_ = Ascending;
  store_->Sort(Col, ColSec, Ascending);
}

void TRLData::UnSort() {
  // -1 stands for no sort column; the last direction is kept.
  sortColumn_ = -1;
  sortColumnSec_ = -1;
  store_->UnSort();
}

void TRLData::BeforeSortExchange(TObject*, int32_t Row1, int32_t Row2) {
  if (OnBeforeSortExchange) OnBeforeSortExchange(this, Row1, Row2);
}

void TRLData::BeforeHTMLExport(std::string& Text, int32_t Col, int32_t Row) {
  if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, Text, Col, Row);
}

// ---------------------------------------------------------------------------------------------
// Clipboard

namespace {
constexpr const char* kMask = "******";
}

// Without tabs this takes two passes: the first finds the widest entry of each column, the second
// writes the fields to that width plus one.
std::string TRLData::ClipboardText(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast,
                                   bool IncludeHeader, bool UseTabs) const {
  std::vector<size_t> width;
  if (!UseTabs) {
    for (int32_t c = ColFirst; c <= ColLast; ++c) {
      size_t w = 0;
      for (int32_t r = RowFirst; r <= RowLast; ++r) {
        // This is the raw text with its mark, so a checked column is measured one wider than what
        // GetElem later writes.
        const std::string s = store_->GetString(c, r);
        // Every cell of a masked column is written as the mask, an empty one too.
        w = std::max(w, Masked(c) ? (GetCheckedCol(c) && !s.empty() ? 7u : 6u) : s.size());
      }
      if (IncludeHeader) w = std::max(w, GetColName(c).size());
      width.push_back(w);
    }
  }
  auto field = [&](std::string& out, int32_t c, const std::string& s) {
    if (UseTabs) {
      out += s;
      if (c < ColLast) out += '\t';
    } else {
      out += LeftString(s, static_cast<int32_t>(width[static_cast<size_t>(c - ColFirst)]) + 1);
    }
  };
  std::string out;
  if (IncludeHeader) {
    for (int32_t c = ColFirst; c <= ColLast; ++c) field(out, c, GetColName(c));
    out += "\n\n";
  }
  for (int32_t r = RowFirst; r <= RowLast; ++r) {
    // The mask replaces the content before any cell is read, and GetElem strips the mark, so
    // neither masked text nor check marks reach the output.
    for (int32_t c = ColFirst; c <= ColLast; ++c) field(out, c, Masked(c) ? kMask : GetElem(c, r));
    out += '\n';
  }
  return out;
}

// Pass a real std::string as Separator: a string literal converts to bool first and would select
// the overload with UseTabs.
std::string TRLData::ClipboardText(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast,
                                   bool IncludeHeader, const std::string& Separator) const {
  std::string out;
  if (IncludeHeader) {
    for (int32_t c = ColFirst; c <= ColLast; ++c) out += GetColName(c) + (c < ColLast ? Separator : "");
    out += "\n\n";
  }
  for (int32_t r = RowFirst; r <= RowLast; ++r) {
    for (int32_t c = ColFirst; c <= ColLast; ++c)
      out += (Masked(c) ? std::string(kMask) : GetElem(c, r)) + (c < ColLast ? Separator : "");
    out += '\n';
  }
  return out;
}

void TRLData::CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast,
                              bool IncludeHeader, bool UseTabs) {
  Clipboard()->SetAsText(ClipboardText(ColFirst, RowFirst, ColLast, RowLast, IncludeHeader, UseTabs));
}

void TRLData::CopyToClipBoard(int32_t ColFirst, int32_t RowFirst, int32_t ColLast, int32_t RowLast,
                              bool IncludeHeader, const std::string& Separator) {
  Clipboard()->SetAsText(ClipboardText(ColFirst, RowFirst, ColLast, RowLast, IncludeHeader, Separator));
}

// ---------------------------------------------------------------------------------------------
// Assign

void TRLData::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TRLData*>(Source);
  if (!src) {
    TComponent::Assign(Source);
    return;
  }
  // Assigning to itself would clear the very store that is about to be read.
  if (src == this) return;
  DetachChange();
  try {
    const int32_t cols = src->nrCols_, rows = src->nrRows_;
    // The target's own sort order must go first, because the loop below addresses rows by their
    // unsorted position.
    store_->UnSort();
    store_->SetAllocRowsBy(src->store_->GetAllocRowsBy());
    store_->Resize(cols, std::max(rows, 1));
    store_->Clear();
    nrCols_ = cols;
    nrRows_ = rows;
    ResizeColumnArrays(cols, "not enough memory on heap");
    for (int32_t c = 1; c <= cols; ++c) store_->SetColAttrib(c, src->store_->GetColAttrib(c));
    // Cells go to their unsorted position; then the permutation makes the copy show the same
    // order, and UnSort on the copy restores the same unsorted order.
    for (int32_t d = 1; d <= rows; ++d) {
      // d is the row as shown, u its unsorted position. If A, B, C is shown as C, B, A, then d = 1
      // gives u = 3, so C is written to row 3.
      const int32_t u = src->store_->GetSortOrder(d);
      for (int32_t c = 0; c <= cols; ++c) store_->SetString(c, u, src->store_->GetString(c, d));
      store_->SetRowAttrib(u, src->store_->GetRowAttrib(d));
    }
    // The order is set only after all cells are in place; doing it earlier could redirect the
    // remaining writes.
    for (int32_t d = 1; d <= rows; ++d) store_->SetSortOrder(d, src->store_->GetSortOrder(d));
    colNames_ = src->colNames_;
    colFormats_ = src->colFormats_;
    // The flags are copied directly because the raw cells already contain their marks;
    // SetCheckedCol would prefix them a second time.
    checkedCols_ = src->checkedCols_;
  } catch (...) {
    // Balances DetachChange before the error goes on, so that the target gets its change handler
    // back.
    AttachChange();
    throw;
  }
  sortColumn_ = src->sortColumn_;
  sortColumnSec_ = src->sortColumnSec_;
  sortOrder_ = src->sortOrder_;
  headerSortToggle_ = src->headerSortToggle_;
  comment_ = src->comment_;
  commonHeader_ = src->commonHeader_;
  dataID_ = src->dataID_;
  OnBeforeSortExchange = src->OnBeforeSortExchange;
  UpdateProgress();
  AttachChange();
  // Fires the target's own handler once, after cells, columns and settings all agree.
  if (store_->OnChange) store_->OnChange(store_.get());
}

// Turns the call round so that the copying is done in Assign alone; other target types go to the
// base class.
void TRLData::AssignTo(TPersistent* Dest) const {
  if (auto* d = dynamic_cast<TRLData*>(Dest)) {
    d->Assign(this);
    return;
  }
  TComponent::AssignTo(Dest);
}

} // namespace vek
