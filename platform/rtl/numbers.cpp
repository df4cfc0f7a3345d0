#include "platform/rtl/numbers.h"

#include "platform/rtl/exceptions.h"

#include <cmath>
#include <string>

namespace vek {
namespace {

[[noreturn]] void OutOfRange(const char* what, double x) {
  throw ERangeError(std::string(what) + ": " + std::to_string(x) + " is outside the integer range");
}

// x must already be integral (or NaN/infinite).
template <class T>
T Checked(const char* what, double x) {
  // The bounds as doubles: -2^(bits-1) is exact, 2^(bits-1) is the first value that is too big.
  constexpr double lo = -static_cast<double>(static_cast<uint64_t>(1) << (sizeof(T) * 8 - 1));
  if (!(x >= lo && x < -lo)) OutOfRange(what, x);
  return static_cast<T>(x);
}

} // namespace

// std::nearbyint in the default rounding mode rounds halves to even.
int32_t Round(double x) { return Checked<int32_t>("Round", std::nearbyint(x)); }
int64_t Round64(double x) { return Checked<int64_t>("Round64", std::nearbyint(x)); }
int32_t Trunc(double x) { return Checked<int32_t>("Trunc", std::trunc(x)); }
int64_t Trunc64(double x) { return Checked<int64_t>("Trunc64", std::trunc(x)); }
int32_t Floor(double x) { return Checked<int32_t>("Floor", std::floor(x)); }
int32_t Ceil(double x) { return Checked<int32_t>("Ceil", std::ceil(x)); }

double Int(double x) { return std::trunc(x); }
double Frac(double x) {
  if (std::isinf(x)) return std::nan("");
  return x - std::trunc(x);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = p / c;
  const int64_t r = p % c;
  // round half away from zero: compare twice the remainder with the divisor
  const uint64_t r2 = static_cast<uint64_t>(r < 0 ? -r : r) * 2;
  const uint64_t ac = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
  if (r2 >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q < INT32_MIN || q > INT32_MAX) return -1;
  return static_cast<int32_t>(q);
}

} // namespace vek
