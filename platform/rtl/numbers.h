#pragma once
// Rounding and integer conversion of real numbers.
//
// Every conversion from a real number to an integer in the library goes through these routines:
// Round rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), which differs from
// std::lround. A NaN, an infinity or a value whose result does not fit the integer type raises
// ERangeError: a silently wrapped pixel coordinate is worse than a clear error.
#include <cstdint>

namespace vek {

// Real to integer

/// Nearest integer, halves to the even neighbour; raises ERangeError for NaN or outside int32_t.
int32_t Round(double x);
/// Nearest integer, halves to the even neighbour; raises ERangeError for NaN or outside int64_t.
int64_t Round64(double x);
/// Integer part towards zero (-2.7 -> -2); raises ERangeError for NaN or outside int32_t.
int32_t Trunc(double x);
/// Integer part towards zero as int64_t; raises ERangeError for NaN or outside int64_t.
int64_t Trunc64(double x);
/// Largest integer not above x (-2.5 -> -3); raises ERangeError for NaN or outside int32_t.
int32_t Floor(double x);
/// Smallest integer not below x (2.1 -> 3); raises ERangeError for NaN or outside int32_t.
int32_t Ceil(double x);

// Real parts

/// Integer part as a double, towards zero: Int(-2.7) == -2.0. NaN and infinities pass through.
double Int(double x);
/// Fractional part with the sign of x: Frac(-2.75) == -0.75; Int(x) + Frac(x) == x.
double Frac(double x);

// Integer arithmetic

/// a * b / c computed in 64 bits and rounded to nearest, halves away from zero (the classic
/// MulDiv rule); -1 when c is 0 or the result does not fit int32_t.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace vek
