// Fuzzes the landmark file reader on arbitrary bytes, with and without an id.
#include <cstdint>
#include <string>

#include "geo/vek_geomap_landmarks.h"
#include "platform/rtl/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* id : {"", "a"}) {
    vek::TStringStream s(bytes);
    vek::TGeoMapLandMarks lm;
    int events = 0;
    lm.OnLandMarkAction = [&](vek::TObject*, bool&, vek::TLandMarkAction, const vek::TLandMark&) { ++events; };
    const bool found = lm.ReadLandMarksFromStream(s, id);
    // Every landmark needs a "<landmark" in the input; reading fires no events.
    if (events != 0 || static_cast<size_t>(lm.GetNumLandMarks()) > size / 9 + 1) __builtin_trap();
    if (!found && lm.GetNumLandMarks() != 0) __builtin_trap();
    if (lm.GetLandMarkRoom() < lm.GetNumLandMarks()) __builtin_trap();
    for (int i = 1; i <= lm.GetNumLandMarks(); ++i) {
      const vek::TLandMark d = lm.GetLandMarkData(i);
      if (d.Element > vek::lmSpade || !d.Identifier.Empty() || d.DateTime != 0) __builtin_trap();
    }
  }
  return 0;
}
