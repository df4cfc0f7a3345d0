// TNumIO2: the custom-drawn numeric field with its own caret, selection, clipboard keys and
// spin buttons.
//
// Index: [construction] [text and value] [format and range] [properties] [caret and
// selection] [keys] [mouse] [painting]
#include <algorithm>
#include <cmath>

#include "gui/vek_labelbox_internal.h"
#include "gui/vek_numio.h"
#include "gui/vek_numio_internal.h"
#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numtext.h"

namespace vek {
namespace {

// Timer ids are counted per window, and this timer runs on the field's own timerWnd_, so the id
// cannot collide with another control's.
constexpr uint32_t kCaretTimerId = 1;
constexpr uint32_t kCaretBlinkMs = 500;
constexpr TColor kGrey = TColor(0x808080);
constexpr TColor kDisabledBox = TColor(0xC0C0C0);

// 0-based index of the first separator of the kind in s; npos when none.
std::size_t FirstSeparator(const std::string& s, int32_t kind) {
  // The kind works as a bit mask: bit 1 lets "." match, bit 2 lets "," match, so 3 takes whichever
  // comes first.
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((s[i] == '.' && (kind & 1)) || (s[i] == ',' && (kind & 2))) return i;
  return std::string::npos;
}

// Gives the one character to write for a setting, where FirstSeparator covers reading. dpsPoint
// and dpsEither both land in the default branch and give ".".
char SeparatorChar(TDecPSep sep) {
  switch (sep) {
    case dpsComma: return ',';
    case dpsSystem: return DefaultFormatSettings().DecimalSeparator;
    default: return '.';
  }
}

} // namespace

// [construction] ------------------------------------------------------------------------------

TNumIO2::TNumIO2(TComponent* AOwner) : TCustomControl(AOwner) {
  // csOpaque holds because Paint fills the whole rectangle itself. Without csSetCaption the
  // component's name is not put in as its text, which here has to be a number.
  SetControlStyle((GetControlStyle() | csOpaque) & ~csSetCaption);
  StoreBounds(0, 0, 160, 28);
  SetTabStop(true);
  SetCursor(crIBeam);
  // The blink timer gets a hidden window of its own, so it does not depend on the control's handle
  // existing or being recreated. The callback captures this, so the window must not outlive the
  // field.
  timerWnd_ = AllocateHWnd([this](TMessage& Message) {
    if (Message.Msg == WM_TIMER) TimerTick();
  });
}

TNumIO2::~TNumIO2() {
  // Destroying the window also ends a timer still running on it, so no tick can reach the
  // destroyed field.
  if (timerWnd_) DeallocateHWnd(timerWnd_);
}

// A source of another type goes to the base class. Otherwise the fields are written directly
// instead of through the setters, which gives one repaint at the end and no conversion of the old
// text to the new format.
void TNumIO2::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TNumIO2*>(Source);
  if (!src) {
    TCustomControl::Assign(Source);
    return;
  }
  leftSpace_ = src->leftSpace_;
  textBoxWidth_ = src->textBoxWidth_;
  butVisible_ = src->butVisible_;
  but3D_ = src->but3D_;
  butWidth_ = src->butWidth_;
  butSpace_ = src->butSpace_;
  leftText_ = src->leftText_;
  rightText_ = src->rightText_;
  leftTextAlignment_ = src->leftTextAlignment_;
  rightTextAlignment_ = src->rightTextAlignment_;
  alignment_ = src->alignment_;
  frameStyle_ = src->frameStyle_;
  butColor_ = src->butColor_;
  colorBoxBG_ = src->colorBoxBG_;
  colorBoxText_ = src->colorBoxText_;
  colorOutBG_ = src->colorOutBG_;
  colorOutText_ = src->colorOutText_;
  colorWarnBG_ = src->colorWarnBG_;
  colorWarnText_ = src->colorWarnText_;
  colorScheme_ = src->colorScheme_;
  inputFormat_ = src->inputFormat_;
  // The format is already the source's at this point, so the text is taken over as it stands,
  // without a validity check.
  SetTextUnchecked(src->GetText());
  caret_ = selBegin_ = selEnd_ = selAnchor_ = 0;
  Invalidate();
}

void TNumIO2::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TNumIO2*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

// [text and value] ----------------------------------------------------------------------------

void TNumIO2::SetText(const std::string& Value) {
  if (!Value.empty() && !CheckValidity(Value)) return;
  SetTextUnchecked(Value);
  caret_ = selBegin_ = selEnd_ = selAnchor_ = 0;
  Invalidate();
}

// The one route by which this class stores text. It skips the format check, so callers either
// check first, restore with Accept, or write text they built themselves.
void TNumIO2::SetTextUnchecked(const std::string& Value) {
  // The qualified call is needed: the plain name would be the checking SetText of this class,
  // which calls back into this method.
  TControl::SetText(Value);
  const int32_t n = static_cast<int32_t>(Value.size());
  // Keeps caret, selection and anchor within 0..length when the text gets shorter;
  // ReplaceSelection and the clipboard code use them as string offsets unchecked. With "12345"
  // replaced by "12", a caret at 4 moves to 2.
  caret_ = std::min(caret_, n);
  selBegin_ = std::min(selBegin_, n);
  selEnd_ = std::min(selEnd_, n);
  selAnchor_ = std::min(selAnchor_, n);
}

void TNumIO2::TextChanged() { Invalidate(); }

// Judges a finished text. States on the way to a number, such as a lone "-" or a fixed-point "3",
// are let through by Accept and not here.
bool TNumIO2::CheckValidity(const std::string& Text) const {
  switch (inputFormat_) {
    case itExp: return ValidExpText(Text, true, decPlaceSep_);
    case itFloat: return ValidDecText(Text, decPlaceSep_);
    case itFixPoint: {
      if (!ValidDecText(Text, decPlaceSep_)) return false;
      // The separator this field accepts (a comma too), not only ".".
      const std::size_t sep = FirstSeparator(Text, SepKind());
      // With two decimals "12.50" passes: the separator is at index 2, and 2 + 1 equals 5 - 2.
      // "12.5" fails, as 3 is not 2. Signed arithmetic is needed because a short text minus up to
      // 15 decimals goes below zero.
      return sep != std::string::npos &&
             static_cast<int64_t>(sep) + 1 == static_cast<int64_t>(Text.size()) - fixPointDecPlaces_;
    }
    case itInt: return ValidIntText(Text);
    case itHex: return ValidHexText(Text);
    case itOct: return ValidOctText(Text);
    case itBin: return ValidBinText(Text);
    case itDynamic:
      if (Text.empty()) return false;
      // A lone prefix is the first step of such a number.
      if (Text.size() == 1 && (Text[0] == '$' || Text[0] == '%' || Text[0] == '&')) return true;
      // The prefix is cut off because the digit checks accept nothing but digits. The remainder
      // cannot be empty, since a lone prefix has returned already.
      if (Text[0] == '$') return ValidHexText(Text.substr(1));
      if (Text[0] == '%') return ValidBinText(Text.substr(1));
      if (Text[0] == '&') return ValidOctText(Text.substr(1));
      return ValidDecText(Text, decPlaceSep_);
  }
  return false;
}

// Derives the number from the text at each call; no parsed value is stored. Painting, the range
// test, the spin buttons and a change of format all go through here.
double TNumIO2::GetValue() const {
  const std::string& t = GetText();
  if (t.empty()) return 0;
  int32_t pos = 1;
  switch (inputFormat_) {
    case itInt: {
      int32_t v = 0;
      // Beyond 32 bits reads as 0: a paint that shows the range colour must not raise.
      if (ValidIntText(t) && TryStrToInt(t, v)) return v;
      return 0;
    }
    case itHex: return ScanHexNum(t, pos);
    case itOct: return ScanOctNum(t, pos);
    case itBin: return ScanBinNum(t, pos);
    case itDynamic:
      // ScanHexNum skips a "$" at position 1 itself, so it starts there. The binary and octal
      // scanners do not skip their prefix and have to start at position 2.
      if (t[0] == '$') return ScanHexNum(t, pos);
      pos = 2;
      if (t[0] == '%') return ScanBinNum(t, pos);
      if (t[0] == '&') return ScanOctNum(t, pos);
      pos = 1;
      // Separator kind 3 reads both "." and ",", whatever the field accepts, so a text is still
      // readable while its separator setting is being changed.
      return ScanFloatNum(t, true, 3, pos);
    default: return ScanFloatNum(t, true, 3, pos);
  }
}

// Builds the text for SetValue in the current format. For itInt and itDynamic a value that does
// not fit 32 bits becomes eleven asterisks instead of a wrapped number.
std::string TNumIO2::ValueText(double Value) const {
  std::string t;
  switch (inputFormat_) {
    case itExp: t = FloatToFixStr(10, -2, Value); break;
    case itInt:
    case itDynamic: {
      int32_t i;
      t = detail::RoundToInt32(Value, i) ? IntToStr(i) : std::string(11, '*');
      break;
    }
    case itHex: t = BaseDigitsText(Value, itHex, 8); break;
    case itOct: t = BaseDigitsText(Value, itOct, 11); break;
    case itBin: t = BaseDigitsText(Value, itBin, 32); break;
    // Width 0 means no padding, so 3.5 with two decimals gives "3.50" with no blanks in front.
    default: t = FloatToFixStr(0, fixPointDecPlaces_, Value); break;
  }
  // The text must pass this field's own check: with a comma-only separator write a comma.
  if (SepKind() == 2) std::replace(t.begin(), t.end(), '.', ',');
  return t;
}

// Neither the range nor the validity is checked: a value out of range is stored and shows in the
// warning colours. Caret and selection are only cut to the new length, and OnChange is left to the
// caller.
void TNumIO2::SetValue(double Value) {
  SetTextUnchecked(ValueText(Value));
  Invalidate();
}

bool TNumIO2::GetOutOfRange() const {
  // Both limits belong to the range, so a value equal to either one counts as inside.
  const double v = GetValue();
  return v < rangeLow_ || v > rangeHigh_;
}

// [format and range] --------------------------------------------------------------------------

void TNumIO2::SetInputFormat(TInFormat Value) {
  if (inputFormat_ == Value) return;
  // The value must be read before the format changes, because the same text means different
  // numbers: "FF" in itHex is 255 and becomes "255" in itInt. Going from itFloat to itInt rounds,
  // so "2.50" becomes "2".
  const double v = GetValue();
  inputFormat_ = Value;
  SetValue(v);
}

void TNumIO2::SetFixPointDecPlaces(int32_t Value) {
  if (Value <= 0) return;
  Value = std::min(Value, 15);
  if (Value == fixPointDecPlaces_) return;
  // The rewrite starts from the displayed text, so decimals dropped by a smaller setting do not
  // return with a larger one: "1.25" goes to "1.3" and then to "1.30".
  const double v = GetValue();
  fixPointDecPlaces_ = Value;
  SetValue(v);
}

// Exchanges characters and does not go through the value, so the digits stay exactly as typed. For
// dpsEither no exchange is needed, since both characters remain acceptable.
void TNumIO2::SetDecPlaceSep(TDecPSep Value) {
  if (Value == decPlaceSep_) return;
  if (Value != dpsEither) {
    const char newSep = SeparatorChar(Value);
    std::string t = GetText();
    // Coming from dpsEither the text may hold either character, so both are mapped. Otherwise only
    // the old setting's character can be there as a separator, which is why decPlaceSep_ is
    // updated last.
    if (decPlaceSep_ == dpsEither) {
      for (char& c : t)
        if (c == '.' || c == ',') c = newSep;
    } else {
      const char oldSep = SeparatorChar(decPlaceSep_);
      if (oldSep != newSep) std::replace(t.begin(), t.end(), oldSep, newSep);
    }
    SetTextUnchecked(t);
  }
  decPlaceSep_ = Value;
  Invalidate();
}

void TNumIO2::SetRangeLow(double Value) {
  if (Value == rangeLow_) return;
  rangeLow_ = Value;
  // The other limit is pushed along, which keeps rangeLow_ <= rangeHigh_. With 0..10, a new low
  // limit of 20 gives 20..20.
  if (rangeHigh_ < Value) rangeHigh_ = Value;
  Invalidate();
}

void TNumIO2::SetRangeHigh(double Value) {
  if (Value == rangeHigh_) return;
  rangeHigh_ = Value;
  if (rangeLow_ > Value) rangeLow_ = Value;
  Invalidate();
}

// [properties] --------------------------------------------------------------------------------

namespace {
// Tells the setters whether anything changed, so that assigning the same value again causes no
// repaint.
template <class T>
bool Store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
} // namespace

void TNumIO2::SetLeftText(const std::string& Value) { if (Store(leftText_, Value)) Invalidate(); }
void TNumIO2::SetRightText(const std::string& Value) { if (Store(rightText_, Value)) Invalidate(); }
void TNumIO2::SetLeftTextAlignment(TAlignment Value) { if (Store(leftTextAlignment_, Value)) Invalidate(); }
void TNumIO2::SetRightTextAlignment(TAlignment Value) { if (Store(rightTextAlignment_, Value)) Invalidate(); }
void TNumIO2::SetAlignment(TAlignment Value) { if (Store(alignment_, Value)) Invalidate(); }
void TNumIO2::SetLeftSpace(int32_t Value) {
  if (Value < 0) return;
  // The cut uses the width at the time of the call; narrowing the control later does not pass
  // through here.
  if (Store(leftSpace_, std::min(Value, GetWidth()))) Invalidate();
}
void TNumIO2::SetTextBoxWidth(int32_t Value) {
  if (Value < 0) return;
  if (Store(textBoxWidth_, Value)) Invalidate();
}
void TNumIO2::SetButVisible(bool Value) { if (Store(butVisible_, Value)) Invalidate(); }
void TNumIO2::SetBut3D(bool Value) { if (Store(but3D_, Value)) Invalidate(); }
void TNumIO2::SetButWidth(int32_t Value) { if (Store(butWidth_, std::clamp(Value, 8, 50))) Invalidate(); }
void TNumIO2::SetButSpace(int32_t Value) { if (Store(butSpace_, std::clamp(Value, 0, 50))) Invalidate(); }
void TNumIO2::SetButColor(TColor Value) { if (Store(butColor_, Value)) Invalidate(); }
void TNumIO2::SetColorBoxBG(TColor Value) { if (Store(colorBoxBG_, Value)) Invalidate(); }
void TNumIO2::SetColorBoxText(TColor Value) { if (Store(colorBoxText_, Value)) Invalidate(); }
void TNumIO2::SetColorOutBG(TColor Value) { if (Store(colorOutBG_, Value)) Invalidate(); }
void TNumIO2::SetColorOutText(TColor Value) { if (Store(colorOutText_, Value)) Invalidate(); }
void TNumIO2::SetColorWarnBG(TColor Value) { if (Store(colorWarnBG_, Value)) Invalidate(); }
void TNumIO2::SetColorWarnText(TColor Value) { if (Store(colorWarnText_, Value)) Invalidate(); }
void TNumIO2::SetColorScheme(TColorScheme Value) { if (Store(colorScheme_, Value)) Invalidate(); }
void TNumIO2::SetFrameStyle(TFrameStyle Value) { if (Store(frameStyle_, Value)) Invalidate(); }
void TNumIO2::SetHideSelection(bool Value) { if (Store(hideSelection_, Value)) Invalidate(); }
void TNumIO2::SetAutoSize(bool Value) {
  if (!Store(autoSize_, Value)) return;
  UpdateAutoSize();
  Invalidate();
}

void TNumIO2::SetReadOnly(bool Value) {
  // readOnly_ is already updated when RestartCaret runs. That order matters, because RestartCaret
  // returns at once while the flag is set.
  if (!Store(readOnly_, Value)) return;
  if (readOnly_) StopCaret();
  else if (Focused()) RestartCaret();
}

void TNumIO2::FontChanged() {
  // The new font changes the height of "E0", so an automatic height is worked out again before the
  // base class handles the change.
  UpdateAutoSize();
  TCustomControl::FontChanged();
}

void TNumIO2::EnabledChanged() {
  TCustomControl::EnabledChanged();
  if (!GetEnabled()) StopCaret();
  Invalidate();
}

// Measures on a private 1 x 1 bitmap, so text widths are available outside Paint and before the
// control has a window. The font is set on each call, so a changed font cannot leave stale
// measurements.
TCanvas& TNumIO2::MeasureCanvas() {
  if (!measure_) measure_ = std::make_unique<TBitmap>(1, 1);
  TCanvas& c = measure_->GetCanvas();
  c.SetFont(GetFont());
  return c;
}

void TNumIO2::UpdateAutoSize() {
  if (!autoSize_) return;
  const int32_t h = MeasureCanvas().TextHeight("E0") + 6;
  // The comparison avoids a pointless resize when the height already fits.
  if (h != GetHeight()) SetHeight(h);
}

// [caret and selection] -----------------------------------------------------------------------

void TNumIO2::RestartCaret() {
  if (readOnly_) return;
  if (SetTimer(timerWnd_, kCaretTimerId, kCaretBlinkMs) == 0) {
    // The flag is cleared before the throw, so a failed start does not leave a caret painted that
    // never blinks.
    caretOn_ = false;
    throw EVEKNumIO2Error(InstanceMessage(GetName(), "no timer available"));
  }
  caretOn_ = true;
  Invalidate();
}

void TNumIO2::StopCaret() {
  KillTimer(timerWnd_, kCaretTimerId);
  caretOn_ = false;
  Invalidate();
}

void TNumIO2::TimerTick() {
  // Ends the blink by itself if the focus went away without DoExit having stopped the timer.
  if (!Focused()) {
    StopCaret();
    return;
  }
  caretOn_ = !caretOn_;
  Invalidate();
}

void TNumIO2::DoEnter() {
  TCustomControl::DoEnter();
  RestartCaret();
}

void TNumIO2::DoExit() {
  StopCaret();
  TCustomControl::DoExit();
}

void TNumIO2::SetSelBegin(int32_t Value) {
  const int32_t n = static_cast<int32_t>(GetText().size());
  selBegin_ = std::clamp(Value, 0, n);
  caret_ = selAnchor_ = selBegin_;
  if (selEnd_ < selBegin_) selEnd_ = selBegin_;
  Invalidate();
}

void TNumIO2::SetSelEnd(int32_t Value) {
  const int32_t n = static_cast<int32_t>(GetText().size());
  selEnd_ = std::clamp(Value, 0, n);
  caret_ = selEnd_;
  if (selBegin_ > selEnd_) selBegin_ = selEnd_;
  // The anchor goes to the start while the caret stands at the end, so a following Shift+Right
  // makes the selection longer instead of beginning a new one.
  selAnchor_ = selBegin_;
  Invalidate();
}

// The selection is the span between anchor and caret, in either direction: with the anchor at 3,
// extending to 1 selects 1..3. Without Extend the anchor moves too and the selection is empty.
// Positions outside the text are clamped, so callers may pass caret_ - 1 at 0. Repainting is left
// to the caller.
void TNumIO2::MoveCaret(int32_t Pos, bool Extend) {
  const int32_t n = static_cast<int32_t>(GetText().size());
  caret_ = std::clamp(Pos, 0, n);
  if (!Extend) selAnchor_ = caret_;
  selBegin_ = std::min(selAnchor_, caret_);
  selEnd_ = std::max(selAnchor_, caret_);
}

int32_t TNumIO2::CharPosToXCoords(int32_t Position) {
  const std::string& t = GetText();
  TCanvas& c = MeasureCanvas();
  const int32_t w = c.TextWidth(t);
  const int32_t p = std::clamp(Position, 0, static_cast<int32_t>(t.size()));
  // Measures the real prefix instead of multiplying a mean width, so the caret sits between the
  // glyphs of a proportional font too.
  const int32_t wp = c.TextWidth(t.substr(0, static_cast<std::size_t>(p)));
  switch (alignment_) {
    case taLeftJustify: return leftSpace_ + 4 + wp;
    case taRightJustify: return leftSpace_ + textBoxWidth_ - w - 2 + wp;
    // Paint places the text with position 0 of this same formula, so text, caret and selection
    // agree. Centred, with LeftSpace 35, a box of 80 and a text 40 wide, the text starts at 35 +
    // 20 + 2 = 57.
    default: return leftSpace_ + (textBoxWidth_ - w) / 2 + 2 + wp;
  }
}

// Turns the pixel offset into a position through the mean character width, so it is an estimate
// when glyph widths differ. Positions left or right of the text give 0 or the length.
int32_t TNumIO2::XCoordsToCharPos(int32_t X) {
  const std::string& t = GetText();
  const int32_t n = static_cast<int32_t>(t.size());
  if (n == 0) return 0;
  const int32_t w = MeasureCanvas().TextWidth(t);
  // A mean width of at least 1: a text of zero-width glyphs must not divide by zero.
  const int32_t a = std::max(1, w / n);
  int32_t d;
  switch (alignment_) {
    case taLeftJustify: d = X - leftSpace_ - 3; break;
    case taRightJustify: d = X + w - leftSpace_ - textBoxWidth_ + 3; break;
    default: d = X - leftSpace_ - (textBoxWidth_ - w) / 2 - 1; break;
  }
  d = std::clamp(d, 0, w);
  // Adding half a character rounds to the nearer gap. Five characters 40 pixels wide give a = 8;
  // centred in the default box, X = 70 gives d = 14, and (14 + 4) / 8 is position 2.
  return std::clamp((d + a / 2) / a, 0, n);
}

// [keys] --------------------------------------------------------------------------------------

char TNumIO2::CharOfKey(char Ch) const {
  // The character the layout made of the key, so "$", "%" and "&" come from wherever the
  // keyboard has them; letters of hexadecimal digits and exponents are upper case.
  if (Ch >= 'a' && Ch <= 'f') Ch = static_cast<char>(Ch - 32);
  if ((Ch >= '0' && Ch <= '9') || (Ch >= 'A' && Ch <= 'F')) return Ch;
  switch (Ch) {
    case '+':
    case '-':
    case ',':
    case '$':
    case '%':
    case '&': return Ch;
    // The keypad's decimal key types the separator the field takes.
    case '.': return lastKey_ == VK_DECIMAL && SepKind() == 2 ? ',' : '.';
    default: return 0;
  }
}

void TNumIO2::ReplaceSelection(const std::string& S) {
  std::string t = GetText();
  t.replace(static_cast<std::size_t>(selBegin_), static_cast<std::size_t>(selEnd_ - selBegin_), S);
  const int32_t pos = selBegin_ + static_cast<int32_t>(S.size());
  SetTextUnchecked(t);
  MoveCaret(pos, false);
}

void TNumIO2::Changed() {
  if (OnChange) OnChange(this);
}

void TNumIO2::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The base class runs the user's key handler, which may destroy this field or set Key to 0 to
  // swallow the key. Both have to be tested before a member is touched.
  TComponentRef<TControl> self(this);
  TCustomControl::KeyDown(Key, Shift);
  if (!self || Key == 0) return;
  lastKey_ = Key;
  const bool ctrl = (Shift & ssCtrl) != 0;
  const bool extend = (Shift & ssShift) != 0;
  // Taken before any edit: Accept restores this state, and Finish compares with its text to decide
  // on OnChange.
  const EditState before = SaveState();
  const int32_t n = static_cast<int32_t>(GetText().size());
  bool edited = false, refused = false, moved = false;

  if (ctrl) {
    if (Key == 'C' || Key == 'X') {
      // With nothing selected the clipboard keeps its content. In a read-only field Ctrl+X still
      // copies but removes nothing.
      if (selEnd_ > selBegin_) {
        Clipboard()->SetAsText(GetText().substr(static_cast<std::size_t>(selBegin_),
                                                static_cast<std::size_t>(selEnd_ - selBegin_)));
        if (Key == 'X' && !readOnly_) {
          ReplaceSelection("");
          edited = true;
        }
      }
    } else if (Key == 'V') {
      if (!readOnly_) {
        std::string s = Clipboard()->GetAsText();
        // The field has a single line, so a pasted text ends at its first line break.
        const std::size_t cut = s.find_first_of("\r\n");
        if (cut != std::string::npos) s.resize(cut);
        ReplaceSelection(s);
        edited = true;
      }
    } else if (!readOnly_ && Key != VK_SHIFT && Key != VK_CONTROL && Key != VK_MENU) {
      refused = true;
    }
  } else {
    switch (Key) {
      case VK_BACK:
      case VK_DELETE:
        if (readOnly_) break;
        // Without a selection the neighbouring character is selected first, so one deletion path
        // serves both cases. At the start for Backspace, or at the end for Delete, the selection
        // stays empty and nothing happens.
        if (selEnd_ == selBegin_) {
          if (Key == VK_BACK && caret_ > 0) { selBegin_ = caret_ - 1; selEnd_ = caret_; }
          if (Key == VK_DELETE && caret_ < n) { selBegin_ = caret_; selEnd_ = caret_ + 1; }
        }
        if (selEnd_ > selBegin_) {
          ReplaceSelection("");
          edited = true;
        }
        break;
      case VK_HOME: MoveCaret(0, extend); moved = true; break;
      case VK_END: MoveCaret(n, extend); moved = true; break;
      case VK_LEFT:
      case VK_UP: MoveCaret(caret_ - 1, extend); moved = true; break;
      case VK_RIGHT:
      case VK_DOWN: MoveCaret(caret_ + 1, extend); moved = true; break;
      // Returns before Finish, so a character key causes neither a repaint nor a beep here;
      // lastKey_ is already set for the KeyPress that follows.
      default: return;  // characters come with KeyPress; other keys do nothing here
    }
  }
  const bool accepted = !edited || Accept(before);
  // A move with Shift is kept out of the fixed-point rule, which would otherwise replace the
  // selection being extended with a single digit.
  Finish(before, edited || moved, edited || (moved && !extend), refused || !accepted);
}

void TNumIO2::KeyPress(char& Key) {
  TComponentRef<TControl> self(this);
  TCustomControl::KeyPress(Key);
  if (!self || Key == 0) return;
  const unsigned char uc = static_cast<unsigned char>(Key);
  // Backspace and the Ctrl combinations arrive here again as control characters. Handling them
  // twice would edit twice or beep, so they are dropped.
  if (uc < 32 || uc == 127 || readOnly_) return;  // control characters were keys of KeyDown
  const EditState before = SaveState();
  const char ch = CharOfKey(Key);
  // Used up by this character, so that a later one arriving without a KeyDown is not mistaken for
  // the keypad's decimal key.
  lastKey_ = 0;
  if (ch == 0) {
    Finish(before, false, false, true);
    return;
  }
  // Edit first, judge after: the character goes into the text, and Accept either keeps the result
  // or brings back the state saved above.
  ReplaceSelection(std::string(1, ch));
  const bool accepted = Accept(before);
  Finish(before, true, true, !accepted);
}

TNumIO2::EditState TNumIO2::SaveState() const {
  return EditState{GetText(), caret_, selBegin_, selEnd_, selAnchor_};
}

// Decides on the text after an edit. It passes when empty, a lone sign, valid for the format, or
// an unfinished fixed-point number; otherwise text, caret and selection return to the saved state
// and the result is false.
bool TNumIO2::Accept(const EditState& before) {
  const std::string& t = GetText();
  if (t.empty() || t == "-" || t == "+" || CheckValidity(t)) return true;
  // A fixed-point number on its way to its decimals ("3", "3.", "3.1" for two): without this
  // an emptied field could never take a digit again.
  if (inputFormat_ == itFixPoint && ValidDecText(t, decPlaceSep_)) {
    const std::size_t sep = FirstSeparator(t, SepKind());
    const int64_t decimals = sep == std::string::npos ? 0 : static_cast<int64_t>(t.size() - sep - 1);
    // Fewer decimals than the setting are allowed while typing, more are not: with two, "3" and
    // "3.1" stay while "3.145" is undone. The full number passed CheckValidity above.
    if (decimals < fixPointDecPlaces_) return true;
  }
  SetTextUnchecked(before.Text);
  caret_ = before.Caret;
  selBegin_ = before.SelBegin;
  selEnd_ = before.SelEnd;
  selAnchor_ = before.Anchor;
  return false;
}

// Common end of each handled key: fixed-point selection, beep, caret phase, OnChange, repaint. It
// must run after Accept, since it looks at the text that was kept.
void TNumIO2::Finish(const EditState& before, bool caretMoved, bool fixPointRule, bool refused) {
  // Fixed point: typing over the decimals, so the field keeps its number of them.
  if (inputFormat_ == itFixPoint && fixPointRule) {
    const std::string& t = GetText();
    const std::size_t sep = FirstSeparator(t, SepKind());
    // Behind the separator the next digit is selected, so typing replaces it. In "12.50" with the
    // caret at 3, "7" gives "12.70" and selects 4..5; "1" then gives "12.71" with the caret at the
    // end and nothing selected, so a further digit is refused.
    if (sep != std::string::npos && caret_ > static_cast<int32_t>(sep) && caret_ < static_cast<int32_t>(t.size())) {
      selAnchor_ = selBegin_ = caret_;
      selEnd_ = caret_ + 1;
    } else {
      selAnchor_ = selBegin_ = selEnd_ = caret_;
    }
  }
  if (refused && beep_) MessageBeep(MB_OK);
  if (caretMoved && !readOnly_ && Focused()) {
    // A fresh phase: the caret stays visible while the user types or moves it.
    caretOn_ = true;
    SetTimer(timerWnd_, kCaretTimerId, kCaretBlinkMs);
  }
  // Compares texts instead of trusting that an edit took place: a refused edit, or a digit typed
  // over an equal one, does not fire OnChange.
  if (GetText() != before.Text) Changed();
  Invalidate();
}

// [mouse] -------------------------------------------------------------------------------------

void TNumIO2::SpinButton(bool Up) {
  if (readOnly_) return;
  const double v = GetValue();
  if (stepValues_.empty()) {
    SetValue(Up ? v + butIncrem_ : v - butIncrem_);
  } else {
    // Finds the fixed value closest to the current one. The strict comparison keeps the lower
    // index on a tie.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < stepValues_.size(); ++i)
      if (std::fabs(stepValues_[i] - v) < std::fabs(stepValues_[nearest] - v)) nearest = i;
    // The text holds rounded values, so the comparison needs a tolerance of one last decimal. A
    // step of 0.333 shows as "0.33"; without eps, Up would choose 0.333 again and never move on.
    const double eps = std::pow(10.0, -fixPointDecPlaces_);
    std::size_t pick = nearest;
    if (Up) {
      // Moves on only if the value has reached the nearest entry; otherwise that entry is the next
      // stop. With 1, 2, 5, 10 and a value of 4, the nearest is 5: Up goes to 5, Down to 2. At the
      // ends of the list the entry itself is chosen.
      if (v >= stepValues_[nearest] - eps && nearest + 1 < stepValues_.size()) pick = nearest + 1;
    } else {
      if (v <= stepValues_[nearest] + eps && nearest > 0) pick = nearest - 1;
    }
    SetValue(stepValues_[pick]);
  }
  Changed();
}

void TNumIO2::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The base class call can run user code that destroys the field, hence the guard before the
  // members are used.
  TComponentRef<TControl> self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);  // focuses the field and fires OnMouseDown
  if (!self || Button != mbLeft) return;
  // Also sets the anchor, from which MouseMove extends the selection while the button is held.
  MoveCaret(XCoordsToCharPos(X), false);
  if (inputFormat_ == itFixPoint) {
    const std::size_t sep = FirstSeparator(GetText(), SepKind());
    if (sep != std::string::npos && caret_ > static_cast<int32_t>(sep) && caret_ < static_cast<int32_t>(GetText().size()))
      selEnd_ = caret_ + 1;
  }
  const int32_t x0 = leftSpace_ + textBoxWidth_ + butSpace_;
  if (butVisible_ && X > x0 && X < x0 + butWidth_ && Y > 0 && Y < GetHeight()) {
    // The upper half steps up: with a height of 28, rows 1 to 14 go up and 15 to 27 go down.
    SpinButton(Y <= GetHeight() / 2);
    return;
  }
  if (!readOnly_) RestartCaret();
  Invalidate();
}

void TNumIO2::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!(Shift & ssLeft)) return;
  const int32_t p = XCoordsToCharPos(X);
  // Stops repaints for movements within one character, and keeps the digit that a click selected
  // in a fixed-point field.
  if (p == caret_) return;
  MoveCaret(p, true);
  Invalidate();
}

// [painting] ----------------------------------------------------------------------------------

void TNumIO2::Paint() {
  if (!HandleAllocated()) return;
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  const int32_t LS = leftSpace_, TBW = textBoxWidth_;
  const bool enabled = IsEnabledInTree();
  // The drawing goes to an off-screen bitmap that is copied to the control in one step at the end,
  // so the frequent caret repaints do not flicker.
  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  c.SetFont(GetFont());
  // The row comes from a sample text and not from the contents, so captions and number share one
  // line that stays put whatever they hold.
  const int32_t y0 = (H - c.TextHeight(detail::kTextHeightSample)) / 2;

  // 1. background
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(colorOutBG_);
  c.FillRect(Rect(0, 0, W, H));

  // 2. left caption
  const int32_t tw = c.TextWidth(leftText_);
  const int32_t lx = leftTextAlignment_ == taLeftJustify    ? 8
                     : leftTextAlignment_ == taRightJustify ? LS - tw - 5
                                                            : (LS - tw) / 2;
  detail::DrawCaption(c, lx, y0, leftText_, enabled, colorOutText_);

  // 3. spin buttons
  const int32_t butArea = butVisible_ ? butWidth_ + butSpace_ : 0;
  if (butVisible_) {
    // Halving first gives two buttons of equal height; at an odd height the last pixel row stays
    // background.
    const int32_t x0 = LS + TBW + butSpace_, bw = butWidth_, h2 = H / 2;
    TPen& pen = c.GetPen();
    pen.SetColor(kGrey);
    c.GetBrush().SetColor(butColor_);
    c.Rectangle(x0, 0, x0 + bw, 2 * h2);
    c.MoveTo(x0, h2 - 1);
    c.LineTo(x0 + bw, h2 - 1);
    if (but3D_) {
      pen.SetColor(clWhite);
      c.MoveTo(x0 + 1, h2 - 2);
      c.LineTo(x0 + 1, 1);
      c.LineTo(x0 + bw - 1, 1);
      c.MoveTo(x0 + 1, 2 * h2 - 2);
      c.LineTo(x0 + 1, h2);
      c.LineTo(x0 + bw - 1, h2);
    }
    pen.SetColor(enabled ? clBlack : kGrey);
    const int32_t cx = x0 + bw / 2;
    // Middle rows of the two arrows. With a height of 28, h2 is 14 and the rows are 6 and 20: the
    // up arrow covers rows 5 to 7 widening downwards, the down arrow 21 to 19 widening upwards.
    const int32_t up = (h2 - 1) / 2, down = (3 * h2 - 2) / 2;
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t half = 1 + i;  // widths 3, 5, 7
      c.MoveTo(cx - half, up - 1 + i);
      // One pixel is added because LineTo leaves out its end point.
      c.LineTo(cx + half + 1, up - 1 + i);
      c.MoveTo(cx - half, down + 1 - i);
      c.LineTo(cx + half + 1, down + 1 - i);
    }
  }

  // 4. right caption
  const int32_t tw2 = c.TextWidth(rightText_);
  // Left end of the area for a centred caption, buttons included. With the default layout and a
  // width of 160 it is 117, so a caption 20 wide starts at 117 + 23 / 2 = 128.
  const int32_t after = LS + TBW + 2 + butArea;
  int32_t rx = LS + TBW + butArea + 7, whiteDx = 1;
  if (rightTextAlignment_ == taRightJustify) rx = W - tw2 - 6;
  if (rightTextAlignment_ == taCenter) rx = after + (W - after - tw2) / 2;
  detail::DrawCaption(c, rx, y0, rightText_, enabled, colorOutText_, whiteDx);

  // 5. text box
  const bool warn = GetOutOfRange();
  // The disabled look comes before the warning colour; the text colour below follows the same
  // order.
  const TColor fill = !enabled ? kDisabledBox : warn ? colorWarnBG_ : colorBoxBG_;
  detail::DrawLabelBox(c, LS, TBW, H, frameStyle_, fill, detail::SchemeColors(colorScheme_));

  // 6. text, clipped to the box less 3 pixels at the left and 1 at the right
  const TRect inner = Rect(LS + 3, 2, LS + TBW + 1, H - 2);
  // Keeps a number longer than the box off the frame and the captions. The clip must be cleared
  // again before the caret and selection are drawn.
  c.SetClipRect(inner);
  // A clear brush lets the box colour show behind the glyphs.
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetColor(!enabled ? kGrey : warn ? colorWarnText_ : colorBoxText_);
  c.TextOut(CharPosToXCoords(0), y0, GetText());
  c.GetBrush().SetStyle(bsSolid);
  c.ClearClipRect();

  // 7. caret
  const bool focused = Focused();
  if (caretOn_ && focused) {
    const int32_t x = CharPosToXCoords(caret_);
    // The caret is not clipped, so it is left out when a long text puts it outside the box.
    if (x >= LS + 2 && x <= LS + TBW) {
      c.GetPen().SetColor(clBlack);
      c.MoveTo(x, 3);
      c.LineTo(x, H - 3);
    }
  }

  // 8. selection, inverted (fills ignore pen modes; a copy with the invert mode does not)
  if (selEnd_ > selBegin_ && (focused || !hideSelection_)) {
    // Both ends are cut to the box. A selection lying wholly outside collapses to x1 == x2 and is
    // skipped.
    const int32_t x1 = std::clamp(CharPosToXCoords(selBegin_), LS + 2, LS + TBW + 1);
    const int32_t x2 = std::clamp(CharPosToXCoords(selEnd_), LS + 2, LS + TBW + 1);
    if (x2 > x1) {
      const TRect r = Rect(x1, 3, x2, H - 3);
      // cmDstInvert ignores the source pixels, so copying the rectangle onto itself simply inverts
      // it. The normal mode is restored straight after.
      c.SetCopyMode(cmDstInvert);
      c.CopyRect(r, c, r);
      c.SetCopyMode(cmSrcCopy);
    }
  }
  GetCanvas().Draw(0, 0, bmp);
}

} // namespace vek
