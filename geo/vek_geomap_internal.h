#pragma once
// Helpers shared by the map control's source files (not installed with the public headers).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/rtl/numbers.h"

namespace vek::geomap_detail {

/// Control pixels are kept within this many pixels of the origin, so sums and differences of
/// them stay inside 32 bits.
inline constexpr double kPixelLimit = 1e9;

/// Round (halves to even) of a value limited to ±kPixelLimit; NaN gives 0.
inline int32_t SafeRound(double V) {
  if (!(V == V)) return 0;
  return Round(std::clamp(V, -kPixelLimit, kPixelLimit));
}

/// A 64-bit sum cut to ±kPixelLimit.
inline int32_t Saturate(int64_t V) {
  return int32_t(std::clamp<int64_t>(V, -int64_t(kPixelLimit), int64_t(kPixelLimit)));
}

}  // namespace vek::geomap_detail
