// MDL molfile reader (stream and file) on arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "chem_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TMemoryStream s;
  s.WriteBuffer(data, static_cast<int64_t>(size));
  s.SetPosition(0);
  vek::TCTab t(nullptr), u(nullptr);
  const bool ok = t.ReadFromMDLMolStream(s);
  vek::fuzz::CheckReadResult(t, ok);
  const std::string path = vek::fuzz::InputFile(data, size, ".mol");
  vek::TTextFile f(path);
  f.Reset();
  // The two readers are one reader; only their line splitting differs (a text file also
  // ends a line at a lone carriage return).
  const bool sameLines = std::memchr(data, '\r', size) == nullptr;
  if ((u.ReadFromMDLMolFile(f) != ok || u.CompareWith(t) != 0) && sameLines)
    std::abort();
  f.Close();
  std::remove(path.c_str());
  vek::fuzz::CheckTable(t);
  return 0;
}
