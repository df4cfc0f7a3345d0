// The number scanners, the keystroke checks and the whole-text conversion on arbitrary text:
// no crash, positions inside the text (or just behind it), finite values inside the double
// range, and what the writers make of a converted value reads back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/vek_numio.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t len = static_cast<int32_t>(text.size());
  const int32_t start = size > 0 ? 1 + data[0] % (len + 1) : 1;

  for (int32_t kind = 0; kind <= 3; ++kind)
    for (bool exp : {false, true}) {
      int32_t pos = start;
      const double v = vek::ScanFloatNum(text, exp, kind, pos);
      Check(std::isfinite(v) && std::fabs(v) <= vek::uc_MaxDouble);
      Check(pos >= 1 && pos <= len + 1);
    }
  int32_t (*readers[])(const std::string&, int32_t&) = {vek::ScanDecInt, vek::ScanHexNum, vek::ScanOctNum,
                                                        vek::ScanBinNum};
  for (auto* read : readers) {
    int32_t pos = start;
    (void)read(text, pos);
    Check(pos >= start && pos <= len + 1);
  }

  for (vek::TDecPSep sep : {vek::dpsSystem, vek::dpsPoint, vek::dpsComma, vek::dpsEither}) {
    (void)vek::ValidExpText(text, true, sep);
    (void)vek::ValidExpText(text, false, sep);
    const bool dec = vek::ValidDecText(text, sep);
    // A plain decimal text is also the beginning of a number with exponent, unless it is a
    // lone sign (or empty).
    if (dec && text != "+" && text != "-") Check(vek::ValidExpText(text, true, sep));
    for (int f = vek::itExp; f <= vek::itDynamic; ++f) {
      double x = 0;
      if (!vek::ConvertNumText(text, static_cast<vek::TInFormat>(f), sep, x)) continue;
      Check(std::isfinite(x));
      if (f == vek::itExp) {
        double back = 0;
        const std::string written = vek::FloatToFixStr(24, -2, x);
        if (written[0] != '*') {
          Check(vek::ConvertNumText(written, vek::itExp, vek::dpsPoint, back));
          Check(std::fabs(back - x) <= std::fabs(x) * 1e-15 + 1e-300);
        }
      }
    }
  }
  (void)vek::ValidIntText(text);
  (void)vek::ValidHexText(text);
  (void)vek::ValidOctText(text);
  (void)vek::ValidBinText(text);
  return 0;
}
