// Landmarks, symbols and calibration files: a blank grid map of Europe is generated with its
// calibration file and loaded back; the capitals of CountryData inside it become landmarks
// (those off the map are vetoed through OnLandMarkAction); the landmarks are placed through
// the loaded calibration and drawn; landmark, symbol and calibration files are written and
// read back, and the calibration points are exported for other georeferencing tools.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gallery.h"
#include "geo/vek_countrydata.h"
#include "geo/vek_geomap_files.h"
#include "geo/vek_geomap_landmarks.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen.h"
#include "platform/rtl/files.h"

namespace {

using namespace vek;

// Feeds each step of one gallery section from the results of the steps before it. The generation
// call fills a calibration object and a bitmap through callbacks; that calibration then decides
// which capitals are accepted and turns their positions into pixels on the same bitmap. Files are
// written first and read into fresh objects afterwards, so the printed counts and names come from
// the files. Progress text runs through one formatter into the context's output stream, and file
// excerpts are shortened before they get there. If generation fails, the section ends at once,
// because the later steps need both objects.
__attribute__((format(printf, 2, 3))) void Print(gallery::Context& ctx, const char* fmt, ...) {
  char line[1024];
  va_list args;
  va_start(args, fmt);
  // At most 1023 characters plus the terminator fit, so a longer message is cut instead of
  // overrunning the buffer.
  std::vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  ctx.Out << line;
}

// Returns up to n lines, each indented by four spaces and ended by a newline. A file that cannot
// be opened gives an empty string, because the first getline fails.
std::string FirstLines(const std::string& path, int n) {
  std::ifstream in(path);
  std::string line, out;
  for (int i = 0; i < n && std::getline(in, line); ++i) {
    // getline removes the line feed but leaves the carriage return of a CRLF file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The cut keeps the total at 110 characters: a line of 150 becomes its first 107 plus three
    // dots, while one of exactly 110 stays whole.
    if (line.size() > 110) line = line.substr(0, 107) + "...";
    out += "    " + line + "\n";
  }
  return out;
}

// A simple rendering of the symbol shapes (the map control draws them itself).
void DrawLandMark(TCanvas& cv, const TLandMark& lm, int x, int y) {
  // Integer half size: Size 9 gives s = 4, so the square runs from x - 4 to x + 5, nine apart.
  const int s = lm.Size / 2;
  cv.GetPen().SetColor(lm.ColorFG);
  cv.GetPen().SetStyle(psSolid);
  cv.GetBrush().SetColor(lm.ColorBG);
  cv.GetBrush().SetStyle(lm.Transparent ? bsClear : bsSolid);
  switch (lm.Element) {
    case lmSquare: cv.Rectangle(x - s, y - s, x + s + 1, y + s + 1); break;
    case lmCircle: cv.Ellipse(x - s, y - s, x + s + 1, y + s + 1); break;
    case lmTriangle: cv.Polygon({{x, y - s}, {x + s, y + s}, {x - s, y + s}}); break;
    default:
      // Elements without a case of their own become a diagonal cross. Each stroke ends one step
      // beyond the corner in its own direction, hence x + s + 1 for the first and x - s - 1 for
      // the second.
      cv.MoveTo(x - s, y - s);
      cv.LineTo(x + s + 1, y + s + 1);
      cv.MoveTo(x + s, y - s);
      cv.LineTo(x - s - 1, y + s + 1);
  }
}

}  // namespace

GALLERY_SECTION(45, ShowLandmarks, "Map landmarks, symbols and calibration files") {
  // 1. A generated grid map with its calibration.
  const double latMin = 34, latMax = 62, longMin = -12, longMax = 36;
  TGeoMapCalibration calib;
  TBitmap map;
  // Step 6 swaps this extension for .xml to find the calibration file again.
  const std::string base = ctx.OutFile("landmarks_europe.grid");
  const TEmptyMapResult made = CreateAndLoadEmptyMap(
      base, latMax, longMin, latMin, longMax, 4, 6, 1000, 720,
      [](TObject*, TCanvas& cv, double, double, double, double, int32_t w, int32_t) {
        cv.GetFont().SetSize(12);
        cv.GetFont().SetStyle(TFontStyles{fsBold});
        const std::string title = "Capitals of Europe (CountryData)";
        cv.TextOut((w - cv.TextWidth(title)) / 2, 40, title);
      },
      calib,
      [&](const std::string& name) {
        // The picture must be loaded first, since the size handed to the calibration is read from
        // it.
        map.LoadFromFile(name);
        calib.SetMapSize(map.GetWidth(), map.GetHeight());
      });
  if (made != emrDone) {
    Print(ctx, "  CreateAndLoadEmptyMap refused its arguments (%d)\n", static_cast<int>(made));
    return;
  }
  const TCalibData& cd = calib.GetCalibData();
  Print(ctx, "  generated %s (%d x %d, 4 bits per pixel) and its calibration %s\n",
        "landmarks_europe.bmp", map.GetWidth(), map.GetHeight(), "landmarks_europe.xml");
  Print(ctx, "  loaded back: model %s, %d calibration points, caption \"%s\"\n",
        CalibModelNames[calib.GetCalibModel()], cd.NumCalQuads, cd.Caption.c_str());
  bool valid = false;
  Print(ctx, "  pixel (30, 690) converts to latitude %.4f, longitude %.4f (the frame's south-west corner)\n",
        calib.CalcLatitude(30, 690, valid), calib.CalcLongitude(30, 690, valid));

  // 2. Capitals as landmarks; the event vetoes positions outside the map.
  TGeoMapLandMarks marks;
  int vetoed = 0;
  // Setting allowed to false refuses the landmark. Actions other than lmaAdd pass untouched. The
  // handler holds calib and vetoed by reference, so both must exist while it is attached.
  marks.OnLandMarkAction = [&](TObject*, bool& allowed, TLandMarkAction action, const TLandMark& d) {
    if (action == lmaAdd && !calib.IsPositionWithinMap(d.Latitude, d.Longitude)) {
      allowed = false;
      ++vetoed;
    }
  };
  int offered = 0;
  // The table is read from index 1 up to and including kNumCountries.
  for (int i = 1; i <= kNumCountries; ++i) {
    const TCountryInfo& c = CountryData[i];
    // A coarse filter with a margin of 3 degrees, so latitudes 31 to 65 and longitudes -15 to 39
    // get through. A capital at latitude 33 is offered although the map starts at 34, and the
    // handler then decides.
    if (c.Capital.Empty() || c.CapLatitude < latMin - 3 || c.CapLatitude > latMax + 3 ||
        c.CapLongitude < longMin - 3 || c.CapLongitude > longMax + 3)
      continue;
    ++offered;
    // Shape by altitude: triangles above 500 m, squares below 50 m, circles between.
    const TLandMarkElement e = c.CapAltitude > 500 ? lmTriangle : c.CapAltitude < 50 ? lmSquare : lmCircle;
    // The limits match those of the shape, and exactly 50 m or 500 m falls in the middle class.
    // The low byte of a colour is red, so these are orange, blue and green.
    const TColor fill = c.CapAltitude > 500 ? 0x3070C0 : c.CapAltitude < 50 ? 0xC08030 : 0x40A040;
    marks.AddLandMark(c.CapLatitude, c.CapLongitude, c.CapAltitude, e, 1, c.Capital.Str(), 0, i,
                      clBlack, fill, 9, false, 0, 0);
  }
  Print(ctx, "  %d capitals near the range offered, %d on the map, %d vetoed by OnLandMarkAction\n",
        offered, marks.GetNumLandMarks(), vetoed);

  // 3. Draw them through the calibration: position -> pixel.
  map.SetPixelFormat(pf24bit);
  TCanvas& cv = map.GetCanvas();
  cv.GetFont().SetSize(7);
  for (int i = 1; i <= marks.GetNumLandMarks(); ++i) {
    const TLandMark lm = marks.GetLandMarkData(i);
    int x = 0, y = 0;
    // A position that cannot be converted has no usable pixel, so it gets neither symbol nor
    // label.
    if (!calib.CalcPixelCoords(lm.Latitude, lm.Longitude, x, y)) continue;
    DrawLandMark(cv, lm, x, y);
    // Keeps the label from painting a filled box over the map. DrawLandMark sets the brush again
    // for the next symbol.
    cv.GetBrush().SetStyle(bsClear);
    cv.TextOut(x + 6, y - 6, lm.Identifier.Str());
  }
  ctx.SavePicture(map, "landmarks_europe.png",
                  "European capitals as landmarks on a generated grid map: triangles above 500 m, squares below 50 m");
  Print(ctx, "  wrote landmarks_europe.png (triangles: capitals above 500 m, squares: below 50 m)\n");

  // 4. Landmark file: identifiers and dates are not stored.
  const std::string lmFile = ctx.OutFile("landmarks_europe_marks.xml");
  // The document name given here is used again when loading.
  marks.SaveLandmarks(lmFile, "capitals");
  TGeoMapLandMarks back;
  back.LoadLandMarks(lmFile, "capitals");
  Print(ctx, "  landmarks_europe_marks.xml: %d landmarks read back, first identifier \"%s\" (not stored)\n%s",
        back.GetNumLandMarks(), back.GetLandMarkData(1).Identifier.Str().c_str(),
        FirstLines(lmFile, 6).c_str());
  // Top is larger than Bottom because these are latitudes, which grow northwards, unlike pixel
  // rows.
  TRectDouble alps;
  alps.Left = 5;
  alps.Right = 17;
  alps.Bottom = 44;
  alps.Top = 49;
  // From here on, changes to the list no longer pass through the handler.
  marks.OnLandMarkAction = nullptr;
  // The picture and the landmark file already exist at this point, so they keep the landmarks
  // removed here.
  const int removed = marks.RemoveLandMark(alps, -1);
  Print(ctx, "  RemoveLandMark(area 44..49 N, 5..17 E) removed %d, %d left\n", removed,
        marks.GetNumLandMarks());

  // 5. Symbol repository with a hostile name, two documents in one file.
  TSymbolRepository symbols(nullptr);
  symbols.SetNEntries(3);
  symbols.Clear();
  // s is a working copy; a change reaches the repository through SetValues.
  TSymbol s = symbols.GetValues(1);
  s.Element = lmTriangle;
  // Quotes, ampersand and angle brackets have a meaning in XML, so the name read back shows
  // whether they survive storage.
  s.Name = "Mountain \"high\" & <cold>";
  symbols.SetValues(1, s);
  // s still holds the first symbol, so fields not assigned here carry over to the second one.
  s.Element = lmSquare;
  s.Name = "Harbour";
  s.ColorBG = 0xC08030;
  symbols.SetValues(2, s);
  const std::string symFile = ctx.OutFile("landmarks_symbols.xml");
  symbols.StoreOnFile(symFile, "map symbols");
  TSymbolRepository symBack(nullptr);
  // The document was stored as "map symbols", so this load depends on the name being matched
  // without regard to case.
  symBack.LoadFromFile(symFile, "MAP SYMBOLS");
  Print(ctx, "  landmarks_symbols.xml: %d symbols read back, name 1 \"%s\"\n%s", symBack.GetNumEntries(),
        symBack.GetValues(1).Name.Str().c_str(), FirstLines(symFile, 6).c_str());

  // 6. The calibration file and the exchange formats.
  Print(ctx, "  landmarks_europe.xml:\n%s", FirstLines(ChangeFileExt(base, ".xml"), 10).c_str());
  const std::string points = ctx.OutFile("landmarks_europe.points");
  ExportCalQuadsAsPoints(points, cd, nullptr);
  TCalibData imported;
  ImportCalQuadsFromPoints(points, imported);
  Print(ctx, "  landmarks_europe.points (%d points read back):\n%s", imported.NumCalQuads,
        FirstLines(points, 4).c_str());
  std::istringstream gcp(CalQuadsToGCPList(cd));
  std::string line;
  Print(ctx, "  as a GCPList:\n");
  for (int i = 0; i < 3 && std::getline(gcp, line); ++i) Print(ctx, "    %s\n", line.c_str());

  // 7. A few rows of the country table.
  int high = 1, low = 1;
  // Strict comparisons keep the earliest row when altitudes are equal.
  for (int i = 1; i <= kNumCountries; ++i) {
    if (CountryData[i].CapAltitude > CountryData[high].CapAltitude) high = i;
    if (CountryData[i].CapAltitude < CountryData[low].CapAltitude) low = i;
  }
  Print(ctx, "  CountryData: %d rows; highest capital %s (%s, %d m), lowest %s (%s, %d m)\n",
        kNumCountries, CountryData[high].Capital.Str().c_str(), CountryData[high].Name.Str().c_str(),
        CountryData[high].CapAltitude, CountryData[low].Capital.Str().c_str(),
        CountryData[low].Name.Str().c_str(), CountryData[low].CapAltitude);
  // Fixed row numbers: the table must keep at least 231 rows.
  for (int i : {3, 201, 231}) {
    const TCountryInfo& c = CountryData[i];
    Print(ctx, "    %-12s fips %s iso %s/%s  centre %7.3f %8.3f  %-8s %8.4f %8.4f %5d m\n",
          c.Name.Str().c_str(), c.FIPS.Str().c_str(), c.ISO2.Str().c_str(), c.ISO3.Str().c_str(),
          c.Latitude, c.Longitude, c.Capital.Str().c_str(), c.CapLatitude, c.CapLongitude,
          c.CapAltitude);
  }
}
