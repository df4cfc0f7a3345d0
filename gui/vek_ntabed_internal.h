#pragma once
// Helpers the files of the numeric table editor share.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/numbers.h"
#include "platform/rtl/numtext.h"

namespace vek::ntabed {

/// The ordinal a label column stores in Value, or false when Value is no finite number
/// that fits 32 bits (Round would raise there).
inline bool OrdinalOf(double Value, int32_t& k) {
  if (!std::isfinite(Value) || std::fabs(Value) > 2.0e9) return false;
  k = Round(Value);
  return true;
}

/// The whole number a label column shows for Value ("1E20" beyond 32 bits).
inline std::string WholeNumberText(double Value) {
  int32_t k = 0;
  if (OrdinalOf(Value, k)) return IntToStr(k);
  return FloatToStr(Value);
}

/// Shortest text that reads back as the same double ("0.1", "1.5E-7", "1E150").
std::string FullPrecisionText(double Value);

} // namespace vek::ntabed
