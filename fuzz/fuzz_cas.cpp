// CAS number parser on arbitrary text: no crash, and every accepted text names a number whose
// text form is accepted again with the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/vek_cdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t n = -1;
  if (vek::ConvertStrToCASNr(text, n)) {
    if (n < 0 || !vek::CheckCASNr(n))
      std::abort();
    int32_t again = -1;
    if (!vek::ConvertStrToCASNr(vek::FormatCASNr(n), again) || again != n)
      std::abort();
  }
  (void)vek::CompressChemName(text);
  (void)vek::DeCompressChemName(text);
  return 0;
}
