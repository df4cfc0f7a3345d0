// A short tour of the packages, the same code as in README.md:
//   tour <file.sdf>   reads the first structure of an SD file, prints its formula, weight and rings,
//                     then converts a few positions on a Miller-calibrated map.
#include <cstdio>

#include "chem/vek_cform_formula.h"
#include "chem/vek_cstruct.h"
#include "geo/vek_geomap_calib.h"
#include "platform/rtl/textfile.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tour <file.sdf>\n");
    return 2;
  }
  // Chemistry: a structure from an SD file, its formula, weight and smallest rings.
  vek::TCTab mol(nullptr);
  vek::TPropRec props;
  vek::TTextFile sd(argv[1]);
  sd.Reset();
  if (!mol.ReadFromMDLSDFile(sd, props)) {
    std::fprintf(stderr, "no structure in %s\n", argv[1]);
    return 1;
  }
  vek::TFormulaRec rec;
  mol.CalcMolecularFormula(rec);
  vek::TMolFormula formula;
  formula.SetFormulaRec(rec);
  vek::RingListType rings;
  const int ringCount = mol.FindSSSR(rings);
  std::printf("%s: %s, %.3f g/mol, %d rings\n", mol.GetStrucName().c_str(), formula.AsString(0).c_str(),
              formula.ChemMolWgt(), ringCount);

  // Geography: a calibration from four clicked positions, then conversions both ways.
  vek::TGeoMapCalibration cal;
  cal.SetMapSize(1000, 800);
  cal.SetCalibModel(vek::cmMillerCylindrical);
  cal.AddCalibPoint(48.0, 10.0, 120, 95);
  cal.AddCalibPoint(48.0, 20.0, 880, 95);
  cal.AddCalibPoint(44.0, 10.0, 120, 700);
  cal.AddCalibPoint(44.0, 20.0, 880, 700);
  bool valid = false;
  const double lat = cal.CalcLatitude(500, 400, valid);
  const double lon = cal.CalcLongitude(500, 400, valid);
  int32_t x = 0, y = 0;
  cal.CalcPixelCoords(46.0, 15.0, x, y);
  std::printf("pixel (500, 400) is %.4f N %.4f E (%s); 46 N 15 E is pixel (%d, %d)\n", lat, lon,
              valid ? "valid" : "invalid", x, y);
  return 0;
}
