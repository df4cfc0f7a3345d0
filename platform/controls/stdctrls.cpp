// Standard controls.
//
// Index: [TCustomLabel] [TCustomEdit editing] [TCustomEdit painting] [TMemo] [TButton]
//        [TCustomComboBox]
#include "platform/controls/stdctrls.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/dropdown.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/stdlook.h"
#include "platform/rtl/strings.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// [TCustomLabel]

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() | csReplicatable);
  StoreBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (alignment_ == Value) return;
  alignment_ = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (layout_ == Value) return;
  layout_ = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  autoSize_ = Value;
  AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (transparent_ == Value) return;
  transparent_ = Value;
  SetControlStyle(Value ? GetControlStyle() & ~csOpaque : GetControlStyle() | csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (wordWrap_ == Value) return;
  wordWrap_ = Value;
  AdjustBounds();
  Invalidate();
}

// Splits text into the lines a label shows. With wrap on, words are added greedily while they fit;
// a word wider than the width keeps a line of its own, and a run of spaces between words shrinks
// to one. Without wrap only line breaks divide the text. Paint and AdjustBounds both use it, so
// the measured height matches the lines drawn.
static std::vector<std::string> WrapText(const TCanvas& c, const std::string& text, int32_t width, bool wrap) {
  std::vector<std::string> lines;
  std::string cur;
  auto flush = [&] { lines.push_back(cur); cur.clear(); };
  size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      flush();
      // CR LF counts as one break; a lone CR or LF is a break too.
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    if (!wrap) {
      cur += ch;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
    std::string word = text.substr(i, end - i);
    std::string trial = cur.empty() ? word : cur + " " + word;
    // The line so far is kept and the word that did not fit starts the next one. An empty line
    // takes its word unmeasured, which is what stops an overlong word from looping.
    if (!cur.empty() && c.TextWidth(trial) > width) {
      flush();
      cur = word;
    } else {
      cur = trial;
    }
    i = end;
    while (i < text.size() && text[i] == ' ') ++i;
  }
  // Empty text still yields one empty line, so an empty label keeps the height of a line. A break
  // at the very end adds no further line.
  if (!cur.empty() || lines.empty()) flush();
  return lines;
}

void TCustomLabel::AdjustBounds() {
  // While the form is loading, the properties that decide the size may not all be set yet.
  if (!autoSize_ || (GetComponentState() & csLoading)) return;
  // Measures on a canvas of its own, so the size can be found before the label has ever been
  // painted.
  TCanvas c;
  c.SetFont(GetFont());
  std::string t = StripHotkey(GetCaption());
  auto lines = WrapText(c, t, GetWidth(), wordWrap_);
  int32_t w = 0;
  for (auto& l : lines) w = std::max(w, c.TextWidth(l));
  int32_t h = c.TextHeight("Ag") * static_cast<int32_t>(lines.size());
  // A wrapped label keeps its width, since the width decided the line breaks; only the height
  // follows the text.
  if (wordWrap_) w = GetWidth();
  int32_t left = GetLeft();
  // Keeps the right edge in place: at left 10 and width 65, shrinking to 40 moves left to 35, and
  // the edge stays at 75.
  if (alignment_ == taRightJustify) left += GetWidth() - w;
  SetBounds(left, GetTop(), w, h);
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::Paint() {
  TCanvas& c = GetCanvas();
  TRect r = GetClientRect();
  if (!transparent_) {
    c.GetBrush().SetColor(GetColor());
    c.GetBrush().SetStyle(bsSolid);
    c.FillRect(r);
  }
  // A clear brush lets the text go over whatever is behind it, which a transparent label depends
  // on. The solid style is put back at the end for the next user of the canvas.
  c.GetBrush().SetStyle(bsClear);
  c.SetFont(GetFont());
  std::string t = StripHotkey(GetCaption());
  auto lines = WrapText(c, t, r.Width(), wordWrap_);
  int32_t lh = c.TextHeight("Ag");
  int32_t total = lh * static_cast<int32_t>(lines.size());
  // Two lines of 16 in a height of 40 start at 4 when centred. Text taller than the label gives a
  // negative start, so centring cuts both ends and bottom layout cuts the top.
  int32_t y = layout_ == tlTop ? 0 : layout_ == tlCenter ? (r.Height() - total) / 2 : r.Height() - total;
  for (auto& l : lines) {
    int32_t w = c.TextWidth(l);
    int32_t x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? r.Width() - w : (r.Width() - w) / 2;
    if (IsEnabledInTree()) {
      c.TextOut(x, y, l);
      // The underline is placed from the whole caption, so it fits only when the caption was not
      // split into lines.
      if (lines.size() == 1) DrawHotkeyUnderline(c, x, y, GetCaption());
    } else {
      DrawDisabledText(c, x, y, l);
    }
    y += lh;
  }
  c.GetBrush().SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// [TCustomEdit editing]

namespace {
constexpr uint32_t kCaretTimer = 0x7E01;
constexpr uint32_t kCaretBlinkMs = 530;
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  StoreBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && static_cast<uint32_t>(Message.WParam) == kCaretTimer) {
    // Each tick flips the caret while the box has the focus; the first tick without it ends the
    // timer.
    if (Focused()) {
      caretOn_ = !caretOn_;
      Invalidate();
    } else {
      StopBlink();
    }
    return;
  }
  TWinControl::WndProc(Message);
}

void TCustomEdit::StartBlink() {
  caretOn_ = true;
  SetTimer(GetHandle(), kCaretTimer, kCaretBlinkMs);
  Invalidate();
}

void TCustomEdit::StopBlink() {
  // Tests for a handle first, so that stopping does not ask for a window just to kill a timer in
  // it.
  if (HasHandle()) KillTimer(GetHandle(), kCaretTimer);
  caretOn_ = false;
  Invalidate();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::TextChanged() {
  // An edit of the user leaves the caret behind what it put in, already while Change runs;
  // text set from outside puts it at 0.
  caret_ = anchor_ = std::min<int32_t>(std::max(editCaret_, 0), static_cast<int32_t>(GetText().size()));
  // Used up before Change runs, so a text set by the OnChange handler counts as one from outside
  // and puts the caret at 0.
  editCaret_ = -1;
  // The view goes back to the start and gives up any scrolled place; the next paint scrolls to the
  // caret from there.
  scrollX_ = 0;
  topLine_ = 0;
  keepView_ = false;
  Invalidate();
  Change();
}

void TCustomEdit::EnabledChanged() {
  TWinControl::EnabledChanged();
  if (!GetEnabled()) StopBlink();
}

void TCustomEdit::SetReadOnly(bool Value) { readOnly_ = Value; }

void TCustomEdit::SetPasswordChar(char Value) {
  if (passwordChar_ == Value) return;
  passwordChar_ = Value;
  Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (charCase_ == Value) return;
  charCase_ = Value;
  // Text already present is converted at once; later typing and pasting are converted in
  // InsertTyped.
  if (Value == ecUpperCase) TControl::SetText(AnsiUpperCase(GetText()));
  if (Value == ecLowerCase) TControl::SetText(AnsiLowerCase(GetText()));
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value) {
  hideSelection_ = Value;
  Invalidate();
}

// Moves the caret, clamped to the text, so callers may pass -1 or a place past the end. The
// selection runs between anchor and caret in either direction; extending leaves the anchor where
// it was. No scrolling happens here, as PaintWindow does that.
void TCustomEdit::SetCaretInternal(int32_t Pos, bool Extend) {
  int32_t n = static_cast<int32_t>(GetText().size());
  caret_ = std::clamp(Pos, 0, n);
  if (!Extend) anchor_ = caret_;
  // Shows the caret at once after a move, whatever phase the blink was in.
  caretOn_ = Focused();
  Invalidate();
}

void TCustomEdit::SetSelStart(int32_t Value) { SetCaretInternal(Value, false); }

void TCustomEdit::SetSelLength(int32_t Value) {
  int32_t n = static_cast<int32_t>(GetText().size());
  int32_t s = GetSelStart();
  // The anchor takes the start and the caret the end, so a caret that stood at the front moves to
  // the back. A negative length counts as 0.
  anchor_ = s;
  caret_ = std::clamp(s + std::max(Value, 0), 0, n);
  Invalidate();
}

std::string TCustomEdit::GetSelText() const {
  return GetText().substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength()));
}

// Replaces the selection and leaves the caret after the new text: in "hello" with "el" selected,
// "ipp" gives "hipplo" with the caret at 4. With nothing selected it inserts. Neither the length
// limit nor readOnly_ is applied here; the user's paths test them before calling.
void TCustomEdit::SetSelText(const std::string& Value) {
  std::string t = GetText();
  int32_t s = GetSelStart();
  t.replace(static_cast<size_t>(s), static_cast<size_t>(GetSelLength()), Value);
  int32_t pos = s + static_cast<int32_t>(Value.size());
  // Replacing text by the same text changes nothing, so no Change is fired, but the selection must
  // still collapse behind it.
  if (t == GetText()) {
    caret_ = anchor_ = pos;
  } else {
    // Change (fired through TextChanged) sees the caret at pos and may move it or set
    // another text; what it leaves stands.
    editCaret_ = pos;
    TControl::SetText(t);
    editCaret_ = -1;
  }
  Invalidate();
}

void TCustomEdit::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int32_t>(GetText().size());
  Invalidate();
}

// Does not look at readOnly_ itself; the key and clipboard paths test it first.
void TCustomEdit::ClearSelection() {
  if (GetSelLength() > 0) SetSelText("");
}

void TCustomEdit::CopyToClipboard() {
  // A masked box puts nothing on the clipboard.
  if (GetSelLength() > 0 && passwordChar_ == 0) Clipboard()->SetAsText(GetSelText());
}

void TCustomEdit::CutToClipboard() {
  if (readOnly_) return;
  CopyToClipboard();
  ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
  if (readOnly_) return;
  std::string s = Clipboard()->GetAsText();
  if (!MultiLine()) {
    // One line only: the text up to the first line break.
    auto cut = s.find_first_of("\r\n");
    if (cut != std::string::npos) s.resize(cut);
  }
  InsertTyped(s);
}

// The way in for typed and pasted text: applies the letter case, then the length limit, then
// replaces the selection. Returns false, with a beep, when the limit leaves no room.
bool TCustomEdit::InsertTyped(const std::string& S) {
  std::string s = S;
  if (charCase_ == ecUpperCase) s = AnsiUpperCase(s);
  if (charCase_ == ecLowerCase) s = AnsiLowerCase(s);
  if (maxLength_ > 0) {
    // The selection is about to go, so its length counts as free: a limit of 10 with 9 characters,
    // 2 of them selected, leaves room for 3, and a longer paste is cut to that.
    int32_t room = maxLength_ - (static_cast<int32_t>(GetText().size()) - GetSelLength());
    if (room <= 0) {
      MessageBeep(MB_OK);
      return false;
    }
    if (static_cast<int32_t>(s.size()) > room) s.resize(static_cast<size_t>(room));
  }
  SetSelText(s);
  return true;
}

bool TCustomEdit::WantsKey(uint16_t) const { return false; }

// Start offsets of the lines of a CR LF (or LF) separated text.
static std::vector<int32_t> LineStarts(const std::string& t) {
  // There is always a first line, even for empty text. "ab\r\ncd" gives 0 and 4.
  std::vector<int32_t> starts{0};
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n') starts.push_back(static_cast<int32_t>(i + 1));
  return starts;
}

// End of a line without its break: for "ab\r\ncd" the first line ends at 2, before the CR, and the
// last line ends with the text.
static int32_t LineEnd(const std::string& t, const std::vector<int32_t>& starts, size_t line) {
  int32_t e = line + 1 < starts.size() ? starts[line + 1] - 1 : static_cast<int32_t>(t.size());
  // The first test keeps an empty line from reaching back into the line before it.
  if (e > starts[line] && line + 1 < starts.size() && t[static_cast<size_t>(e - 1)] == '\r') --e;
  return e;
}

// The last line starting at or before pos. A caret inside or just before a break still belongs to
// the line it ends.
static size_t LineOf(const std::vector<int32_t>& starts, int32_t pos) {
  size_t l = 0;
  while (l + 1 < starts.size() && starts[l + 1] <= pos) ++l;
  return l;
}

void TCustomEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyDown(Key, Shift);
  // A handler may have freed the box, or set Key to 0 to keep the key for itself.
  if (!self || Key == 0) return;
  const std::string& t = GetText();
  int32_t n = static_cast<int32_t>(t.size());
  bool extend = (Shift & ssShift) != 0;
  bool ctrl = (Shift & ssCtrl) != 0;
  // Steps over a CR LF pair as one character, so the caret does not stop between its halves. At 0
  // this gives -1, which SetCaretInternal clamps.
  auto skipBreakLeft = [&](int32_t p) { return (p > 0 && t[static_cast<size_t>(p - 1)] == '\n' && p > 1 && t[static_cast<size_t>(p - 2)] == '\r') ? p - 2 : p - 1; };
  auto skipBreakRight = [&](int32_t p) { return (p < n && t[static_cast<size_t>(p)] == '\r' && p + 1 < n && t[static_cast<size_t>(p + 1)] == '\n') ? p + 2 : p + 1; };
  switch (Key) {
    // Without Shift, an arrow key on a selection goes to that end of it and does not take a
    // further step.
    case VK_LEFT: SetCaretInternal(!extend && GetSelLength() ? GetSelStart() : skipBreakLeft(caret_), extend); break;
    case VK_RIGHT:
      SetCaretInternal(!extend && GetSelLength() ? GetSelStart() + GetSelLength() : skipBreakRight(caret_), extend);
      break;
    case VK_HOME:
    case VK_END: {
      // In a box of several lines Home and End stay within the line; with Ctrl, or in a single
      // line, they go to the ends of the text.
      if (MultiLine() && !ctrl) {
        auto starts = LineStarts(t);
        size_t l = LineOf(starts, caret_);
        SetCaretInternal(Key == VK_HOME ? starts[l] : LineEnd(t, starts, l), extend);
      } else {
        SetCaretInternal(Key == VK_HOME ? 0 : n, extend);
      }
      break;
    }
    case VK_UP:
    case VK_DOWN: {
      if (!MultiLine()) break;
      auto starts = LineStarts(t);
      size_t l = LineOf(starts, caret_);
      // The column is an offset from the start of the line and is not remembered between moves.
      int32_t col = caret_ - starts[l];
      if (Key == VK_UP && l == 0) break;
      if (Key == VK_DOWN && l + 1 >= starts.size()) break;
      size_t nl = Key == VK_UP ? l - 1 : l + 1;
      // A shorter line stops the caret at its end. In "hello\r\nhi", Down from 4 would reach 11
      // but stops at 9; Up from there goes to column 2, not back to 4.
      SetCaretInternal(std::min(starts[nl] + col, LineEnd(t, starts, nl)), extend);
      break;
    }
    case VK_DELETE:
      if (readOnly_) break;
      if (GetSelLength() == 0) {
        if (caret_ >= n) break;
        // With nothing selected, the character or whole line break after the caret is selected
        // first, so both cases end in one removal.
        anchor_ = caret_;
        caret_ = skipBreakRight(caret_);
      }
      if (extend)
        CutToClipboard();
      else
        ClearSelection();
      break;
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      if (extend) PasteFromClipboard();
      break;
    default:
      if (ctrl && (Key == 'C' || Key == 'X' || Key == 'V' || Key == 'A')) {
        if (Key == 'C') CopyToClipboard();
        if (Key == 'X') CutToClipboard();
        if (Key == 'V') PasteFromClipboard();
        if (Key == 'A') SelectAll();
      }
      break;
  }
}

void TCustomEdit::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyPress(Key);  // OnKeyPress may swallow the key by setting it to 0
  if (!self || Key == 0) return;
  unsigned char ch = static_cast<unsigned char>(Key);
  // Backspace mirrors Delete: with no selection it selects the character, or CR LF pair, before
  // the caret and then clears the selection.
  if (ch == 8) {
    if (readOnly_) return;
    if (GetSelLength() == 0) {
      if (caret_ == 0) return;
      const std::string& t = GetText();
      anchor_ = caret_;
      caret_ = (caret_ > 1 && t[static_cast<size_t>(caret_ - 1)] == '\n' && t[static_cast<size_t>(caret_ - 2)] == '\r')
                   ? caret_ - 2
                   : caret_ - 1;
    }
    ClearSelection();
    return;
  }
  if (ch == 13) {
    // Enter adds a break only if the box has several lines and wants the key; otherwise it types
    // nothing.
    if (MultiLine() && WantsKey(VK_RETURN) && !readOnly_) InsertTyped("\r\n");
    return;
  }
  if (ch == 9) {
    if (MultiLine() && WantsKey(VK_TAB) && !readOnly_) InsertTyped("\t");
    return;
  }
  if (ch < 32 || ch == 127) return;  // Ctrl combinations and Esc type nothing
  if (readOnly_) return;
  InsertTyped(std::string(1, Key));
}

// Finds the text offset nearest to a client point, choosing the line from Y and then walking its
// prefixes until X falls before the middle of a character.
int32_t TCustomEdit::PosAt(int32_t X, int32_t Y) {
  TCanvas& c = ControlCanvas();
  c.SetFont(GetFont());
  // Measures the masked text in a password box. It is as long as the real text, so offsets found
  // in it hold for both.
  std::string d = DisplayText();
  int32_t pad = borderStyle_ == bsSingle ? 3 : 1;
  int32_t lineStart = 0, lineEnd = static_cast<int32_t>(d.size());
  if (MultiLine()) {
    auto starts = LineStarts(d);
    int32_t lh = c.TextHeight("Ag");
    // A point above the box gives a line before topLine_, down to 0, so dragging out at the top
    // moves the caret up and the next paint scrolls after it.
    int32_t l = std::max(0, topLine_ + (Y - pad) / std::max(lh, 1));
    size_t line = std::min<size_t>(static_cast<size_t>(l), starts.size() - 1);
    lineStart = starts[line];
    lineEnd = LineEnd(d, starts, line);
  }
  int32_t x = X - pad + scrollX_;
  int32_t best = lineStart;
  for (int32_t i = lineStart; i <= lineEnd; ++i) {
    int32_t w = c.TextWidth(d.substr(static_cast<size_t>(lineStart), static_cast<size_t>(i - lineStart)));
    if (w <= x) best = i;
    int32_t nextW = i < lineEnd ? c.TextWidth(d.substr(static_cast<size_t>(lineStart), static_cast<size_t>(i + 1 - lineStart))) : w;
    // The split is at the middle of the character: for one drawn from 16 to 24, x = 19 puts the
    // caret before it and x = 21 after it.
    if (x < (w + nextW) / 2) return i;
    best = i;
  }
  return best;
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click leaves the caret alone, so that DblClick can grow the
  // selection from it.
  if (!self || Button != mbLeft || (Shift & ssDouble)) return;
  SetCaretInternal(PosAt(X, Y), (Shift & ssShift) != 0);
  selecting_ = true;
}

void TCustomEdit::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseMove(Shift, X, Y);
  if (!self) return;
  if ((Shift & ssLeft) && selecting_) SetCaretInternal(PosAt(X, Y), true);
  // A move without the left button ends the drag, since a release is not handled in this class.
  if (!(Shift & ssLeft)) selecting_ = false;
}

void TCustomEdit::DblClick() {
  TComponentRef<TControl> self(this);
  TWinControl::DblClick();
  if (!self) return;
  // Select the word at the caret.
  const std::string& t = GetText();
  // A word is a run of characters other than white space. In "one two" a caret at 5 grows to 4..7;
  // with white space on both sides the selection stays empty.
  auto word = [&](int32_t i) { return i >= 0 && i < static_cast<int32_t>(t.size()) && !std::isspace(static_cast<unsigned char>(t[static_cast<size_t>(i)])); };
  int32_t a = caret_, b = caret_;
  while (word(a - 1)) --a;
  while (word(b)) ++b;
  anchor_ = a;
  caret_ = b;
  selecting_ = false;
  Invalidate();
}

void TCustomEdit::DoEnter() {
  // Done before the base class runs the enter handling, so a handler there finds the text selected
  // and can change that.
  if (autoSelect_ && !MultiLine()) SelectAll();
  StartBlink();
  TWinControl::DoEnter();
}

void TCustomEdit::DoExit() {
  StopBlink();
  TWinControl::DoExit();
}

// ---------------------------------------------------------------------------------------------
// [TCustomEdit painting]

std::string TCustomEdit::DisplayText() const {
  if (passwordChar_ == 0) return GetText();
  // One mask character for each byte, which keeps caret and selection offsets usable on the
  // displayed text.
  return std::string(GetText().size(), passwordChar_);
}

// Runs as part of each paint and moves topLine_ and scrollX_ just far enough to show the caret.
// Editing code therefore only moves the caret and invalidates. The canvas must already have the
// box's font, as the widths are measured on it.
void TCustomEdit::ScrollToCaret(TCanvas& c) {
  std::string d = DisplayText();
  int32_t pad = borderStyle_ == bsSingle ? 3 : 1;
  int32_t inner = std::max(1, GetWidth() - 2 * pad - ReservedRight());
  int32_t lineStart = 0;
  if (MultiLine()) {
    auto starts = LineStarts(d);
    size_t l = LineOf(starts, caret_);
    lineStart = starts[l];
    int32_t lh = std::max(1, c.TextHeight("Ag"));
    int32_t rows = std::max(1, (GetHeight() - 2 * pad - ReservedBottom()) / lh);
    // keepView_ marks a view that was scrolled by bar or wheel: the caret may then stay out of
    // sight.
    if (!keepView_) {
      if (static_cast<int32_t>(l) < topLine_) topLine_ = static_cast<int32_t>(l);
      if (static_cast<int32_t>(l) >= topLine_ + rows) topLine_ = static_cast<int32_t>(l) - rows + 1;
    }
    // Applied to a kept view as well, because topLine_ must name an existing line for painting.
    topLine_ = std::clamp(topLine_, 0, static_cast<int32_t>(starts.size()) - 1);
  }
  if (keepView_) return;
  int32_t cx = c.TextWidth(d.substr(static_cast<size_t>(lineStart), static_cast<size_t>(caret_ - lineStart)));
  // Puts the caret on the last visible column: with 100 pixels inside and the caret at 150, the
  // scroll becomes 51 and the caret shows at 99.
  if (cx - scrollX_ > inner - 1) scrollX_ = cx - inner + 1;
  // Going left leaves a third of the width before the caret, so that the next steps do not each
  // scroll: a caret at 40 in 100 pixels gives a scroll of 7.
  if (cx < scrollX_) scrollX_ = std::max(0, cx - inner / 3);
}

int32_t TCustomEdit::VisibleRows() {
  TCanvas m;
  m.SetFont(GetFont());
  const int32_t pad = borderStyle_ == bsSingle ? 3 : 1;
  // Counts whole rows only and uses the same sum as ScrollToCaret, so the bar's page and the
  // following of the caret agree. At least 1, even in a box too low for a line.
  return std::max(1, (GetHeight() - 2 * pad - ReservedBottom()) / std::max(1, m.TextHeight("Ag")));
}

void TCustomEdit::PaintWindow(TCanvas& c) {
  TRect r = GetClientRect();
  if (borderStyle_ == bsSingle) DrawSunkenFrame(c, r);
  // The strips under the scroll bars are taken off before the background is filled; the same
  // rectangle then clips the text.
  r.Right = std::max(r.Left, r.Right - ReservedRight());
  r.Bottom = std::max(r.Top, r.Bottom - ReservedBottom());
  bool enabled = IsEnabledInTree();
  c.GetBrush().SetColor(DisabledFace(enabled, GetColor()));
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(r);
  c.SetFont(GetFont());
  // Must come before anything is placed, as it may change topLine_ and scrollX_, on which the
  // positions below depend.
  ScrollToCaret(c);
  std::string d = DisplayText();
  int32_t pad = borderStyle_ == bsSingle ? 3 : 1;
  int32_t lh = c.TextHeight("Ag");
  auto starts = MultiLine() ? LineStarts(d) : std::vector<int32_t>{0};
  int32_t selA = GetSelStart(), selB = selA + GetSelLength();
  bool showSel = selB > selA && (Focused() || !hideSelection_);
  c.SetClipRect(r);
  // A single line is centred in the height; several lines start at the top.
  int32_t baseY = MultiLine() ? pad - 1 : (GetHeight() - lh) / 2;
  for (size_t l = static_cast<size_t>(MultiLine() ? topLine_ : 0); l < starts.size(); ++l) {
    int32_t y = baseY + (static_cast<int32_t>(l) - (MultiLine() ? topLine_ : 0)) * lh;
    if (y > r.Bottom) break;
    int32_t s = starts[l];
    int32_t e = MultiLine() ? LineEnd(d, starts, l) : static_cast<int32_t>(d.size());
    std::string line = d.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
    int32_t x0 = pad - scrollX_;
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetColor(DisabledInk(enabled, GetFont().GetColor()));
    c.TextOut(x0, y, line);
    if (showSel) {
      int32_t a = std::clamp(selA, s, e), b = std::clamp(selB, s, e);
      // The second half catches lines where only the break is selected: an empty line inside the
      // selection, or a selection that starts at the end of a line. They show as a block 4 pixels
      // wide.
      if (b > a || (selB > e && l + 1 < starts.size() && selA <= e)) {
        int32_t xa = x0 + c.TextWidth(line.substr(0, static_cast<size_t>(a - s)));
        int32_t xb = x0 + c.TextWidth(line.substr(0, static_cast<size_t>(b - s)));
        if (selB > e && l + 1 < starts.size()) xb += 4;  // the selected line break
        c.GetBrush().SetStyle(bsSolid);
        c.GetBrush().SetColor(clHighlight);
        c.FillRect(Rect(xa, y, xb, y + lh));
        c.GetFont().SetColor(clHighlightText);
        c.GetBrush().SetStyle(bsClear);
        // The whole line has been drawn in the normal colour; the selected piece is drawn again
        // over the highlight.
        c.TextOut(xa, y, line.substr(static_cast<size_t>(a - s), static_cast<size_t>(b - a)));
      }
    }
    // Both ends of the line count, so the caret can stand after its last character.
    if (caretOn_ && Focused() && caret_ >= s && caret_ <= e) {
      int32_t cx = x0 + c.TextWidth(line.substr(0, static_cast<size_t>(caret_ - s)));
      c.GetPen().SetColor(clWindowText);
      c.GetPen().SetMode(pmCopy);
      c.MoveTo(cx, y);
      c.LineTo(cx, y + lh);
    }
  }
  c.ClearClipRect();
  c.GetBrush().SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------------------------
// [TMemo]

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  StoreBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  // List and text mirror each other. syncing_ marks the side that started the change, so the
  // answer from the other side does not come back and start a loop.
  lines_.OnChange = [this](TStringList*) {
    if (syncing_) return;
    syncing_ = true;
    // Turns the list into the box's text: the lines "a" and "b" give "a\r\nb\r\n", which is stored
    // as "a\r\nb".
    std::string t = lines_.GetText();
    // The list ends every line with a break; the text does not end with one.
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0)
      t.resize(t.size() - 2);
    else if (!t.empty() && t.back() == '\n')
      t.pop_back();
    TControl::SetText(t);
    syncing_ = false;
  };
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == scrollBars_) return;
  scrollBars_ = Value;
  const bool vert = Value == ssVertical || Value == ssBoth;
  const bool horz = Value == ssHorizontal || Value == ssBoth;
  auto make = [this](TScrollBarKind Kind) {
    auto* bar = new TScrollBar(this);
    bar->SetKind(Kind);
    bar->SetParent(this);
    bar->OnScroll = [this, Kind](TObject*, TScrollCode Code, int32_t& Pos) {
      // The end of an action carries no new position. Only actions of the user arrive here,
      // because SetParams, which SyncBar calls, fires OnChange and not OnScroll.
      if (Code == scEndScroll) return;
      int32_t& view = Kind == sbVertical ? topLine_ : scrollX_;
      if (Pos == view) return;
      view = Pos;  // the caret stays; the view moves
      keepView_ = true;
      Invalidate();
    };
    return bar;
  };
  // A bar is made the first time it is wanted and afterwards only shown or hidden, so these
  // pointers stay valid once set.
  if (vert && !vertBar_) vertBar_ = make(sbVertical);
  if (horz && !horzBar_) horzBar_ = make(sbHorizontal);
  if (vertBar_) vertBar_->SetVisible(vert);
  if (horzBar_) horzBar_->SetVisible(horz);
  // Comes after the visibility is set, because the reserved strips, and with them the length of
  // each bar, depend on it.
  PlaceBar();
  Invalidate();
}

// Space the text gives up for the bar. The base class asks for it when it wraps up its inner
// width, so a hidden bar gives the space back.
int32_t TMemo::ReservedRight() const {
  return vertBar_ && vertBar_->GetVisible() ? TScrollBar::DefaultSize : 0;
}

int32_t TMemo::ReservedBottom() const {
  return horzBar_ && horzBar_->GetVisible() ? TScrollBar::DefaultSize : 0;
}

TRect TMemo::ChildArea(const TControl* Child) const {
  // The bars stand in the strips taken from the text, so they are given the whole control to lie
  // in.
  if (Child && (Child == vertBar_ || Child == horzBar_)) return Rect(0, 0, GetWidth(), GetHeight());
  return TCustomEdit::ChildArea(Child);
}

void TMemo::PlaceBar() {
  const int32_t b = GetBorderStyle() == bsSingle ? 2 : 0;  // inside the sunken frame
  const int32_t s = TScrollBar::DefaultSize;
  // Each bar is shortened by the other one's strip. In a bordered 185 x 89 memo with both, the
  // vertical one is at (167, 2), 69 high, and the horizontal one at (2, 71), 165 wide.
  if (vertBar_) vertBar_->SetBounds(GetWidth() - b - s, b, s, std::max(0, GetHeight() - 2 * b - ReservedBottom()));
  if (horzBar_) horzBar_->SetBounds(b, GetHeight() - b - s, std::max(0, GetWidth() - 2 * b - ReservedRight()), s);
  SyncBar();
}

// Copies the view into the bars; movement the other way comes through their OnScroll. It reads
// topLine_ and scrollX_, so it has to run after they have settled.
void TMemo::SyncBar() {
  const std::string d = DisplayText();
  const std::vector<int32_t> starts = LineStarts(d);
  if (vertBar_ && vertBar_->GetVisible()) {
    vertBar_->SetParams(topLine_, 0, static_cast<int32_t>(starts.size()) - 1, VisibleRows());
    // A page is one row less than fits, so one line stays in sight for orientation.
    vertBar_->SetLargeChange(std::max(1, VisibleRows() - 1));
  }
  if (horzBar_ && horzBar_->GetVisible()) {
    // The range is the longest line and a little room for the caret after it.
    TCanvas m;
    m.SetFont(GetFont());
    int32_t widest = 0;
    for (size_t l = 0; l < starts.size(); ++l) {
      const int32_t e = LineEnd(d, starts, l);
      widest = std::max(widest, m.TextWidth(d.substr(static_cast<size_t>(starts[l]), static_cast<size_t>(e - starts[l]))));
    }
    const int32_t pad = GetBorderStyle() == bsSingle ? 3 : 1;
    const int32_t inner = std::max(1, GetWidth() - 2 * pad - ReservedRight());
    // With text 300 wide and 175 inside, Max is 301 and the last position 127. Text that fits
    // gives a range equal to the page, which leaves the bar without a thumb.
    horzBar_->SetParams(scrollX_, 0, std::max(widest + 2, inner) - 1, inner);
    horzBar_->SetSmallChange(std::max(1, m.TextWidth("n")));
    horzBar_->SetLargeChange(std::max(1, inner - inner / 8));
  }
}

void TMemo::PaintWindow(TCanvas& Canvas) {
  TCustomEdit::PaintWindow(Canvas);
  if (ReservedRight() > 0 && ReservedBottom() > 0) {
    // The square where the two bars meet.
    const int32_t b = GetBorderStyle() == bsSingle ? 2 : 0, sz = TScrollBar::DefaultSize;
    Canvas.GetBrush().SetColor(clBtnFace);
    Canvas.GetBrush().SetStyle(bsSolid);
    Canvas.FillRect(Rect(GetWidth() - b - sz, GetHeight() - b - sz, GetWidth() - b, GetHeight() - b));
  }
  SyncBar();  // the view may have followed the caret while it painted
}

// Working in the box brings the view back to the caret.
void TMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Cleared before the base class acts, so the paint that follows scrolls to the caret again.
  keepView_ = false;
  TCustomEdit::KeyDown(Key, Shift);
}

void TMemo::KeyPress(char& Key) {
  keepView_ = false;
  TCustomEdit::KeyPress(Key);
}

void TMemo::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  keepView_ = false;
  TCustomEdit::MouseDown(Button, Shift, X, Y);
}

bool TMemo::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  TComponentRef<TControl> self(this);
  if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;  // a handler took it
  // Without a visible vertical bar the wheel is not used here, and false tells the caller so.
  if (!self || !vertBar_ || !vertBar_->GetVisible()) return false;
  const int32_t last = vertBar_->LastPosition();
  // One notch of 120 moves three lines, up for a positive delta. A turn of less than 40 comes to 0
  // lines in whole numbers.
  const int32_t to = std::clamp(topLine_ - 3 * WheelDelta / 120, 0, std::max(0, last));
  if (to != topLine_) {
    topLine_ = to;
    keepView_ = true;
    SyncBar();
    Invalidate();
  }
  return true;
}

void TMemo::Resize() {
  PlaceBar();
  TCustomEdit::Resize();
}

bool TMemo::WantsKey(uint16_t Key) const {
  if (Key == VK_RETURN) return wantReturns_;
  if (Key == VK_TAB) return wantTabs_;
  return false;
}

void TMemo::Change() { TCustomEdit::Change(); }

void TMemo::TextChanged() {
  // Skipped when the list itself caused the change, since it already holds these lines.
  if (!syncing_) {
    syncing_ = true;
    lines_.SetText(GetText());
    // Released before the inherited call, which fires Change, so that a handler editing the lines
    // there gets its edit into the text.
    syncing_ = false;
  }
  int32_t keep = GetCaretPos();
  TCustomEdit::TextChanged();
  (void)keep;
}

// ---------------------------------------------------------------------------------------------
// [TButton]

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque);
  StoreBounds(0, 0, 75, 25);
  SetTabStop(true);
  SetColor(clBtnFace);
}

void TButton::SetDefault(bool Value) {
  if (default_ == Value) return;
  default_ = Value;
  Invalidate();
}

void TButton::Click() {
  TComponentRef<TControl> self(this);
  TForm* form = GetParentForm();
  TComponentRef<TForm> formRef(form);
  // Result and form are taken before the handler runs, because it may free the button or the form.
  // The result still reaches a form that outlives the click.
  TModalResult mr = modalResult_;
  TWinControl::Click();
  if (mr != mrNone && formRef) formRef.Get()->SetModalResult(mr);
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  if (Button == mbLeft) {
    pressed_ = true;
    Invalidate();
  }
}

void TButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseMove(Shift, X, Y);
  if (!self) return;
  if (Shift & ssLeft) {
    // Dragging off the button lets it up and dragging back presses it again, which shows whether a
    // release would count.
    bool inside = GetClientRect().Contains(TPoint{X, Y});
    if (inside != pressed_) {
      pressed_ = inside;
      Invalidate();
    }
  }
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft && pressed_) {
    // Drawn as up before the inherited handling, so anything that starts from there finds the
    // button released.
    pressed_ = false;
    Invalidate();
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyDown(Key, Shift);
  if (!self) return;
  if (Key == VK_SPACE) {
    // Space works like the mouse: it presses here and clicks on release, while Enter clicks at
    // once.
    spaceDown_ = pressed_ = true;
    Invalidate();
  } else if (Key == VK_RETURN) {
    Click();
  }
}

void TButton::KeyUp(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyUp(Key, Shift);
  if (!self) return;
  // spaceDown_ makes sure that the press began here; a Space let go after the focus moved onto the
  // button does nothing.
  if (Key == VK_SPACE && spaceDown_) {
    // Both flags go back before Click, after which the button may no longer exist.
    spaceDown_ = pressed_ = false;
    Invalidate();
    Click();
  }
}

void TButton::PaintWindow(TCanvas& c) {
  TRect r = GetClientRect();
  bool focused = Focused();
  DrawButtonFace(c, r, pressed_, default_ || focused);
  c.SetFont(GetFont());
  std::string t = StripHotkey(GetCaption());
  int32_t tw = c.TextWidth(t), th = c.TextHeight(t);
  int32_t x = r.Left + (r.Width() - tw) / 2, y = r.Top + (r.Height() - th) / 2;
  // The text goes onto the face already drawn, without a box of its own behind it.
  c.GetBrush().SetStyle(bsClear);
  if (IsEnabledInTree()) {
    c.TextOut(x, y, t);
    DrawHotkeyUnderline(c, x, y, GetCaption());
  } else {
    DrawDisabledText(c, x, y, t);
  }
  c.GetBrush().SetStyle(bsSolid);
  if (focused) {
    c.GetBrush().SetColor(clBtnFace);
    c.DrawFocusRect(r.Inflate(-2, -2));
  }
}

// ---------------------------------------------------------------------------------------------
// [TCustomComboBox]

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  StoreBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  items_.OnChange = [this](TStringList*) {
    // A shorter list may leave the index past its end; it then becomes "none" before anyone can
    // look the item up.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Invalidate();
  };
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::TextChanged() { Invalidate(); }

// An index outside the list means no selection and clears the text. This sets index and text
// without firing OnSelect or OnChange; those come from SelectByUser.
void TCustomComboBox::SetItemIndex(int32_t Value) {
  if (Value < -1 || Value >= items_.Count()) Value = -1;
  if (Value == itemIndex_) return;
  itemIndex_ = Value;
  TControl::SetText(Value >= 0 ? items_.Get(Value) : std::string());
  Invalidate();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  Invalidate();
}

// The two editable styles take any text and look up the matching item for the index. The other
// styles can show only what the list holds, so there the text just picks an item.
void TCustomComboBox::SetText(const std::string& Value) {
  if (style_ == csDropDown || style_ == csSimple) {
    int32_t i = items_.IndexOf(Value);
    itemIndex_ = i;
    TControl::SetText(Value);
    return;
  }
  SetItemIndex(items_.IndexOf(Value));
}

void TCustomComboBox::SetItemHeight(int32_t Value) {
  itemHeight_ = std::max(Value, 1);
  Invalidate();
}

TForm* TCustomComboBox::GetListForm() const { return GetDroppedDown() ? list_.get() : nullptr; }

bool TCustomComboBox::GetDroppedDown() const { return list_ && list_->GetVisible(); }

bool TCustomComboBox::DropDown() {
  TComponentRef<TControl> self(this);
  if (OnDropDown) OnDropDown(this);
  // Tells the caller whether the box outlived the handler.
  return self.Get() != nullptr;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (Value == GetDroppedDown()) return;
  if (!Value) {
    // list_ exists here: a request to close that differs from the current state means it is
    // showing.
    list_->CloseUp();
    TComponentRef<TControl> self(this);
    if (OnCloseUp) OnCloseUp(this);
    if (self) Invalidate();
    return;
  }
  if (!GetParentForm()) return;
  TComponentRef<TControl> self(this);
  // OnDropDown runs before the items are counted, so a handler can fill the list at the last
  // moment.
  if (!DropDown() || !self) return;
  // The list window is built on first use and kept. Its callbacks hold this, which is sound
  // because the box owns the list.
  if (!list_) {
    list_ = std::make_unique<TDropDownList>();
    list_->OnDrawItem = [this](TCanvas& c, int32_t i, const TRect& r, bool sel) {
      DrawItemAt(c, i, r, sel ? (odSelected | odFocused) : 0);
    };
    list_->OnPick = [this](int32_t i) {
      // The pick closes the list first and selects afterwards, so OnCloseUp comes before OnSelect
      // and OnChange. The box may be gone after OnCloseUp.
      TComponentRef<TControl> me(this);
      if (OnCloseUp) OnCloseUp(this);
      if (!me) return;
      Invalidate();
      SelectByUser(i);
    };
    list_->OnDismiss = [this] {
      if (OnCloseUp) OnCloseUp(this);
    };
  }
  // Taken over at each opening, so changes to font, items or heights since the last one show up.
  list_->SetFont(GetFont());
  list_->SetCount(items_.Count());
  list_->SetItemHeight(itemHeight_);
  list_->SetRows(dropDownCount_);
  list_->SetItemIndex(itemIndex_);
  list_->DropDownUnder(this);
  Invalidate();
}

// The path for choices by mouse or key. OnSelect fires even when the same item is picked again;
// OnChange follows only if the index really changed.
void TCustomComboBox::SelectByUser(int32_t Index) {
  if (Index < 0 || Index >= items_.Count()) return;
  TComponentRef<TControl> self(this);
  // Compared before SetItemIndex overwrites the old index.
  bool changed = Index != itemIndex_;
  SetItemIndex(Index);
  if (!self) return;
  if (OnSelect) OnSelect(this);
  if (!self) return;
  if (changed) Change();
}

TRect TCustomComboBox::ButtonRect() const {
  int32_t b = 2;
  // Up to 17 pixels wide and 2 inside the edge: a 145 x 21 box gets its button at 126..143 by
  // 2..19. In a very narrow box the width shrinks with it.
  int32_t w = std::min(17, GetWidth() - 2 * b);
  return Rect(GetWidth() - b - w, b, GetWidth() - b, GetHeight() - b);
}

// Draws one item for both the open list and the closed field. An owner-drawing handler gets the
// colours set up and does the rest; otherwise background and text are drawn here.
void TCustomComboBox::DrawItemAt(TCanvas& Canvas, int32_t Index, const TRect& R, TOwnerDrawState State) {
  if (OwnerDraw() && OnDrawItem) {
    // The handler draws on GetCanvas(): point it at the canvas we paint on for the call.
    TCanvas* saved = drawCanvas_;
    drawCanvas_ = &Canvas;
    Canvas.GetBrush().SetColor((State & odSelected) ? clHighlight : clWindow);
    Canvas.GetFont().SetColor((State & odSelected) ? clHighlightText : clWindowText);
    OnDrawItem(this, Index, R, State);
    drawCanvas_ = saved;
    return;
  }
  bool sel = (State & odSelected) != 0;
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.GetBrush().SetColor(sel ? clHighlight : clWindow);
  Canvas.FillRect(R);
  // The background is already filled by now, so a field with no item chosen still shows clean.
  if (Index < 0 || Index >= items_.Count()) return;
  Canvas.SetFont(GetFont());
  Canvas.GetFont().SetColor(sel ? clHighlightText : DisabledInk(IsEnabledInTree(), GetFont().GetColor()));
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.TextOut(R.Left + 2, R.Top + (R.Height() - Canvas.TextHeight("Ag")) / 2, items_.Get(Index));
  Canvas.GetBrush().SetStyle(bsSolid);
}

void TCustomComboBox::PaintWindow(TCanvas& c) {
  TRect r = GetClientRect();
  DrawSunkenFrame(c, r);
  bool enabled = IsEnabledInTree();
  c.GetBrush().SetColor(DisabledFace(enabled, GetColor()));
  c.FillRect(r);
  TRect br = ButtonRect();
  TRect face = br;
  DrawButtonFace(c, face, GetDroppedDown());
  DrawDownArrow(c, face, enabled);
  TRect field = Rect(r.Left, r.Top, br.Left, r.Bottom);
  // While the list is open it shows the current item, so the field gives up its own highlight.
  bool focused = Focused() && !GetDroppedDown();
  c.SetClipRect(field);
  if (OwnerDraw()) {
    TRect ir = field.Inflate(-1, -1);
    DrawItemAt(c, itemIndex_, ir, odComboBoxEdit | (focused ? (odSelected | odFocused) : 0));
  } else {
    c.SetFont(GetFont());
    bool listStyle = style_ == csDropDownList;
    TRect tr = field.Inflate(-1, -1);
    std::string t = GetText();
    int32_t th = c.TextHeight("Ag");
    // A pure list marks its whole field when focused; the editable styles show a caret instead.
    if (focused && listStyle) {
      c.GetBrush().SetColor(clHighlight);
      c.FillRect(tr);
      c.GetFont().SetColor(clHighlightText);
    } else {
      c.GetFont().SetColor(DisabledInk(enabled, GetFont().GetColor()));
    }
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(tr.Left + 2, tr.Top + (tr.Height() - th) / 2, t);
    if (focused && !listStyle) {
      // The caret stands at the end of the text because KeyPress adds and removes characters only
      // there.
      int32_t cx = tr.Left + 2 + c.TextWidth(t);
      c.GetPen().SetColor(clWindowText);
      c.MoveTo(cx, tr.Top + (tr.Height() - th) / 2);
      c.LineTo(cx, tr.Top + (tr.Height() + th) / 2);
    }
    c.GetBrush().SetStyle(bsSolid);
  }
  if (focused && (style_ != csDropDown)) {
    c.GetBrush().SetColor(clHighlight);
    c.DrawFocusRect(field.Inflate(-1, -1));
  }
  c.ClearClipRect();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  bool onButton = ButtonRect().Contains(TPoint{X, Y});
  // In the csDropDown style only the button opens the list, as the field is for text; in the
  // others a press anywhere does.
  if (onButton || style_ != csDropDown) {
    SetDroppedDown(!GetDroppedDown());
    // The press that opened the list may be dragged onto an item and released there.
    tracking_ = self && GetDroppedDown();
  }
}

void TCustomComboBox::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // The press went to the box, so the moves arrive here too; they are passed on in screen
  // coordinates because the list is a window of its own.
  if (tracking_ && GetDroppedDown()) list_->TrackPointer(ClientToScreen(TPoint{X, Y}), false);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TWinControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !tracking_) return;
  // Cleared before the list hears of the release, as a pick there runs handlers.
  tracking_ = false;
  if (GetDroppedDown()) list_->TrackPointer(ClientToScreen(TPoint{X, Y}), true);
}

bool TCustomComboBox::WantsKey(uint16_t Key) const {
  // While the list is open, Enter picks and Esc closes it, before the form's default and
  // cancel buttons see them.
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && GetDroppedDown()) return true;
  return TWinControl::WantsKey(Key);
}

void TCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyDown(Key, Shift);
  if (!self || Key == 0) return;
  int32_t n = items_.Count();
  // Alt with an up or down arrow opens or closes the list without changing the selection.
  if ((Shift & ssAlt) && (Key == VK_DOWN || Key == VK_UP)) {
    SetDroppedDown(!GetDroppedDown());
    return;
  }
  if (Key == VK_ESCAPE || (Key == VK_RETURN && GetDroppedDown())) {
    if (GetDroppedDown() && Key == VK_RETURN && list_->GetItemIndex() >= 0) {
      int32_t pick = list_->GetItemIndex();
      SetDroppedDown(false);
      SelectByUser(pick);
      return;
    }
    SetDroppedDown(false);
    return;
  }
  int32_t next = itemIndex_;
  // With no items, n - 1 is -1, which equals the index of an empty selection, so nothing is
  // chosen.
  if (Key == VK_DOWN) next = std::min(itemIndex_ + 1, n - 1);
  // Up with nothing selected goes to the first item.
  if (Key == VK_UP) next = itemIndex_ < 0 ? 0 : std::max(itemIndex_ - 1, 0);
  if (Key == VK_HOME) next = n > 0 ? 0 : -1;
  if (Key == VK_END) next = n - 1;
  if (next != itemIndex_ && next >= 0 && (Key == VK_DOWN || Key == VK_UP || Key == VK_HOME || Key == VK_END)) {
    // An open list has its mark moved along, so it agrees with the selection made next.
    if (GetDroppedDown()) list_->SetItemIndex(next);
    SelectByUser(next);
  }
}

void TCustomComboBox::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  TWinControl::KeyPress(Key);
  if (!self || Key == 0) return;
  unsigned char ch = static_cast<unsigned char>(Key);
  if (style_ == csDropDown) {
    std::string t = GetText();
    if (ch == 8) {
      if (!t.empty()) t.pop_back();
    } else if (ch >= 32 && ch != 127) {
      // A full box ignores further characters; Backspace is handled above and still works.
      if (maxLength_ > 0 && static_cast<int32_t>(t.size()) >= maxLength_) return;
      t += Key;
    } else {
      return;
    }
    // Typed text that matches an item also selects it, and the index is right before Change tells
    // anyone.
    itemIndex_ = items_.IndexOf(t);
    TControl::SetText(t);
    Change();
    return;
  }
  // The list styles jump to the next item that starts with the typed letter.
  if (ch < 32) return;
  int32_t n = items_.Count();
  // Starts behind the current item and wraps round to it last, so repeated presses step through
  // items with the same letter. From index 3 of 5 the order is 4, 0, 1, 2, 3; with nothing
  // selected it starts at 0.
  for (int32_t k = 1; k <= n; ++k) {
    int32_t i = (itemIndex_ + k) % n;
    const std::string& s = items_.Get(i);
    if (!s.empty() && std::toupper(static_cast<unsigned char>(s[0])) == std::toupper(ch)) {
      SelectByUser(i);
      return;
    }
  }
}

void TCustomComboBox::DoExit() {
  // An open list is closed without a pick when the focus leaves.
  if (GetDroppedDown()) SetDroppedDown(false);
  TWinControl::DoExit();
}

} // namespace vek
