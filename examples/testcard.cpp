// Renders a test card of the graphics layer into a PNG file:
//   testcard out.png
// Lines, shapes, pen modes, text in several faces and angles, and a generated photo-like
// JPEG stretched with both stretch modes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg.h"

namespace testcard {

using namespace vek;

// A landscape: sky gradient, sun, two hills and a lake, with a little noise so that it
// compresses like a photograph.
inline std::vector<uint8_t> MakePhotoJpeg(int w, int h) {
  TBitmap b(w, h);
  // A fixed seed gives the same noise on every run, so two cards can be compared.
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      // The unsigned product wraps modulo 2^32. The low bits of such a generator repeat quickly,
      // so bits 16 and up are used, giving noise from -6 to 6.
      int noise = int((seed >> 16) % 13) - 6;
      double fy = double(y) / h, fx = double(x) / w;
      // Both are heights as fractions measured from the top: hill1 stays within about 0.50 to
      // 0.66, hill2 within 0.64 to 0.80, and hill2 is the lower edge in every column.
      double hill1 = 0.62 - 0.12 * std::sin(fx * 3.1 + 0.4), hill2 = 0.72 - 0.08 * std::cos(fx * 5.0);
      double sun = std::hypot(fx - 0.72, fy - 0.22);
      int r, g, bl;
      // The nearest layer is tested first, so each branch can assume that nothing before it covers
      // the pixel. Moving the sky up would hide the rest.
      if (fy > 0.85) {  // lake reflecting the sky
        r = 40 + int(60 * (fy - 0.85) / 0.15); g = 90 + int(40 * std::sin(fx * 40)); bl = 170;
      } else if (fy > hill2) {
        r = 50; g = 120 + int(50 * (1 - fy)); bl = 40;
      } else if (fy > hill1) {
        r = 90; g = 140; bl = 70;
      } else if (sun < 0.07) {
        r = 255; g = 230; bl = 120;
      } else {
        r = int(110 + 120 * fy); g = int(160 + 70 * fy); bl = 240;
      }
      // One noise value serves all three channels, so it shifts brightness rather than hue. The
      // clamp keeps a channel inside its byte: the sun's red of 255 plus 6 would otherwise carry
      // out of its eight bits.
      auto c = [&](int v) { return uint32_t(std::min(255, std::max(0, v + noise))); };
      row[x] = (c(r) << 16) | (c(g) << 8) | c(bl);
    }
  }
  TJPEGImage j;
  j.Assign(b);
  j.SetCompressionQuality(80);
  return j.SaveToBytes();
}

// Sets each text attribute it depends on, because the canvas keeps whatever the previous section
// chose. The caller gets the canvas back with a clear brush and this font.
inline void Caption(TCanvas& c, int x, int y, const std::string& s) {
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetName("Tahoma");
  c.GetFont().SetSize(8);
  c.GetFont().SetStyle({});
  c.GetFont().SetEscapement(0);
  c.GetFont().SetQuality(fqDefault);
  c.GetFont().SetColor(clBlack);
  c.TextOut(x, y, s);
}

// Sizes the card itself, so the caller may pass an empty bitmap. The sections share one canvas and
// its pen, brush, font and modes, so a setting changed in one must be put back before the next
// relies on it.
inline void Render(TBitmap& card) {
  const int W = 800, H = 600;
  card.SetPixelFormat(pf24bit);
  card.SetSize(W, H);
  TCanvas& c = card.GetCanvas();
  c.GetBrush().SetColor(clBtnFace);
  c.FillRect(Rect(0, 0, W, H));
  c.GetPen().SetColor(clBlack);
  c.GetBrush().SetStyle(bsClear);
  c.Rectangle(0, 0, W, H);

  // Colour bars of the VGA palette.
  for (int i = 0; i < 16; ++i) {
    c.GetBrush().SetColor(VgaPalette[i]);
    // Bars are 30 pixels wide: the first spans x 10 to 40, the last 460 to 490, just short of the
    // caption at 500.
    c.FillRect(Rect(10 + i * 30, 10, 40 + i * 30, 40));
  }
  Caption(c, 500, 18, "VGA palette, system colours:");
  const TColor sys[] = {clBtnShadow, clBtnHighlight, clHighlight, clInfoBk, clActiveCaption, clWindow};
  for (int i = 0; i < 6; ++i) {
    c.GetPen().SetColor(clBlack);
    c.GetBrush().SetColor(sys[i]);
    c.Rectangle(660 + i * 22, 12, 680 + i * 22, 38);
  }

  // Line fan: every line covers its start, not its end.
  Caption(c, 10, 50, "Line fan, pen widths, patterns");
  for (int a = 0; a < 360; a += 10) {
    double r = a * M_PI / 180;
    c.GetPen().SetColor(a % 30 == 0 ? clRed : clNavy);
    c.MoveTo(90, 140);
    // Canvas y grows downwards, so the sine is subtracted. Rounding matters: 70 * sin(30 degrees)
    // can come out just under 35, and a plain cast would make it 34.
    c.LineTo(90 + int(std::lround(70 * std::cos(r))), 140 - int(std::lround(70 * std::sin(r))));
  }
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
  c.GetBrush().SetStyle(bsClear);
  for (int i = 0; i < 5; ++i) {
    c.GetPen().SetStyle(styles[i]);
    c.GetPen().SetColor(clBlack);
    c.MoveTo(180, 80 + i * 10);
    c.LineTo(330, 80 + i * 10);
  }
  // Without this the width samples and all later outlines would keep the dash-dot-dot style.
  c.GetPen().SetStyle(psSolid);
  for (int w = 1; w <= 6; ++w) {
    c.GetPen().SetWidth(w);
    c.GetPen().SetColor(clTeal);
    c.MoveTo(180 + (w - 1) * 25, 200);
    c.LineTo(200 + (w - 1) * 25, 140);
  }
  c.GetPen().SetWidth(1);

  // Shapes with pen outline and brush fill.
  Caption(c, 350, 50, "Rectangle, RoundRect, Ellipse, Pie, Chord, Arc, Polygon");
  c.GetPen().SetColor(clBlack);
  c.GetBrush().SetColor(clYellow);
  c.Rectangle(350, 70, 410, 120);
  c.GetBrush().SetColor(clAqua);
  c.RoundRect(420, 70, 480, 120, 20, 20);
  c.GetBrush().SetColor(clLime);
  c.Ellipse(490, 70, 560, 120);
  c.GetBrush().SetColor(clFuchsia);
  c.Pie(570, 70, 630, 130, 630, 100, 600, 70);  // right to top: a quarter
  c.GetBrush().SetColor(RGB(255, 160, 60));
  c.Chord(640, 70, 700, 130, 700, 100, 640, 100);  // upper half
  c.GetPen().SetWidth(3);
  c.GetPen().SetColor(clBlue);
  c.Arc(710, 70, 780, 130, 710, 100, 780, 100);  // left to right, counter-clockwise: lower half
  c.GetPen().SetWidth(1);
  c.GetPen().SetColor(clBlack);
  std::vector<TPoint> star;
  for (int k = 0; k < 5; ++k) {
    // Steps of 144 degrees join every second corner of a pentagon, so the edges cross. The first
    // point is the top, (400, 145), the second (376, 217).
    double r = (90 + k * 144) * M_PI / 180;
    star.push_back({400 + int(std::lround(40 * std::cos(r))), 185 - int(std::lround(40 * std::sin(r)))});
  }
  c.GetBrush().SetColor(clRed);
  c.Polygon(star);  // alternate: the centre stays empty
  c.SetPolyFillMode(pfmWinding);
  for (TPoint& p : star) p.X += 100;
  c.Polygon(star);  // winding: filled
  // Back to the alternate rule, as the fill mode outlives the polygon.
  c.SetPolyFillMode(pfmAlternate);
  c.GetBrush().SetColor(clNavy);
  c.GetBrush().SetStyle(bsDiagCross);
  c.Rectangle(600, 145, 680, 225);
  c.GetBrush().SetStyle(bsSolid);
  // Small shapes at the pixel level.
  for (int s = 1; s <= 9; ++s) {
    c.GetBrush().SetColor(clWhite);
    c.Ellipse(690 + (s - 1) * 10, 150, 690 + (s - 1) * 10 + s, 150 + s);
    c.Rectangle(690 + (s - 1) * 10, 170, 690 + (s - 1) * 10 + s, 170 + s);
  }

  // Pen modes: XOR cross-hair drawn twice restores, NOT inverts.
  Caption(c, 10, 230, "Pen modes: xor, not, mask, merge");
  c.GetBrush().SetColor(RGB(200, 80, 40));
  c.FillRect(Rect(10, 250, 170, 330));
  const TPenMode modes[] = {pmXor, pmNot, pmMask, pmMerge};
  for (int i = 0; i < 4; ++i) {
    // Each stroke combines with the block's (200, 80, 40): xor gives (200, 152, 215), mask (0, 64,
    // 40) and merge (200, 216, 255). Not ignores the pen colour and gives (55, 175, 215).
    c.GetPen().SetMode(modes[i]);
    c.GetPen().SetWidth(8);
    c.GetPen().SetColor(RGB(0, 200, 255));
    c.MoveTo(25 + i * 40, 255);
    c.LineTo(25 + i * 40, 325);
  }
  c.GetPen().SetWidth(1);
  c.GetPen().SetMode(pmXor);
  // Xor with white inverts every bit, so passes one and three invert the row and pass two restores
  // it.
  c.GetPen().SetColor(clWhite);
  for (int pass = 0; pass < 3; ++pass) {  // odd count: the last one stays
    c.MoveTo(10, 290);
    c.LineTo(170, 290);
  }
  // Left in xor mode, the pen would mix every later outline with what lies under it.
  c.GetPen().SetMode(pmCopy);
  c.GetPen().SetColor(clBlack);

  // Text in several faces and angles.
  Caption(c, 200, 230, "Text: faces, styles, angles, antialiasing, Windows-1252");
  struct Face { const char* name; int size; TFontStyles style; TFontQuality q; } faces[] = {
      {"MS Sans Serif", 8, {}, fqDefault},  {"Arial", 12, {fsBold}, fqDefault},
      {"Times New Roman", 14, {fsItalic}, fqAntialiased}, {"Courier New", 11, {fsUnderline}, fqDefault},
      {"Tahoma", 10, {fsStrikeOut}, fqAntialiased}};
  int ty = 250;
  for (const Face& f : faces) {
    c.GetFont().SetName(f.name);
    c.GetFont().SetSize(f.size);
    c.GetFont().SetStyle(f.style);
    c.GetFont().SetQuality(f.q);
    c.GetFont().SetColor(clNavy);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(clWhite);
    // The escapes are Windows-1252 bytes: euro sign, three accented letters, curly quotes. A hex
    // escape swallows every hex digit after it, so the word after \x93 must not begin with a to f
    // or a digit.
    std::string s = std::string(f.name) + " " + std::to_string(f.size) + " \x80 \xE9\xE8\xFC \x93quoted\x94";
    c.TextOut(200, ty, s);
    // Advancing by the measured height keeps lines of different faces and sizes from overlapping.
    ty += c.TextHeight(s) + 4;
  }
  c.GetFont().SetName("Arial");
  c.GetFont().SetSize(10);
  c.GetFont().SetStyle({});
  c.GetFont().SetQuality(fqAntialiased);
  c.GetBrush().SetStyle(bsClear);
  for (int a = 0; a < 360; a += 45) {
    // Angles are in tenths of a degree, so 45 becomes 450. All eight texts start at (640, 330),
    // and their leading blanks keep the letters off that shared point.
    c.GetFont().SetEscapement(a * 10);
    c.GetFont().SetOrientation(a * 10);
    c.GetFont().SetColor(a == 0 ? clRed : clBlack);
    c.TextOut(640, 330, "  angle " + std::to_string(a));
  }
  c.GetFont().SetEscapement(0);
  c.GetPen().SetColor(clRed);
  c.Ellipse(637, 327, 644, 334);

  // The photo: decoded from JPEG, stretched nearest (left) and averaged (right).
  Caption(c, 10, 410, "JPEG photo 320 x 200, stretched: nearest / averaging, mirrored");
  std::vector<uint8_t> jpeg = MakePhotoJpeg(320, 200);
  TJPEGImage photo;
  // The photo is encoded and then decoded again, so this section exercises both directions of the
  // JPEG code.
  photo.LoadFromBytes(jpeg.data(), jpeg.size());
  TBitmap pic;
  pic.Assign(photo);
  c.SetStretchMode(smNearest);
  c.StretchDraw(Rect(10, 430, 90, 480), pic);       // shrunk 4x
  c.StretchDraw(Rect(100, 430, 340, 590), pic);     // enlarged
  c.SetStretchMode(smHalftone);
  c.StretchDraw(Rect(350, 430, 430, 480), pic);
  c.StretchDraw(Rect(440, 430, 680, 590), pic);
  // The negative width makes the picture run leftwards from x = 789, which mirrors it. It still
  // uses the halftone mode set above.
  StretchBlt(c, 789, 430, -100, 60, pic.GetCanvas(), 0, 0, 320, 200, cmSrcCopy);  // mirrored
  c.SetStretchMode(smNearest);
  c.GetPen().SetColor(clBlack);
  c.GetBrush().SetStyle(bsClear);
  // The frames lie one pixel outside the small pictures, and the clear brush keeps them from
  // painting over the photo.
  c.Rectangle(9, 429, 91, 481);
  c.Rectangle(349, 429, 431, 481);

  // Transparent Draw: a sprite whose magenta is left out.
  TBitmap sprite(40, 40);
  sprite.GetCanvas().GetBrush().SetColor(clFuchsia);
  sprite.GetCanvas().FillRect(Rect(0, 0, 40, 40));
  sprite.GetCanvas().GetBrush().SetColor(clYellow);
  sprite.GetCanvas().GetPen().SetColor(clMaroon);
  // The face stays two pixels inside the sprite, so the corners keep the magenta that the
  // transparent draw leaves out.
  sprite.GetCanvas().Ellipse(2, 2, 38, 38);
  sprite.GetCanvas().GetBrush().SetColor(clBlack);
  sprite.GetCanvas().Ellipse(12, 12, 17, 18);
  sprite.GetCanvas().Ellipse(23, 12, 28, 18);
  sprite.GetCanvas().Arc(10, 10, 30, 30, 10, 22, 30, 22);
  sprite.SetTransparent(true);
  c.Draw(700, 520, sprite);
  c.Draw(740, 540, sprite);
  Caption(c, 700, 500, "Transparent Draw");
}

} // namespace testcard

#ifndef VEK_TESTCARD_NO_MAIN
// Defining VEK_TESTCARD_NO_MAIN drops this function, so a program with its own main can include
// the file and call Render. Exit codes are 2 for a missing argument, 1 for an exception and 0 on
// success.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: testcard out.png\n");
    return 2;
  }
  try {
    vek::TBitmap card;
    testcard::Render(card);
    card.SaveToPNG(argv[1]);
    // The path is printed only once saving has returned without an exception.
    std::printf("%s\n", argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "testcard: %s\n", e.what());
    return 1;
  }
  return 0;
}
#endif
