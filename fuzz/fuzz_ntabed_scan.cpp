// The table editor's number scan and clipboard matrix size on arbitrary text: no crash, Pos
// never behind where it started nor past the end, finite results within the double range, 0
// on a scan error, and a matrix size of at least 1 x 1.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/vek_ntabed.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int32_t len = static_cast<int32_t>(text.size());
  const int32_t start = size > 0 ? 1 + data[0] % (len + 1) : 1;
  for (int32_t mode = 1; mode <= 3; ++mode)
    for (bool exp : {false, true}) {
      int32_t pos = start;
      bool ok = true;
      const double v = vek::ScanNumber(text, exp, mode, pos, ok);
      Check(std::isfinite(v) && std::fabs(v) <= DBL_MAX);
      Check(ok || v == 0);
      Check(pos >= start && pos <= len + 1);
    }
  int32_t cols = 0, rows = 0;
  (void)vek::TNTabEd::GetClipMatrixSizeOf(text, cols, rows);
  Check(cols >= 1 && rows >= 1 && rows <= len + 1 && cols <= len + 1);
  return 0;
}
