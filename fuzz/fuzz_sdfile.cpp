// SD file reader, record after record, on arbitrary bytes. A token that is not a number in
// the free-format blocks raises EInOutError by design; nothing else may escape.
#include <cstdint>
#include <cstdio>

#include "chem_fuzz_checks.h"
#include "platform/rtl/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vek::fuzz::InputFile(data, size, ".sdf");
  vek::TTextFile f(path);
  f.Reset();
  vek::TCTab t(nullptr);
  vek::TPropRec props;
  for (size_t records = 0; !f.Eof(); ++records) {
    if (records > size)
      std::abort(); // every record consumes input
    try {
      (void)t.ReadFromMDLSDFile(f, props);
    } catch (const vek::EInOutError&) {
      break;
    }
    vek::fuzz::CheckTable(t);
  }
  f.Close();
  std::remove(path.c_str());
  return 0;
}
