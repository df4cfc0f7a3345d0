// Picture files and scaling as the map control and the thumbnails use them: a real photograph
// (the xplanet earth map) sized from its header before it is loaded under a pixel limit, a
// map view smoothly shrunk at 0.75 and a detail smoothly enlarged (each beside the nearest-pixel
// version, with its time), thumbnails, the photo in a 256-colour palette, a CMYK JPEG, and a tiny
// file that declares a huge picture.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gallery.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg.h"

using namespace vek;

namespace {

const char* KindName(TImageFileKind k) {
  switch (k) {
    case ifBMP: return "BMP";
    case ifPNG: return "PNG";
    case ifJPEG: return "JPEG";
    default: return "unknown";
  }
}

// Milliseconds per call of f, best of a few rounds.
template <class F>
double BestMs(F&& f, int calls = 10) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / calls;
    best = std::min(best, ms);
  }
  return best;
}

void Label(TCanvas& c, int x, int y, const std::string& text) {
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetName("Arial");
  c.GetFont().SetSize(10);
  c.GetFont().SetColor(clBlack);
  c.TextOut(x, y, text);
  c.GetBrush().SetStyle(bsSolid);
}

char Fixed[64];
const char* Ms(double v) {
  std::snprintf(Fixed, sizeof Fixed, "%.2f ms", v);
  return Fixed;
}

const char* Us(double ms) {
  std::snprintf(Fixed, sizeof Fixed, "%.1f us", ms * 1000);
  return Fixed;
}

} // namespace

GALLERY_SECTION(9, ShowPictures, "Graphics: picture files and smooth scaling") {
  const std::string photoFile = "/usr/share/xplanet/images/earth.jpg";
  TImageInfo info;
  if (!TBitmap::ReadImageInfo(photoFile, info)) {
    ctx.Out << photoFile << " is missing (package xplanet-images); section skipped\n";
    return;
  }
  ctx.Out << photoFile << ": " << KindName(info.Kind) << " " << info.Width << " x " << info.Height << ", "
          << info.Components << " channels" << (info.Interlaced ? ", progressive" : "") << ", read from the header\n";
  // The map control's rule: at most 3 000 000 pixels, decided before decoding.
  const int64_t mapLimit = 3000000;
  ctx.Out << "  " << info.Pixels() << " pixels: " << (info.Pixels() <= mapLimit ? "within" : "over")
          << " the map control's limit of " << mapLimit << "\n";
  TBitmap photo;
  photo.SetMaxLoadPixels(mapLimit);
  photo.LoadFromFile(photoFile);

  // A 1000 x 700 view of the photo at 0.75 magnification, nearest and smooth (area average).
  const int viewW = 1000, viewH = 700;
  const int scaledW = photo.GetWidth() * 3 / 4, scaledH = photo.GetHeight() * 3 / 4;
  const int ox = (scaledW - viewW) / 2, oy = (scaledH - viewH) / 2 + 40;
  TBitmap view(viewW, viewH);
  TCanvas& vc = view.GetCanvas();
  double ms[2];
  for (TStretchMode mode : {smNearest, smHalftone}) {
    vc.SetStretchMode(mode);
    ms[mode == smHalftone] = BestMs([&] { vc.StretchDraw(Bounds(-ox, -oy, scaledW, scaledH), photo); });
  }
  ctx.Out << "  1000 x 700 view at 0.75: nearest " << Ms(ms[0]);
  ctx.Out << ", smooth (area average) " << Ms(ms[1]) << " per picture\n";
  // The picture: the smooth view with a nearest strip on its left third for comparison.
  TBitmap nearest(viewW, viewH);
  nearest.GetCanvas().SetStretchMode(smNearest);
  nearest.GetCanvas().StretchDraw(Bounds(-ox, -oy, scaledW, scaledH), photo);
  TBitmap sheetDown(viewW, viewH + 24);
  TCanvas& sd = sheetDown.GetCanvas();
  sd.Draw(0, 24, view);
  sd.CopyRect(Rect(0, 24, viewW / 3, viewH + 24), nearest.GetCanvas(), Rect(0, 0, viewW / 3, viewH));
  sd.GetPen().SetColor(clRed);
  sd.MoveTo(viewW / 3, 24);
  sd.LineTo(viewW / 3, viewH + 24);
  std::string text = "0.75 view, left third nearest, rest smooth (area average, ";
  Label(sd, 6, 4, text + Ms(ms[1]) + " per 1000 x 700 picture)");
  ctx.SavePicture(sheetDown, "pictures_view_075.png", "Earth photo, 1000 x 700 view at 0.75: nearest (left) and area average");
  // The difference up close: the same 130 x 90 piece of both views (the eastern Mediterranean), three times.
  TBitmap close(2 * 390 + 30, 270 + 34);
  TCanvas& cc = close.GetCanvas();
  const TRect piece = Bounds(560, 130, 130, 90);
  cc.CopyRect(Bounds(10, 28, 390, 270), nearest.GetCanvas(), piece);
  cc.CopyRect(Bounds(420, 28, 390, 270), view.GetCanvas(), piece);
  Label(cc, 10, 6, "a piece of the 0.75 view, 3 x: nearest");
  Label(cc, 420, 6, "area average");
  ctx.SavePicture(close, "pictures_view_075_detail.png", "A piece of both views three times enlarged: nearest drops source pixels, the average weighs every one");

  // A 300 x 256 detail (western Europe) enlarged to 600 x 512, nearest and bilinear.
  TBitmap detail(300, 256);
  detail.GetCanvas().CopyRect(Rect(0, 0, 300, 256), photo.GetCanvas(), Bounds(900, 150, 300, 256));
  TBitmap up[2] = {TBitmap(600, 512), TBitmap(600, 512)};
  double upMs[2];
  for (int k = 0; k < 2; ++k) {
    TCanvas& uc = up[k].GetCanvas();
    uc.SetStretchMode(k ? smHalftone : smNearest);
    upMs[k] = BestMs([&] { uc.StretchDraw(Rect(0, 0, 600, 512), detail); }, 20);
  }
  ctx.Out << "  300 x 256 to 600 x 512: nearest " << Ms(upMs[0]);
  ctx.Out << ", smooth (bilinear) " << Ms(upMs[1]) << " per picture\n";
  TBitmap sheetUp(1210, 540);
  TCanvas& su = sheetUp.GetCanvas();
  su.Draw(0, 28, up[0]);
  su.Draw(610, 28, up[1]);
  Label(su, 6, 6, "300 x 256 enlarged to 600 x 512: nearest");
  Label(su, 616, 6, std::string("bilinear, ") + Ms(upMs[1]));
  ctx.SavePicture(sheetUp, "pictures_enlarged.png", "A detail enlarged twice: nearest (left) and bilinear (right)");

  // Thumbnails of the whole photo: area averages of 12.8 and 25.6 source pixels a side.
  TBitmap thumbs(260 + 80 + 30, 140);
  TCanvas& tc = thumbs.GetCanvas();
  tc.SetStretchMode(smHalftone);
  tc.StretchDraw(Bounds(10, 30, 160, 80), photo);
  tc.StretchDraw(Bounds(190, 30, 80, 40), photo);
  tc.SetStretchMode(smNearest);
  tc.StretchDraw(Bounds(190, 80, 80, 40), photo);
  Label(tc, 10, 6, "thumbnails: 160 x 80, 80 x 40 smooth / nearest");
  ctx.SavePicture(thumbs, "pictures_thumbnails.png", "Thumbnails by area average (nearest below, for comparison)");

  // The photo in 256 colours. A palette bitmap keeps one index byte per pixel: a copy onto a
  // bitmap of the same palette moves bytes, a fill stores a byte, and a BMP file keeps the indices.
  TBitmap indexed(600, 300, pf8bit);
  indexed.GetCanvas().SetStretchMode(smHalftone);
  indexed.GetCanvas().StretchDraw(Rect(0, 0, 600, 300), photo);
  TBitmap twin(600, 300, pf8bit);
  const double copyMs = BestMs([&] { twin.GetCanvas().Draw(0, 0, indexed); }, 200);
  TCanvas& fc = twin.GetCanvas();
  const double fillMs = BestMs([&] {
    for (int i = 0; i < 100; ++i) {
      fc.GetBrush().SetColor(indexed.GetPalette()[size_t(i * 37 % 256)]);
      fc.FillRect(Bounds(i * 5, 200 + i % 7 * 10, 40, 30));
    }
  }, 20);
  const std::vector<uint8_t> bmpFile = indexed.SaveToBMPBytes();
  TBitmap reloaded;
  reloaded.LoadFromBytes(bmpFile.data(), bmpFile.size());
  int64_t sameIndices = 0;
  for (int32_t y = 0; y < indexed.GetHeight(); ++y)
    for (int32_t x = 0; x < indexed.GetWidth(); ++x) sameIndices += reloaded.IndexLine(y)[x] == indexed.IndexLine(y)[x];
  ctx.Out << "  600 x 300 in the 256-colour palette: copy onto the same palette " << Us(copyMs);
  ctx.Out << ", 100 fills of 40 x 30 " << Us(fillMs) << "; as an 8-bit BMP of " << bmpFile.size() << " bytes, " << sameIndices << " of "
          << indexed.GetWidth() * indexed.GetHeight() << " indices read back equal\n";
  TBitmap sheet8(2 * 600 + 30, 300 + 34);
  TCanvas& s8 = sheet8.GetCanvas();
  s8.SetStretchMode(smHalftone);
  s8.StretchDraw(Bounds(10, 28, 600, 300), photo);
  s8.Draw(620, 28, reloaded);
  Label(s8, 10, 6, "24-bit, area average");
  Label(s8, 620, 6, "8-bit palette (6 x 6 x 6 cube, greys), read back from its BMP file");
  ctx.SavePicture(sheet8, "pictures_palette.png", "The photo in true colour and in the 256-colour palette after a BMP round trip");

  // A CMYK JPEG (written by ImageMagick, inverted ink as most such files) beside its RGB twin.
  const std::string seeds = std::string(VEK_SOURCE_DIR) + "/fuzz/corpus/fuzz_jpeg/";
  TBitmap cmyk, rgb;
  TImageInfo cmykInfo;
  if (TBitmap::ReadImageInfo(seeds + "im_cmyk.jpg", cmykInfo)) {
    cmyk.LoadFromFile(seeds + "im_cmyk.jpg");
    rgb.LoadFromFile(seeds + "im_baseline.jpg");
    TBitmap pair(2 * 8 * cmyk.GetWidth() + 30, 8 * cmyk.GetHeight() + 34);
    TCanvas& pc = pair.GetCanvas();
    pc.StretchDraw(Bounds(10, 28, 8 * rgb.GetWidth(), 8 * rgb.GetHeight()), rgb);
    pc.StretchDraw(Bounds(20 + 8 * rgb.GetWidth(), 28, 8 * cmyk.GetWidth(), 8 * cmyk.GetHeight()), cmyk);
    Label(pc, 10, 6, "RGB JPEG / the same scene as a CMYK JPEG");
    ctx.Out << "  im_cmyk.jpg: " << cmykInfo.Components << " channels, loaded as RGB\n";
    ctx.SavePicture(pair, "pictures_cmyk.png", "A CMYK JPEG (right) shows the colours of its RGB twin (left), 8 x");
  }

  // A 66-byte run-length BMP that declares 8192 x 8192 pixels: refused before allocating.
  std::vector<uint8_t> tiny{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0,
                            1, 0, 8, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 255, 0, 10, 1, 0, 1};
  TImageInfo tinyInfo;
  TBitmap::ReadImageInfo(tiny.data(), tiny.size(), tinyInfo);
  ctx.Out << "  a " << tiny.size() << "-byte RLE BMP declaring " << tinyInfo.Width << " x " << tinyInfo.Height
          << " pixels: ";
  try {
    TBitmap refused;
    refused.LoadFromBytes(tiny.data(), tiny.size());
    ctx.Out << "loaded (unexpected)\n";
  } catch (const EInvalidGraphic& e) {
    ctx.Out << e.what() << "\n";
  }
}
