// Picture files from outside: headers read without decoding, the load limit on the number of
// pixels, four-channel (CMYK, YCCK) JPEGs, and old-style BMP headers. The files of every kind
// are the fuzzers' seeds, written by another program (fuzz/make_image_seeds.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/testsupport/pixels.h"
#include "platform/graphics/jpeg.h"

using namespace vek;
using vek::test::ChannelDifference;
using vek::test::Px;

namespace {

// The last three letters choose the corpus folder, and a name ending in neither bmp nor png goes
// to fuzz_jpeg. Names need at least three letters, or substr throws.
std::string Seed(const std::string& name) {
  std::string dir = name.substr(name.size() - 3) == "bmp" ? "fuzz_bmp" : name.substr(name.size() - 3) == "png" ? "fuzz_png" : "fuzz_jpeg";
  return std::string(VEK_SOURCE_DIR) + "/fuzz/corpus/" + dir + "/" + name;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Writes the low 16 bits, lowest byte first, as BMP stores its numbers: 0x1234 gives 34 12. Put32
// builds on it by writing the low half first.
void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}
void PutBE32(std::vector<uint8_t>& o, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
}

// A run-length BMP of a few bytes that declares a w x h picture (one run, then the end).
std::vector<uint8_t> TinyRleBmp(int32_t w, int32_t h) {
  std::vector<uint8_t> o{'B', 'M'};
  Put32(o, 0); Put32(o, 0); Put32(o, 14 + 40 + 8);
  Put32(o, 40); Put32(o, uint32_t(w)); Put32(o, uint32_t(h)); Put16(o, 1); Put16(o, 8);
  Put32(o, 1); Put32(o, 6); Put32(o, 0); Put32(o, 0); Put32(o, 2); Put32(o, 0);
  // Stored lowest byte first, 0xFF0000 becomes 00 00 FF 00, which is blue, green, red and a spare
  // byte.
  Put32(o, 0x000000); Put32(o, 0xFF0000);   // palette: black, red
  o.insert(o.end(), {10, 1, 0, 1});         // ten red pixels, end of bitmap
  return o;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // applied without a branch; eight steps take in one byte.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void Chunk(std::vector<uint8_t>& o, const char* type, const std::vector<uint8_t>& data) {
  PutBE32(o, uint32_t(data.size()));
  // An index and not a pointer, since the inserts may move the vector's storage. The CRC runs from
  // here, so it covers type and data but not the length, which itself counts the data alone.
  size_t at = o.size();
  o.insert(o.end(), type, type + 4);
  o.insert(o.end(), data.begin(), data.end());
  PutBE32(o, Crc32(o.data() + at, o.size() - at));
}

// A PNG of about a hundred bytes declaring a w x h colour picture.
std::vector<uint8_t> TinyPng(uint32_t w, uint32_t h) {
  std::vector<uint8_t> o{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBE32(ihdr, w);
  PutBE32(ihdr, h);
  // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods and
  // no interlacing.
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(o, "IHDR", ihdr);
  // A zlib stream that unpacks to no bytes. With the matching CRCs that Chunk adds, a reader that
  // stops before decoding has the declared size as its reason.
  Chunk(o, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  Chunk(o, "IEND", {});
  return o;
}

// A 24-bit BMP with the 12-byte core header.
std::vector<uint8_t> CoreBmp(uint16_t w, uint16_t h, uint32_t bottomRow, uint32_t otherRows) {
  // BMP rows are padded to a multiple of 4 bytes: one pixel takes 3, and (3 + 3) / 4 * 4 gives 4.
  uint32_t stride = (uint32_t(w) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> o{'B', 'M'};
  Put32(o, 26 + stride * h); Put32(o, 0); Put32(o, 26);
  Put32(o, 12); Put16(o, w); Put16(o, h); Put16(o, 1); Put16(o, 24);
  for (uint32_t y = 0; y < h; ++y) {
    uint32_t c = y == 0 ? bottomRow : otherRows;  // stored bottom row first
    // Colours are given as 0xRRGGBB, and the lowest byte goes first to yield B, G, R. TColor has
    // red lowest, so 0x0000FF is blue here and red there.
    for (uint32_t x = 0; x < w; ++x) o.insert(o.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    o.resize(o.size() + (stride - uint32_t(w) * 3), 0);
  }
  return o;
}

struct JpegErrorJump {
  // Must stay the first member: libjpeg hands back the address of pub, and the error handler casts
  // it to the whole struct to reach jump.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// A four-channel JPEG written by libjpeg: ink values as given, YCCK or CMYK, with or without
// the Adobe segment.
std::vector<uint8_t> InkJpeg(const std::vector<uint8_t>& cmyk, int w, int h, J_COLOR_SPACE stored, bool adobe) {
  jpeg_compress_struct c;
  JpegErrorJump err;
  c.err = jpeg_std_error(&err.pub);
  // libjpeg's own error_exit ends the process. This one jumps back into InkJpeg, and it is set
  // after jpeg_std_error because that call fills in the default handlers.
  err.pub.error_exit = [](j_common_ptr ci) { std::longjmp(reinterpret_cast<JpegErrorJump*>(ci->err)->jump, 1); };
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // setjmp gives 0 on the first pass and 1 after an error, and it has to come before the first
  // call that can fail. The caller sees a failure as an empty vector.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&c);
  // The order matters: jpeg_set_defaults needs in_color_space and picks a stored space from it,
  // and jpeg_set_colorspace then replaces that choice and sets the Adobe flag itself, so the
  // caller's wish for the flag comes last.
  jpeg_set_colorspace(&c, stored);
  c.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // libjpeg wants a non-const row pointer but only reads from it; a row is w * 4 bytes, and the
    // write call moves next_scanline on.
    JSAMPROW row = const_cast<unsigned char*>(cmyk.data()) + size_t(c.next_scanline) * size_t(w) * 4;
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Finishing the compression flushes the last bytes and sets out and size, so the copy waits
  // until then; libjpeg allocated the buffer and leaves it to the caller to free.
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}


} // namespace

TEST(ImageInfo, HeadersOfEveryKindGiveSizeAndFormatWithoutDecoding) {
  struct Case {
    const char* file;
    TImageFileKind kind;
    // bits counts a whole pixel, so three 16-bit channels give 48 and 8-bit grey with alpha gives
    // 16. A palette picture has one component, and interlaced also stands for a progressive JPEG.
    int32_t bits, components;
    bool palette, alpha, interlaced, compressed, cmyk;
  } cases[] = {
      {"im_pal1.bmp", ifBMP, 1, 1, true, false, false, false, false},
      {"im_pal4.bmp", ifBMP, 4, 1, true, false, false, false, false},
      {"im_rle4.bmp", ifBMP, 4, 1, true, false, false, true, false},
      {"im_pal8.bmp", ifBMP, 8, 1, true, false, false, false, false},
      {"im_rle8.bmp", ifBMP, 8, 1, true, false, false, true, false},
      {"im_core8.bmp", ifBMP, 8, 1, true, false, false, false, false},
      {"im_core24.bmp", ifBMP, 24, 3, false, false, false, false, false},
      {"im_topdown24.bmp", ifBMP, 24, 3, false, false, false, false, false},
      {"im_bitfields565.bmp", ifBMP, 16, 3, false, false, false, false, false},
      {"im_v5_argb32.bmp", ifBMP, 32, 3, false, false, false, false, false},
      {"im_palette.png", ifPNG, 8, 1, true, false, false, true, false},
      {"im_palette_trns.png", ifPNG, 8, 1, true, true, false, true, false},
      {"im_grey1.png", ifPNG, 1, 1, false, false, false, true, false},
      {"im_grey_alpha.png", ifPNG, 16, 2, false, true, false, true, false},
      {"im_rgb16.png", ifPNG, 48, 3, false, false, false, true, false},
      {"im_rgba16.png", ifPNG, 64, 4, false, true, false, true, false},
      {"im_interlaced.png", ifPNG, 24, 3, false, false, true, true, false},
      {"im_baseline.jpg", ifJPEG, 24, 3, false, false, false, true, false},
      {"im_progressive.jpg", ifJPEG, 24, 3, false, false, true, true, false},
      {"im_grey.jpg", ifJPEG, 8, 1, false, false, false, true, false},
      {"im_cmyk.jpg", ifJPEG, 32, 4, false, false, false, true, true},
  };
  for (const Case& k : cases) {
    TImageInfo info;
    ASSERT_TRUE(TBitmap::ReadImageInfo(Seed(k.file), info)) << k.file;
    EXPECT_EQ(info.Kind, k.kind) << k.file;
    EXPECT_EQ(info.Width, 23) << k.file;
    EXPECT_EQ(info.Height, 15) << k.file;
    EXPECT_EQ(info.Pixels(), 23 * 15) << k.file;
    EXPECT_EQ(info.BitsPerPixel, k.bits) << k.file;
    EXPECT_EQ(info.Components, k.components) << k.file;
    EXPECT_EQ(info.Palette, k.palette) << k.file;
    EXPECT_EQ(info.HasAlpha, k.alpha) << k.file;
    EXPECT_EQ(info.Interlaced, k.interlaced) << k.file;
    EXPECT_EQ(info.Compressed, k.compressed) << k.file;
    EXPECT_EQ(info.CMYK, k.cmyk) << k.file;
    std::vector<uint8_t> bytes = Bytes(Seed(k.file));
    TImageInfo fromMemory;
    EXPECT_TRUE(TBitmap::ReadImageInfo(bytes.data(), bytes.size(), fromMemory));
    EXPECT_EQ(fromMemory.BitsPerPixel, info.BitsPerPixel);
    // The header tells what loading gives.
    TBitmap b;
    b.LoadFromFile(Seed(k.file));
    EXPECT_EQ(b.GetWidth(), 23) << k.file;
    EXPECT_EQ(b.GetHeight(), 15) << k.file;
    TImageInfo jpegOnly;
    EXPECT_EQ(TJPEGImage::ReadImageInfo(Seed(k.file), jpegOnly), k.kind == ifJPEG) << k.file;
  }
}

TEST(ImageInfo, FrameHeaderBehindLargeMetadataAndUnreadableHeaders) {
  TBitmap pic(31, 17);
  TJPEGImage j;
  j.Assign(pic);
  std::vector<uint8_t> jpeg = j.SaveToBytes();
  // Three 60 KB application segments before the frame header, as cameras write them.
  std::vector<uint8_t> app{0xFF, 0xE1, 0xEA, 0x62};
  // 0xEA62 is 60002 and counts the two length bytes but not the two marker bytes, hence the extra
  // 2. The 16-bit length caps a segment at 65535 bytes, so it takes several to push the frame
  // header this far back.
  app.resize(2 + 0xEA62, 'x');
  for (int k = 0; k < 3; ++k) jpeg.insert(jpeg.begin() + 2, app.begin(), app.end());
  TImageInfo info;
  ASSERT_TRUE(TBitmap::ReadImageInfo(jpeg.data(), jpeg.size(), info));
  EXPECT_EQ(info.Width, 31);
  EXPECT_EQ(info.Height, 17);
  std::string path = testing::TempDir() + "vek_info_metadata.jpg";
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  }
  EXPECT_TRUE(TJPEGImage::ReadImageInfo(path, info));
  EXPECT_EQ(info.Kind, ifJPEG);
  EXPECT_EQ(info.Height, 17);
  std::remove(path.c_str());

  std::vector<uint8_t> bmp = pic.SaveToBMPBytes();
  std::vector<uint8_t> png = pic.SaveToPNGBytes();
  // A 20-byte BMP ends inside the width field at 18 to 21. A PNG of that length has its width at
  // 16 to 19 but no height. The first JPEG reaches the scan marker 0xDA without a frame header,
  // and the second declares a segment of 0x4000 bytes and has 4.
  struct Bad {
    const char* why;
    std::vector<uint8_t> bytes;
  } bad[] = {
      {"empty", {}},
      {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"BMP header cut", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
      {"PNG header cut", std::vector<uint8_t>(png.begin(), png.begin() + 20)},
      {"JPEG without a frame header", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9}},
      {"JPEG segment running off the end", {0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 'J', 'F'}},
  };
  for (const Bad& k : bad) {
    // The stale value shows that a refused header clears info instead of leaving the last answer
    // in it.
    info.Width = 99;
    EXPECT_FALSE(TBitmap::ReadImageInfo(k.bytes.data(), k.bytes.size(), info)) << k.why;
    EXPECT_EQ(info.Kind, ifUnknown) << k.why;
    EXPECT_EQ(info.Width, 0) << k.why;
  }
  bmp[22] = 0;  // height 0
  bmp[23] = bmp[24] = bmp[25] = 0;
  EXPECT_FALSE(TBitmap::ReadImageInfo(bmp.data(), bmp.size(), info));
  EXPECT_FALSE(TBitmap::ReadImageInfo(testing::TempDir() + "vek_no_such_picture.png", info));
}

TEST(LoadLimit, PicturesOverTheLimitAreRefusedBeforeDecodingAndLeaveTheBitmapAlone) {
  TBitmap pic(40, 30);
  pic.GetCanvas().GetBrush().SetColor(clTeal);
  pic.GetCanvas().FillRect(Rect(0, 0, 40, 30));
  TJPEGImage asJpeg;
  asJpeg.Assign(pic);
  struct File {
    const char* kind;
    std::vector<uint8_t> bytes;
  } files[] = {{"BMP", pic.SaveToBMPBytes()}, {"PNG", pic.SaveToPNGBytes()}, {"JPEG", asJpeg.SaveToBytes()}};
  for (const File& f : files) {
    TBitmap b(2, 2);
    // 40 * 30 is 1200 pixels, so 1199 is one too few and 1200, set below, is enough: the limit
    // itself is still allowed.
    b.SetMaxLoadPixels(40 * 30 - 1);
    try {
      b.LoadFromBytes(f.bytes.data(), f.bytes.size());
      ADD_FAILURE() << f.kind << " over the limit loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("40 x 30 pixels exceeds the limit of 1199 pixels"), std::string::npos)
          << e.what();
    }
    EXPECT_EQ(b.GetWidth(), 2) << f.kind;
    b.SetMaxLoadPixels(40 * 30);
    b.LoadFromBytes(f.bytes.data(), f.bytes.size());
    EXPECT_EQ(b.GetWidth(), 40) << f.kind;
  }
  TJPEGImage j;
  EXPECT_EQ(j.GetMaxLoadPixels(), TBitmap::DefaultMaxLoadPixels);
  j.SetMaxLoadPixels(100);
  EXPECT_THROW(j.LoadFromBytes(files[2].bytes.data(), files[2].bytes.size()), EInvalidGraphic);
  EXPECT_TRUE(j.Empty());
  // Settings: below 1 is the default, above the ceiling is the ceiling.
  TBitmap b;
  EXPECT_EQ(b.GetMaxLoadPixels(), TBitmap::DefaultMaxLoadPixels);
  b.SetMaxLoadPixels(0);
  EXPECT_EQ(b.GetMaxLoadPixels(), TBitmap::DefaultMaxLoadPixels);
  b.SetMaxLoadPixels(int64_t(1) << 40);
  EXPECT_EQ(b.GetMaxLoadPixels(), TBitmap::MaxLoadPixelsCeiling);
}

TEST(LoadLimit, TinyFilesDeclaringHugePicturesAreRefusedByDefault) {
  // A 66-byte run-length BMP and a 70-byte PNG, both of 8192 x 8192 pixels (256 MB of pixels).
  struct File {
    const char* kind;
    std::vector<uint8_t> bytes;
  } files[] = {{"BMP", TinyRleBmp(8192, 8192)}, {"PNG", TinyPng(8192, 8192)}};
  for (const File& f : files) {
    TImageInfo info;
    ASSERT_TRUE(TBitmap::ReadImageInfo(f.bytes.data(), f.bytes.size(), info)) << f.kind;
    EXPECT_EQ(info.Pixels(), int64_t(8192) * 8192);
    // No limit is set, so the refusal shows that the default lies below 67108864 pixels.
    TBitmap b;
    try {
      b.LoadFromBytes(f.bytes.data(), f.bytes.size());
      ADD_FAILURE() << f.kind << " loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(std::string(e.what()).find("exceeds the limit"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(b.Empty());
  }
  // The same run-length file at a size within the limit decodes: its run, the rest palette entry 0.
  std::vector<uint8_t> small = TinyRleBmp(16, 4);
  TBitmap b;
  b.LoadFromBytes(small.data(), small.size());
  // The run of ten starts in the bottom row, y = 3, and covers x = 0 to 9; the bitmap then ends,
  // and pixels the data never reached hold entry 0, black.
  EXPECT_EQ(Px(b, 9, 3), clRed);
  EXPECT_EQ(Px(b, 10, 3), clBlack);
  EXPECT_EQ(Px(b, 0, 0), clBlack);
}

TEST(CoreHeaderBmp, HeightIsUnsigned) {
  // 1 x 40000: the height's top bit is set in 16 bits.
  std::vector<uint8_t> bytes = CoreBmp(1, 40000, 0x0000FF, 0x00FF00);
  TImageInfo info;
  ASSERT_TRUE(TBitmap::ReadImageInfo(bytes.data(), bytes.size(), info));
  EXPECT_EQ(info.Height, 40000);
  TBitmap b;
  b.LoadFromBytes(bytes.data(), bytes.size());
  EXPECT_EQ(b.GetWidth(), 1);
  ASSERT_EQ(b.GetHeight(), 40000);
  EXPECT_EQ(Px(b, 0, 39999), clBlue);  // the first row stored is the bottom one
  EXPECT_EQ(Px(b, 0, 0), clLime);
}

TEST(InkJpeg, CmykAndYcckLoadAsRgb) {
  // Red, cyan, mid grey and black as ink amounts (0 = no ink): C, M, Y, K.
  const uint8_t inks[4][4] = {{0, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 0, 128}, {0, 0, 0, 255}};
  // The grey comes from black ink alone: 255 - 128 = 127 in each channel.
  const TColor expected[4] = {clRed, clAqua, RGB(127, 127, 127), clBlack};
  const int w = 32, h = 8;  // four 8 x 8 blocks, one colour each
  struct Variant {
    const char* name;
    J_COLOR_SPACE stored;
    bool adobe;  // Adobe files store the channels inverted (255 = no ink)
  } variants[] = {{"CMYK, Adobe", JCS_CMYK, true}, {"YCCK, Adobe", JCS_YCCK, true}, {"CMYK, plain", JCS_CMYK, false}};
  for (const Variant& v : variants) {
    std::vector<uint8_t> cmyk(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          uint8_t ink = inks[x / 8][c];
          cmyk[(size_t(y) * w + size_t(x)) * 4 + size_t(c)] = v.adobe ? uint8_t(255 - ink) : ink;
        }
    std::vector<uint8_t> file = InkJpeg(cmyk, w, h, v.stored, v.adobe);
    ASSERT_FALSE(file.empty()) << v.name;
    TImageInfo info;
    ASSERT_TRUE(TBitmap::ReadImageInfo(file.data(), file.size(), info));
    EXPECT_TRUE(info.CMYK) << v.name;
    TBitmap b;
    b.LoadFromBytes(file.data(), file.size());
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    // Samples the middle of an 8 x 8 block that holds one flat colour, so no edge disturbs it; the
    // tolerance of 3 covers rounding in the colour conversions.
    for (int k = 0; k < 4; ++k)
      EXPECT_LE(ChannelDifference(Px(b, 8 * k + 4, 4), expected[k]), 3) << v.name << " colour " << k;
    TJPEGImage grey;
    grey.SetGrayscale(true);
    grey.LoadFromBytes(file.data(), file.size());
    TColor g = Px(grey.GetBitmap(), 4, 4);
    EXPECT_TRUE(GetRValue(g) == GetGValue(g) && GetGValue(g) == GetBValue(g)) << v.name;
    // Red weighs 0.299 in the luminance, and 0.299 * 255 is about 76.
    EXPECT_NEAR(GetRValue(g), 76, 3) << v.name;  // the grey of red
  }
  // A CMYK file of another program shows the scene its colour twin shows.
  TBitmap ink, colour;
  ink.LoadFromFile(Seed("im_cmyk.jpg"));
  colour.LoadFromFile(Seed("im_baseline.jpg"));
  // The mean over 345 pixels is judged and not the worst pixel, because both files are lossy and
  // single pixels may differ strongly.
  double sum = 0;
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 23; ++x) sum += ChannelDifference(Px(ink, x, y), Px(colour, x, y));
  EXPECT_LT(sum / (23 * 15), 20);  // converted twice and compressed apart; ink read the wrong way round gives a negative
}
