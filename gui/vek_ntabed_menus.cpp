// TNTabEd: the popup menus and their commands, the clipboard, the heading and comment editors.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "gui/vek_ntabed.h"
#include "gui/vek_ntabed_internal.h"
#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/messages.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/inplaceedit.h"
#include "platform/rtl/strings.h"

namespace vek {

// [number scan] --------------------------------------------------------------------------

namespace {

// The double of a collected number text ("-12.5E+3"); out of range gives +-DBL_MAX or 0.
double ConvertCollected(std::string s) {
  // a dangling exponent mark says nothing about the value
  while (!s.empty() && (s.back() == 'E' || s.back() == '+' || s.back() == '-') && s.find('E') != std::string::npos) {
    // Strips from the end up to and including the 'E': "12E+" loses '+' and then 'E', which leaves
    // "12". The break stops the loop there, so nothing of the mantissa is cut.
    char b = s.back();
    s.pop_back();
    if (b == 'E') break;
  }
  if (!s.empty() && s.back() == '.') s += '0';
  bool neg = !s.empty() && s[0] == '-';
  // std::from_chars accepts no leading '+', so the sign is skipped here and a minus is applied at
  // the end.
  size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  double v = 0;
  auto res = std::from_chars(s.data() + start, s.data() + s.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // overflow or underflow: tell them apart by the decimal magnitude
    size_t e = s.find('E');
    // The magnitude is the number of integer digits after leading zeros, or minus the count of
    // zeros right after the point, plus the exponent. "123.4E400" gives 3 + 400 > 0 and so
    // DBL_MAX; "0.001E-400" gives -2 - 400 and so 0.
    std::string mant = s.substr(start, e == std::string::npos ? std::string::npos : e - start);
    long long exp = 0;
    if (e != std::string::npos) {
      std::string es = s.substr(e + 1);
      // The '+' of an exponent is skipped for the same reason as the leading sign; a '-' is read
      // by from_chars itself.
      std::from_chars(es.data() + (es[0] == '+' ? 1 : 0), es.data() + es.size(), exp);
    }
    size_t dot = mant.find('.');
    std::string ip = mant.substr(0, dot), fp = dot == std::string::npos ? "" : mant.substr(dot + 1);
    size_t nz = ip.find_first_not_of('0');
    long long mag = 0;
    if (nz != std::string::npos) {
      mag = static_cast<long long>(ip.size() - nz);
    } else {
      size_t fz = fp.find_first_not_of('0');
      // A mantissa of zeros only must end as 0. ScanNumber lets the exponent grow to 42009 at
      // most, so -100000 outweighs it.
      mag = fz == std::string::npos ? -100000 : -static_cast<long long>(fz);
    }
    v = mag + exp > 0 ? DBL_MAX : 0.0;
  } else if (res.ec != std::errc()) {
    v = 0;
  }
  v = std::clamp(v, -DBL_MAX, DBL_MAX);
  return neg ? -v : v;
}

} // namespace

// A state machine that collects a normalised copy of the number and leaves the conversion to
// ConvertCollected. Pos counts from 1 and ends on the character that stopped the scan, which is
// not consumed. In "-1,5e3 " with DecMode 3 it collects "-1.5E3", returns -1500 and leaves Pos at
// 7, on the space. Ok is false and the result 0 when the text breaks the syntax or has no mantissa
// digit.
double ScanNumber(const std::string& Text, bool AllowExp, int32_t DecMode, int32_t& Pos, bool& Ok) {
  enum { sStart = 1, sSign, sInt, sSep, sFrac, sE, sExpSign, sExp, sDone, sError };
  // DecMode 1 allows only the point, 2 only the comma, and other values allow both.
  auto isSep = [DecMode](char ch) { return (ch == '.' && DecMode != 2) || (ch == ',' && DecMode != 1); };
  auto isSign = [](char ch) { return ch == '+' || ch == '-'; };
  auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  if (Pos < 1) Pos = 1;
  // Capped below INT32_MAX so that Pos can step one past the end without overflowing.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(Text.size(), INT32_MAX - 1));
  std::string collected;
  int32_t state = sStart;
  bool digits = false;
  long long expRead = 0;
  while (state != sDone && state != sError) {
    // The terminator continues no state, so the loop ends at the end of the text at the latest.
    char ch = Pos <= n ? Text[static_cast<size_t>(Pos - 1)] : '\0';  // beyond the end: a terminator
    char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    int32_t next = sDone;
    switch (state) {
      case sStart:
        // Blanks are skipped only before the number; once a sign has been read, a blank is an
        // error.
        next = ch == ' ' ? sStart : isSign(ch) ? sSign : isDigit(ch) ? sInt : isSep(ch) ? sSep : sError;
        break;
      case sSign: next = isDigit(ch) ? sInt : isSep(ch) ? sSep : sError; break;
      case sInt:
        next = isDigit(ch) ? sInt : isSep(ch) ? sSep : (up == 'E' && AllowExp) ? sE : sDone;
        break;
      case sSep:
      case sFrac:
        // A second separator is an error and not an end, so "1.2.3" is refused as a whole and not
        // read as 1.2.
        next = isDigit(ch) ? sFrac : (up == 'E' && AllowExp) ? sE : isSep(ch) ? sError : sDone;
        break;
      case sE:
        // An 'E' followed by some other character, or by the end of the text, still ends a valid
        // number: "5Ex" reads as 5. A blank, a separator or a second 'E' makes it an error.
        next = isSign(ch) ? sExpSign : isDigit(ch) ? sExp : (ch == ' ' || isSep(ch) || up == 'E') ? sError : sDone;
        break;
      case sExpSign:
        next = isDigit(ch) ? sExp : (ch == ' ' || isSign(ch) || isSep(ch) || up == 'E') ? sError : sDone;
        break;
      case sExp: next = isDigit(ch) ? sExp : sDone; break;
    }
    if (next == sDone || next == sError) {
      // Leaves before Pos is advanced, so the caller finds the stopping character at Pos.
      state = next;
      break;
    }
    // A sign, a separator or an exponent alone makes no number; "." reaches sDone but fails for
    // lack of a digit.
    if (isDigit(ch) && (next == sInt || next == sFrac)) digits = true;
    if (next == sExp) {
      // the exponent stops growing once it is far beyond any double
      if (expRead <= 4200) {
        // Further exponent digits are still consumed, so Pos ends behind the whole number, but
        // they are no longer collected.
        collected += ch;
        expRead = expRead * 10 + (ch - '0');
      }
    } else if (!(next == sStart && ch == ' ')) {
      // The copy has a point for a comma and a capital 'E', the only forms ConvertCollected looks
      // for.
      collected += ch == ',' ? '.' : up;
    }
    state = next;
    ++Pos;
  }
  Ok = state == sDone && digits;
  return Ok ? ConvertCollected(collected) : 0.0;
}

double ScanNumber(const std::string& Text, bool AllowExp, int32_t DecMode, int32_t& Pos) {
  bool ok = false;
  return ScanNumber(Text, AllowExp, DecMode, Pos, ok);
}

namespace {

enum ClipItem { ciNumber, ciNoNumber, ciLineFeed };

bool StartsCellText(const std::string& t, size_t i) {
  char ch = t[i];
  if (ch == '+' || ch == '-' || ch == '.' || (ch >= '0' && ch <= '9')) return true;
  // Near the end of the text compare sees fewer than four characters and reports a difference, so
  // no length check is needed.
  return t.compare(i, 4, "####") == 0;
}

// Walks the numbers of a clipboard text: Item(ciNumber, value) for each number,
// Item(ciNoNumber, 0) for each "####", Item(ciLineFeed, 0) for each line feed that counts.
template <class F>
void ScanClipText(std::string t, F&& Item) {
  // The text is taken by value because it is changed here. With tabs and carriage returns turned
  // into blanks, a blank is the one separator left besides the line feed.
  for (char& ch : t)
    if (ch == '\t' || ch == '\r') ch = ' ';
  t += ' ';
  size_t n = t.size();
  size_t i = 0;
  while (i < n && !StartsCellText(t, i)) ++i;
  while (i < n) {
    if (t.compare(i, 4, "####") == 0) {
      Item(ciNoNumber, 0.0);
      i += 4;
    } else {
      // ScanNumber counts from 1, the index i from 0; the conversion back is below.
      int32_t pos = static_cast<int32_t>(i) + 1;
      bool ok = false;
      double v = ScanNumber(t, true, 3, pos, ok);
      // Text that starts like a number but fails, such as a lone "-", yields no item, so it takes
      // up no column.
      if (ok) Item(ciNumber, v);
      i = static_cast<size_t>(pos - 1);
    }
    // step on first, then look: a line feed right after a number is passed over
    for (;;) {
      // Skips the character that ended the item and also guarantees progress. In "1\r\n2" that is
      // the former '\r', so the line feed counts; in "1\n2" it is the line feed itself, and both
      // numbers stay in one line.
      ++i;
      if (i >= n) break;
      if (t[i] == '\n') Item(ciLineFeed, 0.0);
      if (StartsCellText(t, i)) break;
    }
  }
}

} // namespace

bool TNTabEd::GetClipMatrixSizeOf(const std::string& Text, int32_t& NCols, int32_t& NRows) {
  NCols = 1;
  NRows = 1;
  int32_t inLine = 0;
  bool any = false;
  ScanClipText(Text, [&](ClipItem k, double) {
    if (k == ciLineFeed) {
      if (NRows < INT32_MAX) ++NRows;
      NCols = std::max(NCols, inLine);
      inLine = 0;
    } else {
      if (inLine < INT32_MAX) ++inLine;
      // "####" takes up a column but is no number, so a text made only of those returns false.
      if (k == ciNumber) any = true;
    }
  });
  return any;
}

bool TNTabEd::GetClipMatrixSize(int32_t& NCols, int32_t& NRows) const {
  NCols = 1;
  NRows = 1;
  // Without text on the clipboard the sizes stay at 1 by 1 and the result is false.
  if (!Clipboard()->HasFormat(CF_TEXT)) return false;
  return GetClipMatrixSizeOf(Clipboard()->GetAsText(), NCols, NRows);
}

// [clipboard commands] -------------------------------------------------------------------

void TNTabEd::SelectedDataBlock(int32_t& c1, int32_t& r1, int32_t& c2, int32_t& r2) const {
  // Turns the grid selection into table coordinates, clipped to the table. A selection wholly in
  // the headings gives an empty block: with cA_ = 1 and only grid column 0 selected, c1 is 1 and
  // c2 is -1. Loops over such a block simply do not run.
  TGridRect s = GetSelection();
  c1 = std::max(s.Left - cA_, 1);
  r1 = std::max(s.Top - rA_, 1);
  c2 = std::min(s.Right - cA_, GetNrOfColumns());
  r2 = std::min(s.Bottom - rA_, GetNrOfRows());
}

void TNTabEd::SelectDataBlock(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
  // The first corner is clamped into the table, then the second is kept from falling before it.
  // std::clamp needs its lower bound not above the upper, so the table must have at least one
  // column and one row.
  c1 = std::clamp(c1, 1, GetNrOfColumns());
  c2 = std::clamp(c2, c1, GetNrOfColumns());
  r1 = std::clamp(r1, 1, GetNrOfRows());
  r2 = std::clamp(r2, r1, GetNrOfRows());
  SetSelection(TGridRect{c1 + cA_, r1 + rA_, c2 + cA_, r2 + rA_});
}

// Full precision: 17 significant digits (16 decimals), which any double needs to read back
// as itself, with the four-digit exponent; 22 characters would hold only 14.
constexpr int32_t kFullPrecisionWidth = 25;

std::string TNTabEd::SelectionAsText() const {
  int32_t c1, r1, c2, r2;
  SelectedDataBlock(c1, r1, c2, r2);
  std::string text;
  for (int32_t r = r1; r <= r2; ++r) {
    for (int32_t c = c1; c <= c2; ++c) {
      // Each line starts with a blank, and the further columns are set off by tabs.
      text += c == c1 ? " " : "\t";
      if (!data_->GetIsNumber(c, r)) {
        // Keeps the place of the cell, so the columns behind it stay aligned when ExtractFromText
        // reads the text back.
        text += "####";
        continue;
      }
      double v = data_->GetElem(c, r);
      // decPlaces_ counts from 0, table columns from 1. A negative entry means full precision for
      // that column.
      int32_t d = decPlaces_[static_cast<size_t>(c - 1)];
      if (clipboardUseFullPrec_ || d < 0)
        text += StrFixed(v, kFullPrecisionWidth, -1);
      else
        text += StrFixed(v, 1, d);
    }
    // The '\r' is needed for reading back: ScanClipText passes over the character right after a
    // number, and with a bare line feed two rows would run together.
    text += "\r\n";
  }
  return text;
}

void TNTabEd::CopyToClipboard() {
  int32_t c1, r1, c2, r2;
  SelectedDataBlock(c1, r1, c2, r2);
  // With an empty block both the earlier buffer and the clipboard keep what they hold.
  if (c1 > c2 || r1 > r2) return;
  // The block is copied twice. The buffer keeps exact values and cell states for PasteFromBuffer;
  // the clipboard text may be rounded to the shown decimals and has no marks.
  copyBuffer_.Resize(c2 - c1 + 1, r2 - r1 + 1);
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) {
      copyBuffer_.SetElem(c - c1 + 1, r - r1 + 1, data_->GetElem(c, r));
      copyBuffer_.SetCellState(c - c1 + 1, r - r1 + 1, data_->GetCellState(c, r));
    }
  Clipboard()->SetAsText(SelectionAsText());
  bufferFilled_ = true;
}

void TNTabEd::PasteFromBuffer() {
  if (!bufferFilled_) return;
  TGridRect s = GetSelection();
  int32_t left = s.Left - cA_, top = s.Top - rA_;
  BeginBulk();
  int32_t lastC = 0, lastR = 0;
  for (int32_t j = 1; j <= copyBuffer_.GetNrOfRows(); ++j)
    for (int32_t i = 1; i <= copyBuffer_.GetNrOfColumns(); ++i) {
      int32_t c = left + i - 1, r = top + j - 1;
      // Whatever sticks out of the table is dropped. The position can also fall below 1 when the
      // selection starts in the headings.
      if (c < 1 || r < 1 || c > GetNrOfColumns() || r > GetNrOfRows()) continue;
      data_->SetElem(c, r, copyBuffer_.GetElem(i, j));
      data_->SetCellState(c, r, copyBuffer_.GetCellState(i, j));
      lastC = std::max(lastC, c);
      lastR = std::max(lastR, r);
    }
  // lastC stays 0 if no cell was written, and then the selection is left alone. Otherwise the
  // block actually filled is selected.
  if (lastC > 0) SelectDataBlock(left, top, lastC, lastR);
  EndBulk(true);
}

void TNTabEd::ExtractFromClipboard() {
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  ExtractFromText(Clipboard()->GetAsText());
}

void TNTabEd::ExtractFromText(const std::string& Text) {
  TGridRect s = GetSelection();
  int32_t left = s.Left - cA_, top = s.Top - rA_;
  // 64 bits, so a very long text cannot overflow the positions before the range check below.
  int64_t n = 0, m = 0;
  int32_t lastC = 0, lastR = 0;
  BeginBulk();
  // With the selection starting at column 2, row 3, the text "1 #### 5\r\n7" puts 1 in (2, 3),
  // leaves (3, 3) as it is, and puts 5 in (4, 3) and 7 in (2, 4).
  ScanClipText(Text, [&](ClipItem k, double v) {
    if (k == ciLineFeed) {
      n = 0;
      ++m;
      return;
    }
    int64_t c = left + n, r = top + m;
    // Counted before the checks below, so "####" and numbers beyond the table still move on by one
    // column.
    ++n;
    if (k != ciNumber) return;
    if (c < 1 || r < 1 || c > GetNrOfColumns() || r > GetNrOfRows()) return;  // beyond the table
    int32_t ci = static_cast<int32_t>(c), ri = static_cast<int32_t>(r);
    data_->SetElem(ci, ri, v);
    // a number now: empty and invalid no longer hold, the marks stay
    data_->SetCellState(ci, ri, data_->GetCellState(ci, ri) & (csMarkA | csMarkB));
    lastC = std::max(lastC, ci);
    lastR = std::max(lastR, ri);
  });
  if (lastC > 0) SelectDataBlock(left, top, lastC, lastR);
  EndBulk(true);
}

// [menu commands] ------------------------------------------------------------------------

void TNTabEd::MarkCells(int32_t Mark, int32_t Scope, bool On) {
  uint8_t bit = Mark == 2 ? csMarkB : csMarkA;
  int32_t c1, r1, c2, r2;
  SelectedDataBlock(c1, r1, c2, r2);
  switch (Scope) {
    // Scope 2 widens the selection to whole columns, 3 to whole rows and 4 to the table; other
    // values keep the selected block.
    case 2: r1 = 1, r2 = GetNrOfRows(); break;
    case 3: c1 = 1, c2 = GetNrOfColumns(); break;
    case 4: c1 = 1, r1 = 1, c2 = GetNrOfColumns(), r2 = GetNrOfRows(); break;
    default: break;
  }
  BeginBulk();
  MarkBlock(c1, r1, c2, r2, bit, On);
  // Marks leave the values alone, so EndBulk gets false here; the commands that change values or
  // the empty state pass true.
  EndBulk(false);
}

void TNTabEd::ClearSelection() {
  int32_t c1, r1, c2, r2;
  SelectedDataBlock(c1, r1, c2, r2);
  BeginBulk();
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) {
      data_->SetElem(c, r, 0);
      // State 0 also removes the marks, so a cleared cell is a plain number 0 and not an empty
      // cell.
      data_->SetCellState(c, r, 0);
    }
  EndBulk(true);
}

void TNTabEd::SelectAllCells() {
  SelectDataBlock(1, 1, GetNrOfColumns(), GetNrOfRows());
  Invalidate();
}

void TNTabEd::ToggleEmptySelection() {
  int32_t c1, r1, c2, r2;
  SelectedDataBlock(c1, r1, c2, r2);
  BeginBulk();
  // The flag is flipped for each cell on its own, so a mixed selection stays mixed. Value and
  // marks are kept, and a second toggle restores the cells.
  for (int32_t r = r1; r <= r2; ++r)
    for (int32_t c = c1; c <= c2; ++c) data_->SetCellState(c, r, data_->GetCellState(c, r) ^ csEmpty);
  EndBulk(true);
}

void TNTabEd::StepPrecision() {
  // Works on the column under the last press, which may lie outside the selection.
  int32_t c = popupCell_.X - cA_;
  if (c < 1 || c > GetNrOfColumns()) return;
  int8_t d = decPlaces_[static_cast<size_t>(c - 1)];
  // Steps down and wraps round: 10, 9 and so on to 0, then -1 for full precision, then 10 again.
  SetDecPlaces(c, d < 0 ? 10 : static_cast<int8_t>(d == 0 ? -1 : d - 1));
}

// [menus] --------------------------------------------------------------------------------

namespace {
// The order is fixed: position i - 1 belongs to tag i in BuildMenus, to bit i - 1 of the popup
// mask and to the case in CommandClicked.
const char* const kDCaptions[TNTabEd::NrOfDItems] = {
    "Mark as type A", "Mark as type B", "Unmark type A", "Unmark type B",         "Unmark All",  "Clear",
    "Copy",           "Paste",          "Data Read-Only", "Extract from Clipboard", "Select All", "Toggle Empty State"};
const char* const kSubNames[4] = {"M1It", "M2It", "U1It", "U2It"};
const char* const kScopeCaptions[4] = {"Range", "Column", "Row", "All"};
const char* const kHCaptions[TNTabEd::NrOfHItems] = {"Edit Heading", "Change Precision", "Select Column", "Select Row"};

// An edit box or memo that hands Enter and Esc to its owner instead of the form.
template <class Base>
class TClosingEditor : public Base {
public:
  using Base::Base;
  std::function<void(bool Store)> OnClose;
  // Claims Enter and Esc so that they reach KeyDown below; about other keys the base class
  // decides.
  bool WantsKey(uint16_t Key) const override { return Key == VK_RETURN || Key == VK_ESCAPE || Base::WantsKey(Key); }

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    if ((Key == VK_RETURN || Key == VK_ESCAPE) && OnClose) {
      bool store = Key == VK_RETURN;
      // A key of 0 counts as handled. Without an OnClose handler the key goes to the base class as
      // usual.
      Key = 0;
      swallow_ = true;
      OnClose(store);
      return;
    }
    Base::KeyDown(Key, Shift);
  }
  void KeyPress(char& Key) override {
    // The same keystroke arrives a second time as a character. It is dropped once, so that closing
    // the editor has no further effect; other characters pass through and leave the flag as it is.
    if (swallow_ && (Key == '\r' || Key == 27)) {
      swallow_ = false;
      Key = 0;
      return;
    }
    Base::KeyPress(Key);
  }

private:
  bool swallow_ = false;
};
} // namespace

void TNTabEd::CreateInGridEditors() {
  // No editors are made at design time, which is why EditHeading and OpenCommentEditor test their
  // pointers first.
  if (GetComponentState() & csDesigning) return;
  auto* e = new TClosingEditor<TEdit>(this);
  e->SetVisible(false);
  e->SetParent(this);
  e->OnClose = [this](bool store) { CloseHeadingEditor(store); };
  headEdit_ = e;
  auto* m = new TClosingEditor<TMemo>(this);
  m->SetVisible(false);
  // Enter closes the memo and stores the comment, so it cannot start a new line.
  m->SetWantReturns(false);
  m->SetParent(this);
  m->OnClose = [this](bool store) { CloseCommentEditor(store); };
  commentMemo_ = m;
}

void TNTabEd::BuildMenus() {
  // Must run once and before the mask and caption methods, which index the item lists without
  // checking their size. All commands end in CommandClicked and are told apart by tag: 1 to
  // NrOfDItems for the data menu, 100 * i + k for the mark submenus, from 1001 for the heading
  // menu.
  popupD_ = new TPopupMenu(this);
  popupD_->SetName("PopupDTAction");
  for (int32_t i = 1; i <= NrOfDItems; ++i) {
    auto* it = new TMenuItem(popupD_);
    it->SetName("DIt" + std::to_string(i));
    it->SetCaption(kDCaptions[i - 1]);
    it->SetTag(i);
    popupD_->GetItems()->Add(it);
    dItems_.push_back(it);
    // The first four items only open a submenu and get no click handler of their own.
    if (i <= 4) {
      for (int32_t k = 1; k <= 4; ++k) {
        auto* sub = new TMenuItem(popupD_);
        sub->SetName(kSubNames[i - 1] + std::to_string(k));
        sub->SetCaption(kScopeCaptions[k - 1]);
        sub->SetTag(100 * i + k);
        sub->OnClick = [this](TObject* s) { CommandClicked(s); };
        it->Add(sub);
        subItems_[i - 1].push_back(sub);
      }
    } else {
      it->OnClick = [this](TObject* s) { CommandClicked(s); };
    }
  }
  dItems_[7]->SetEnabled(false);  // Paste: nothing copied yet
  popupH_ = new TPopupMenu(this);
  popupH_->SetName("PopupHTAction");
  for (int32_t i = 1; i <= NrOfHItems; ++i) {
    auto* it = new TMenuItem(popupH_);
    it->SetName("HIt" + std::to_string(i));
    it->SetCaption(kHCaptions[i - 1]);
    it->SetTag(1000 + i);
    it->OnClick = [this](TObject* s) { CommandClicked(s); };
    popupH_->GetItems()->Add(it);
    hItems_.push_back(it);
  }
}

void TNTabEd::EnableMenuItems() {
  for (int32_t i = 0; i < NrOfDItems; ++i) {
    bool on = (popupDMask_ >> i) & 1u;
    // Bit i of the mask stands for item i + 1. Paste (i = 7) also needs a filled copy buffer.
    dItems_[static_cast<size_t>(i)]->SetEnabled(i == 7 ? on && bufferFilled_ : on);
    if (i < 4)
      for (TMenuItem* sub : subItems_[i]) sub->SetEnabled(on);
  }
  for (int32_t i = 0; i < NrOfHItems; ++i) hItems_[static_cast<size_t>(i)]->SetEnabled((popupHMask_ >> i) & 1u);
}

void TNTabEd::SetPopupDMask(uint32_t Mask) {
  popupDMask_ = Mask;
  EnableMenuItems();
  ChangedSetup();
}

void TNTabEd::SetPopupHMask(uint32_t Mask) {
  popupHMask_ = Mask;
  EnableMenuItems();
  ChangedSetup();
}

std::string TNTabEd::GetPopupDCaption(int32_t i) const {
  return i >= 1 && i <= NrOfDItems ? dItems_[static_cast<size_t>(i - 1)]->GetCaption() : "";
}

void TNTabEd::SetPopupDCaption(int32_t i, const std::string& Caption) {
  // Numbers out of range are ignored, and a long caption is cut to MaxCaptionLength characters.
  if (i >= 1 && i <= NrOfDItems) dItems_[static_cast<size_t>(i - 1)]->SetCaption(Caption.substr(0, MaxCaptionLength));
}

std::string TNTabEd::GetPopupHCaption(int32_t i) const {
  return i >= 1 && i <= NrOfHItems ? hItems_[static_cast<size_t>(i - 1)]->GetCaption() : "";
}

void TNTabEd::SetPopupHCaption(int32_t i, const std::string& Caption) {
  if (i >= 1 && i <= NrOfHItems) hItems_[static_cast<size_t>(i - 1)]->SetCaption(Caption.substr(0, MaxCaptionLength));
}

std::string TNTabEd::GetPopupMCaption(int32_t i) const {
  return i >= 1 && i <= 4 ? subItems_[0][static_cast<size_t>(i - 1)]->GetCaption() : "";
}

void TNTabEd::SetPopupMCaption(int32_t i, const std::string& Caption) {
  if (i < 1 || i > 4) return;
  // Both mark submenus share their scope captions, so the getter can read the first one alone. The
  // two unmark submenus work the same way in SetPopupUCaption.
  for (int32_t m : {0, 1}) subItems_[m][static_cast<size_t>(i - 1)]->SetCaption(Caption.substr(0, MaxCaptionLength));
}

std::string TNTabEd::GetPopupUCaption(int32_t i) const {
  return i >= 1 && i <= 4 ? subItems_[2][static_cast<size_t>(i - 1)]->GetCaption() : "";
}

void TNTabEd::SetPopupUCaption(int32_t i, const std::string& Caption) {
  if (i < 1 || i > 4) return;
  for (int32_t m : {2, 3}) subItems_[m][static_cast<size_t>(i - 1)]->SetCaption(Caption.substr(0, MaxCaptionLength));
}

void TNTabEd::CommandClicked(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  int32_t tag = item->GetTag();
  if (tag > 100 && tag < 500) {  // the mark submenus: 100 * menu + scope
    int32_t menu = tag / 100, scope = tag % 100;
    // Menus 1 and 3 act on mark A, 2 and 4 on mark B; 1 and 2 set the mark, 3 and 4 remove it. Tag
    // 302 gives menu 3 and scope 2: remove mark A in the selected columns.
    MarkCells(menu == 1 || menu == 3 ? 1 : 2, scope, menu <= 2);
    return;
  }
  switch (tag) {
    case 5: UnMarkAllElems(); break;
    case 6: ClearSelection(); break;
    case 7: CopyToClipboard(); break;
    case 8: PasteFromBuffer(); break;
    case 9:
      SetDataReadOnly(!dataReadOnly_);
      ChangedSetup();
      break;
    case 10: ExtractFromClipboard(); break;
    case 11: SelectAllCells(); break;
    case 12: ToggleEmptySelection(); break;
    case 1001: EditHeading(); break;
    case 1002: {
      TComponentRef<TControl> self(this);
      StepPrecision();
      // Kept in a local variable, because messages and the reopened menu may change popupCell_
      // before the outline is cleared.
      TGridCoord cell = popupCell_;
      outlined_ = cell;
      Invalidate();
      Application->ProcessMessages();
      if (!self) return;
      TRect r = CellRect(cell.X, cell.Y);
      PopupAt(*popupH_, r.Left + 20, r.Top + 20);  // again, so that the step can be repeated
      if (!self) return;
      outlined_ = TGridCoord{-1, -1};
      InvalidateCell(cell.X, cell.Y);
      ChangedSetup();
      break;
    }
    case 1003: {
      int32_t c = popupCell_.X - cA_;
      // A press on a row heading gives c below 1, and then the selection stays as it is.
      if (c >= 1 && c <= GetNrOfColumns()) SelectDataBlock(c, 1, c, GetNrOfRows());
      Invalidate();
      break;
    }
    case 1004: {
      int32_t r = popupCell_.Y - rA_;
      if (r >= 1 && r <= GetNrOfRows()) SelectDataBlock(1, r, GetNrOfColumns(), r);
      Invalidate();
      break;
    }
    default: break;
  }
}

// [heading and comment editors] ----------------------------------------------------------

void TNTabEd::EditHeading() {
  TGridCoord cell = popupCell_;
  // Refuses the corner block and positions outside the grid, so what gets past both tests is
  // either a column heading or a row heading.
  if (!headEdit_ || (cell.X <= cA_ && cell.Y <= rA_) || cell.X < 0 || cell.Y < 0) return;
  if (cell.X > cA_ && cell.Y > rA_) return;  // a data cell has no heading to edit
  std::string text;
  // Row 0 holds the column names and, if rA_ is 1, row 1 the column attributes. Column 0 holds the
  // row names, and what remains is a row attribute.
  if (cell.Y == 0)
    text = data_->GetColName(cell.X - cA_);
  else if (cell.Y == 1 && rA_ == 1 && cell.X > cA_)
    text = std::to_string(data_->GetColAttrib(cell.X - cA_));
  else if (cell.X == 0)
    text = data_->GetRowName(cell.Y - rA_);
  else
    text = std::to_string(data_->GetRowAttrib(cell.Y - rA_));
  TRect r = CellRect(cell.X, cell.Y);
  // CloseHeadingEditor stores to this cell, whatever popupCell_ holds by then.
  headEditCell_ = cell;
  int32_t w = std::max(120, r.Right - r.Left);
  int32_t h = headEdit_->GetHeight();
  // Placed beside the heading but pushed back inside the client area: with a client width of 400,
  // w = 120 and r.Left = 350, x is min(380, 280) = 280. If the area is narrower than the editor, x
  // is at most 0.
  int32_t x = std::min(r.Left + 30, std::max(0, GetClientWidth() - w));
  int32_t y = std::min(r.Bottom + 5, std::max(0, GetClientHeight() - h));
  headEdit_->SetBounds(x, y, w, h);
  headEdit_->SetText(text);
  headEdit_->SetVisible(true);
  // From here on the mouse methods ignore the grid until CloseHeadingEditor resets the flag.
  headEditOpen_ = true;
  headEdit_->SetFocus();
  headEdit_->SelectAll();
}

void TNTabEd::CloseHeadingEditor(bool Store) {
  if (!headEditOpen_) return;
  // Cleared first, so that a second call made while the editor is hidden or the focus moves
  // returns at once.
  headEditOpen_ = false;
  std::string text = headEdit_->GetText();
  headEdit_->SetVisible(false);
  if (CanFocus()) SetFocus();
  Invalidate();
  if (!Store) return;
  TGridCoord cell = headEditCell_;
  // Must pick out the same attribute cells as EditHeading, or a number would be stored as a name.
  bool attrib = (cell.Y == 1 && rA_ == 1 && cell.X > cA_) || (cell.X == 1 && cA_ == 1 && cell.Y > rA_);
  if (attrib) {
    std::string t = Trim(text);
    std::replace(t.begin(), t.end(), ',', '.');
    double v = 0;
    if (!TryStrToFloat(t, v) || std::isnan(v)) return;  // unreadable: nothing stored
    // Clamped before rounding, so the result fits a byte: 300 and infinity become 255, -4 becomes
    // 0. NaN was refused above because clamping does not remove it.
    uint8_t b = static_cast<uint8_t>(Round(std::clamp(v, 0.0, 255.0)));
    if (cell.Y == 1 && rA_ == 1 && cell.X > cA_)
      SetColAttrib(cell.X - cA_, b);
    else
      SetRowAttrib(cell.Y - rA_, b);
  } else if (cell.Y == 0) {
    SetColName(cell.X - cA_, text.substr(0, TDataTable::MaxNameLength));
  } else {
    SetRowName(cell.Y - rA_, text.substr(0, TDataTable::MaxNameLength));
  }
  // Reached only if something was stored; cancelling or an unreadable attribute returns earlier.
  ChangedHeading();
}

void TNTabEd::OpenCommentEditor() {
  if (!commentMemo_ || commentOpen_) return;
  commentOpen_ = true;
  // The memo starts to the right of column 0, so the corner cell stays free for the press that
  // closes it in MouseDown.
  int32_t w0 = TCustomGrid::GetColWidths(0);
  commentMemo_->SetBounds(w0, 0, std::max(GetWidth() - w0 - 20, 20), 80);
  commentMemo_->SetColor(TColor(0x808000));
  commentMemo_->GetFont().SetColor(clWhite);
  commentMemo_->SetText(data_->GetComment());
  commentMemo_->SetVisible(true);
  commentMemo_->SetFocus();
  InvalidateCell(0, 0);
}

void TNTabEd::CloseCommentEditor(bool Store) {
  if (!commentOpen_) return;
  // Reset before the focus moves, for the same reason as in CloseHeadingEditor.
  commentOpen_ = false;
  std::string text = commentMemo_->GetText();
  commentMemo_->SetVisible(false);
  if (CanFocus()) SetFocus();
  InvalidateCell(0, 0);
  // Enter arrives with true; Esc and the press on the corner cell arrive with false and leave the
  // stored comment as it was.
  if (Store) {
    SetComment(text);
    ChangedData();
  }
}

} // namespace vek
