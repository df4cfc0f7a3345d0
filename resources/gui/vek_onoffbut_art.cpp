// The pictures of the on/off button: one bitmap per style holding four quadrants (top left on
// and enabled, top right off and enabled, bottom left on and disabled, bottom right off and
// disabled). Pixels of $EBBEEB are transparent. Each style draws its enabled on and off states;
// the disabled row is the same pictures in light grey. Shapes are drawn without smoothing, so
// that no edge pixel mixes with the transparent colour.
#include <algorithm>
#include <cstdint>
#include <span>
#include <functional>
#include <string>

#include "platform/controls/resources.h"
#include "platform/graphics/canvas.h"

namespace vek {
namespace {

// TColor values here are 0xBBGGRR, so 0x0000E0 is red and 0xC04000 is blue. This one reads the
// same with red and blue swapped, so it also matches the pixel words compared in GreyDisabledRow.
const TColor kClear = TColor(0xEBBEEB);
const TColor kGrey = TColor(0x808080);
const TColor kSilver = TColor(0xC0C0C0);
const TColor kDark = TColor(0x404040);

using TStatePainter = std::function<void(TCanvas& C, int32_t W, int32_t H, bool On)>;

// Greys the enabled row into the disabled row: light greys that keep the shapes' shading.
void GreyDisabledRow(TBitmap& b, int32_t qh) {
  // Must equal kClear, so that transparent pixels stay transparent in the disabled row.
  const uint32_t clear = 0xEBBEEB;
  for (int32_t y = 0; y < qh; ++y) {
    const uint32_t* src = b.ScanLine(y);
    uint32_t* dst = b.ScanLine(y + qh);
    for (int32_t x = 0; x < b.GetWidth(); ++x) {
      const uint32_t v = src[x] & 0xFFFFFF;
      if (v == clear) {
        dst[x] = clear;
        continue;
      }
      const uint32_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, bl = v & 0xFF;
      const uint32_t lum = (r * 30 + g * 59 + bl * 11) / 100;
      // Squeezes brightness into 120..230: black gives 120, white 230, and a red of 0xE00000 has
      // lum 67 and gives 148. Three equal channels can't form the transparent colour, so no shaded
      // pixel drops out.
      const uint32_t grey = 120 + lum * 110 / 255;
      dst[x] = (grey << 16) | (grey << 8) | grey;
    }
  }
}

// Registers a painter for a W x H bitmap. Paint works in the coordinates of one quadrant:
// "CHECKBOX" at 32 x 32 is painted as two 16 x 16 pictures. Keep W and H even, or the last column
// or row stays unpainted.
bool RegisterStates(const char* Name, int32_t W, int32_t H, TStatePainter Paint) {
  // Captures by value, because the callback may run after this function and its arguments are
  // gone.
  return RegisterBitmapResource(Name, [=](TBitmap& b) {
    b.SetPixelFormat(pf24bit);
    b.SetSize(W, H);
    TCanvas& c = b.GetCanvas();
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(kClear);
    c.FillRect(Rect(0, 0, W, H));
    const int32_t qw = W / 2, qh = H / 2;
    for (int q = 0; q < 2; ++q) {
      // Restores origin, clip, pen and brush after the pass, so the off state doesn't start from
      // what the on state left behind.
      TCanvasStateSaver saved(c);
      c.SetOrigin(q * qw, 0);
      c.SetClipRect(Rect(0, 0, qw, qh));
      c.GetPen().SetColor(clBlack);
      c.GetBrush().SetColor(clWhite);
      Paint(c, qw, qh, q == 0);
    }
    // Runs after both states are painted, since it derives the lower half from their pixels.
    GreyDisabledRow(b, qh);
  });
}

// A 3 x 5 pixel font for the labels on the pictures.
void PixelText(TCanvas& c, int32_t x, int32_t y, const std::string& text, TColor color) {
  // A glyph is 15 characters, row by row: index i is column i % 3, row i / 3, so index 7 is the
  // centre pixel (1, 2). An unlisted character leaves a blank cell.
  auto glyph = [](char ch) -> const char* {
    switch (ch) {
    case 'O': return "###" "#.#" "#.#" "#.#" "###";
    case 'N': return "#.#" "###" "###" "#.#" "#.#";
    case 'F': return "###" "#.." "##." "#.." "#..";
    case 'U': return "#.#" "#.#" "#.#" "#.#" "###";
    case '1': return ".#." "##." ".#." ".#." "###";
    case '2': return "##." "..#" ".#." "#.." "###";
    case '3': return "##." "..#" ".#." "..#" "##.";
    case '4': return "#.#" "#.#" "###" "..#" "..#";
    case '5': return "###" "#.." "##." "..#" "##.";
    default: return "..." "..." "..." "..." "...";
    }
  };
  for (char ch : text) {
    const char* g = glyph(ch);
    for (int i = 0; i < 15; ++i)
      if (g[i] == '#') c.SetPixels(x + i % 3, y + i / 3, color);
    x += 4;
  }
}
// Leaves out the gap after the last glyph: "ON" is 7 wide and "OFF" 11. Empty text would give -1.
int32_t PixelTextWidth(const std::string& text) { return static_cast<int32_t>(text.size()) * 4 - 1; }

// x2 and y2 lie just outside the shape. One colour for both pen and fill gives a block without a
// visible outline. Pen and brush stay changed for the caller.
void Box(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor pen, TColor fill) {
  c.GetPen().SetColor(pen);
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(fill);
  c.Rectangle(x1, y1, x2, y2);
}

void Disc(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor pen, TColor fill) {
  c.GetPen().SetColor(pen);
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(fill);
  c.Ellipse(x1, y1, x2, y2);
}

// LineTo leaves out its end point, so callers aim one pixel further where that pixel counts. The
// width goes back to 1, so a wide line doesn't thicken later outlines; the colour stays set.
void Line(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color, int32_t width = 1) {
  c.GetPen().SetColor(color);
  c.GetPen().SetWidth(width);
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
  c.GetPen().SetWidth(1);
}

// A raised 3D rectangle (x1..x2-1, y1..y2-1) in face colour.
void Raised(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor face) {
  Box(c, x1, y1, x2, y2, face, face);
  Line(c, x1, y2 - 1, x1, y1, clWhite);
  Line(c, x1, y1, x2 - 1, y1, clWhite);
  Line(c, x2 - 1, y1, x2 - 1, y2 - 1, kDark);
  // Ends at x1 - 1 so that pixel x1 is drawn too, which turns the bottom left corner from white to
  // dark.
  Line(c, x2 - 1, y2 - 1, x1 - 1, y2 - 1, kDark);
}

// A sunken 3D rectangle in fill colour.
void Sunken(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor fill) {
  Box(c, x1, y1, x2, y2, fill, fill);
  Line(c, x1, y2 - 1, x1, y1, kGrey);
  Line(c, x1, y1, x2, y1, kGrey);
  Line(c, x1 + 1, y2 - 2, x1 + 1, y1 + 1, clBlack);
  Line(c, x1 + 1, y1 + 1, x2 - 1, y1 + 1, clBlack);
  // Starts one row down, and the bottom line stops before x1, so the grey edges keep the corners
  // they share with the white ones.
  Line(c, x2 - 1, y1 + 1, x2 - 1, y2 - 1, clWhite);
  Line(c, x2 - 1, y2 - 1, x1, y2 - 1, clWhite);
}

// A round lamp with a dark rim and a highlight.
void Lamp(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor color, TColor rim) {
  Disc(c, x1, y1, x2, y2, rim, color);
  // The highlight sits a quarter of the width in: a lamp 14 wide gets a 3 pixel spot at offset 3,
  // one 11 wide a 2 pixel spot at offset 2.
  const int32_t d = (x2 - x1) / 4;
  Disc(c, x1 + d, y1 + d, x1 + d + std::max(2, d), y1 + d + std::max(2, d), clWhite, clWhite);
}

// A filled arrow in the box (0, 0, s, s) pointing up, turned by quarter turns (0 up, 1 right,
// 2 down, 3 left).
void Arrow(TCanvas& c, int32_t ox, int32_t oy, int32_t s, int32_t turns, TColor fill, TColor pen) {
  const double pts[7][2] = {{0.5, 0.08}, {0.92, 0.5}, {0.66, 0.5}, {0.66, 0.92}, {0.34, 0.92}, {0.34, 0.5}, {0.08, 0.5}};
  TPoint p[7];
  for (int i = 0; i < 7; ++i) {
    double x = pts[i][0], y = pts[i][1];
    for (int t = 0; t < turns; ++t) {
      // A quarter turn clockwise about the centre (0.5, 0.5): the tip (0.5, 0.08) goes to (0.92,
      // 0.5), pointing right, and after three turns to (0.08, 0.5), pointing left.
      const double nx = 1 - y, ny = x;
      x = nx;
      y = ny;
    }
    // Scales by s - 1 so that a fraction of 1 would land on the box's last pixel, then rounds.
    // With s = 25 the upward tip lands at (12, 2) from the box's corner.
    p[i] = TPoint{ox + static_cast<int32_t>(x * (s - 1) + 0.5), oy + static_cast<int32_t>(y * (s - 1) + 0.5)};
  }
  c.GetPen().SetColor(pen);
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(fill);
  c.Polygon(std::span<const TPoint>(p, 7));
}

void Face(TCanvas& c, int32_t W, int32_t H, TColor skin, bool smile) {
  Disc(c, 0, 0, W, H, clBlack, skin);
  Disc(c, W / 4 + 1, H / 4 + 1, W / 4 + 4, H / 4 + 4, clBlack, clBlack);
  Disc(c, W - W / 4 - 4, H / 4 + 1, W - W / 4 - 1, H / 4 + 4, clBlack, clBlack);
  c.GetPen().SetColor(clBlack);
  c.GetPen().SetWidth(2);
  // Arc runs counter-clockwise from its first point to its second. The smile starts at the left,
  // so it passes through the bottom; the other mouth starts at the right and passes over the top
  // of an ellipse that reaches below the picture.
  if (smile) c.Arc(W / 4, H / 4, W - W / 4, H - H / 5, W / 4, H / 2, W - W / 4, H / 2);
  else c.Arc(W / 4, H * 2 / 3, W - W / 4, H + H / 3, W - W / 4, H - H / 5, W / 4, H - H / 5);
  c.GetPen().SetWidth(1);
}

// Rounds a rectangular picture: its corner pixels become transparent.
void ClearCorners(TCanvas& c, int32_t W, int32_t H) {
  // Must follow whatever fills the corners, or they are painted over again.
  for (TPoint p : {TPoint{0, 0}, TPoint{W - 1, 0}, TPoint{0, H - 1}, TPoint{W - 1, H - 1}}) c.SetPixels(p.X, p.Y, kClear);
}

// Slide switches: a sunken track, a raised knob on the on or off end.
void Slide(TCanvas& c, int32_t W, int32_t H, bool On, bool vertical, bool colored) {
  Sunken(c, 0, 0, W, H, kDark);
  ClearCorners(c, W, H);
  const TColor field = On ? TColor(0x00C000) : TColor(0x0000E0);
  if (vertical) {
    // On puts the knob in the upper half and off in the lower; the coloured field or the label
    // goes into the half left free. For 18 x 30, mid is 15 and the knob spans rows 2 to 14 or 15
    // to 28.
    const int32_t mid = H / 2;
    if (colored) Box(c, 2, On ? mid : 2, W - 1, On ? H - 1 : mid, field, field);
    const int32_t y1 = On ? 2 : mid, y2 = On ? mid : H - 1;
    Raised(c, 2, y1, W - 1, y2, kSilver);
    for (int32_t y = y1 + 3; y < y2 - 2; y += 3) Line(c, 4, y, W - 4, y, kGrey);
    if (!colored) {
      const std::string t = On ? "ON" : "OFF";
      // Centres the 5 pixel high text in the free half: with H = 30, "ON" starts at row 20 and
      // "OFF" at row 6.
      const int32_t tx = (W - PixelTextWidth(t)) / 2, ty = On ? mid + (H - mid - 5) / 2 : (mid - 5) / 2 + 1;
      PixelText(c, tx, ty, t, On ? TColor(0x00FF00) : clWhite);
    }
  } else {
    const int32_t mid = W / 2;
    if (colored) Box(c, On ? 2 : mid, 2, On ? mid : W - 1, H - 1, field, field);
    // Lying sideways, the on position is the right: at width 30 the knob takes columns 15 to 28
    // when on and 2 to 14 when off.
    const int32_t x1 = On ? mid : 2, x2 = On ? W - 1 : mid;
    Raised(c, x1, 2, x2, H - 1, kSilver);
    for (int32_t x = x1 + 3; x < x2 - 2; x += 3) Line(c, x, 4, x, H - 4, kGrey);
    if (!colored) {
      const std::string t = On ? "ON" : "OFF";
      const int32_t tx = On ? (mid - PixelTextWidth(t)) / 2 + 1 : mid + (W - mid - PixelTextWidth(t)) / 2;
      PixelText(c, tx, (H - 5) / 2, t, On ? TColor(0x00FF00) : clWhite);
    }
  }
}

// A pedestrian figure in a box of 13 x 19 at (x, y): walking or standing.
void Pedestrian(TCanvas& c, int32_t x, int32_t y, bool walking, TColor color) {
  Disc(c, x + 5, y, x + 9, y + 4, color, color);
  c.GetPen().SetColor(color);
  auto thick = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) { Line(c, x + x1, y + y1, x + x2, y + y2, color, 2); };
  if (walking) {
    thick(7, 5, 6, 11);    // body leaning forward
    thick(7, 6, 11, 9);    // front arm
    thick(7, 6, 3, 10);    // back arm
    thick(6, 11, 10, 18);  // front leg
    thick(6, 11, 2, 18);   // back leg
  } else {
    Box(c, x + 4, y + 5, x + 10, y + 12, color, color);  // body
    thick(4, 6, 3, 12);                                  // arms hanging
    thick(9, 6, 10, 12);
    thick(5, 12, 5, 18);   // legs together
    thick(8, 12, 8, 18);
  }
}

void Bulb(TCanvas& c, int32_t W, int32_t H, bool On) {
  const TColor glass = On ? TColor(0x40F0FF) : TColor(0xC06020);
  // The neck, filament and base are placed from these values, so a change here moves them too. For
  // 39 x 49, gw is 33 and gh is 29.
  const int32_t gw = W - 6, gx = 3, gh = H * 3 / 5;
  Disc(c, gx, 1, gx + gw, 1 + gh, clBlack, glass);
  const int32_t nx1 = W / 2 - gw / 4, nx2 = W / 2 + gw / 4 + 1, ny = gh - 2;
  c.GetPen().SetColor(clBlack);
  c.GetBrush().SetColor(glass);
  // The neck narrows towards the base: for 39 x 49 from columns 8 to 30 at row 21 to columns 11 to
  // 27 at row 35. The solid brush style comes from Disc.
  c.Polygon({{gx + gw / 6, gh * 3 / 4}, {gx + gw - gw / 6 - 1, gh * 3 / 4}, {nx2 - 1, ny + 8}, {nx1, ny + 8}});
  // Paints over the neck's black top edge, so glass and neck look like one piece; the filament has
  // to come after it.
  Box(c, gx + gw / 6 + 1, gh * 3 / 4 - 2, gx + gw - gw / 6 - 1, gh * 3 / 4 + 1, glass, glass);
  // Filament.
  Line(c, W / 2 - 3, gh * 3 / 4, W / 2 - 3, gh / 2, kDark);
  Line(c, W / 2 + 3, gh * 3 / 4, W / 2 + 3, gh / 2, kDark);
  c.GetPen().SetColor(On ? TColor(0x0080FF) : kDark);
  c.MoveTo(W / 2 - 3, gh / 2);
  for (int i = 0; i <= 6; ++i) c.LineTo(W / 2 - 3 + i, gh / 2 + (i % 2 ? -3 : 0));
  // Highlight on the glass.
  Disc(c, gx + gw / 5, gh / 6, gx + gw / 5 + 5, gh / 6 + 7, clWhite, clWhite);
  // Screw base.
  const int32_t by = ny + 8;
  for (int i = 0; i < 4; ++i) Box(c, nx1, by + i * 3, nx2, by + i * 3 + 3, clBlack, i % 2 ? kGrey : kSilver);
  Disc(c, W / 2 - 3, by + 11, W / 2 + 4, H - 1, clBlack, kDark);
}

void Drive(TCanvas& c, int32_t W, int32_t H, bool On, bool fromLeft) {
  const int32_t dx = fromLeft ? W - 30 : 0;
  Raised(c, dx, 2, dx + 30, H - 2, kSilver);
  Box(c, dx + 4, 5, dx + 22, 8, kGrey, kDark);                 // slot
  Disc(c, dx + 23, H - 8, dx + 27, H - 4, clBlack, On ? TColor(0x00FF00) : TColor(0x004000));
  const TColor arrow = On ? TColor(0x00C000) : kGrey;
  // The arrow points right in both cases: from the left edge into the drive, or out of the drive
  // to the right edge. At W = 48 it spans columns 0 to 17 or 31 to 47.
  const int32_t ay = H / 2, ax1 = fromLeft ? 0 : 31, ax2 = fromLeft ? W - 31 : W - 1;
  Box(c, ax1, ay - 2, ax2 - (fromLeft ? 5 : 5), ay + 2, arrow, arrow);
  c.GetPen().SetColor(arrow);
  c.GetBrush().SetColor(arrow);
  if (fromLeft) c.Polygon({{ax2 - 7, ay - 6}, {ax2, ay}, {ax2 - 7, ay + 6}});
  else c.Polygon({{ax2 - 7, ay - 6}, {ax2, ay}, {ax2 - 7, ay + 6}});
}

void UserPicture(TCanvas& c, int32_t W, int32_t H, bool On, int n) {
  // Indexed by n - 1, so n must be 1 to 5; PixelText has digit glyphs for just that range too.
  const TColor colors[] = {TColor(0xC06000), TColor(0x00A000), TColor(0x0080FF), TColor(0xA000A0), TColor(0x909000)};
  c.GetPen().SetColor(clBlack);
  c.GetBrush().SetColor(On ? colors[n - 1] : kSilver);
  c.RoundRect(0, 0, W, H, 8, 8);
  const std::string t = "U" + std::to_string(n);
  PixelText(c, (W - PixelTextWidth(t)) / 2, (H - 5) / 2, t, On ? clWhite : kDark);
}

// Initialising this array registers the pictures. It stands after the colour constants because
// objects in one source file are initialised in order.
const bool kArt[] = {
    RegisterStates("CHECKBOX", 32, 32, [](TCanvas& c, int32_t, int32_t, bool On) {
      Sunken(c, 1, 1, 15, 15, clWhite);
      if (On) {
        c.GetPen().SetColor(clBlack);
        for (int i = 0; i < 3; ++i) c.Polyline({{4, 7 + i}, {6, 9 + i}, {11, 4 + i}, {12, 3 + i}});
      }
    }),
    RegisterStates("RADIOBUT", 28, 28, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Disc(c, 0, 0, W, H, kGrey, clWhite);
      c.GetPen().SetColor(clBlack);
      // Counter-clockwise from the upper right over the top to the lower left: black on the upper
      // left half, then silver on the rest, which makes the disc look sunken.
      c.Arc(1, 1, W - 1, H - 1, W - 2, 1, 1, H - 2);
      c.GetPen().SetColor(kSilver);
      c.Arc(1, 1, W - 1, H - 1, 1, H - 2, W - 2, 1);
      if (On) Disc(c, 4, 4, W - 4, H - 4, clBlack, clBlack);
    }),
    RegisterStates("SLIDETOPBOT", 36, 60, [](TCanvas& c, int32_t W, int32_t H, bool On) { Slide(c, W, H, On, true, false); }),
    RegisterStates("SLIDELFTRGT", 60, 36, [](TCanvas& c, int32_t W, int32_t H, bool On) { Slide(c, W, H, On, false, false); }),
    RegisterStates("COLSLIDETB", 36, 60, [](TCanvas& c, int32_t W, int32_t H, bool On) { Slide(c, W, H, On, true, true); }),
    RegisterStates("COLSLIDELR", 60, 36, [](TCanvas& c, int32_t W, int32_t H, bool On) { Slide(c, W, H, On, false, true); }),
    RegisterStates("LEDREDGREEN", 28, 28, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Lamp(c, 0, 0, W, H, On ? TColor(0x00E000) : TColor(0x0000E0), On ? TColor(0x004000) : TColor(0x000050));
    }),
    RegisterStates("ARROWTR", 50, 50, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Disc(c, 0, 0, W, H, TColor(0x400000), TColor(0xC04000));
      Arrow(c, 4, 4, W - 8, On ? 0 : 1, clWhite, clWhite);
    }),
    RegisterStates("ARROWUD", 50, 50, [](TCanvas& c, int32_t W, int32_t, bool On) {
      Arrow(c, 0, 0, W, On ? 0 : 2, On ? TColor(0x00B000) : TColor(0x0000D0), clBlack);
    }),
    RegisterStates("ARROWLR", 50, 50, [](TCanvas& c, int32_t W, int32_t, bool On) {
      Arrow(c, 0, 0, W, On ? 3 : 1, On ? TColor(0x00B000) : TColor(0x0000D0), clBlack);
    }),
    RegisterStates("TRAFFICLGT", 62, 62, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      c.GetPen().SetColor(clBlack);
      c.GetBrush().SetColor(TColor(0x202020));
      c.RoundRect(0, 0, W, H, 8, 8);
      Disc(c, 3, 3, W - 3, H - 3, kGrey, clBlack);
      Pedestrian(c, (W - 13) / 2, (H - 19) / 2, On, On ? TColor(0x40FF40) : TColor(0x3030FF));
    }),
    RegisterStates("BEVELEDLED", 34, 34, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Disc(c, 0, 0, W, H, kGrey, kSilver);
      c.GetPen().SetColor(clWhite);
      c.GetPen().SetWidth(2);
      // White on the upper left and dark on the lower right, the reverse of "RADIOBUT", gives a
      // raised ring.
      c.Arc(1, 1, W - 1, H - 1, W - 2, 1, 1, H - 2);
      c.GetPen().SetColor(kDark);
      c.Arc(1, 1, W - 1, H - 1, 1, H - 2, W - 2, 1);
      // Back to 1 before Lamp, whose rim would otherwise be 2 pixels wide.
      c.GetPen().SetWidth(1);
      Lamp(c, 3, 3, W - 3, H - 3, On ? TColor(0x00E000) : TColor(0x0000E0), clBlack);
    }),
    RegisterStates("SMILEYS", 36, 36, [](TCanvas& c, int32_t W, int32_t H, bool On) { Face(c, W, H, TColor(0x00E0FF), On); }),
    RegisterStates("SMILEYRG", 36, 36, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Face(c, W, H, On ? TColor(0x00D000) : TColor(0x2020F0), On);
    }),
    RegisterStates("BULB", 78, 98, [](TCanvas& c, int32_t W, int32_t H, bool On) { Bulb(c, W, H, On); }),
    RegisterStates("BUTLAMP", 98, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) {
      Box(c, 0, 0, W, H, clBlack, clBlack);
      Raised(c, 1, 1, W - 1, H - 1, kSilver);
      // The lamp is H - 8 across; at H = 24 it ends at column 20, and the label starts clear of it
      // at 26.
      Lamp(c, 5, 4, 5 + H - 8, H - 4, On ? TColor(0x00FFFF) : TColor(0x004060), kDark);
      PixelText(c, H + 2, (H - 5) / 2, On ? "ON" : "OFF", clBlack);
      ClearCorners(c, W, H);
    }),
    RegisterStates("HDLEFT", 96, 32, [](TCanvas& c, int32_t W, int32_t H, bool On) { Drive(c, W, H, On, true); }),
    RegisterStates("HDRIGHT", 96, 32, [](TCanvas& c, int32_t W, int32_t H, bool On) { Drive(c, W, H, On, false); }),
    RegisterStates("USER1", 48, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) { UserPicture(c, W, H, On, 1); }),
    RegisterStates("USER2", 48, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) { UserPicture(c, W, H, On, 2); }),
    RegisterStates("USER3", 48, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) { UserPicture(c, W, H, On, 3); }),
    RegisterStates("USER4", 48, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) { UserPicture(c, W, H, On, 4); }),
    RegisterStates("USER5", 48, 48, [](TCanvas& c, int32_t W, int32_t H, bool On) { UserPicture(c, W, H, On, 5); }),
};

} // namespace
} // namespace vek
