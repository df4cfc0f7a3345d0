// Document ids of the map unit's files with blanks around them.
#include <gtest/gtest.h>

#include <string>

#include "geo/vek_geomap_files.h"
#include "geo/vek_geomap_landmarks.h"
#include "platform/rtl/textfile.h"

namespace vek {
namespace {

std::string TempFile(const std::string& name) { return testing::TempDir() + "/lmdocid_" + name; }

// Readers trim the id of a header line; the id asked for is trimmed the same way, so every
// writer's document is found again by the id it was written with.
TEST(MapFileDocumentIds, IdsWithBlanksAroundThemAreFoundAgain) {
  const std::string id = " Two ";
  TGeoMapLandMarks lm;
  lm.AddLandMark(1, 2, 3);
  const std::string lmPath = TempFile("lm.xml");
  lm.SaveLandmarks(lmPath, id);
  TGeoMapLandMarks lmBack;
  EXPECT_TRUE(lmBack.LoadLandMarks(lmPath, id));
  EXPECT_EQ(lmBack.GetNumLandMarks(), 1);
  EXPECT_TRUE(lmBack.LoadLandMarks(lmPath, "two"));
  EXPECT_FALSE(lmBack.LoadLandMarks(lmPath, "tw"));

  TSymbolRepository sym(nullptr);
  sym.SetNEntries(2);
  const std::string symPath = TempFile("sym.xml");
  sym.StoreOnFile(symPath, id);
  TSymbolRepository symBack(nullptr);
  EXPECT_TRUE(symBack.LoadFromFile(symPath, id));
  EXPECT_EQ(symBack.GetNumEntries(), 2);

  TCalibData d;
  d.CalQuads[++d.NumCalQuads] = {47.5, 8.25, 30, 40};
  const std::string calPath = TempFile("cal.xml");
  {
    TTextFile f(calPath);
    f.Rewrite();
    WriteRawCalDataToOpenXMLFile(f, true, "first", TCalibData{}, cmParabolicIp);
    WriteRawCalDataToOpenXMLFile(f, false, id, d, cmMillerCylindrical);
    f.Close();
  }
  TCalibData back;
  TCalibModel model = cmBiquadraticPn;
  ASSERT_TRUE(ParseCalibData(calPath, id, back, model));
  EXPECT_EQ(model, cmMillerCylindrical);
  EXPECT_EQ(back.NumCalQuads, 1);
}

}  // namespace
}  // namespace vek
