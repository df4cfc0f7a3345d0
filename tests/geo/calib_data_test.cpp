// The calibration record and its editing: capacities, model checks and their errors, removal
// and undo, clearing, extents and the point-in-map test.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geo/vek_geomap_calib.h"

using namespace vek;

namespace {

// Two parallels and two meridians of three points each: the smallest usable graticule.
void AddSmallGraticule(TGeoMapCalibration& c) {
  // The kinds of loop fix the line order: GratLines[1] is the parallel 50 at y 100, then the
  // parallel 40 at y 900, the meridian 10 at x 100 and the meridian 20 at x 900. The removal test
  // relies on index 1 being the parallel 50.
  for (int x : {100, 500, 900}) {
    c.AddCalibPoint(gtlParallel, 50.0, x, 100);
    c.AddCalibPoint(gtlParallel, 40.0, x, 900);
  }
  for (int y : {100, 500, 900}) {
    c.AddCalibPoint(gtlMeridian, 10.0, 100, y);
    c.AddCalibPoint(gtlMeridian, 20.0, 900, y);
  }
}

// Turns the outcome into a string, so that a call which does not throw shows up as a plain
// mismatch against "(no error)". Other exception types pass through and fail the test.
std::string ErrorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const EVEKGeoMapError& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(CalibData, FreshCalibrationConvertsEverythingToZeroUnderBiquadratic) {
  TGeoMapCalibration c;
  EXPECT_EQ(c.GetCalibModel(), cmBiquadraticPn);
  EXPECT_EQ(c.GetGratFitTable().GetNrOfColumns(), 5);
  EXPECT_EQ(c.GetGratFitTable().GetNrOfRows(), 1);
  // The flag starts as false and the pixels below start as 5 and 6, so the expected values prove
  // that the calls wrote them.
  bool valid = false;
  EXPECT_EQ(c.CalcLatitude(123, -45, valid), 0.0);
  EXPECT_TRUE(valid);
  valid = false;
  EXPECT_EQ(c.CalcLongitude(TPoint{7, 8}, valid), 0.0);
  EXPECT_TRUE(valid);
  int32_t x = 5, y = 6;
  EXPECT_TRUE(c.CalcPixelCoords(47.0, 8.0, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(CalibData, WrongFormOfAddOrRemoveRaisesWithInstanceMessageAndChangesNothing) {
  TGeoMapCalibration c;
  c.OwnerName = [] { return std::string("GeoMap1"); };
  // One accepted point under the starting model. The count of 1 at the end shows that neither the
  // refused calls nor the change of model altered the list.
  c.AddCalibPoint(47.0, 8.0, 10, 20);
  EXPECT_EQ(ErrorText([&] { c.AddCalibPoint(gtlParallel, 47.0, 1, 2); }),
            "Component \"GeoMap1\": current calibration model does not support this version of "
            "AddCalibPoint");
  EXPECT_EQ(ErrorText([&] { c.RemoveCalibPoint(gtlParallel, 47.0, 1, 2); }),
            "Component \"GeoMap1\": current calibration model does not support this version of "
            "RemoveCalibPoint");
  EXPECT_EQ(c.GetCalibData().NumGratLines, 0);
  // AddCalibPoint has two forms: the one with a line kind belongs to the parabolic model, the one
  // with latitude and longitude to the others. After this switch the second form is the wrong one.
  c.SetCalibModel(cmParabolicIp);
  EXPECT_EQ(ErrorText([&] { c.AddCalibPoint(1.0, 2.0, 3, 4); }),
            "Component \"GeoMap1\": current calibration model does not support this version of "
            "AddCalibPoint");
  EXPECT_EQ(c.GetCalibData().NumCalQuads, 1);
}

TEST(CalibData, CapacitiesRefuseTheExtraLinePointAndCalibrationPoint) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  // Each new value opens a line of its own with one point, so 25 calls fill the list of lines.
  for (int k = 1; k <= MaxGratLines; ++k) EXPECT_TRUE(c.AddCalibPoint(gtlParallel, k, 0, k));
  EXPECT_FALSE(c.AddCalibPoint(gtlParallel, 26.0, 0, 26));  // 26th line
  EXPECT_EQ(c.GetCalibData().NumGratLines, MaxGratLines);
  // The value 3.0 is the line opened for k = 3, which has one point already. The points 2 to 10
  // fill it, and the 11th is refused although the line exists.
  for (int p = 2; p <= MaxGratLinePoints; ++p) EXPECT_TRUE(c.AddCalibPoint(gtlParallel, 3.0, p, 3));
  EXPECT_FALSE(c.AddCalibPoint(gtlParallel, 3.0, 11, 3));  // 11th point
  EXPECT_EQ(c.GetCalibData().GratLines[3].NumPoints, MaxGratLinePoints);

  c.SetCalibModel(cmMillerCylindrical);
  for (int i = 1; i <= MaxCalQuads; ++i) EXPECT_TRUE(c.AddCalibPoint(i * 0.1, i * 0.2, i, 2 * i));
  EXPECT_FALSE(c.AddCalibPoint(1.0, 1.0, 1, 1));
  EXPECT_EQ(c.GetCalibData().NumCalQuads, MaxCalQuads);
}

TEST(CalibData, GraticuleValueMatchesOnlyExactlyAndNonFiniteInputIsRefused) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  EXPECT_TRUE(c.AddCalibPoint(gtlParallel, 47.5, 1, 1));
  // The next double above 47.5 counts as a different value and opens a second line. With the
  // meridian that makes three lines, and the fourth call joins the first line as its second point.
  EXPECT_TRUE(c.AddCalibPoint(gtlParallel, std::nextafter(47.5, 48.0), 2, 2));
  EXPECT_TRUE(c.AddCalibPoint(gtlMeridian, 47.5, 3, 3));  // same value, other kind
  EXPECT_TRUE(c.AddCalibPoint(gtlParallel, 47.5, 4, 4));
  EXPECT_EQ(c.GetCalibData().NumGratLines, 3);
  EXPECT_EQ(c.GetCalibData().GratLines[1].NumPoints, 2);
  EXPECT_FALSE(c.AddCalibPoint(gtlParallel, NAN, 5, 5));
  EXPECT_EQ(c.GetCalibData().NumGratLines, 3);
  c.SetCalibModel(cmConicConformal);
  EXPECT_FALSE(c.AddCalibPoint(INFINITY, 0.0, 1, 1));
  EXPECT_FALSE(c.AddCalibPoint(0.0, NAN, 1, 1));
  EXPECT_EQ(c.GetCalibData().NumCalQuads, 0);
}

TEST(CalibData, RemovingAParallelPointMakesTheParabolicModelInvalid) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  AddSmallGraticule(c);
  EXPECT_TRUE(c.RecalcGratMat());
  EXPECT_EQ(c.GetGratFitTable().GetNrOfRows(), 4);
  bool valid = false;
  // Row 500 is halfway between the parallel 50 at row 100 and the parallel 40 at row 900, which
  // gives 45.
  EXPECT_NEAR(c.CalcLatitude(500, 500, valid), 45.0, 1e-9);
  EXPECT_TRUE(valid);

  // This leaves two points on the parallel 50, too few to fit it. The fit table then falls back to
  // a single row of zeros and the conversions report invalid.
  EXPECT_TRUE(c.RemoveCalibPoint(gtlParallel, 50.0, 500, 100));
  EXPECT_EQ(c.GetCalibData().GratLines[1].NumPoints, 2);
  EXPECT_FALSE(c.RecalcGratMat());
  EXPECT_EQ(c.GetGratFitTable().GetNrOfRows(), 1);
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(c.GetGratFitTable().GetVal(col, 1), 0.0);
  c.CalcLatitude(500, 500, valid);
  EXPECT_FALSE(valid);
  // Set to true again, so that false afterwards can only come from the call.
  valid = true;
  c.CalcLongitude(500, 500, valid);
  EXPECT_FALSE(valid);
  // A failed conversion must not touch its outputs, so odd starting values are used and checked.
  int32_t x = -7, y = -8;
  EXPECT_FALSE(c.CalcPixelCoords(45.0, 15.0, x, y));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -8);
  // A point that is not on the line removes nothing.
  EXPECT_FALSE(c.RemoveCalibPoint(gtlParallel, 50.0, 500, 101));
}

TEST(CalibData, EmptiedLineIsReplacedByTheLastLine) {
  TGeoMapCalibration c;
  c.SetCalibModel(cmParabolicIp);
  c.AddCalibPoint(gtlParallel, 1.0, 1, 1);
  c.AddCalibPoint(gtlParallel, 2.0, 2, 2);
  c.AddCalibPoint(gtlMeridian, 3.0, 3, 3);
  // The line loses its only point and disappears. The last line, the meridian 3, moves into slot 1
  // while the parallel 2 stays in slot 2, so line indexes do not survive a removal.
  EXPECT_TRUE(c.RemoveCalibPoint(gtlParallel, 1.0, 1, 1));
  const TCalibData& d = c.GetCalibData();
  ASSERT_EQ(d.NumGratLines, 2);
  EXPECT_EQ(d.GratLines[1].Kind, gtlMeridian);
  EXPECT_EQ(d.GratLines[1].Value, 3.0);
  EXPECT_EQ(d.GratLines[2].Value, 2.0);
}

TEST(CalibData, RemoveNearestHasNoDistanceLimitAndUndoesOneLevel) {
  TGeoMapCalibration c;
  c.AddCalibPoint(10.0, 20.0, 100, 100);
  c.AddCalibPoint(11.0, 21.0, 200, 200);
  c.AddCalibPoint(12.0, 22.0, 200, 200);  // equally near as the second: the first wins
  EXPECT_TRUE(c.RemoveCalibPoint(1000000, 1000000));
  const TCalibData& d = c.GetCalibData();
  ASSERT_EQ(d.NumCalQuads, 2);
  EXPECT_EQ(d.CalQuads[2].Latitude, 12.0);  // the last point moved into the hole
  // The restored point is appended at the end and not put back in its old slot, so latitude 11 is
  // now number 3.
  c.RestoreLastDeletedCalPoint();
  ASSERT_EQ(d.NumCalQuads, 3);
  EXPECT_EQ(d.CalQuads[3].Latitude, 11.0);
  c.RestoreLastDeletedCalPoint();  // one level only
  EXPECT_EQ(d.NumCalQuads, 3);

  c.SetCalibModel(cmParabolicIp);
  c.AddCalibPoint(gtlMeridian, 5.0, 10, 10);
  c.AddCalibPoint(gtlMeridian, 5.0, 10, 90);
  // Squared distances decide: to (10,90) it is 60² + 10² = 3700, to (10,10) it is 60² + 90² =
  // 11700. The second point goes.
  EXPECT_TRUE(c.RemoveCalibPoint(-50, 100));
  EXPECT_EQ(d.GratLines[1].NumPoints, 1);
  EXPECT_EQ(d.NumCalQuads, 3);  // the calibration points are not the parabolic model's data
  c.RestoreLastDeletedCalPoint();
  ASSERT_EQ(d.GratLines[1].NumPoints, 2);
  EXPECT_EQ(d.GratLines[1].Points[2], (TPoint{10, 90}));
  // Nothing to remove: false, and still no crash on an empty list.
  TGeoMapCalibration empty;
  EXPECT_FALSE(empty.RemoveCalibPoint(0, 0));
  empty.RestoreLastDeletedCalPoint();
  EXPECT_EQ(empty.GetCalibData().NumCalQuads, 0);
}

TEST(CalibData, NearestPointSearchDoesNotOverflowAtExtremeCoordinates) {
  // With 32-bit squares the far corner's distance wraps around and looks nearest.
  TGeoMapCalibration c;
  c.AddCalibPoint(1.0, 1.0, INT32_MIN, INT32_MIN);
  c.AddCalibPoint(2.0, 2.0, 0, 0);
  // The far corner differs by 2^32 - 1 on each axis, which wraps to -1 in 32 bits and would give a
  // squared distance of 2. The true sum, about 3.7e19, does not fit a signed 64-bit integer
  // either. The point at the origin is the nearer one and must go.
  EXPECT_TRUE(c.RemoveCalibPoint(INT32_MAX, INT32_MAX));
  ASSERT_EQ(c.GetCalibData().NumCalQuads, 1);
  EXPECT_EQ(c.GetCalibData().CalQuads[1].Latitude, 1.0);
}

TEST(CalibData, ClearKeepsMillerConicResolutionAndNames) {
  TGeoMapCalibration c;
  c.SetMapSize(1000, 800);
  c.EditCalibData().MapName = "alps.bmp";
  c.EditCalibData().Caption = "Alps";
  c.SetCalibModel(cmMillerCylindrical);
  c.AddCalibPoint(45.0, 5.0, 100, 700);
  c.AddCalibPoint(47.0, 9.0, 500, 400);
  c.AddCalibPoint(48.0, 12.0, 900, 100);
  // A copy taken before clearing. The checks that it and the resolution are not zero matter,
  // because otherwise a value that was kept could not be told from one that was cleared.
  const TMillerParams miller = c.GetMillerParams();
  ASSERT_NE(miller.LatScale, 0.0);
  const double resolution = c.GetCalibData().Resolution;
  ASSERT_GT(resolution, 0.0);
  int repaints = 0;
  c.OnRepaint = [&] { ++repaints; };
  c.ClearCalibData();
  EXPECT_GE(repaints, 1);
  const TCalibData& d = c.GetCalibData();
  EXPECT_EQ(d.NumCalQuads, 0);
  EXPECT_EQ(d.CalQuads[2].Latitude, 0.0);
  EXPECT_EQ(d.Corners[gcoBottomRight].Latitude, 0.0);
  EXPECT_EQ(d.Resolution, resolution);
  EXPECT_EQ(d.MapName, "alps.bmp");
  EXPECT_EQ(d.Caption, "Alps");
  EXPECT_EQ(c.GetMillerParams().LatScale, miller.LatScale);
  // The biquadratic coefficients are cleared although the Miller parameters stay.
  EXPECT_EQ(c.GetBiquadCoeffs().Latitude[1], 0.0);
  // Clear also resets the map size, which ClearCalibData is not checked for.
  c.Clear();
  EXPECT_EQ(c.GetMapWidth(), 0);
  EXPECT_EQ(c.GetMapHeight(), 0);
}

TEST(CalibData, CountsBeyondCapacityInAFilledRecordAreClamped) {
  // A reader that stored a bad count must not make the models read past the arrays.
  TGeoMapCalibration c;
  // The count 5000 is treated as a full list, so adding a point is refused. The count -3 is
  // treated as no lines, so the first line added brings the count to 1.
  c.EditCalibData().NumCalQuads = 5000;
  c.EditCalibData().NumGratLines = -3;
  c.RecalcCalibration();
  EXPECT_FALSE(c.AddCalibPoint(1.0, 2.0, 3, 4));  // the list counts as full
  c.SetCalibModel(cmParabolicIp);
  EXPECT_FALSE(c.RecalcGratMat());
  EXPECT_TRUE(c.AddCalibPoint(gtlMeridian, 1.0, 1, 1));
  EXPECT_EQ(c.GetCalibData().NumGratLines, 1);
}

TEST(CalibData, AWholeWorldMapMeasuresItsResolutionAlongTheMiddleLine) {
  TGeoMapCalibration c;
  c.SetMapSize(3600, 1800);
  // Ten pixels per degree of longitude, the prime meridian in the middle: -180 .. 180 across.
  c.SetCalibModel(cmMillerCylindrical);
  // Angles are in radians, so 10 * 180 / pi means ten pixels per degree. With the offset 1800,
  // column 0 is (0 - 1800) / 10 = -180 degrees. The division by 1.25 cancels the factor in
  // Miller's latitude formula, and the minus sign is there because rows grow downwards.
  c.SetMillerParams(TMillerParams{-10.0 * 180.0 / M_PI / 1.25, 900.0, 10.0 * 180.0 / M_PI, 1800.0});
  const TCalibData& d = c.GetCalibData();
  EXPECT_NEAR(d.Corners[gcoTopLeft].Longitude, -180.0, 1e-9);
  EXPECT_NEAR(d.Corners[gcoTopRight].Longitude, 180.0, 1e-9);
  // The equator's length over 3600 pixels, not the 0 m between its two ends.
  EXPECT_NEAR(d.Resolution, 2.0 * M_PI * 6378000.0 / 3600.0, 1e-3);
}

TEST(CalibData, CornersAndResolutionFollowTheCurrentModel) {
  TGeoMapCalibration c;
  c.SetMapSize(1000, 500);
  // One degree of longitude per 100 pixels on the equator.
  c.SetCalibModel(cmMillerCylindrical);
  // The longitude offset 0 puts 0 degrees at column 0 and 10 degrees at column 1000. The latitude
  // offset 250 puts the equator on the middle row, so the top corners lie north of it and the
  // bottom corners south.
  c.SetMillerParams(TMillerParams{-100.0 * 180.0 / M_PI / 1.25, 250.0, 100.0 * 180.0 / M_PI, 0.0});
  const TCalibData& d = c.GetCalibData();
  EXPECT_NEAR(d.Corners[gcoTopLeft].Longitude, 0.0, 1e-9);
  EXPECT_NEAR(d.Corners[gcoTopRight].Longitude, 10.0, 1e-9);
  EXPECT_GT(d.Corners[gcoTopLeft].Latitude, 0.0);
  EXPECT_LT(d.Corners[gcoBottomLeft].Latitude, 0.0);
  // 10 degrees of the equator over 1000 pixels on a sphere of 6 378 000 m.
  EXPECT_NEAR(d.Resolution, 6378000.0 * (10.0 * M_PI / 180.0) / 1000.0, 1e-6);
  // A map without width must give the resolution 0 and not a division by zero.
  c.SetMapSize(0, 500);
  c.CalcExtentsAndResolution();
  EXPECT_EQ(d.Resolution, 0.0);
  EXPECT_FALSE(c.IsPositionWithinMap(0.0, 5.0));  // the corners collapse onto one column
}

TEST(PositionInMapTest, StrictInsideEitherWinding) {
  // The same rectangle in both directions. The results must not depend on the order of the
  // corners, and points on an edge or a corner count as outside.
  const TCoords cw = {TLatLong{50, 10}, TLatLong{40, 10}, TLatLong{40, 20}, TLatLong{50, 20}};
  const TCoords ccw = {TLatLong{50, 10}, TLatLong{50, 20}, TLatLong{40, 20}, TLatLong{40, 10}};
  struct Case {
    double lat, lon;
    bool inside;
  } cases[] = {{45, 15, true}, {50, 10, false}, {40, 20, false}, {45, 10, false},
               {50, 15, false}, {45, 25, false}, {39.999, 15, false}, {49.999, 10.001, true}};
  for (const Case& k : cases) {
    EXPECT_EQ(PositionInMap(k.lat, k.lon, cw), k.inside) << k.lat << "," << k.lon;
    EXPECT_EQ(PositionInMap(k.lat, k.lon, ccw), k.inside) << k.lat << "," << k.lon;
  }
}

TEST(CalibData, AddingACalibrationPointRefitsOnlyTheCurrentModel) {
  TGeoMapCalibration c;
  c.SetMapSize(1000, 800);
  // A fresh calibration uses the biquadratic model, so these three points are fitted by that model
  // alone and the Miller and conic scales stay 0.
  c.AddCalibPoint(45.0, 5.0, 100, 700);
  c.AddCalibPoint(47.0, 9.0, 500, 400);
  c.AddCalibPoint(48.0, 12.0, 900, 100);
  EXPECT_NE(c.GetBiquadCoeffs().Latitude[1], 0.0);
  EXPECT_EQ(c.GetMillerParams().LatScale, 0.0);
  EXPECT_EQ(c.GetConicParams().LatScale, 0.0);
  // Setting the model, even to the same one, recomputes all models.
  c.SetCalibModel(cmBiquadraticPn);
  EXPECT_NE(c.GetMillerParams().LatScale, 0.0);
  EXPECT_NE(c.GetConicParams().LatScale, 0.0);
  // A record edited directly is fitted by the next recomputation.
  c.EditCalibData().CalQuads[1].Latitude = 44.0;
  // Read after the edit but still the old coefficient, because changing the record through
  // EditCalibData refits nothing until RecalcCalibration is called.
  const double before = c.GetBiquadCoeffs().Latitude[1];
  c.RecalcCalibration();
  EXPECT_NE(c.GetBiquadCoeffs().Latitude[1], before);
}
