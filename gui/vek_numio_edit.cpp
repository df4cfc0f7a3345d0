// TNumIO: the edit box that keeps only valid numbers of its format and range.
#include <algorithm>
#include <cmath>

#include "gui/vek_numio.h"
#include "gui/vek_numio_internal.h"
#include "platform/controls/application.h"

namespace vek {
namespace {

// 1-based position of the first separator of the kind in s, 0 when none.
int32_t SeparatorPos(const std::string& s, int32_t kind, int32_t from = 1) {
  for (int32_t i = std::max(from, 1); i <= static_cast<int32_t>(s.size()); ++i) {
    const char c = s[static_cast<std::size_t>(i - 1)];
    if ((c == '.' && (kind & 1)) || (c == ',' && (kind & 2))) return i;
  }
  return 0;
}

} // namespace

TNumIO::TNumIO(TComponent* AOwner) : TCustomEdit(AOwner) {
  if (AOwner && (AOwner->GetComponentState() & csDesigning)) {
    rangeLow_ = -uc_MaxDouble;
    rangeHigh_ = uc_MaxDouble;
  }
}

void TNumIO::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TNumIO*>(Source)) {
    inputFormat_ = src->inputFormat_;
    beep_ = src->beep_;
    rangeLow_ = src->rangeLow_;
    rangeHigh_ = src->rangeHigh_;
    decPlaceSep_ = src->decPlaceSep_;
    Recheck();
    return;
  }
  TCustomEdit::Assign(Source);
}

void TNumIO::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TNumIO*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TCustomEdit::AssignTo(Dest);
}

void TNumIO::SetInputFormat(TInFormat Value) {
  if (inputFormat_ == Value) return;
  inputFormat_ = Value;
  Recheck();
}

void TNumIO::SetFixPointDecPlaces(int32_t Value) { fixPointDecPlaces_ = std::clamp(Value, 1, 8); }

void TNumIO::SetDecPlaceSep(TDecPSep Value) {
  if (decPlaceSep_ == Value) return;
  decPlaceSep_ = Value;
  Recheck();
}

void TNumIO::SetRangeLow(double Value) {
  if (Value >= rangeHigh_) {
    rangeLow_ = rangeHigh_;
    rangeHigh_ = Value;
  } else {
    rangeLow_ = Value;
  }
  Recheck();
}

void TNumIO::SetRangeHigh(double Value) {
  if (Value <= rangeLow_) {
    rangeHigh_ = rangeLow_;
    rangeLow_ = Value;
  } else {
    rangeHigh_ = Value;
  }
  Recheck();
}

void TNumIO::Recheck() {
  lastValid_.clear();
  Change();
}

bool TNumIO::ConvertNumString(const std::string& Text, double& X) const {
  return ConvertNumText(Text, inputFormat_, decPlaceSep_, X);
}

bool TNumIO::IsStepText(const std::string& Text) const {
  // Steps towards a number that do not convert yet: without them a field could not be emptied
  // and a negative number could not be typed from its sign on.
  if (Text.empty()) return true;
  if (Text == "+" || Text == "-") return inputFormat_ != itHex && inputFormat_ != itOct && inputFormat_ != itBin;
  if (inputFormat_ == itDynamic) return Text == "$" || Text == "%" || Text == "&";
  if (inputFormat_ == itHex) return Text == "$";
  return false;
}

double TNumIO::GetValue() const {
  std::string t = GetText();
  const std::size_t comma = t.find(',');
  if (comma != std::string::npos) t[comma] = '.';
  if (!t.empty() && t.back() == '.') t += '0';
  double x = 0;
  if (!ConvertNumText(t, inputFormat_, dpsPoint, x)) return 0;
  return x;
}

void TNumIO::SetValue(double Value) {
  std::string t;
  switch (inputFormat_) {
    case itExp:
    case itDynamic: t = FloatToFixStr(12, -2, Value); break;
    case itFloat: t = FloatToFixStr(0, 8, Value); break;
    case itFixPoint: t = FloatToFixStr(0, fixPointDecPlaces_, Value); break;
    case itInt: {
      int32_t i;
      t = detail::RoundToInt32(Value, i) ? FloatToFixStr(0, 0, i) : std::string(11, '*');
      break;
    }
    // Eight octal or binary digits would drop high bits: 300 in binary must not read as 44.
    case itHex: t = BaseDigitsText(Value, itHex, 8); break;
    case itOct: t = BaseDigitsText(Value, itOct, 11); break;
    case itBin: t = BaseDigitsText(Value, itBin, 32); break;
  }
  if (DecPSepKind(decPlaceSep_) == 2)
    std::replace(t.begin(), t.end(), '.', ',');
  SetEditText(t);
  // The text set from a value is what a rejected edit returns to, not an older one.
  lastValid_ = t;
}

void TNumIO::SetEditText(const std::string& Text) {
  // What the program put into the field is what a refused key returns to: otherwise a typo
  // in a field filled this way (the row editor's) would empty it.
  lastValid_ = Text;
  if (Text == GetText()) return;
  settingText_ = true;
  SetText(Text);
  settingText_ = false;
}

void TNumIO::Change() {
  if (GetComponentState() & csDesigning) return;
  if (settingText_) {
    settingText_ = false;
    return;
  }
  const std::string text = GetText();
  const int32_t caret = GetSelStart();
  const int32_t kind = DecPSepKind(decPlaceSep_);
  std::string result = text;  // what the field is to show
  int32_t newCaret = caret;
  bool restore = false;

  if (IsStepText(text)) {
    lastValid_ = text;
    TCustomEdit::Change();
    return;
  }
  if (inputFormat_ == itFixPoint) {
    const int32_t sep = SeparatorPos(text, kind);
    const int32_t lastSep = SeparatorPos(lastValid_, kind);
    if (sep == 0 || SeparatorPos(text, kind, sep + 1) != 0) {
      restore = true;
      newCaret = lastSep > 1 ? lastSep - 1 : lastSep;
    } else if (static_cast<int32_t>(text.size()) - sep > fixPointDecPlaces_) {
      result = text.substr(0, static_cast<std::size_t>(sep + fixPointDecPlaces_));
    }
  }
  if (!restore) {
    double x = 0;
    if (ConvertNumString(result, x)) {
      if (inputFormat_ == itFixPoint) {
        result = FloatToFixStr(0, fixPointDecPlaces_, x);
        const std::size_t point = result.find('.');
        if (kind == 2 && point != std::string::npos) result[point] = ',';
      }
      if ((x >= rangeLow_ && x <= rangeHigh_) || x == 0) {
        lastValid_ = result;
        if (result != text) {
          SetEditText(result);
          SetSelStart(newCaret);
        }
        TCustomEdit::Change();
        return;
      }
    }
    restore = true;
    newCaret = caret - 1;
  }
  // Rejected: back to the last valid text, the caret one step left of the refused edit.
  SetEditText(lastValid_);
  SetSelStart(std::max(newCaret, 0));
  Invalidate();
  if (beep_) MessageBeep(MB_OK);
}

} // namespace vek
