// MDL connection-table reader on arbitrary bytes.
#include <cstdint>

#include "chem_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TMemoryStream s;
  s.WriteBuffer(data, static_cast<int64_t>(size));
  // Rewinds to the first byte, because writing left the position at the end.
  s.SetPosition(0);
  vek::TCTab t(nullptr);
  const bool ok = t.ReadFromMDLCTabStream(s);
  vek::fuzz::CheckReadResult(t, ok);
  // The range test is negated so that a NaN coordinate, which fails both comparisons, aborts too.
  if (ok)
    for (int32_t a = 1; a <= t.GetNumAtoms(); ++a)
      for (int ax = 1; ax <= 3; ++ax)
        if (!(t.GetCoords(a, ax) >= 0.0f && t.GetCoords(a, ax) <= 32767.0f))
          std::abort();
  vek::fuzz::CheckTable(t);
  return 0;
}
