// The map control: loading map images, the view, zoom and its history.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "geo/vek_geomap.h"
#include "platform/graphics/jpeg.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "tests/geo/geomap_test_util.h"
#include "tests/testsupport/pixels.h"

using namespace vek;
using test::Px;
using test::TKnownMap;

namespace {

// The same name gives the same path in every test and on every run, so each test picks names of
// its own, and a name that stands for a missing file must not be written anywhere.
std::string Temp(const std::string& name) { return testing::TempDir() + "/geomap_" + name; }

// Nothing is painted on the bitmap, so tests that load such a file check its name and size, not
// its colours.
void WriteBitmap(const std::string& name, int32_t w, int32_t h, TPixelFormat f = pf24bit) {
  TBitmap b(w, h, f);
  b.SaveToFile(name);
}

// A BMP whose header declares w x h pixels of 24 bits but that holds no pixel data: loading it
// would fail, so a refusal that names the size proves the header was checked first.
void WriteBmpHeaderOnly(const std::string& name, int32_t w, int32_t h) {
  // Writes the lowest byte first whatever the byte order of the host: 1001 (0x3E9) goes out as E9
  // 03 00 00.
  auto le32 = [](std::ofstream& o, uint32_t v) { for (int i = 0; i < 4; ++i) o.put(char((v >> (8 * i)) & 0xFF)); };
  auto le16 = [](std::ofstream& o, uint16_t v) { o.put(char(v & 0xFF)); o.put(char(v >> 8)); };
  std::ofstream o(name, std::ios::binary);
  o.put('B'); o.put('M');
  // The 54 bytes are the 14-byte file header plus the 40-byte info header. The rows are counted
  // without padding to four bytes, which is exact for the widths used here: 3000 * 3 = 9000 and
  // 100 * 3 = 300.
  le32(o, 54 + uint32_t(w) * 3 * uint32_t(h)); le32(o, 0); le32(o, 54);
  le32(o, 40); le32(o, uint32_t(w)); le32(o, uint32_t(h)); le16(o, 1); le16(o, 24);
  le32(o, 0); le32(o, 0); le32(o, 2835); le32(o, 2835); le32(o, 0); le32(o, 0);
}

}  // namespace

// Calibration and magnification are set before the loads, because the point is what survives a
// change of image: both must stay, while the top-left returns to (0, 0).
TEST(GeoMapImage, LoadsBmpAndJpegAndKeepsCalibrationAndMagnification) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Install(map);
  map.SetMagnification(2.0);
  map.SetTopLeft(TPoint{30, 40});
  TBitmap pic;
  km.Paint(pic);
  pic.SaveToFile(Temp("a.bmp"));
  TJPEGImage j;
  j.Assign(pic);
  j.SaveToFile(Temp("b.JPEG"));
  // The upper-case extension in the second name checks that the format is recognised regardless of
  // case.
  for (const std::string& name : {Temp("a.bmp"), Temp("b.JPEG")}) {
    EXPECT_TRUE(map.SetMapImgName(name)) << name;
    EXPECT_EQ(map.GetMapImgName(), name);
    EXPECT_EQ(map.GetMapWidth(), 600);
    EXPECT_EQ(map.GetMapHeight(), 400);
    EXPECT_EQ(map.GetTopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(map.GetMagnification(), 2.0);
    EXPECT_EQ(map.GetCalibData().NumCalQuads, 9);
  }
  // The JPEG was loaded last and its compression is lossy, so the colour is compared with a
  // tolerance instead of for equality.
  EXPECT_LE(test::ChannelDifference(Px(map.GetMapBitMap(), 300, 200), TKnownMap::ColorAt(300, 200)), 12);
}

// The limit is tried at exactly 3000 * 1000 pixels, then one row above it, and at last through
// SetMapBitMap with a single column one pixel too tall.
TEST(GeoMapImage, PixelLimitIsCheckedInTheHeaderAndARefusalChangesNothing) {
  Headless();
  TGeoMap map(nullptr);
  // The name has to be set because the error text checked below quotes it.
  map.SetName("Map1");
  WriteBitmap(Temp("ok.bmp"), 300, 200);
  ASSERT_TRUE(map.SetMapImgName(Temp("ok.bmp")));
  // Exactly 3 000 000 pixels pass (a 1-bit file keeps the fixture small).
  WriteBitmap(Temp("exact.bmp"), 3000, 1000, pf1bit);
  // A second control takes the large image, so that map still holds ok.bmp when the refusal is
  // checked.
  TGeoMap big(nullptr);
  EXPECT_TRUE(big.SetMapImgName(Temp("exact.bmp")));
  // One factor is widened first, so the product is computed in 64 bits.
  EXPECT_EQ(big.GetMapWidth() * int64_t(big.GetMapHeight()), 3000000);
  // One more row is refused from the header alone: the file holds no pixels at all.
  WriteBmpHeaderOnly(Temp("huge.bmp"), 3000, 1001);
  // A failed decode only returns false, as short.bmp shows in the next test. An exception that
  // names 3000 x 1001 can therefore only come from the size check.
  try {
    map.SetMapImgName(Temp("huge.bmp"));
    FAIL() << "no error";
  } catch (const EVEKGeoMapError& e) {
    EXPECT_STREQ(e.what(),
                 "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded (size of map is "
                 "3000 x 1001)");
  }
  // Name, size and bitmap are checked one by one, since a load that gave up halfway could leave
  // them describing different images.
  EXPECT_EQ(map.GetMapImgName(), Temp("ok.bmp"));
  EXPECT_EQ(map.GetMapWidth(), 300);
  EXPECT_EQ(map.GetMapBitMap().GetWidth(), 300);
  // SetMapBitMap checks before it copies.
  TBitmap tall(1, 3000001, pf1bit);
  EXPECT_THROW(map.SetMapBitMap(tall), EVEKGeoMapError);
  EXPECT_EQ(map.GetMapBitMap().GetHeight(), 200);
}

// Two outcomes are told apart: a file that exists but can't be used leaves the current image as it
// was, while a missing file clears the name and the size.
TEST(GeoMapImage, UnsupportedCorruptAndMissingFilesReportFailure) {
  Headless();
  TGeoMap map(nullptr);
  WriteBitmap(Temp("keep.bmp"), 120, 80);
  ASSERT_TRUE(map.SetMapImgName(Temp("keep.bmp")));
  WriteBitmap(Temp("other.png"), 50, 50);
  EXPECT_FALSE(map.SetMapImgName(Temp("other.png")));  // extension not a map format
  {
    std::ofstream o(Temp("bad.jpg"), std::ios::binary);
    // The text begins with the bytes of a real JPEG, so a look at the signature alone would not
    // reject it. The space after \xE0 also ends the hex escape.
    o << "\xFF\xD8\xFF\xE0 not really a jpeg";
  }
  EXPECT_FALSE(map.SetMapImgName(Temp("bad.jpg")));
  // A header that promises more than the file holds: the decode fails, the old image stays.
  WriteBmpHeaderOnly(Temp("short.bmp"), 100, 100);
  // 100 x 100 is far below the pixel limit, so this file gets past the size check and fails in the
  // decoder.
  EXPECT_FALSE(map.SetMapImgName(Temp("short.bmp")));
  EXPECT_EQ(map.GetMapImgName(), Temp("keep.bmp"));
  EXPECT_EQ(map.GetMapWidth(), 120);
  // A missing file empties name and size, the bitmap stays.
  EXPECT_FALSE(map.SetMapImgName(Temp("nothing-here.bmp")));
  EXPECT_EQ(map.GetMapImgName(), "");
  EXPECT_EQ(map.GetMapWidth(), 0);
  EXPECT_EQ(map.GetMapBitMap().GetWidth(), 120);
}

TEST(GeoMapImage, RequestHandlerRedirectsButTheNamePassedIsKept) {
  Headless();
  TGeoMap map(nullptr);
  WriteBitmap(Temp("real.bmp"), 64, 32);
  // The handler receives the name by reference and overwrites it. alias.bmp is never written, so a
  // successful load with width 64 shows that real.bmp was read.
  map.OnMapImageRequest = [](TObject*, std::string& name) { name = Temp("real.bmp"); };
  EXPECT_TRUE(map.SetMapImgName(Temp("alias.bmp")));
  EXPECT_EQ(map.GetMapImgName(), Temp("alias.bmp"));
  EXPECT_EQ(map.GetMapWidth(), 64);
}

TEST(GeoMapImage, ProgressEventFiresWhileLoading) {
  Headless();
  TGeoMap map(nullptr);
  WriteBitmap(Temp("prog.bmp"), 64, 32);
  int calls = 0;
  map.OnDataLoading = [&](TProgressStage, uint8_t) { ++calls; };
  EXPECT_TRUE(map.SetMapImgName(Temp("prog.bmp")));
  // Only the fact that the event fires is required; the number of calls is left open.
  EXPECT_GT(calls, 0);
}

TEST(GeoMapImage, RenameKeepsDirectoryAndExtension) {
  Headless();
  TGeoMap map(nullptr);
  WriteBitmap(Temp("old.bmp"), 8, 8);
  ASSERT_TRUE(map.SetMapImgName(Temp("old.bmp")));
  // Only the base name of the argument may be used: neither its folder nor .txt may show up in the
  // result.
  EXPECT_TRUE(map.RenameMapImg("/else/where/New Name.txt"));
  EXPECT_EQ(ExtractFileExt(map.GetMapImgName()), ".bmp");
  EXPECT_EQ(ExtractFilePath(map.GetMapImgName()), ExtractFilePath(Temp("old.bmp")));
  EXPECT_TRUE(FileExists(map.GetMapImgName()));
  EXPECT_FALSE(FileExists(Temp("old.bmp")));
  EXPECT_FALSE(map.RenameMapImg(""));
}

TEST(GeoMapView, ConversionsBetweenControlAndMapPixels) {
  Headless();
  TGeoMap map(nullptr);
  for (TPoint p : {TPoint{0, 0}, TPoint{17, 3}, TPoint{499, 399}})
    EXPECT_EQ(map.ControlToMapImage(map.MapImageToControl(p)), p);
  map.SetTopLeft(TPoint{100, 50});
  map.SetMagnification(2.0);
  // Top-left plus control pixel divided by magnification: 100 + 10 / 2 = 105 and 50 + 20 / 2 = 60.
  // The next check runs the same numbers backwards.
  EXPECT_EQ(map.ControlToMapImage(TPoint{10, 20}), (TPoint{105, 60}));
  EXPECT_EQ(map.MapImageToControl(TPoint{105, 60}), (TPoint{10, 20}));
  // Halves round to even: 5 / 2 = 2.5 -> 2, 7 / 2 = 3.5 -> 4.
  EXPECT_EQ(map.ControlToMapImage(TPoint{5, 7}), (TPoint{102, 54}));
  // Far-off pixels stay within 32-bit arithmetic.
  map.SetMagnification(1000.0);
  // The distance from the top-left, multiplied by the magnification, would not fit in 32 bits
  // here, so the result stops at plus or minus 1000000000.
  TPoint far = map.MapImageToControl(TPoint{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()});
  EXPECT_EQ(far.X, 1000000000);
  EXPECT_EQ(far.Y, -1000000000);
}

TEST(GeoMapView, CentringAndConfinement) {
  Headless();
  TGeoMap map(nullptr);  // 500 x 400
  TBitmap b(1000, 800);
  map.SetMapBitMap(b);
  // Centring alone would give (900 - 250, 700 - 200) = (650, 500). The last top-left that still
  // fills the window is (1000 - 500, 800 - 400) = (500, 400).
  map.BringMapPixelToCenter(TPoint{900, 700});
  EXPECT_EQ(map.GetTopLeft(), (TPoint{500, 400}));
  // 10 - 250 and 10 - 200 are negative, so both coordinates are raised to 0.
  map.BringMapPixelToCenter(TPoint{10, 10});
  EXPECT_EQ(map.GetTopLeft(), (TPoint{0, 0}));
  // A map smaller than the window sits at the top-left.
  TBitmap small(100, 100);
  map.SetMapBitMap(small);
  map.SetTopLeft(TPoint{40, 40});
  map.PanMapToFillWindow();
  EXPECT_EQ(map.GetTopLeft(), (TPoint{0, 0}));
}

TEST(GeoMapView, BringLocationToCenterUsesTheCalibration) {
  Headless();
  TGeoMap map(nullptr);
  TKnownMap km;
  km.Width = 1200;
  km.Height = 800;
  km.Install(map);  // 20 px per degree
  map.BringLocationToCenter(0.0, 0.0);  // pixel (600, 400)
  // Half the control's size is subtracted from the pixel: 600 - 250 = 350 and 400 - 200 = 200.
  EXPECT_EQ(map.GetTopLeft(), (TPoint{350, 200}));
  map.BringLocationToCenter(19.9, 29.9);  // near the bottom-right: limited to the map
  // The location is at pixel (1198, 2). Centring asks for (948, -198), which is limited to 1200 -
  // 500 = 700 and to 0.
  EXPECT_EQ(map.GetTopLeft(), (TPoint{700, 0}));
  TGeoMap bare(nullptr);  // Miller without calibration: nothing converts, nothing changes
  TBitmap b(1200, 800);
  bare.SetMapBitMap(b);
  bare.SetCalibModel(cmMillerCylindrical);
  // A top-left other than (0, 0) makes an unwanted reset visible as well as an unwanted pan.
  bare.SetTopLeft(TPoint{5, 6});
  bare.BringLocationToCenter(0.0, 0.0);
  EXPECT_EQ(bare.GetTopLeft(), (TPoint{5, 6}));
}

TEST(GeoMapView, MagnificationStaysPositiveAndFinite) {
  Headless();
  TGeoMap map(nullptr);
  // The valid value 0.5 comes last, because the NaN check after the loop expects it to be still in
  // force.
  struct Case {
    double In, Out;
  } cases[] = {{0.0, MinMagnification}, {-3.0, MinMagnification}, {1e9, MaxMagnification}, {0.5, 0.5}};
  for (const Case& c : cases) {
    map.SetMagnification(c.In);
    EXPECT_EQ(map.GetMagnification(), c.Out) << c.In;
  }
  // NaN compares false with both limits, so it can't be clamped like the other values; it is
  // ignored and the previous magnification stays.
  map.SetMagnification(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(map.GetMagnification(), 0.5);
  map.ZoomFitPage();  // no image: nothing
  EXPECT_EQ(map.GetMagnification(), 0.5);
  TBitmap b(1000, 200);
  map.SetMapBitMap(b);
  map.ZoomFitPage();
  EXPECT_DOUBLE_EQ(map.GetMagnification(), 0.5);  // W / map width 0.5 < H / map height 2
}

// Steps passed to ZoomHistory count back from the newest entry, not from the one restored last:
// after -1 has brought back the first pan, 0 gives the second.
TEST(GeoMapView, ZoomHistoryRestoresRecordedStates) {
  THeadlessHost& host = Headless();
  TTestForm form(520, 420);
  auto* map = form.Add<TGeoMap>(10, 10);
  TBitmap b(1500, 1500);
  map->SetMapBitMap(b);
  map->ClearZoomHistory();
  // The map follows the pointer, so a drag left and up increases the top-left: 300 - 200 = 100 and
  // 300 - 250 = 50. The 1500 x 1500 image leaves room for both pans before confinement could cut
  // them.
  host.Drag(300, 300, 200, 250);  // pan 1: +100, +50
  TPoint after1 = map->GetTopLeft();
  EXPECT_EQ(after1, (TPoint{100, 50}));
  host.Drag(300, 300, 250, 300);  // pan 2: +50, 0
  TPoint after2 = map->GetTopLeft();
  EXPECT_EQ(after2, (TPoint{150, 50}));
  // Moving the view from code adds no entry; otherwise -1 would lead to the second pan instead of
  // the first.
  map->SetTopLeft(TPoint{0, 0});
  map->ZoomHistory(-1);
  EXPECT_EQ(map->GetTopLeft(), after1);
  map->ZoomHistory(0);
  EXPECT_EQ(map->GetTopLeft(), after2);
  // -16 reaches back beyond the three recorded views. The step of 1 after it points past the
  // newest entry and ends at that entry.
  map->ZoomHistory(-16);
  map->ZoomHistory(1);
  EXPECT_EQ(map->GetTopLeft(), after2);
  EXPECT_EQ(map->GetZoomStackEntry(-2).TopLeft, (TPoint{0, 0}));  // ClearZoomHistory's entry
  // SetMagnification never lets the value drop to 0, so 0 can mark an unused entry.
  EXPECT_EQ(map->GetZoomStackEntry(-3).Magnification, 0.0);      // empty
}

TEST(GeoMapView, AssignCopiesThePublishedSettingsOnly) {
  Headless();
  TGeoMap a(nullptr), b(nullptr);
  TBitmap pic(300, 200);
  a.SetMapBitMap(pic);
  a.SetMouseAction(mamZoomRect);
  a.SetAntiAlias(false);
  a.SetCalibModel(cmMillerCylindrical);
  a.SetColorBackGnd(clTeal);
  a.SetEmptyMsg("none");
  a.SetFrameStyle(fsRaised);
  a.SetGratLineDist(2.5);
  a.SetShowGraticule(sgPoints);
  a.SetMagnification(3.0);
  // The source has an image and a magnification of 3 as well, so the last checks can show that
  // neither comes across.
  b.Assign(&a);
  EXPECT_EQ(b.GetMouseAction(), mamZoomRect);
  EXPECT_FALSE(b.GetAntiAlias());
  EXPECT_EQ(b.GetCalibModel(), cmMillerCylindrical);
  EXPECT_EQ(b.GetColorBackGnd(), clTeal);
  EXPECT_EQ(b.GetEmptyMsg(), "none");
  EXPECT_EQ(b.GetFrameStyle(), fsRaised);
  EXPECT_EQ(b.GetGratLineDist(), 2.5);
  EXPECT_EQ(b.GetShowGraticule(), sgPoints);
  EXPECT_EQ(b.GetMagnification(), 1.0);  // the view is not a setting
  EXPECT_EQ(b.GetMapImgName(), "");
  EXPECT_THROW(b.Assign(nullptr), EConvertAssignError);
}

TEST(GeoMapFiles, CalibrationAndLandmarkFilesRoundTripThroughTheControl) {
  Headless();
  const std::string dir = testing::TempDir() + "/geomap_files";
  std::filesystem::create_directories(dir);
  TKnownMap km;
  TBitmap pic;
  km.Paint(pic);
  pic.SaveToFile(dir + "/Known.bmp");
  TGeoMap a(nullptr);
  ASSERT_TRUE(a.SetMapImgName(dir + "/Known.bmp"));
  km.Install(a);  // replaces the image by the same picture under "$unknown$"
  // Install left the calibration in place but changed the image name. Loading the file again
  // restores the name and keeps the calibration, so the saved XML refers to an image that b can
  // find.
  ASSERT_TRUE(a.SetMapImgName(dir + "/Known.bmp"));
  a.AddLandMark(5.0, 6.0, 7.0);
  a.SaveCalDataAsXML(dir + "/known.xml", "k");
  a.SaveLandmarks(dir + "/lm.xml", "k");
  TGeoMap b(nullptr);
  ASSERT_TRUE(b.LoadCalDataFromXML(dir + "/known.xml", "k"));
  EXPECT_EQ(b.GetMapWidth(), 600);  // the image named in the file, found despite its case
  EXPECT_EQ(b.GetCalibData().NumCalQuads, 9);
  ASSERT_TRUE(b.LoadLandMarks(dir + "/lm.xml", "k"));
  EXPECT_EQ(b.GetNumLandMarks(), 1);
  int32_t x = 0, y = 0;
  // On the 600 x 400 map with 10 pixels per degree, longitude 6 is at x = (6 + 30) * 10 = 360 and
  // latitude 5 at y = (20 - 5) * 10 = 150.
  ASSERT_TRUE(b.CalcPixelCoords(5.0, 6.0, x, y));
  EXPECT_EQ(x, Round(km.XOf(6.0)));
  EXPECT_EQ(y, Round(km.YOf(5.0)));
  // A missing calibration file is reported as a failure and also empties the name of the image
  // loaded before.
  EXPECT_FALSE(b.SetCalDatName(dir + "/missing.xml"));
  EXPECT_EQ(b.GetMapImgName(), "");
}
