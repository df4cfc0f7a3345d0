// Fuzzes the symbol file reader on arbitrary bytes, with and without an id.
#include <cstdint>
#include <string>

#include "geo/vek_geomap_landmarks.h"
#include "platform/rtl/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* id : {"", "a"}) {
    vek::TStringStream s(bytes);
    vek::TSymbolRepository rep(nullptr);
    const bool found = rep.ReadFromStream(s, id);
    // Every symbol needs a "<symbol" in the input.
    if (static_cast<size_t>(rep.GetNumEntries()) > size / 7 + 1) __builtin_trap();
    if (!found && rep.GetNumEntries() != 0) __builtin_trap();
    if (rep.GetRoom() < rep.GetNumEntries()) __builtin_trap();
    for (int i = 1; i <= rep.GetNumEntries(); ++i) {
      const vek::TSymbol v = rep.GetValues(i);
      if (v.Element > vek::lmSpade || v.Name.Length() > 40) __builtin_trap();
    }
  }
  return 0;
}
