// SD file reader, record after record to the end of the input, on arbitrary bytes: a record
// that fails must leave the reader at the next one, so reading on after a failure is fuzzed
// too. The file and stream readers must agree record by record; nothing may escape them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chem_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vek::fuzz::InputFile(data, size, ".sdf");
  vek::TTextFile f(path);
  f.Reset();
  vek::TMemoryStream s;
  s.WriteBuffer(data, static_cast<int64_t>(size));
  s.SetPosition(0);
  // The two readers split lines alike unless a lone carriage return ends one.
  bool sameLines = std::memchr(data, '\r', size) == nullptr;
  vek::TCTab t(nullptr), u(nullptr);
  vek::TPropRec props, streamProps;
  for (size_t records = 0; !f.Eof(); ++records) {
    if (records > size)
      std::abort(); // every record consumes input
    const bool ok = t.ReadFromMDLSDFile(f, props);
    vek::fuzz::CheckReadResult(t, ok);
    // A text file may end early at a end-of-file character; compare while both have input.
    sameLines = sameLines && s.GetPosition() < s.GetSize();
    if (sameLines) {
      const bool streamOk = u.ReadFromMDLSDStream(s, streamProps);
      if (streamOk != ok || u.CompareWith(t) != 0)
        std::abort();
      for (int32_t i = 1; i <= 20; ++i)
        if (props.Entry[i].PropName.Str() != streamProps.Entry[i].PropName.Str() ||
            props.Entry[i].PropValue != streamProps.Entry[i].PropValue)
          std::abort();
    }
    // On a copy: the checks set attributes, which a refused next record would keep in t.
    vek::TCTab checked(nullptr);
    checked.CopyFrom(t);
    vek::fuzz::CheckTable(checked);
  }
  f.Close();
  std::remove(path.c_str());
  return 0;
}
