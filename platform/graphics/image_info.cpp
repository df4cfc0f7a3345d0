// Picture headers read without decoding: BMP and PNG keep their size in the first bytes; a
// JPEG's frame header may follow tens of kilobytes of metadata, so its segments are walked by
// their lengths and only the few header bytes of each are read. Every reader stops after a
// bounded number of steps whatever the bytes say.
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/graphics/detail/codecs.h"
#include "platform/graphics/jpeg.h"

namespace vek {
namespace detail {

namespace {

// Pairs a read callback with the context it needs. Offsets are absolute, so the readers below
// share no file position and can jump over data they don't need.
struct Source {
  ByteReader read;
  void* context;
  // Exactly n bytes at offset, or false.
  bool Get(uint64_t offset, uint8_t* buf, size_t n) const { return read(context, offset, buf, n) == n; }
};

uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t LE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t BE16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t BE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Fills info only after every check has passed. The first 18 bytes cover the 14-byte file header
// and the size field of the header behind it, which decides how much more to read.
bool ReadBMP(const Source& s, TImageInfo& info) {
  uint8_t h[14 + 40];
  if (!s.Get(0, h, 18)) return false;
  uint32_t hdrSize = LE32(h + 14);
  bool core = hdrSize == 12;
  if (!core && hdrSize < 40) return false;
  // A core header ends at byte 26 (14 + 12), so a tiny file of that kind isn't refused for lacking
  // the 54 bytes of the longer form.
  if (!s.Get(0, h, core ? 26 : sizeof h)) return false;
  const uint8_t* d = h + 14;
  int64_t width, height;
  uint32_t bits, compression = 0;
  if (core) {
    width = LE16(d + 4);
    height = LE16(d + 6);
    bits = LE16(d + 10);
  } else {
    // The longer header stores signed sizes, and a negative height means the rows run top down.
    // The 64-bit variables matter: negating -2147483648 gives 2147483648, which the INT32_MAX test
    // below then refuses.
    width = int32_t(LE32(d + 4));
    height = int32_t(LE32(d + 8));
    bits = LE16(d + 14);
    compression = LE32(d + 16);
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // Run-length coding is tied to one depth each (1 to 8 bits, 2 to 4 bits), and the bit-field
  // kinds 3 and 6 to 16 or 32 bits. The last test drops 4, 5 and anything above 6.
  if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4)) return false;
  if ((compression == 3 || compression == 6) && bits != 16 && bits != 32) return false;
  if (compression > 3 && compression != 6) return false;
  info.Kind = ifBMP;
  info.Width = int32_t(width);
  info.Height = int32_t(height);
  info.BitsPerPixel = int32_t(bits);
  info.Palette = bits <= 8;
  // A 32-bit bitmap also counts as three components, and HasAlpha stays false for it.
  info.Components = bits <= 8 ? 1 : 3;
  info.Compressed = compression == 1 || compression == 2;
  return true;
}

// The 33 bytes are the 8-byte signature plus the whole IHDR chunk: length 4, type 4, data 13,
// checksum 4. IHDR must come first and be exactly 13 bytes long, which fixes the offsets used
// below.
bool ReadPNG(const Source& s, TImageInfo& info) {
  uint8_t h[33];
  if (!s.Get(0, h, sizeof h)) return false;
  if (std::memcmp(h, "\x89PNG\r\n\x1A\n", 8) != 0 || BE32(h + 8) != 13 || std::memcmp(h + 12, "IHDR", 4) != 0)
    return false;
  uint32_t width = BE32(h + 16), height = BE32(h + 20);
  uint8_t depth = h[24], type = h[25], interlace = h[28];
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX || interlace > 1) return false;
  int32_t components;
  bool depthOk;
  // Each colour type permits its own depths. Type 6 at depth 8, for example, has 4 components and
  // gives 32 bits per pixel, while a palette image at depth 4 gives 4.
  switch (type) {
    case 0: components = 1; depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: components = 3; depthOk = depth == 8 || depth == 16; break;
    case 3: components = 1; depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: components = 2; depthOk = depth == 8 || depth == 16; break;
    case 6: components = 4; depthOk = depth == 8 || depth == 16; break;
    default: return false;
  }
  if (!depthOk) return false;
  info.Kind = ifPNG;
  info.Width = int32_t(width);
  info.Height = int32_t(height);
  info.Components = components;
  info.BitsPerPixel = int32_t(depth) * components;
  info.Palette = type == 3;
  info.HasAlpha = type == 4 || type == 6;
  info.Interlaced = interlace == 1;
  info.Compressed = true;
  // A transparency chunk, if any, comes before the first pixel data chunk.
  uint64_t pos = 33;
  // Colour types with an alpha channel skip this walk. A failed read just ends it, because the
  // header is already valid and only the transparency flag is still open.
  for (int chunk = 0; chunk < 1000 && !info.HasAlpha; ++chunk) {
    uint8_t c[8];
    if (!s.Get(pos, c, sizeof c)) break;
    if (std::memcmp(c + 4, "IDAT", 4) == 0 || std::memcmp(c + 4, "IEND", 4) == 0) break;
    if (std::memcmp(c + 4, "tRNS", 4) == 0) info.HasAlpha = true;
    // The length field counts the data alone; 12 adds length, type and checksum. The sum is
    // 64-bit, so a length near 4 GiB moves forward instead of wrapping back.
    pos += 12 + uint64_t(BE32(c));
  }
  return true;
}

// Walks from marker to marker until a frame header turns up. Scan data, an end marker or an
// unreadable position before that means failure.
bool ReadJPEG(const Source& s, TImageInfo& info) {
  uint8_t h[16];
  if (!s.Get(0, h, 2) || h[0] != 0xFF || h[1] != 0xD8) return false;
  uint64_t pos = 2;
  // Each step passes at least one segment of two or more bytes; real files have a few dozen.
  for (int step = 0; step < 100000; ++step) {
    if (!s.Get(pos, h, 2)) return false;
    if (h[0] != 0xFF) return false;
    uint8_t marker = h[1];
    if (marker == 0xFF) {  // fill byte before a marker
      // Only one byte is passed, so in FF FF C0 the second FF is read again as the prefix of C0.
      ++pos;
      continue;
    }
    pos += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
    // From here pos stays on the length field. The length counts its own two bytes, so adding it
    // to pos lands on the next marker.
    if (!s.Get(pos, h, 2)) return false;
    uint16_t length = BE16(h);
    // The decoder skips application, comment and line-count segments whose length is below two
    // as if they held only their length; everything else must be long enough.
    bool skipped = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE || marker == 0xDC;
    if (length < 2) {
      if (!skipped) return false;
      length = 2;
    }
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // conditioning).
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // Two length bytes plus six fixed ones make the minimum of 8: precision in h[0], height in
      // h[1..2], width in h[3..4], component count in h[5].
      if (length < 8 || !s.Get(pos + 2, h, 6)) return false;
      uint16_t height = BE16(h + 1), width = BE16(h + 3);
      uint8_t components = h[5];
      // The JPEG format lets a later line-count segment supply a height of zero here; such files
      // are refused.
      if (width == 0 || height == 0 || (components != 1 && components != 3 && components != 4)) return false;
      info.Kind = ifJPEG;
      info.Width = width;
      info.Height = height;
      info.Components = components;
      info.BitsPerPixel = 8 * components;
      info.Interlaced = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      info.Compressed = true;
      info.CMYK = components == 4;
      return true;
    }
    pos += length;
  }
  return false;
}

// The context is the pair built by ReadImageHeader. Testing the offset first keeps the subtraction
// below from wrapping, and a short count at the end makes Source::Get fail.
size_t ReadMemory(void* context, uint64_t offset, uint8_t* buf, size_t n) {
  auto* span = static_cast<const std::pair<const uint8_t*, size_t>*>(context);
  if (offset >= span->second) return 0;
  size_t k = std::min<size_t>(n, size_t(span->second - offset));
  std::memcpy(buf, span->first + offset, k);
  return k;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

size_t ReadFile(void* context, uint64_t offset, uint8_t* buf, size_t n) {
  FILE* f = static_cast<FILE*>(context);
  // Larger offsets don't fit a signed 64-bit file position. Seeking past the end may succeed, but
  // fread then returns 0, which also counts as a failed read.
  if (offset > uint64_t(INT64_MAX) || fseeko(f, off_t(offset), SEEK_SET) != 0) return 0;
  return std::fread(buf, 1, n, f);
}

} // namespace

bool ReadImageHeader(ByteReader read, void* context, TImageInfo& info) {
  // The readers set only the fields their format uses, so values left from an earlier file must be
  // cleared first.
  info = TImageInfo{};
  Source s{read, context};
  uint8_t sig[2];
  bool ok = false;
  // Two bytes only pick the reader; the PNG reader compares its full signature itself.
  if (s.Get(0, sig, 2)) {
    if (sig[0] == 'B' && sig[1] == 'M') ok = ReadBMP(s, info);
    else if (sig[0] == 0x89 && sig[1] == 'P') ok = ReadPNG(s, info);
    else if (sig[0] == 0xFF && sig[1] == 0xD8) ok = ReadJPEG(s, info);
  }
  if (!ok) info = TImageInfo{};
  return ok;
}

bool ReadImageHeader(const uint8_t* data, size_t size, TImageInfo& info) {
  // Null data gets size 0, so the first read fails and the result is false. The pair lives on the
  // stack, which suffices because the context is used only during the call.
  std::pair<const uint8_t*, size_t> span{data, data ? size : 0};
  return ReadImageHeader(ReadMemory, &span, info);
}

bool ReadImageHeaderOfFile(const std::string& fileName, TImageInfo& info) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(fileName.c_str(), "rb"));
  if (!f) {
    info = TImageInfo{};
    return false;
  }
  return ReadImageHeader(ReadFile, f.get(), info);
}

void CheckPictureSize(int64_t width, int64_t height, int64_t maxPixels, const char* format) {
  // A picture of exactly maxPixels passes. Two sizes up to INT32_MAX can't overflow the 64-bit
  // product.
  if (width * height > maxPixels)
    throw EInvalidGraphic(std::string(format) + " image of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels exceeds the limit of " + std::to_string(maxPixels) + " pixels");
}

} // namespace detail

bool TBitmap::ReadImageInfo(const std::string& fileName, TImageInfo& info) {
  return detail::ReadImageHeaderOfFile(fileName, info);
}

bool TBitmap::ReadImageInfo(const uint8_t* data, size_t size, TImageInfo& info) {
  return detail::ReadImageHeader(data, size, info);
}

bool TJPEGImage::ReadImageInfo(const std::string& fileName, TImageInfo& info) {
  // A readable BMP or PNG also ends in false here, with info reset.
  if (detail::ReadImageHeaderOfFile(fileName, info) && info.Kind == ifJPEG) return true;
  info = TImageInfo{};
  return false;
}

} // namespace vek
