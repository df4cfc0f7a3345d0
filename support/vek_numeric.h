#pragma once
// Small numeric helpers: number scanning and hexadecimal text, integer floor, swapping,
// sorting of small arrays, great-circle distance, angle texts and random decisions.
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "support/vek_types.h"

namespace vek {

// Scanning and hexadecimal text (positions are 1-based)
/// Reads a decimal integer at position Pos of S (an optional "+" or "-" directly followed by
/// digits, then the digits) and moves Pos behind it. Values beyond the int32_t range saturate.
/// When no number starts at Pos (or Pos lies outside S) the result is 0 and Pos is unchanged.
int32_t ScanDecimal(const std::string& S, int32_t& Pos);
/// Reads a hexadecimal number at position Pos of S (an optional "$" or "0x" prefix directly
/// followed by hex digits of either case) and moves Pos behind it; values beyond 32 bits
/// saturate at $FFFFFFFF. No number at Pos: 0, Pos unchanged.
uint32_t ScanHex(const std::string& S, int32_t& Pos);
/// Upper-case hexadecimal text of V with at least Digits digits (zero-padded; 0..16):
/// Hex(255, 4) is "00FF". A negative V is written in 32-bit two's complement.
std::string Hex(int32_t V, int32_t Digits);
/// Hex of an unsigned 32-bit value (colours): Hex(uint32_t(0xFF000010), 8) is "FF000010".
std::string Hex(uint32_t V, int32_t Digits);
/// Hex of a 64-bit value; a negative V is written in 64-bit two's complement.
std::string Hex(int64_t V, int32_t Digits);

// Integers and swapping
/// The largest integer not above x (IntNeg(-2.5) is -3); saturates at the int32_t range,
/// NaN gives 0.
int32_t IntNeg(double x);
/// Exchanges a and b (integers, doubles or any other copyable type).
template <class T>
void ExChange(T& a, T& b) {
  T t = std::move(a);
  a = std::move(b);
  b = std::move(t);
}

// Small arrays (0-based C arrays or std::array/std::vector through std::span)
/// Sorts A ascending, or descending when Ascending is false.
void SortArray(std::span<int32_t> A, bool Ascending);
/// Sorts A ascending, or descending when Ascending is false.
void SortArray(std::span<double> A, bool Ascending);
/// A[0..High] is sorted ascending: when V is smaller than some element, V is inserted in front
/// of the first greater element (after equal ones), A[High] drops out, and the result is the
/// index of V; otherwise A is unchanged and the result is -1. High is limited to the array.
int32_t SortIntoArray(std::span<double> A, int32_t High, double V);
/// SortIntoArray for integers.
int32_t SortIntoArray(std::span<int32_t> A, int32_t High, int32_t V);
/// Inserts Item at A[Index], moving A[Index..High-1] one place up (A[High] drops out); nothing
/// when Index lies outside 0..High. Keeps a second array in step with SortIntoArray.
void InsertIntoArray(std::span<int32_t> A, int32_t High, int32_t Item, int32_t Index);
/// InsertIntoArray for doubles.
void InsertIntoArray(std::span<double> A, int32_t High, double Item, int32_t Index);

// Geometry and angles
/// Great-circle distance of two positions (decimal degrees) on a sphere of the given radius,
/// in the radius's unit; accurate for near and for antipodal points alike.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2);
/// Text of an angle in degrees in the given form with Decimals (0..9) decimals on its last
/// part: DegreeToStr(47.2625, dtDegMin, 1) is "47°15.8'" (° is byte $B0). Minutes and seconds
/// have two integer digits; rounding carries into the higher parts (59.96' with one decimal
/// becomes the next degree). Negative angles get a leading "-". Values whose smallest unit
/// does not fit 64 bits, and NaN or infinities, are written in the dtDecDeg form.
std::string DegreeToStr(double Value, TDegreeFormat Format, int32_t Decimals);

// Random decisions
/// True with probability p (from the platform's seedable generator); p <= 0 is never true,
/// p >= 1 always.
bool BRandom(double p);

} // namespace vek
