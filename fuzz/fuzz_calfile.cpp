// Fuzzes the calibration readers on arbitrary bytes: the bare-record reader, then a write and
// a second read of what it stored (which must give the same counts), and the control-side
// reader with its fits.
#include <cstdint>
#include <string>

#include "geo/vek_geomap_files.h"
#include "platform/rtl/stream.h"

namespace {

void CheckCapacities(const vek::TCalibData& d) {
  if (d.NumGratLines < 0 || d.NumGratLines > vek::MaxGratLines) __builtin_trap();
  if (d.NumCalQuads < 0 || d.NumCalQuads > vek::MaxCalQuads) __builtin_trap();
  for (int k = 1; k <= d.NumGratLines; ++k)
    if (d.GratLines[k].NumPoints < 0 || d.GratLines[k].NumPoints > vek::MaxGratLinePoints) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vek::TCalibData d;
  vek::TCalibModel m = vek::cmBiquadraticPn;
  bool found = false;
  {
    vek::TStringStream s(bytes);
    try {
      found = vek::ParseCalibData(&s, "", d, m);
    } catch (const vek::EVEKGeoMapError&) {
    }
    CheckCapacities(d);
  }
  if (found) {
    vek::TMemoryStream ms;
    vek::WriteRawCalDataToStream(ms, "again", d, m);
    ms.SetPosition(0);
    vek::TCalibData e;
    vek::TCalibModel m2 = vek::cmParabolicIp;
    if (!vek::ParseCalibData(&ms, "again", e, m2)) __builtin_trap();
    if (m2 != m || e.NumGratLines != d.NumGratLines || e.NumCalQuads != d.NumCalQuads) __builtin_trap();
    for (int k = 1; k <= d.NumGratLines; ++k)
      if (e.GratLines[k].NumPoints != d.GratLines[k].NumPoints) __builtin_trap();
  }
  {
    vek::TStringStream s(bytes);
    vek::TGeoMapCalibration calib;
    calib.SetMapSize(640, 480);
    try {
      vek::LoadCalDataFromXML(s, "", calib);
    } catch (const vek::EVEKGeoMapError&) {
    }
    CheckCapacities(calib.GetCalibData());
  }
  return 0;
}
