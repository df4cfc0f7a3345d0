// The support layer: the numeric and text helpers every package leans on, the tag reader, and
// the frames and markers that controls draw with.
#include <cmath>
#include <string>

#include "gallery.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font.h"
#include "platform/graphics/pen.h"
#include "platform/rtl/format.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"
#include "support/vek_base.h"
#include "support/vek_math.h"

namespace {

// Paints the sheet on a local bitmap and hands it to the context to save. The sizes derive from
// the cell constants: 8 * 44 + 8 = 360 pixels wide and 7 * 44 + 70 + 16 = 394 high, so a marker
// count above 56 needs more rows.
void DrawMarkerSheet(gallery::Context& ctx) {
  using namespace vek;
  // 52 markers in an 8 x 7 grid of 44-pixel cells, then the six frame styles below.
  const int cell = 44, cols = 8, rows = 7, frameH = 70;
  const int w = cols * cell + 8, h = rows * cell + frameH + 16;
  TBitmap bmp(w, h);
  TCanvas& c = bmp.GetCanvas();
  c.GetBrush().SetColor(clBtnFace);
  c.FillRect({0, 0, w, h});
  c.GetFont().SetName("Arial");
  c.GetFont().SetSize(7);
  // Cleared only after FillRect has used the solid brush for the background; the labels are then
  // written without a box behind them.
  c.GetBrush().SetStyle(bsClear);
  for (int m = 0; m < NumMarkers; ++m) {
    // Column and row come from the remainder and quotient: marker 51 lands in column 3, row 6, at
    // x = 136, y = 268.
    const int x = 4 + (m % cols) * cell, y = 4 + (m / cols) * cell;
    c.GetPen().SetColor(clGray);
    DrawRectangle(c, x + 2, y + 2, x + cell - 3, y + cell - 3);
    c.GetPen().SetColor(m % 2 ? clNavy : clMaroon);
    // Raised 4 pixels above the cell's centre to leave room for the number below.
    DrawMarkOnCanvas(c, m, x + cell / 2, y + cell / 2 - 4);
    const std::string label = std::to_string(m);
    c.GetFont().SetColor(clBlack);
    c.TextOut(x + cell / 2 - c.TextWidth(label) / 2, y + cell - 16, label);
  }
  const char* names[] = {"fsNone", "fsSingle", "fsLowered", "fsRaised", "fsEtched", "fsEmbossed"};
  // Six frames share the width inside the margins: 352 / 6 = 58, so the last one ends at x = 348.
  const int fw = (w - 8) / 6;
  for (int s = 0; s < 6; ++s) {
    const int x = 4 + s * fw, y = rows * cell + 10;
    // The loop index is passed as the frame style itself, so the order of names must follow the
    // style values.
    DrawFrame(c, s, x + 3, y, x + fw - 4, y + frameH - 8, clWhite, 0xC0C0C0, 0x808080, clBlack, clBlue);
    c.TextOut(x + fw / 2 - c.TextWidth(names[s]) / 2, y + frameH / 2 - 10, names[s]);
  }
  ctx.SavePicture(bmp, "support_markers_frames.png", "The 52 markers and the six frame styles of the support layer");
}

} // namespace

// Runs the helpers one after another on small fixed data and prints what they return, ending with
// the marker sheet. The fit, the array and the stream are locals that carry state from call to
// call, so their statements depend on order.
GALLERY_SECTION(2, ShowSupport, "Support layer: geometry, fitting, tables, tags, markers") {
  using namespace vek;
  const double kEarthKm = 6371.0;
  ctx.Out << "Great-circle distances on a sphere of " << kEarthKm << " km:\n";
  struct City {
    const char* name;
    double lat, lon;
  };
  const City vienna{"Vienna", 48.2082, 16.3738}, newYork{"New York", 40.7128, -74.0060},
      sydney{"Sydney", -33.8688, 151.2093};
  // The first pair names its type so that the two plain braced ones can convert to it.
  for (auto [a, b] : {std::pair{vienna, newYork}, {vienna, sydney}, {newYork, sydney}})
    ctx.Out << "  " << a.name << " - " << b.name << ": "
            << Format("%.1f", SphereGreatCircleDist(kEarthKm, a.lat, a.lon, b.lat, b.lon)) << " km\n";

  ctx.Out << "Vienna's latitude " << vienna.lat << " in the three angle forms: ";
  // The degree text arrives in code page 1252 and is converted for the UTF-8 output. In minutes
  // and seconds 48.2082 is 48 degrees, 12 minutes, 29.52 seconds.
  for (TDegreeFormat f : {dtDecDeg, dtDegMin, dtDegMinSec}) ctx.Out << Cp1252ToUtf8(DegreeToStr(vienna.lat, f, 2)) << "   ";
  ctx.Out << "\n";

  // A thermocouple-like calibration: voltage (mV) against temperature, fitted by a parabola.
  TCurveFit fit;
  const double temp[] = {0, 100, 200, 300, 400, 500};
  const double mv[] = {0.000, 4.096, 8.138, 12.209, 16.397, 20.644};
  // The points must be entered before either fit is calculated; both fits then use the same six.
  for (int i = 0; i < 6; ++i) fit.EnterStatValue(temp[i], mv[i]);
  double k0, k1, k2, q, k, d, ql;
  fit.CalcParabolFit(k0, k1, k2, q);
  fit.CalcLinFit(k, d, ql);
  // The sign of d is printed apart from its magnitude, so an offset of about -0.0522 reads "-
  // 0.0522" rather than "+ -0.0522".
  ctx.Out << "Curve fit of 6 calibration points (mV over deg C):\n"
          << "  line     U = " << Format("%.6f", k) << " * t " << (d < 0 ? "- " : "+ ") << Format("%.4f", std::fabs(d))
          << "   rms residual "
          << Format("%.4f", ql) << " mV\n"
          << "  parabola U = " << Format("%.4f", k0) << " + " << Format("%.6f", k1) << " * t + "
          << Format("%.3e", k2) << " * t^2   rms residual " << Format("%.4f", q) << " mV\n";

  TStringArray cities(2, 0);
  const std::pair<const char*, const char*> data[] = {
      {"Graz", "291072"}, {"Wien", "1982097"}, {"linz", "210165"}, {"Salzburg", "157245"}, {"Innsbruck", "132493"}};
  for (const auto& [name, pop] : data) {
    // Rows count from 1, so inserting at count + 1 appends, and the count read afterwards is
    // already the new row's index.
    cities.InsertRow(cities.GetNrOfRows() + 1);
    cities.SetString(1, cities.GetNrOfRows(), name);
    cities.SetString(2, cities.GetNrOfRows(), pop);
  }
  // Captures the array by reference, so each call lists the order left by the latest sort.
  auto list = [&](const char* title) {
    ctx.Out << "  " << title << ":";
    for (int r = 1; r <= cities.GetNrOfRows(); ++r)
      ctx.Out << " " << cities.GetString(1, r) << " (" << cities.GetString(2, r) << ")";
    ctx.Out << "\n";
  };
  ctx.Out << "A string array of Austrian cities:\n";
  // Ignoring case puts linz between Innsbruck and Salzburg; a plain byte comparison would put it
  // last.
  cities.Sort(1, -1, true);
  list("by name, ignoring case");
  // Compared as numbers, 1982097 comes first; compared as text, 291072 would.
  cities.Sort(2, -1, false);
  list("by population (numeric), descending");

  TStringStream doc("<geomap>\n<corners>\n(48.2,16.3) (47.0,15.4) \n</corners>\n"
                    "<landmark lat=\"47.07\" caption=\"Graz > Linz\" />\n</geomap>\n");
  // The reader's result indexes this table, so the order matters: the loop below stops at index 4,
  // the last entry, and that number must move if tags are added.
  const char* tags[] = {"geomap", "/geomap", "corners", "landmark", "invalidtag"};
  ctx.Out << "Tags read from a small map document:\n";
  for (;;) {
    // Fresh strings each round keep one tag's text out of the next; the position in the document
    // is carried by the stream.
    std::string attrs, content;
    const int ix = ReadNextTagInStream(doc, tags, attrs, content);
    ctx.Out << "  " << tags[ix] << (attrs.empty() ? "" : "  [" + attrs + "]")
            << (Trim(content).empty() ? "" : "  content: " + Trim(content)) << "\n";
    if (ix == 4) break;
  }
  ctx.Out << "A generated password of 12 characters: " << InventPassword(12) << "\n";
  DrawMarkerSheet(ctx);
}
