// Molecular formula: parsing, text forms, comparison, weights and the mass search.
#include "chem/vek_cform_formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "chem/vek_cdata.h"
#include "platform/rtl/numbers.h"

namespace vek {
namespace {

constexpr int32_t MaxByte = 255;
// More digits than a byte needs are refused before they can overflow anything.
constexpr int MaxDigits = 3;
// A symbol longer than any element symbol cannot match; collecting stops here.
constexpr size_t MaxSymbolChars = 4;

constexpr char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '.'; }

// Character at 1-based position pos, upper-cased; the end of the text reads as 0.
char CharAt(const std::string& s, int32_t pos) {
  if (pos < 1 || static_cast<size_t>(pos) > s.size())
    return 0;
  return UpCase(s[static_cast<size_t>(pos - 1)]);
}

// Digits right behind 1-based position pos: their value, capped at 256 so that an oversized
// multiplier fails the count check instead of overflowing; 1 when no digit stands there (a
// group written without a number is taken once). pos is moved behind the digits.
int32_t ReadMultiplier(const std::string& s, int32_t& pos) {
  int32_t value = 0;
  bool any = false;
  while (IsDigit(CharAt(s, pos))) {
    any = true;
    value = std::min(value * 10 + (CharAt(s, pos) - '0'), MaxByte + 1);
    ++pos;
  }
  return any ? value : 1;
}

// An upper-cased symbol of up to three letters packed into one integer (length in the top
// byte), so that looking up every part of every formula is a scan over 103 integers.
constexpr uint32_t SymbolKey(const char* sym, size_t len) {
  uint32_t key = static_cast<uint32_t>(len) << 24;
  for (size_t i = 0; i < len && i < 3; ++i)
    key |= static_cast<uint32_t>(static_cast<unsigned char>(UpCase(sym[i]))) << (8 * i);
  return key;
}

int32_t ElementOfUpperSymbol(const std::string& sym) {
  if (sym.size() > 3)
    return 0;
  static const std::array<uint32_t, MaxAtomicNumber> keys = [] {
    std::array<uint32_t, MaxAtomicNumber> k{};
    for (int32_t z = 1; z <= MaxAtomicNumber; ++z) {
      const std::string e = CElemSymb(z);
      k[static_cast<size_t>(z - 1)] = SymbolKey(e.data(), e.size());
    }
    return k;
  }();
  const uint32_t key = SymbolKey(sym.data(), sym.size());
  for (int32_t z = 1; z <= MaxAtomicNumber; ++z)
    if (keys[static_cast<size_t>(z - 1)] == key)
      return z;
  return 0;
}

} // namespace

TMolFormula::TMolFormula() {
  numAtoms_ = 2;
  atNum_[1] = 1;
  atWgt_[1] = 1;
  atCnt_[1] = 2;
  atNum_[2] = 8;
  atWgt_[2] = 16;
  atCnt_[2] = 1;
}

// ---------------------------------------------------------------------------------------------
// Parsing

bool TMolFormula::ScanNextFormPart(const std::string& Text, int32_t& Pos, int32_t& AtNum, int32_t& MassNum,
                                   int32_t& Count) {
  if (Pos < 1)
    Pos = 1;
  std::string symbol;
  bool symbolTooLong = false;
  int32_t mass = 0, count = 0;
  int massDigits = 0, countDigits = 0;
  int state = 0;
  --Pos;
  bool done = false;
  while (!done) {
    // The character that ends the part is left under Pos, so the next call reads it again.
    ++Pos;
    const char c = CharAt(Text, Pos);
    if (c == 0 || c == '(' || c == ')')
      break;
    const bool letter = IsLetter(c), digit = IsDigit(c), sep = IsSeparator(c);
    if (!letter && !digit && !sep)
      continue;
    auto addLetter = [&] {
      if (symbol.size() < MaxSymbolChars)
        symbol.push_back(c);
      else
        symbolTooLong = true;
    };
    auto addMass = [&] {
      mass = mass * 10 + (c - '0');
      ++massDigits;
    };
    auto addCount = [&] {
      count = count * 10 + (c - '0');
      ++countDigits;
    };
    switch (state) {
    case 0:
      if (letter) {
        addLetter();
        state = 3;
      } else if (digit) {
        addMass();
        state = 1;
      }
      break;
    case 1:
      if (letter) {
        addLetter();
        state = 3;
      } else if (digit)
        addMass();
      else
        state = 2;
      break;
    case 2:
      if (letter) {
        addLetter();
        state = 3;
      } else if (digit)
        done = true;
      break;
    case 3:
      if (letter)
        addLetter();
      else if (digit) {
        addCount();
        state = 5;
      } else
        state = 4;
      break;
    case 4:
      if (letter)
        done = true;
      else if (digit) {
        addCount();
        state = 5;
      }
      break;
    default: // 5: in count
      if (digit)
        addCount();
      else
        done = true;
      break;
    }
    // A number that outgrows a byte ends the part as a failure: "C256" must not become C0.
    if (massDigits > MaxDigits || countDigits > MaxDigits)
      break;
  }

  AtNum = 0;
  if (symbol.empty() || symbolTooLong || massDigits > MaxDigits || countDigits > MaxDigits)
    return false;
  if (mass > MaxByte || count > MaxByte)
    return false;
  const bool deuterium = symbol == "D";
  const int32_t z = deuterium ? 1 : ElementOfUpperSymbol(symbol);
  if (z == 0)
    return false;
  AtNum = z;
  MassNum = mass != 0 ? mass : (deuterium ? 2 : IntAtWeight(z));
  Count = count != 0 ? count : 1;
  return true;
}

void TMolFormula::ResetEntries() {
  numAtoms_ = 0;
  atNum_.Fill(0);
  atWgt_.Fill(0);
  atCnt_.Fill(0);
}

// Entries are bytes and at most 20: a part that does not fit is a failed part, never a
// wrapped value (fermium's default mass 257 included).
bool TMolFormula::AppendEntry(int32_t AtNum, int32_t MassNum, int32_t Count) {
  if (numAtoms_ >= MaxFormulaEntries || MassNum < 0 || MassNum > MaxByte || Count < 0 || Count > MaxByte)
    return false;
  ++numAtoms_;
  atNum_[numAtoms_] = static_cast<uint8_t>(AtNum);
  atWgt_[numAtoms_] = static_cast<uint8_t>(MassNum);
  atCnt_[numAtoms_] = static_cast<uint8_t>(Count);
  return true;
}

void TMolFormula::SetMolFormula(const std::string& Text) {
  text_ = Text;
  ResetEntries();
  ScanMolFormula(Text);
}

void TMolFormula::ScanMolFormula(const std::string& Text) {
  ResetEntries();
  int32_t multiplier = 1;
  int32_t pos = 1;
  bool ok = true;
  const auto len = static_cast<int32_t>(std::min<size_t>(Text.size(), std::numeric_limits<int32_t>::max() - 1));
  while (ok && pos <= len) {
    const char c = Text[static_cast<size_t>(pos - 1)];
    if (c == '(') {
      // Groups do not nest: a "(" takes the number behind the next ")".
      const size_t close = Text.find(')', static_cast<size_t>(pos - 1));
      if (close != std::string::npos) {
        int32_t behind = static_cast<int32_t>(close) + 2;
        multiplier = ReadMultiplier(Text, behind);
      }
      ++pos;
    } else if (c == ')') {
      multiplier = 1;
      ++pos;
      ReadMultiplier(Text, pos);
    } else {
      int32_t z = 0, mass = 0, count = 0;
      ok = ScanNextFormPart(Text, pos, z, mass, count) && AppendEntry(z, mass, count * multiplier);
    }
  }
  FormulaChanged();
}

void TMolFormula::ReadFromString(const std::string& Text) {
  ResetEntries();
  int32_t pos = 1;
  const auto len = static_cast<int32_t>(std::min<size_t>(Text.size(), std::numeric_limits<int32_t>::max() - 1));
  while (pos <= len) {
    const char c = Text[static_cast<size_t>(pos - 1)];
    if (c == '(' || c == ')')
      break;
    int32_t z = 0, mass = 0, count = 0;
    if (!ScanNextFormPart(Text, pos, z, mass, count) || count <= 0 || !AppendEntry(z, mass, count))
      break;
  }
  FormulaChanged();
}

// ---------------------------------------------------------------------------------------------
// Text forms

std::string TMolFormula::ChemElem(int32_t AtNum, int32_t MassNum, int32_t Count, uint8_t Mode) {
  if (AtNum < 1 || AtNum > MaxAtomicNumber || Count < 1)
    return std::string();
  const std::string symbol = (AtNum == 1 && MassNum == 2) ? std::string("D") : CElemSymb(AtNum);
  const std::string count = Count > 1 ? std::to_string(Count) : std::string();
  if (Mode == 1)
    return std::to_string(MassNum) + symbol + count;
  return symbol + count;
}

std::string TMolFormula::AsString(int32_t Mode) const {
  std::string s;
  if (numAtoms_ < 1 || numAtoms_ > MaxFormulaEntries)
    return s;
  // With mass numbers, "12C 16O" would read back as C16 followed by O: after a symbol a blank
  // still lets a count follow. A count of 1 is therefore written out when a later entry (which
  // starts with its mass number) follows, so the text reads back into the same entries.
  int32_t lastWritten = 0;
  if (Mode == 1)
    for (int32_t i = 1; i <= numAtoms_; ++i)
      if (!ChemElem(atNum_[i], atWgt_[i], atCnt_[i], 1).empty())
        lastWritten = i;
  for (int32_t i = 1; i <= numAtoms_; ++i) {
    s += ChemElem(atNum_[i], atWgt_[i], atCnt_[i], static_cast<uint8_t>(Mode));
    if (Mode == 1 && atCnt_[i] == 1 && i < lastWritten && !ChemElem(atNum_[i], atWgt_[i], 1, 1).empty())
      s += '1';
    s += ' ';
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// Entries

void TMolFormula::Clear() {
  text_.clear();
  ResetEntries();
  FormulaChanged();
}

void TMolFormula::SetNumAtoms(int32_t Value) {
  if (Value >= 1 && Value <= MaxFormulaEntries)
    numAtoms_ = Value;
}

void TMolFormula::SetAtNum(int32_t i, int32_t Value) {
  if (InUse(i) && Value >= 1 && Value <= MaxAtomicNumber)
    atNum_[i] = static_cast<uint8_t>(Value);
}

void TMolFormula::SetAtWgt(int32_t i, int32_t Value) {
  if (InUse(i))
    atWgt_[i] = static_cast<uint8_t>(Value & 0xFF);
}

void TMolFormula::SetAtCnt(int32_t i, int32_t Value) {
  if (InUse(i))
    atCnt_[i] = static_cast<uint8_t>(Value & 0xFF);
}

TFormulaRec TMolFormula::GetFormulaRec() const {
  TFormulaRec r;
  r.NumAtoms = numAtoms_;
  r.AtNum = atNum_;
  r.AtWgt = atWgt_;
  r.AtCnt = atCnt_;
  return r;
}

void TMolFormula::SetFormulaRec(const TFormulaRec& Rec) {
  ResetEntries();
  numAtoms_ = std::clamp(Rec.NumAtoms, 0, MaxFormulaEntries);
  for (int32_t i = 1; i <= numAtoms_; ++i) {
    atNum_[i] = Rec.AtNum[i];
    atWgt_[i] = Rec.AtWgt[i];
    atCnt_[i] = Rec.AtCnt[i];
  }
  FormulaChanged();
}

// ---------------------------------------------------------------------------------------------
// Comparison and weights

int32_t TMolFormula::CompareTo(const TMolFormula& Other) const {
  const int32_t na = std::clamp(numAtoms_, 0, MaxFormulaEntries);
  const int32_t nb = std::clamp(Other.numAtoms_, 0, MaxFormulaEntries);
  if (na == 0 || nb == 0)
    return -2;
  struct Pair {
    uint8_t AtNum, Mass;
    int32_t Count;
  };
  Pair pairs[2 * MaxFormulaEntries];
  int npairs = 0;
  auto add = [&](uint8_t z, uint8_t m, int32_t cnt) {
    for (int k = 0; k < npairs; ++k)
      if (pairs[k].AtNum == z && pairs[k].Mass == m) {
        pairs[k].Count += cnt;
        return;
      }
    pairs[npairs++] = {z, m, cnt}; // at most 20 + 20 distinct pairs
  };
  for (int32_t i = 1; i <= na; ++i)
    add(atNum_[i], atWgt_[i], atCnt_[i]);
  for (int32_t i = 1; i <= nb; ++i)
    add(Other.atNum_[i], Other.atWgt_[i], -static_cast<int32_t>(Other.atCnt_[i]));
  bool anyPos = false, anyNeg = false;
  for (int k = 0; k < npairs; ++k) {
    anyPos |= pairs[k].Count > 0;
    anyNeg |= pairs[k].Count < 0;
  }
  if (!anyPos && !anyNeg)
    return 0;
  if (!anyPos)
    return 2;
  if (!anyNeg)
    return 1;
  return -1;
}

double TMolFormula::ChemMolWgt() const {
  double w = 0.0;
  for (int32_t i = 1; i <= numAtoms_; ++i)
    w += ChemAtWeight(atNum_[i]) * atCnt_[i];
  return w;
}

double TMolFormula::ExactMolWgt() const {
  double w = 0.0;
  for (int32_t i = 1; i <= numAtoms_; ++i)
    w += ExactAtWeight(atNum_[i]) * atCnt_[i];
  return w;
}

int32_t TMolFormula::NominalMolWgt() const {
  int32_t w = 0;
  for (int32_t i = 1; i <= numAtoms_; ++i)
    w += static_cast<int32_t>(atWgt_[i]) * atCnt_[i];
  return w;
}

// ---------------------------------------------------------------------------------------------
// Mass search
//
// The enumeration is an odometer over the entries of the upper record, counting down from the
// upper to the lower counts with the last entry fastest. Visiting every combination of wide
// bounds (C0-50 H0-100 N0-10 O0-20 S0-5 are seven million) is wasteful, so SeekCandidate skips
// whole subtrees whose mass cannot reach the target window; masses are never negative, so a
// prefix's mass range is known exactly. The order of the finds is that of the plain odometer.

int32_t TMolFormula::SearchEntries() const { return std::clamp(upper_.NumAtoms, 0, MaxFormulaEntries); }

bool TMolFormula::InitFindFormula(double Target, double Tolerance, const TFormulaRec& Lower,
                                  const TFormulaRec& Upper) {
  targetMass_ = Target;
  tolerance_ = Tolerance;
  lower_ = Lower;
  upper_ = Upper;
  lower_.NumAtoms = std::clamp(lower_.NumAtoms, 0, MaxFormulaEntries);
  upper_.NumAtoms = std::clamp(upper_.NumAtoms, 0, MaxFormulaEntries);
  current_.Fill(0);
  for (int32_t i = 1; i <= upper_.NumAtoms; ++i)
    current_[i] = upper_.AtCnt[i];
  searchExhausted_ = false;
  return true;
}

// Odometer step; false when the first count wrapped (all counts are back at the upper bounds).
bool TMolFormula::StepCounts() {
  for (int32_t i = SearchEntries(); i >= 1; --i) {
    --current_[i];
    if (current_[i] >= lower_.AtCnt[i])
      return true;
    current_[i] = upper_.AtCnt[i];
  }
  return false;
}

namespace {

// Moves counts c[1..n] to the first combination, at or after the current one in odometer order,
// whose mass can lie in [lo, hi]. T is int64_t for nominal masses and double for exact ones.
template <class T>
bool SeekWindow(int32_t n, const T* w, const int32_t* upper, const int32_t* lower, int32_t* c, T lo, T hi) {
  T minRest[MaxFormulaEntries + 2], maxRest[MaxFormulaEntries + 2], prefix[MaxFormulaEntries + 2];
  minRest[n] = maxRest[n] = T(0);
  for (int32_t k = n; k >= 1; --k) {
    minRest[k - 1] = minRest[k] + w[k] * lower[k];
    maxRest[k - 1] = maxRest[k] + w[k] * upper[k];
  }
  prefix[0] = T(0);
  int32_t k = 1;
  while (k <= n) {
    const T mass = prefix[k - 1] + w[k] * c[k];
    bool carry = false;
    if (mass + minRest[k] > hi) {
      // Too heavy: jump to the largest count that could still fit, if any.
      if (w[k] > T(0)) {
        const double room = static_cast<double>(hi - prefix[k - 1] - minRest[k]) / static_cast<double>(w[k]);
        const double target = std::min(std::floor(room), static_cast<double>(c[k] - 1));
        if (target >= lower[k]) {
          c[k] = static_cast<int32_t>(target);
          for (int32_t j = k + 1; j <= n; ++j)
            c[j] = upper[j];
          continue;
        }
      }
      carry = true;
    } else if (mass + maxRest[k] < lo) {
      carry = true; // too light, and smaller counts are lighter still
    }
    if (!carry) {
      prefix[k] = mass;
      ++k;
      continue;
    }
    // Nothing below this prefix fits: advance the count in front, resetting this one and those
    // behind it to their upper bounds.
    for (;;) {
      for (int32_t j = k; j <= n; ++j)
        c[j] = upper[j];
      --k;
      if (k == 0)
        return false;
      if (--c[k] >= lower[k])
        break;
    }
  }
  return true;
}

} // namespace

bool TMolFormula::AcceptCurrent(bool Nominal, bool CheckHRule) const {
  const int32_t n = SearchEntries();
  if (Nominal) {
    int64_t mass = 0;
    for (int32_t i = 1; i <= n; ++i)
      mass += static_cast<int64_t>(upper_.AtWgt[i]) * current_[i];
    if (!std::isfinite(targetMass_) || std::fabs(targetMass_) > 2.0e9 || mass != Round(targetMass_))
      return false;
  } else {
    double mass = 0.0;
    for (int32_t i = 1; i <= n; ++i)
      mass += ExactAtWeight(upper_.AtNum[i]) * current_[i];
    if (!(std::fabs(mass - targetMass_) < tolerance_))
      return false;
  }
  if (!CheckHRule)
    return true;
  // Counts are summed per element, so carbon split into 12C and 13C entries counts in full.
  int64_t h = 0, c = 0, nitrogen = 0, halogens = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t cnt = current_[i];
    switch (upper_.AtNum[i]) {
    case 1: h += cnt; break;
    case 6: c += cnt; break;
    case 7: nitrogen += cnt; break;
    case 9: case 17: case 35: case 53: halogens += cnt; break;
    default: break;
    }
  }
  return h + halogens <= 2 * c + nitrogen + 2;
}

bool TMolFormula::SeekCandidate(bool Nominal) {
  const int32_t n = SearchEntries();
  int32_t upper[MaxFormulaEntries + 1], lower[MaxFormulaEntries + 1], c[MaxFormulaEntries + 1];
  for (int32_t i = 1; i <= n; ++i) {
    upper[i] = upper_.AtCnt[i];
    // A lower bound above the upper one leaves just the upper count, as the odometer does.
    lower[i] = std::min<int32_t>(lower_.AtCnt[i], upper[i]);
    c[i] = current_[i];
  }
  bool found;
  if (Nominal) {
    if (!std::isfinite(targetMass_) || std::fabs(targetMass_) > 2.0e9) {
      found = false;
    } else {
      int64_t w[MaxFormulaEntries + 1];
      for (int32_t i = 1; i <= n; ++i)
        w[i] = upper_.AtWgt[i];
      const int64_t t = Round(targetMass_);
      found = SeekWindow<int64_t>(n, w, upper, lower, c, t, t);
    }
  } else {
    if (!std::isfinite(targetMass_) || !(tolerance_ > 0.0)) {
      found = false;
    } else {
      double w[MaxFormulaEntries + 1];
      for (int32_t i = 1; i <= n; ++i)
        w[i] = ExactAtWeight(upper_.AtNum[i]);
      // The slack only widens what is kept; the strict test of AcceptCurrent decides.
      const double slack = 1e-9 * std::max(1.0, std::fabs(targetMass_));
      found = SeekWindow<double>(n, w, upper, lower, c, targetMass_ - tolerance_ - slack,
                                 targetMass_ + tolerance_ + slack);
    }
  }
  if (!found)
    for (int32_t i = 1; i <= n; ++i)
      c[i] = upper[i];
  for (int32_t i = 1; i <= n; ++i)
    current_[i] = c[i];
  return found;
}

bool TMolFormula::FindFormulaIntern(bool Nominal, bool CheckHRule) {
  const int32_t n = SearchEntries();
  bool found = false;
  if (searchExhausted_) {
    searchExhausted_ = false; // the counts already stand at the start again
  } else if (n > 0) {
    for (;;) {
      if (!SeekCandidate(Nominal))
        break;
      const bool accept = AcceptCurrent(Nominal, CheckHRule);
      if (accept) {
        ResetEntries();
        numAtoms_ = n;
        for (int32_t i = 1; i <= n; ++i) {
          atNum_[i] = upper_.AtNum[i];
          atWgt_[i] = upper_.AtWgt[i];
          atCnt_[i] = static_cast<uint8_t>(current_[i]);
        }
      }
      // The step is taken after a find too, so the next call yields the next formula.
      const bool more = StepCounts();
      if (accept) {
        found = true;
        searchExhausted_ = !more;
        break;
      }
      if (!more)
        break;
    }
  }
  FormulaChanged();
  return found;
}

} // namespace vek
