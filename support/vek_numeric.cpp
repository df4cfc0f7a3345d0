/*
 * Stateless helpers that work on their arguments alone, except that BRandom may draw from the
 * platform generator. The two scanners parse at a 1-based position and move it only on success, so
 * calls can be chained along one string. The int32_t and double forms of the sorted insertion
 * share one template per operation, which shifts elements inside the caller's span and never grows
 * it. IntNeg and DegreeToStr check the range before they convert a double to an integer.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/rtl/numtext.h"
#include "platform/rtl/random.h"
#include "support/vek_numeric.h"

namespace vek {

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a character that is no hex digit, so ScanHex can use the sign as its test.
inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

int32_t ScanDecimal(const std::string& S, int32_t& Pos) {
  const int32_t len = static_cast<int32_t>(S.size());
  if (Pos < 1 || Pos > len) return 0;
  int32_t p = Pos - 1;
  bool negative = false;
  if (S[static_cast<size_t>(p)] == '+' || S[static_cast<size_t>(p)] == '-') {
    // A sign counts only with a digit right behind it; "+-5" or a lone "-" leaves Pos where it
    // was.
    if (p + 1 >= len || !IsDigit(S[static_cast<size_t>(p + 1)])) return 0;
    negative = S[static_cast<size_t>(p)] == '-';
    ++p;
  }
  if (!IsDigit(S[static_cast<size_t>(p)])) return 0;
  int64_t v = 0;
  while (p < len && IsDigit(S[static_cast<size_t>(p)])) {
    // Once v has passed 2^32 further digits are consumed but no longer added. That keeps v below
    // about 4.3e10, far from int64_t overflow, yet large enough for the clamp below to saturate.
    if (v <= int64_t{1} << 32) v = v * 10 + (S[static_cast<size_t>(p)] - '0');
    ++p;
  }
  // Back to a 1-based position: "12ab" read from Pos 1 gives 12 and Pos 3. A number that ends the
  // string leaves Pos at length + 1, where the next call returns 0.
  Pos = p + 1;
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

uint32_t ScanHex(const std::string& S, int32_t& Pos) {
  const int32_t len = static_cast<int32_t>(S.size());
  if (Pos < 1 || Pos > len) return 0;
  int32_t p = Pos - 1;
  auto hexAt = [&](int32_t i) { return i < len && HexValue(S[static_cast<size_t>(i)]) >= 0; };
  // A prefix is skipped only when a hex digit follows it. In "0xg" the "0" is therefore read as
  // the number itself and Pos stops at the "x". The bit 0x20 folds "X" to "x".
  if (S[static_cast<size_t>(p)] == '$' && hexAt(p + 1))
    p += 1;
  else if (S[static_cast<size_t>(p)] == '0' && p + 1 < len && (S[static_cast<size_t>(p + 1)] | 0x20) == 'x' && hexAt(p + 2))
    p += 2;
  if (!hexAt(p)) return 0;
  uint64_t v = 0;
  while (hexAt(p)) {
    if (v <= 0xFFFFFFFFu) v = v * 16 + static_cast<uint64_t>(HexValue(S[static_cast<size_t>(p)]));
    ++p;
  }
  Pos = p + 1;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

// The cast keeps the 32-bit pattern and selects the unsigned overload, so -1 gives FFFFFFFF.
std::string Hex(int32_t V, int32_t Digits) { return Hex(static_cast<uint32_t>(V), Digits); }

std::string Hex(uint32_t V, int32_t Digits) { return IntToHex(V, std::clamp(Digits, 0, 16)); }

std::string Hex(int64_t V, int32_t Digits) { return IntToHex(V, std::clamp(Digits, 0, 16)); }

int32_t IntNeg(double x) {
  if (std::isnan(x)) return 0;
  const double f = std::floor(x);
  // Both limits are tested before the cast, because converting a double outside the int32_t range
  // is undefined.
  if (f <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (f >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(f);
}

void SortArray(std::span<int32_t> A, bool Ascending) {
  if (Ascending)
    std::sort(A.begin(), A.end());
  else
    std::sort(A.begin(), A.end(), std::greater<>());
}

void SortArray(std::span<double> A, bool Ascending) {
  // NaN has no place in an order; it goes to the end either way so the sort stays well defined.
  auto less = [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; };
  // Repeats the NaN test of less instead of calling it with swapped arguments, which would bring
  // NaN to the front.
  auto greater = [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a > b; };
  if (Ascending)
    std::sort(A.begin(), A.end(), less);
  else
    std::sort(A.begin(), A.end(), greater);
}

namespace {

template <class T>
int32_t SortInto(std::span<T> A, int32_t High, T V) {
  High = std::min<int32_t>(High, static_cast<int32_t>(A.size()) - 1);
  for (int32_t i = 0; i <= High; ++i) {
    // The strict comparison steps past equal elements. With {1, 3, 3, 7} and V = 2 the result is
    // index 1 and {1, 2, 3, 3}. An empty span makes High -1, so the loop is skipped and -1 is
    // returned.
    if (V < A[static_cast<size_t>(i)]) {
      for (int32_t j = High; j > i; --j) A[static_cast<size_t>(j)] = A[static_cast<size_t>(j - 1)];
      A[static_cast<size_t>(i)] = V;
      return i;
    }
  }
  return -1;
}

template <class T>
void InsertInto(std::span<T> A, int32_t High, T Item, int32_t Index) {
  High = std::min<int32_t>(High, static_cast<int32_t>(A.size()) - 1);
  if (Index < 0 || Index > High) return;
  // Runs from the top down so that each element is copied before it is overwritten.
  for (int32_t j = High; j > Index; --j) A[static_cast<size_t>(j)] = A[static_cast<size_t>(j - 1)];
  A[static_cast<size_t>(Index)] = Item;
}

} // namespace

int32_t SortIntoArray(std::span<double> A, int32_t High, double V) { return SortInto(A, High, V); }
int32_t SortIntoArray(std::span<int32_t> A, int32_t High, int32_t V) { return SortInto(A, High, V); }
void InsertIntoArray(std::span<int32_t> A, int32_t High, int32_t Item, int32_t Index) { InsertInto(A, High, Item, Index); }
void InsertIntoArray(std::span<double> A, int32_t High, double Item, int32_t Index) { InsertInto(A, High, Item, Index); }

double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2) {
  // The two-argument arctangent of the chord's cross and dot parts is accurate for near and
  // for antipodal points alike (the haversine loses digits near the antipodes).
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double p1 = Lat1 * kRad, p2 = Lat2 * kRad, dl = (Long2 - Long1) * kRad;
  const double c1 = std::cos(p1), s1 = std::sin(p1), c2 = std::cos(p2), s2 = std::sin(p2);
  const double cdl = std::cos(dl), sdl = std::sin(dl);
  // y is the length of the cross product of the two unit vectors and x their dot product. As y is
  // not negative, the angle lies in 0..pi. From (0, 0) to (0, 90) y is 1 and x is 0, which gives
  // Radius * pi / 2.
  const double y = std::hypot(c2 * sdl, c1 * s2 - s1 * c2 * cdl);
  const double x = s1 * s2 + c1 * c2 * cdl;
  return Radius * std::atan2(y, x);
}

std::string DegreeToStr(double Value, TDegreeFormat Format, int32_t Decimals) {
  Decimals = std::clamp(Decimals, 0, 9);
  const std::string deg = "\xB0";
  const bool negative = Value < 0.0;
  const double a = std::fabs(Value);
  const int parts = (Format == dtDegMinSec) ? 3600 : (Format == dtDegMin) ? 60 : 1;
  double pow10 = 1.0;
  for (int i = 0; i < Decimals; ++i) pow10 *= 10.0;
  const double scaled = a * parts * pow10;
  // 9.0e18 lies just below 2^63, so whatever passes this test fits the int64_t conversion below.
  if (Format == dtDecDeg || !std::isfinite(scaled) || scaled >= 9.0e18)
    return FloatToStrF(Value, ffFixed, 18, Decimals) + deg;
  // Whole number of the smallest unit, rounded half to even like every rounding of the layer.
  const int64_t units = static_cast<int64_t>(std::nearbyint(scaled));
  // Splitting one rounded integer is what carries into the higher parts: 10°59.96' with one
  // decimal is 6599.6 units, rounded to 6600, and 6600 / 600 leaves 11° and 00.0'.
  const int64_t unitsPerDeg = static_cast<int64_t>(parts * pow10);
  const int64_t degrees = units / unitsPerDeg;
  int64_t rest = units % unitsPerDeg;
  // The sign depends on the rounded units, so a tiny negative angle that rounds to zero gets no
  // "-".
  std::string text = (negative && units != 0 ? "-" : "") + std::to_string(degrees) + deg;
  auto twoDigits = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  auto withDecimals = [&](int64_t v) { // v in units of 10^-Decimals
    const int64_t p = static_cast<int64_t>(pow10);
    std::string s = twoDigits(v / p);
    if (Decimals > 0) {
      std::string frac = std::to_string(v % p);
      // Restores the zeros that to_string drops: a remainder of 5 with three decimals becomes
      // "005". The remainder is below 10^Decimals, so the pad length cannot go negative.
      s += "." + std::string(static_cast<size_t>(Decimals) - frac.size(), '0') + frac;
    }
    return s;
  };
  if (Format == dtDegMin) return text + withDecimals(rest) + "'";
  const int64_t unitsPerMin = static_cast<int64_t>(60 * pow10);
  text += twoDigits(rest / unitsPerMin) + "'";
  rest %= unitsPerMin;
  return text + withDecimals(rest) + "\"";
}

bool BRandom(double p) {
  // Written as a negation so that NaN also gives false. Neither early return draws a number, so
  // the generator's sequence does not advance.
  if (!(p > 0.0)) return false;
  if (p >= 1.0) return true;
  return Random() < p;
}

} // namespace vek
