// CTABG clear-text reader (marker search and body) on arbitrary bytes. A token that is not a
// number raises EInOutError by design; nothing else may escape.
#include <cstdint>
#include <cstdio>

#include "chem_fuzz_checks.h"
#include "platform/rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vek::fuzz::InputFile(data, size, ".txt");
  vek::TTextFile f(path);
  f.Reset();
  vek::TCTab t(nullptr);
  try {
    vek::fuzz::CheckReadResult(t, t.ReadFromClearTextFileCTABG(f));
  } catch (const vek::EInOutError&) {
  }
  f.Close();
  std::remove(path.c_str());
  vek::fuzz::CheckTable(t);
  return 0;
}
