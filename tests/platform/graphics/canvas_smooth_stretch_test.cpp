// The smooth stretch (smHalftone) against a straightforward reference computed in doubles:
// the area average when a picture shrinks, bilinear interpolation between pixel centres when
// it grows, edges clamped to the picture. Odd sizes, clipped and mirrored destinations, tap
// counts of every kernel path, and the palette copies that need no colour search.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/testsupport/pixels.h"

using namespace vek;
using vek::test::Blank;
using vek::test::ChannelDifference;
using vek::test::Px;

namespace {

// A picture of noise, so that every tap weighs in.
void Noise(TBitmap& b, int32_t w, int32_t h, uint32_t seed) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(w, h);
  std::mt19937 rng(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.ScanLine(y)[x] = rng() & 0xFFFFFF;
}

// Source pixels and weights of destination index i along one axis.
std::vector<std::pair<int32_t, double>> Weights(int32_t i, int32_t dstLen, int32_t srcLen) {
  std::vector<std::pair<int32_t, double>> w;
  double s = double(srcLen) / dstLen;
  if (s > 1) {
    double a = i * s, b = a + s;
    for (int32_t j = 0; j < srcLen; ++j) {
      double overlap = std::min<double>(b, j + 1) - std::max<double>(a, j);
      if (overlap > 0) w.push_back({j, overlap / s});
    }
  } else {
    double c = (i + 0.5) * s - 0.5, f = c - std::floor(c);
    int32_t j0 = int32_t(std::floor(c));
    w.push_back({std::clamp(j0, 0, srcLen - 1), 1 - f});
    w.push_back({std::clamp(j0 + 1, 0, srcLen - 1), f});
  }
  return w;
}

// The whole picture stretched onto the rectangle (x, y, w, h) of a target (negative w or h
// mirror); the reference colour at target pixel (tx, ty).
TColor Reference(const TBitmap& src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t tx, int32_t ty) {
  int32_t left = w < 0 ? x + w + 1 : x, top = h < 0 ? y + h + 1 : y;
  int32_t aw = std::abs(w), ah = std::abs(h);
  int32_t i = tx - left, k = ty - top;
  if (w < 0) i = aw - 1 - i;
  if (h < 0) k = ah - 1 - k;
  double acc[3] = {0, 0, 0};
  for (auto [sy, wy] : Weights(k, ah, src.GetHeight()))
    for (auto [sx, wx] : Weights(i, aw, src.GetWidth())) {
      TColor c = Px(src, sx, sy);
      acc[0] += wx * wy * GetRValue(c);
      acc[1] += wx * wy * GetGValue(c);
      acc[2] += wx * wy * GetBValue(c);
    }
  auto ch = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  return RGB(ch(acc[0]), ch(acc[1]), ch(acc[2]));
}


} // namespace

TEST(SmoothStretch, MatchesTheAreaAverageAndBilinearReference) {
  struct Case {
    int32_t srcW, srcH;
    int32_t x, y, w, h;  // destination rectangle on the target; negative extents mirror
    int32_t targetW, targetH;
  } cases[] = {
      {9, 7, 0, 0, 4, 3, 4, 3},        // shrink, odd sizes
      {16, 12, 0, 0, 12, 9, 12, 9},    // 0.75: two and three taps
      {5, 3, 0, 0, 11, 7, 11, 7},      // grow, odd sizes
      {13, 5, 0, 0, 6, 9, 6, 9},       // shrink across, grow down
      {7, 7, 0, 0, 7, 3, 7, 3},        // one axis unscaled
      {1, 1, 0, 0, 5, 4, 5, 4},        // a single pixel grows
      {2, 2, 0, 0, 1, 1, 1, 1},        // four pixels to one
      {10, 8, -3, -2, 15, 12, 9, 7},   // grown, clipped on all sides
      {40, 30, 0, 0, 3, 2, 3, 2},      // many taps per pixel
      {5, 200, 0, 0, 3, 4, 3, 4},      // fifty source rows per destination row, added one by one
      {3, 3, 0, 0, 2, 2, 2, 2},        // three taps from a three-pixel source
      {12, 9, 8, -1, -9, 7, 9, 6},     // mirrored across, clipped
      {6, 10, 0, 6, 5, -7, 5, 6},      // mirrored down, shrunk across
      {30, 20, -5, -3, 20, 13, 9, 8},  // a view of a shrunk picture, as a map shows it
  };
  for (const Case& k : cases)
    for (TPixelFormat f : {pf24bit, pf32bit}) {
      TBitmap src, dst;
      Noise(src, k.srcW, k.srcH, uint32_t(k.srcW * 31 + k.srcH));
      Blank(dst, k.targetW, k.targetH, f, clFuchsia);
      dst.GetCanvas().SetStretchMode(smHalftone);
      dst.GetCanvas().StretchDraw(Bounds(k.x, k.y, k.w, k.h), src);
      int32_t left = k.w < 0 ? k.x + k.w + 1 : k.x, top = k.h < 0 ? k.y + k.h + 1 : k.y;
      int worst = 0;
      for (int32_t ty = 0; ty < k.targetH; ++ty)
        for (int32_t tx = 0; tx < k.targetW; ++tx) {
          bool inside = tx >= left && tx < left + std::abs(k.w) && ty >= top && ty < top + std::abs(k.h);
          if (!inside) {
            EXPECT_EQ(Px(dst, tx, ty), clFuchsia) << tx << "," << ty;
            continue;
          }
          worst = std::max(worst, ChannelDifference(Px(dst, tx, ty), Reference(src, k.x, k.y, k.w, k.h, tx, ty)));
        }
      EXPECT_LE(worst, 1) << k.srcW << "x" << k.srcH << " onto " << k.w << "x" << k.h << " format " << int(f);
    }
}

TEST(SmoothStretch, ExactCasesHoldToTheLevel) {
  // Halving averages 2 x 2 blocks; a plain picture stays plain at any scale.
  TBitmap src, dst;
  Blank(src, 4, 2, pf24bit, clBlack);
  src.GetCanvas().SetPixels(0, 0, RGB(200, 0, 0));
  src.GetCanvas().SetPixels(1, 1, RGB(0, 100, 0));
  src.GetCanvas().SetPixels(3, 0, RGB(0, 0, 255));
  Blank(dst, 2, 1);
  dst.GetCanvas().SetStretchMode(smHalftone);
  dst.GetCanvas().StretchDraw(Rect(0, 0, 2, 1), src);
  EXPECT_EQ(Px(dst, 0, 0), RGB(50, 25, 0));
  EXPECT_EQ(Px(dst, 1, 0), RGB(0, 0, 64));
  const TColor plain = RGB(13, 200, 77);
  for (TSize size : {TSize{37, 5}, TSize{3, 41}, TSize{1, 1}}) {
    Blank(src, 11, 9, pf24bit, plain);
    Blank(dst, size.cx, size.cy);
    dst.GetCanvas().SetStretchMode(smHalftone);
    dst.GetCanvas().StretchDraw(Rect(0, 0, size.cx, size.cy), src);
    EXPECT_EQ(vek::test::CountIf(dst, [&](TColor c) { return c == plain; }), size.cx * size.cy);
  }
}

TEST(SmoothStretch, PaletteTargetsAndTransparencyTakeTheAverage) {
  TBitmap src;
  Noise(src, 9, 6, 5);
  TBitmap full, pal;
  Blank(full, 7, 11, pf24bit);
  Blank(pal, 7, 11, pf8bit);
  for (TBitmap* b : {&full, &pal}) {
    b->GetCanvas().SetStretchMode(smHalftone);
    b->GetCanvas().StretchDraw(Rect(0, 0, 7, 11), src);
  }
  for (int32_t y = 0; y < 11; ++y)
    for (int32_t x = 0; x < 7; ++x) EXPECT_EQ(Px(pal, x, y), pal.QuantizeColor(Px(full, x, y))) << x << "," << y;
  // A transparent picture leaves the target where the nearest source pixel is the key.
  TBitmap sprite, dst;
  Blank(sprite, 4, 4, pf24bit, clLime);
  sprite.GetCanvas().GetBrush().SetColor(clNavy);
  sprite.GetCanvas().FillRect(Rect(1, 1, 3, 3));
  sprite.SetTransparentColor(clLime);
  sprite.SetTransparent(true);
  Blank(dst, 8, 8, pf24bit, clRed);
  dst.GetCanvas().SetStretchMode(smHalftone);
  dst.GetCanvas().StretchDraw(Rect(0, 0, 8, 8), sprite);
  EXPECT_EQ(vek::test::BoundsOf(dst, [](TColor c) { return c != clRed; }), Rect(2, 2, 6, 6));
  EXPECT_EQ(Px(dst, 3, 3), clNavy);
}

TEST(PaletteCopies, EqualPalettesCopyTheirPixelsAndOthersFindTheNearestEntry) {
  TBitmap src(5, 4, pf8bit);
  const std::vector<TColor>& pal = src.GetPalette();
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) src.GetCanvas().SetPixels(x, y, pal[size_t(y * 5 + x) * 12]);
  TBitmap same(5, 4, pf8bit);
  same.GetCanvas().Draw(0, 0, src);
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(std::vector<uint8_t>(same.IndexLine(y), same.IndexLine(y) + 5),
                                            std::vector<uint8_t>(src.IndexLine(y), src.IndexLine(y) + 5));
  // A target of its own palette (greys) quantises each pixel to it.
  std::vector<TColor> greys;
  for (int k = 0; k < 256; ++k) greys.push_back(RGB(uint8_t(k), uint8_t(k), uint8_t(k)));
  TBitmap grey(5, 4, pf8bit);
  grey.SetPalette(greys);
  grey.GetCanvas().Draw(0, 0, src);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(Px(grey, x, y), grey.QuantizeColor(Px(src, x, y)));
}

TEST(PaletteCopies, IndicesSurviveCopiesAndFilesWhereThePaletteRepeatsAColour) {
  // Entries 1 and 2 are both red: only the indices tell the pixels apart.
  TBitmap src(6, 3, pf8bit);
  src.SetPalette({clWhite, clRed, clRed, clBlue});
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x) src.IndexLine(y)[x] = uint8_t((x + y) % 4);
  auto indices = [](const TBitmap& b) {
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < b.GetHeight(); ++y) v.insert(v.end(), b.IndexLine(y), b.IndexLine(y) + b.GetWidth());
    return v;
  };
  TBitmap copied(6, 3, pf8bit);
  copied.SetPalette(src.GetPalette());
  copied.GetCanvas().Draw(0, 0, src);
  EXPECT_EQ(indices(copied), indices(src));
  TBitmap part(6, 3, pf8bit);  // a part of the rows, and a nearest-pixel stretch of one palette
  part.SetPalette(src.GetPalette());
  part.GetCanvas().CopyRect(Rect(1, 0, 5, 3), src.GetCanvas(), Rect(1, 0, 5, 3));
  EXPECT_EQ(part.IndexLine(1)[2], src.IndexLine(1)[2]);
  part.GetCanvas().StretchDraw(Rect(0, 0, 12, 6), src);
  EXPECT_EQ(part.IndexLine(0)[2], src.IndexLine(0)[1]);
  TBitmap loaded;
  std::vector<uint8_t> file = src.SaveToBMPBytes();
  loaded.LoadFromBytes(file.data(), file.size());
  EXPECT_EQ(loaded.GetPixelFormat(), pf8bit);
  EXPECT_EQ(indices(loaded), indices(src));
  // Rows of either kind are asked for by their own accessor; ReadLine reads any as colours.
  EXPECT_THROW(src.ScanLine(0), EInvalidOperation);
  EXPECT_THROW(TBitmap(2, 2).IndexLine(0), EInvalidOperation);
  EXPECT_THROW(src.IndexLine(3), ERangeError);
  std::vector<uint32_t> words(6);
  src.ReadLine(0, words.data());
  EXPECT_EQ(words, (std::vector<uint32_t>{0xFFFFFF, 0xFF0000, 0xFF0000, 0x0000FF, 0xFFFFFF, 0xFF0000}));
  // Indices written beyond a small palette read masked and are masked by Requantize.
  TBitmap mono(2, 1, pf1bit);
  mono.IndexLine(0)[0] = 3;
  EXPECT_EQ(Px(mono, 0, 0), clWhite);
  mono.Requantize();
  EXPECT_EQ(mono.IndexLine(0)[0], 1);
}

TEST(PaletteCopies, TheColourLookUpFollowsPaletteChanges) {
  // The bitmap keeps its look-up between fills; a new palette must replace it.
  TBitmap b(4, 1, pf8bit);
  b.GetCanvas().GetBrush().SetColor(clRed);
  b.GetCanvas().FillRect(Rect(0, 0, 4, 1));
  EXPECT_EQ(Px(b, 0, 0), clRed);
  b.SetPalette({clBlack, clWhite, RGB(200, 40, 40)});
  b.GetCanvas().FillRect(Rect(0, 0, 4, 1));
  EXPECT_EQ(Px(b, 3, 0), RGB(200, 40, 40));
  b.SetPixelFormat(pf4bit);
  b.GetCanvas().FillRect(Rect(0, 0, 4, 1));
  EXPECT_EQ(Px(b, 1, 0), b.QuantizeColor(clRed));
  EXPECT_EQ(b.QuantizeColor(clRed), clRed);  // red is one of the 16 colours
  // The nearest entry of many colours, against a plain search over the default palette.
  TBitmap p8(1, 1, pf8bit);
  std::mt19937 rng(9);
  for (int n = 0; n < 2000; ++n) {
    TColor c = TColor(rng() & 0xFFFFFF);
    TColor best = clBlack;
    int bestD = 1 << 30;
    for (TColor e : p8.GetPalette()) {
      int dr = GetRValue(e) - GetRValue(c), dg = GetGValue(e) - GetGValue(c), db = GetBValue(e) - GetBValue(c);
      int d = dr * dr + dg * dg + db * db;
      if (d < bestD) bestD = d, best = e;
    }
    ASSERT_EQ(p8.QuantizeColor(c), best) << std::hex << c;
  }
}
