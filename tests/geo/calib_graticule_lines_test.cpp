// Graticule lines of the parabolic model whose points repeat a place.
#include <gtest/gtest.h>

#include "geo/vek_geomap_calib.h"

using namespace vek;

namespace {

// A line of three points counts towards the usable graticule even when one point was clicked
// twice: its curve is then the straight line through the two distinct places.
TEST(CalibGraticuleLines, LineWithAPointClickedTwiceStillCounts) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  for (int x : {100, 500, 900}) c.AddCalibPoint(gtlParallel, 50.0, x, 100);
  for (int x : {100, 900, 900}) c.AddCalibPoint(gtlParallel, 40.0, x, 900);  // 900 twice
  for (int y : {100, 500, 900}) {
    c.AddCalibPoint(gtlMeridian, 10.0, 100, y);
    c.AddCalibPoint(gtlMeridian, 20.0, 900, y);
  }
  ASSERT_EQ(c.GetCalibData().GratLines[2].NumPoints, 3);
  ASSERT_TRUE(c.RecalcGratMat());
  const TMatrix& t = c.GetGratFitTable();
  ASSERT_EQ(t.GetNrOfRows(), 4);
  EXPECT_NEAR(t.GetVal(3, 2), 900.0, 1e-9);  // y = 900 + 0·x + 0·x²
  EXPECT_NEAR(t.GetVal(4, 2), 0.0, 1e-12);
  EXPECT_EQ(t.GetVal(5, 2), 0.0);
  bool valid = false;
  EXPECT_NEAR(c.CalcLatitude(500, 500, valid), 45.0, 1e-9);
  EXPECT_TRUE(valid);
  int32_t x = 0, y = 0;
  EXPECT_TRUE(c.CalcPixelCoords(45.0, 15.0, x, y));
  EXPECT_EQ(x, 500);
  EXPECT_EQ(y, 500);
  // Two points stay unusable: the table is reset and nothing converts.
  c.RemoveCalibPoint(gtlParallel, 40.0, 100, 900);
  EXPECT_FALSE(c.RecalcGratMat());
  EXPECT_EQ(c.GetGratFitTable().GetNrOfRows(), 1);
  c.CalcLatitude(500, 500, valid);
  EXPECT_FALSE(valid);
}

}  // namespace
