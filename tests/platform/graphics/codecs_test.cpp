// Picture files: round trips in every format, the JPEG fixture, and hostile input.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/testsupport/pixels.h"
#include "platform/graphics/jpeg.h"
#include "platform/rtl/stream.h"

using namespace vek;
using vek::test::Blank;
using vek::test::Pixels;
using vek::test::Px;

namespace {

// A scene with colours that every format has to quantise.
void DrawScene(TBitmap& b, TPixelFormat f) {
  // The odd width makes the BMP codec pad its rows: 23 pixels at 24 bits are 69 bytes, stored as
  // 72, and at 1 bit they take 4 bytes.
  Blank(b, 23, 17, f);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(RGB(200, 30, 90));
  c.Rectangle(1, 1, 12, 9);
  c.GetBrush().SetColor(RGB(20, 160, 230));
  c.Ellipse(8, 5, 22, 16);
  c.GetPen().SetColor(RGB(90, 250, 10));
  c.MoveTo(0, 16);
  c.LineTo(22, 0);
  c.GetBrush().SetColor(RGB(255, 240, 130));
  c.Pie(2, 9, 10, 17, 10, 13, 6, 9);
  // The clear style goes last among the brush settings, because SetColor turns a clear brush solid
  // again.
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetColor(clNavy);
  c.TextOut(12, 1, "Ab");
}

// A file that cannot be opened gives an empty vector, not an error, so the size is checked before
// the bytes are indexed.
std::vector<uint8_t> ReadAll(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const TPixelFormat kFormats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit};

} // namespace

TEST(PixelFormats, SameSceneQuantisedPerFormat) {
  // Every format holds the true-colour scene's pixels quantised to what it can store.
  TBitmap ref;
  // A 24-bit bitmap keeps all 8 bits of each channel, so quantising its pixels gives the value
  // expected in the coarser formats.
  DrawScene(ref, pf24bit);
  for (TPixelFormat f : kFormats) {
    TBitmap b;
    DrawScene(b, f);
    for (int y = 0; y < b.GetHeight(); ++y)
      for (int x = 0; x < b.GetWidth(); ++x)
        ASSERT_EQ(Px(b, x, y), b.QuantizeColor(Px(ref, x, y))) << int(f) << " at " << x << "," << y;
    // Shape geometry is the same in every format: the line's end pixel is untouched everywhere.
    EXPECT_EQ(Px(b, 22, 0), b.QuantizeColor(clWhite));
  }
}

TEST(PixelFormats, QuantisationRules) {
  TBitmap b(1, 1, pf15bit);
  // 0x87 keeps its top five bits, 16, and widens to 16 * 8 + 16 / 4 = 132 = 0x84; 0x45 keeps 8 and
  // becomes 64 + 2 = 0x42.
  EXPECT_EQ(b.QuantizeColor(RGB(0x87, 0x45, 0xFF)), RGB(0x84, 0x42, 0xFF));  // 5 bits, widened by replication
  EXPECT_EQ(b.QuantizeColor(clWhite), clWhite);
  EXPECT_EQ(b.QuantizeColor(RGB(7, 7, 7)), clBlack);
  b.SetPixelFormat(pf16bit);
  // Green gives 0x45 >> 2 = 17, widened to 17 * 4 + 17 / 16 = 69 = 0x45, so this value survives
  // where 5 bits lost it.
  EXPECT_EQ(b.QuantizeColor(RGB(0x87, 0x45, 0xFF)), RGB(0x84, 0x45, 0xFF));  // green keeps 6 bits
  b.SetPixelFormat(pf1bit);
  EXPECT_EQ(b.QuantizeColor(RGB(128, 128, 127)), clWhite);  // nearer to white
  EXPECT_EQ(b.QuantizeColor(RGB(127, 127, 128)), clBlack);
  b.SetPixelFormat(pf4bit);
  EXPECT_EQ(b.GetPalette().size(), 16u);
  EXPECT_EQ(b.QuantizeColor(RGB(250, 10, 5)), clRed);
  EXPECT_EQ(b.QuantizeColor(RGB(190, 190, 200)), clSilver);
  // A system colour is resolved first: clBtnFace stands for 0xC0C0C0, which is clSilver in the
  // 16-colour palette.
  EXPECT_EQ(b.QuantizeColor(clBtnFace), clSilver);
  b.SetPixelFormat(pf8bit);
  EXPECT_EQ(b.QuantizeColor(RGB(51, 102, 204)), RGB(51, 102, 204));  // on the colour cube
  EXPECT_EQ(b.QuantizeColor(RGB(128, 128, 128)), clGray);
  // Changing the format quantises what is there.
  TBitmap c(2, 1, pf24bit);
  c.GetCanvas().SetPixels(0, 0, RGB(0x87, 0x45, 0xFF));
  c.SetPixelFormat(pf15bit);
  EXPECT_EQ(Px(c, 0, 0), RGB(0x84, 0x42, 0xFF));
}

TEST(Bmp, RoundTripInEveryFormat) {
  for (TPixelFormat f : kFormats) {
    TBitmap b;
    DrawScene(b, f);
    std::vector<uint8_t> bytes = b.SaveToBMPBytes();
    TBitmap back;
    // The format has to come from the file, as back never had it set. The pixels are compared with
    // those b stores, already quantised, so nothing more may be lost.
    back.LoadFromBytes(bytes.data(), bytes.size());
    EXPECT_EQ(back.GetPixelFormat(), f);
    EXPECT_EQ(back.GetWidth(), 23);
    EXPECT_EQ(back.GetHeight(), 17);
    EXPECT_EQ(Pixels(back), Pixels(b)) << int(f);
  }
}

TEST(Bmp, FourBitFileWrittenAndReadBack) {
  std::string name = testing::TempDir() + "/vek_four_bit.bmp";
  TBitmap b;
  DrawScene(b, pf4bit);
  b.SaveToFile(name);
  std::vector<uint8_t> raw = ReadAll(name);
  ASSERT_GT(raw.size(), 54u);
  EXPECT_EQ(raw[28], 4);                           // bits per pixel
  // The offset field has four bytes, lowest first; 118 fits in the lowest, so one byte is enough
  // to check.
  EXPECT_EQ(raw[10], 14 + 40 + 16 * 4);            // pixel data after 16 palette entries
  EXPECT_EQ(raw[54 + 4 * 9 + 2], 0xFF);            // palette entry 9 is red (B, G, R, 0)
  TBitmap back;
  back.LoadFromFile(name);
  EXPECT_EQ(back.GetPixelFormat(), pf4bit);
  EXPECT_EQ(back.GetPalette(), b.GetPalette());
  EXPECT_EQ(Pixels(back), Pixels(b));
  std::remove(name.c_str());
}

TEST(Bmp, TopDownAndRle8) {
  // 2 x 2, 24 bits, top-down (negative height): first row in the file is the top row.
  std::vector<uint8_t> td = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
                             0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0};
  td.resize(54, 0);
  // A row has 2 * 3 = 6 bytes and two of padding, each pixel in the order B, G, R; the two rows of
  // 8 bring the file to the 70 bytes its header names.
  uint8_t rows[] = {0, 0, 255, 0, 255, 0, 0, 0, /* top: red, green */ 255, 0, 0, 0, 0, 0, 0, 0 /* blue, black */};
  td.insert(td.end(), rows, rows + sizeof rows);
  TBitmap b;
  b.LoadFromBytes(td.data(), td.size());
  EXPECT_EQ(Px(b, 0, 0), clRed);
  EXPECT_EQ(Px(b, 1, 0), clLime);
  EXPECT_EQ(Px(b, 0, 1), clBlue);

  // 4 x 2 RLE8 with a two-entry palette (black, white): bottom row "run of 4 white",
  // top row "absolute 0,1,0,1".
  std::vector<uint8_t> rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0,
                              0, 1, 0, 8, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  rle.resize(14 + 40, 0);
  rle[46] = 2;  // colours used
  uint8_t pal[] = {0, 0, 0, 0, 255, 255, 255, 0};
  rle.insert(rle.end(), pal, pal + 8);
  // 4, 1 is a run of four pixels of entry 1; 0, 0 ends the row; 0, 4 announces four literal
  // entries, 0, 1, 0, 1; and the last 0, 1 ends the bitmap. An even literal count needs no padding
  // byte.
  uint8_t data[] = {4, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1};
  rle.insert(rle.end(), data, data + sizeof data);
  b.LoadFromBytes(rle.data(), rle.size());
  EXPECT_EQ(b.GetPixelFormat(), pf8bit);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(b, x, 1), clWhite);
  EXPECT_EQ(Px(b, 0, 0), clBlack);
  EXPECT_EQ(Px(b, 1, 0), clWhite);
  EXPECT_EQ(Px(b, 3, 0), clWhite);
}

TEST(Png, RoundTrip) {
  TBitmap b;
  DrawScene(b, pf24bit);
  std::string name = testing::TempDir() + "/vek_round.png";
  b.SaveToPNG(name);
  TBitmap back;
  back.LoadFromFile(name);  // recognised by its signature
  EXPECT_EQ(back.GetPixelFormat(), pf24bit);
  EXPECT_EQ(Pixels(back), Pixels(b));
  std::remove(name.c_str());
}

TEST(Jpeg, RoundTripAndFixture) {
  TBitmap b;
  Blank(b, 40, 30);
  // The largest values are 39 * 6 = 234 and 29 * 8 = 232, so the ramps do not wrap and stay
  // smooth, which JPEG keeps with little loss.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) b.GetCanvas().SetPixels(x, y, RGB(uint8_t(x * 6), uint8_t(y * 8), 100));
  TJPEGImage j;
  j.Assign(b);
  j.SetCompressionQuality(95);
  std::vector<uint8_t> bytes = j.SaveToBytes();
  TJPEGImage back;
  back.LoadFromBytes(bytes.data(), bytes.size());
  ASSERT_EQ(back.GetWidth(), 40);
  ASSERT_EQ(back.GetHeight(), 30);
  TBitmap shown;
  shown.Assign(back);
  int worst = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      TColor a = Px(b, x, y), c = Px(shown, x, y);
      worst = std::max({worst, std::abs(GetRValue(a) - GetRValue(c)), std::abs(GetGValue(a) - GetGValue(c)),
                        std::abs(GetBValue(a) - GetBValue(c))});
    }
  EXPECT_LE(worst, 12);

  // The fixture was written by this encoder: a 64 x 48 gradient with a white disc in the middle.
  TBitmap photo;
  photo.LoadFromFile(std::string(VEK_TEST_DATA) + "/graphics/photo.jpg");
  ASSERT_EQ(photo.GetWidth(), 64);
  ASSERT_EQ(photo.GetHeight(), 48);
  TColor corner = Px(photo, 4, 4), centre = Px(photo, 32, 24);
  EXPECT_NEAR(GetRValue(corner), 16, 16);
  EXPECT_NEAR(GetGValue(corner), 20, 16);
  EXPECT_NEAR(GetBValue(corner), 128, 16);
  EXPECT_GT(GetRValue(centre), 235);
  EXPECT_GT(GetBValue(centre), 235);
}

TEST(BadInput, MalformedPicturesRaiseAndLeaveTheBitmapAlone) {
  TBitmap src;
  DrawScene(src, pf8bit);
  // The source has 8 bits while the targets below have 24, so a load that gives up halfway after
  // switching the format would show.
  std::vector<uint8_t> bmp = src.SaveToBMPBytes(), png = src.SaveToPNGBytes();
  TJPEGImage j;
  j.Assign(src);
  std::vector<uint8_t> jpg = j.SaveToBytes();

  std::vector<std::pair<std::string, std::vector<uint8_t>>> bad;
  for (auto* f : {&bmp, &png, &jpg}) {
    const char* kind = f == &bmp ? "bmp" : f == &png ? "png" : "jpg";
    // The cuts fall in the first bytes, a little further on, in the middle and near the end.
    // Losing 16 bytes costs a PNG its 12-byte IEND chunk and the last 4 bytes of the chunk before
    // it.
    for (size_t cut : {size_t(3), size_t(20), f->size() / 2, f->size() - 16})
      bad.push_back({std::string(kind) + " cut at " + std::to_string(cut), std::vector<uint8_t>(f->begin(), f->begin() + long(cut))});
  }
  std::vector<uint8_t> huge = bmp;  // claims 100000 x 100000 pixels
  // 0x000186A0 is 100000, lowest byte first: the width lies at offset 18 and the height at 22.
  // Their product, ten thousand million, does not fit in 32 bits.
  huge[18] = 0xA0; huge[19] = 0x86; huge[20] = 0x01; huge[21] = 0;
  huge[22] = 0xA0; huge[23] = 0x86; huge[24] = 0x01; huge[25] = 0;
  bad.push_back({"bmp with a huge size", huge});
  std::vector<uint8_t> bits = bmp;
  bits[28] = 7;  // no such bit count
  bad.push_back({"bmp with 7 bits", bits});
  std::vector<uint8_t> offset = bmp;
  offset[10] = 0xFF; offset[11] = 0xFF; offset[12] = 0xFF; offset[13] = 0x7F;
  bad.push_back({"bmp with pixel data beyond the end", offset});
  std::vector<uint8_t> crc = png;
  crc[png.size() / 2] ^= 0x55;
  bad.push_back({"png with a damaged chunk", crc});
  std::vector<uint8_t> text = png;  // a text chunk after the header declaring 2 GB
  const uint8_t chunk[] = {0x7F, 0xFF, 0xFF, 0x00, 't', 'E', 'X', 't', 'a', 'b', 'c'};
  // 33 is the 8-byte signature and the 25-byte IHDR chunk: 4 of length, 4 of type, 13 of data and
  // 4 of CRC.
  text.insert(text.begin() + 33, std::begin(chunk), std::end(chunk));
  bad.push_back({"png with a chunk longer than the file", text});
  std::vector<uint8_t> garbage(64, 0x42);
  bad.push_back({"garbage", garbage});
  bad.push_back({"empty", {}});

  for (const auto& [what, bytes] : bad) {
    TBitmap b;
    DrawScene(b, pf24bit);
    std::vector<uint32_t> before = Pixels(b);
    EXPECT_THROW(b.LoadFromBytes(bytes.data(), bytes.size()), EInvalidGraphic) << what;
    EXPECT_EQ(b.GetWidth(), 23) << what;
    EXPECT_EQ(b.GetPixelFormat(), pf24bit) << what;
    EXPECT_EQ(Pixels(b), before) << what;
  }
  try {  // refused before the decoder allocates the declared length
    TBitmap().LoadFromBytes(text.data(), text.size());
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    // The text of the message proves which check refused the file; another EInvalidGraphic, such
    // as one for a bad CRC, would not do.
    EXPECT_NE(std::string(e.what()).find("chunk runs past the end"), std::string::npos) << e.what();
  }
  TJPEGImage image;
  EXPECT_THROW(image.LoadFromBytes(jpg.data(), jpg.size() - 10), EInvalidGraphic);
  EXPECT_TRUE(image.Empty());
  try {
    image.LoadFromBytes(jpg.data(), 100);
    FAIL() << "no exception";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.what()).find("JPEG"), std::string::npos);
  }
  TBitmap b;
  EXPECT_THROW(b.LoadFromFile(testing::TempDir() + "/no/such/file.bmp"), EInOutError);
}

namespace {
// False means the name is unknown, which LoadFromResourceName turns into EResNotFound. The 3 x 2
// size lets the test see that dest was filled.
bool FakeLoader(const std::string& name, TBitmap& dest) {
  if (name != "CHECKMARK") return false;
  dest.SetSize(3, 2);
  return true;
}
} // namespace

TEST(Bitmaps, SizeTransparencyAssignAndResources) {
  TBitmap b(4, 3);
  b.GetCanvas().SetPixels(1, 1, clRed);
  int changes = 0;
  b.OnChange = [&](TBitmap*) { ++changes; };
  // Going from 4 x 3 to 6 x 2 cuts off row 2 and adds columns 4 and 5; both dimensions change in
  // one call, so there is one event.
  b.SetSize(6, 2);  // kept pixels stay, new ones are white
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Px(b, 1, 1), clRed);
  EXPECT_EQ(Px(b, 5, 0), clWhite);
  EXPECT_THROW(b.ScanLine(2), ERangeError);
  EXPECT_EQ(b.GetTransparentColor(), clWhite);  // bottom-left pixel
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.GetTransparentMode(), tmFixed);
  TBitmap c;
  c.Assign(b);
  EXPECT_EQ(c.GetWidth(), 6);
  EXPECT_EQ(c.GetTransparentColor(), clRed);
  EXPECT_EQ(Pixels(c), Pixels(b));

  // The loader outlives a single bitmap, so this check needs earlier tests to have left none set;
  // the nullptr at the end keeps that true for later ones.
  EXPECT_THROW(c.LoadFromResourceName("CHECKMARK"), EResNotFound);  // no registry yet
  SetBitmapResourceLoader(FakeLoader);
  c.LoadFromResourceName("CHECKMARK");
  EXPECT_EQ(c.GetWidth(), 3);
  EXPECT_THROW(c.LoadFromResourceName("NOPE"), EResNotFound);
  SetBitmapResourceLoader(nullptr);
}

TEST(Streams, LoadAndSaveThroughAStream) {
  TBitmap b;
  DrawScene(b, pf16bit);
  TMemoryStream m;
  m.Write("xy", 2);  // the picture starts at the stream's position
  b.SaveToStream(m);
  // After the save the position is behind the picture; 2 puts it back to just after the two
  // foreign bytes, where the BMP header starts.
  m.SetPosition(2);
  TBitmap back;
  int starts = 0, ends = 0;
  back.OnProgress = [&](TProgressStage s, uint8_t) { starts += s == psStarting; ends += s == psEnding; };
  back.LoadFromStream(m);
  EXPECT_EQ(back.GetPixelFormat(), pf16bit);
  EXPECT_EQ(Pixels(back), Pixels(b));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
}
