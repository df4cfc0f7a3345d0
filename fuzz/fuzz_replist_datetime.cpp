// Fuzzes ParseFormattedDateTime with random formats and texts (the input split at its first
// NUL byte, or in the middle): it never raises, reports one of its codes, gives 0 on error,
// and a date it read can be written with the same format and the platform's letters.
#include <cmath>
#include <cstdint>
#include <string>

#include "gui/vek_replist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t cut = bytes.find('\0');
  if (cut == std::string::npos) cut = size / 2;
  const std::string format = bytes.substr(0, cut);
  const std::string text = cut < size ? bytes.substr(cut + (bytes[cut] == '\0' ? 1 : 0)) : std::string();
  int32_t e = 1;
  const vek::TDateTime v = vek::ParseFormattedDateTime(text, format, e);
  if (e > 0 || e < vek::pdeInvalidDate) __builtin_trap();
  if (e != vek::pdeNone && v != 0) __builtin_trap();
  if (!std::isfinite(v)) __builtin_trap();
  if (e == vek::pdeNone) {
    const std::string written = vek::FormatReplistDateTime(v, format);
    (void)vek::FormatDateTime(vek::ReplistFormatToPlatform(format), v);
    // With fixed-width fields only (HH, mm, ss and literals), what was written reads back to
    // the same text; variable-width fields side by side ("ms") are ambiguous by nature.
    bool fixedWidth = format.find('\'') == std::string::npos;
    for (size_t i = 0; i < format.size() && fixedWidth;) {
      const char c = format[i];
      size_t n = 1;
      while (i + n < format.size() && format[i + n] == c) ++n;
      if (std::string("HMdhmsty").find(c) != std::string::npos) fixedWidth = n == 2 && (c == 'H' || c == 'm' || c == 's');
      i += n;
    }
    int32_t e2 = 0;
    const vek::TDateTime back = vek::ParseFormattedDateTime(written, format, e2);
    if (fixedWidth && (e2 != vek::pdeNone || vek::FormatReplistDateTime(back, format) != written)) __builtin_trap();
  }
  return 0;
}
