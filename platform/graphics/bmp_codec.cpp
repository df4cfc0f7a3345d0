// BMP reader and writer. The reader checks every size and offset against the file before it
// uses it, so a hostile header can neither read outside the data nor allocate more than the
// picture cap; a failure leaves nothing behind (the caller's bitmap is only touched on success).
#include <algorithm>
#include <cstring>

#include "platform/graphics/detail/codecs.h"
#include "platform/graphics/detail/pixels.h"

namespace vek::detail {

namespace {

[[noreturn]] void Fail(const std::string& why) { throw EInvalidGraphic("Bitmap image is not valid: " + why); }

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of p
// matters. None of the three readers checks bounds; the caller must have compared the offset with
// the file size first.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }

// Writes the low 16 bits, low byte first; higher bits of v are dropped, which is why Put32 splits
// its value before calling it twice.
void Put16(std::vector<uint8_t>& o, uint32_t v) { o.push_back(uint8_t(v)); o.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& o, uint32_t v) { Put16(o, v & 0xFFFF); Put16(o, v >> 16); }

// One channel of a bit-field pixel, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the lowest set bit, then the length of the run of ones above it: 0x07E0 gives shift 5
  // and bits 6. A zero mask has to return early because the search for a set bit would never end;
  // the channel then reads as 0.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint32_t Get(uint32_t v) const {
    if (!bits) return 0;
    uint32_t x = (v & mask) >> shift;
    // Wide channels keep their top 8 bits, so a 10-bit 1023 becomes 255.
    if (bits >= 8) return x >> (bits - 8);
    // Replicate the bits so that the maximum maps to 255.
    uint32_t r = 0;
    int filled = 0;
    // A 5-bit 16 (10000) is repeated to 1000010000, and dropping the 2 surplus bits leaves
    // 10000100, which is 132. A 1-bit channel goes round eight times and gives 0 or 255.
    while (filled < 8) {
      r = (r << bits) | x;
      filled += bits;
    }
    return r >> (filled - 8);
  }
};

// Thins the running reports to one per ten percent. A null pointer and an empty handler both mean
// that nobody listens.
struct Progress {
  const TProgressEvent* ev;
  int last = -1;
  void Report(TProgressStage stage, int percent) {
    if (!ev || !*ev) return;
    // The starting report sets last to 0, so running values 0 to 9 are dropped and the first one
    // passed on is 10 or more. Starting and ending reports skip this test.
    if (stage == psRunning && percent / 10 == last / 10) return;
    last = percent;
    (*ev)(stage, uint8_t(percent));
  }
};

// RLE8 / RLE4 straight into palette indices; pixels the runs skip keep index 0, which the
// caller filled in. Indices beyond a short palette show black (the bitmap pads it with black).
void DecodeRle(const uint8_t* p, size_t n, int bits, int32_t w, int32_t h, std::vector<uint8_t>& out) {
  // Both are 64-bit because x keeps growing when runs pass the right edge; only an end-of-line
  // code sets it back to 0.
  int64_t x = 0, y = 0;  // y counts from the bottom row
  size_t i = 0;
  auto put = [&](uint16_t v) {
    // Pixels beyond the right edge are dropped, not wrapped into the next row. With h = 4, file
    // row 0 lands in output row 3.
    if (x < w && y < h) out[size_t(h - 1 - y) * size_t(w) + size_t(x)] = uint8_t(v);
    ++x;
  };
  while (i + 1 < n) {
    uint8_t count = p[i], value = p[i + 1];
    i += 2;
    if (count) {
      // In RLE4 the two nibbles of the value alternate, high one first: count 5 with value 0x12
      // gives 1, 2, 1, 2, 1.
      for (int k = 0; k < count; ++k)
        put(bits == 8 ? value : uint16_t((k & 1) ? (value & 15) : (value >> 4)));
      continue;
    }
    // Closing the top row ends the picture, so a file without an end-of-bitmap code after it is
    // still accepted.
    if (value == 0) { x = 0; ++y; if (y >= h) return; continue; }  // end of line
    if (value == 1) return;                                         // end of bitmap
    if (value == 2) {                                               // delta
      if (i + 1 >= n) Fail("truncated RLE data");
      // The next two bytes move the position right and up; the pixels passed over keep the index 0
      // they were filled with.
      x += p[i];
      y += p[i + 1];
      i += 2;
      if (y >= h) return;
      continue;
    }
    // Absolute run of `value` pixels, padded to a 16-bit boundary.
    size_t bytes = bits == 8 ? value : (size_t(value) + 1) / 2;
    if (i + bytes > n) Fail("truncated RLE data");
    for (int k = 0; k < value; ++k)
      put(bits == 8 ? p[i + size_t(k)] : uint16_t((k & 1) ? (p[i + size_t(k) / 2] & 15) : (p[i + size_t(k) / 2] >> 4)));
    // An RLE4 run of 5 pixels holds 3 bytes of data but advances by 4, because the next code
    // starts on an even count.
    i += (bytes + 1) & ~size_t(1);
  }
  Fail("RLE data without end marker");
}

} // namespace

// Checks the header first, then walks masks, palette and pixels in file order, and builds the
// result in a local image, so a throw at any point hands nothing to the caller.
DecodedImage DecodeBMP(const uint8_t* d, size_t n, const TProgressEvent* progressEvent, int64_t maxPixels) {
  Progress progress{progressEvent};
  // 26 bytes cover the 14-byte file header and the smallest, 12-byte info header, so the fixed
  // reads that follow stay inside the data.
  if (n < 26 || d[0] != 'B' || d[1] != 'M') Fail("no BMP signature or header too short");
  uint32_t offBits = U32(d + 10);
  uint32_t hdrSize = U32(d + 14);
  if (hdrSize != 12 && hdrSize < 40) Fail("unknown header size " + std::to_string(hdrSize));
  // The sum is made in 64 bits because a header size near 4 GB would wrap in 32 bits and pass the
  // test.
  if (14 + uint64_t(hdrSize) > n) Fail("truncated header");
  const uint8_t* h = d + 14;
  int64_t width, height;
  uint32_t bits, compression = 0, clrUsed = 0;
  bool core = hdrSize == 12;
  if (core) {
    // Core headers hold unsigned sizes and no top-down form.
    width = U16(h + 4);
    height = U16(h + 6);
    bits = U16(h + 10);
  } else {
    width = I32(h + 4);
    height = I32(h + 8);
    bits = U16(h + 14);
    compression = U32(h + 16);
    clrUsed = U32(h + 32);
  }
  bool topDown = height < 0;
  // Negating in 64 bits also works for -2147483648, which has no positive 32-bit counterpart.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) Fail("width or height is not positive");
  // Must stay ahead of the buffers sized by width x height below.
  CheckPictureSize(width, height, maxPixels, "Bitmap");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Fail("unsupported bit count " + std::to_string(bits));
  bool rle = compression == 1 || compression == 2;
  if (compression == 1 && bits != 8) Fail("RLE8 needs 8 bits per pixel");
  if (compression == 2 && bits != 4) Fail("RLE4 needs 4 bits per pixel");
  if (compression == 3 && bits != 16 && bits != 32) Fail("bit fields need 16 or 32 bits per pixel");
  if (compression > 3 && compression != 6) Fail("unsupported compression " + std::to_string(compression));
  if (compression == 6 && bits != 16 && bits != 32) Fail("bit fields need 16 or 32 bits per pixel");
  if (rle && topDown) Fail("top-down RLE bitmap");

  // Masks of bit-field pictures: inside a V2+ header or right after a 40-byte one.
  size_t afterHeader = 14 + size_t(hdrSize);
  // Defaults for pictures without bit fields: 5-5-5 for 16 bits, one byte per channel for 32 bits.
  uint32_t rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
  if (bits == 32) { rMask = 0xFF0000; gMask = 0xFF00; bMask = 0xFF; }
  if (compression == 3 || compression == 6) {
    if (hdrSize >= 52) {
      rMask = U32(h + 40); gMask = U32(h + 44); bMask = U32(h + 48);
    } else {
      // Compression 6 stores a fourth mask. It is stepped over but not read.
      size_t maskBytes = compression == 6 ? 16 : 12;
      if (afterHeader + maskBytes > n) Fail("truncated colour masks");
      rMask = U32(d + afterHeader); gMask = U32(d + afterHeader + 4); bMask = U32(d + afterHeader + 8);
      afterHeader += maskBytes;
    }
  }

  // Palette
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    uint32_t maxEntries = 1u << bits;
    uint32_t entries = clrUsed == 0 ? maxEntries : std::min(clrUsed, maxEntries);
    size_t entrySize = core ? 3 : 4;
    // The palette may not run into the pixel data. With a 40-byte header and pixels at offset 118,
    // 64 bytes remain, so an 8-bit file yields 16 entries even if it declares 256. An implausible
    // offset makes the end of the file the limit.
    size_t palEnd = offBits >= afterHeader && offBits <= n ? offBits : n;
    size_t avail = (palEnd - std::min(palEnd, afterHeader)) / entrySize;
    if (avail < entries) {
      if (avail == 0) Fail("missing palette");
      entries = uint32_t(avail);  // a short palette: keep what is there
    }
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t* e = d + afterHeader + i * entrySize;
      palette.push_back((uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0]);
    }
    afterHeader += entries * entrySize;
  }
  // A zero offset means the pixels follow directly after the masks and palette just read.
  if (offBits == 0) offBits = uint32_t(afterHeader);
  if (offBits >= n) Fail("pixel data offset beyond the end of the file");

  DecodedImage img;
  img.Width = int32_t(width);
  img.Height = int32_t(height);
  switch (bits) {
    case 1: img.Format = pf1bit; break;
    case 4: img.Format = pf4bit; break;
    case 8: img.Format = pf8bit; break;
    // Only the exact 5-6-5 masks give pf16bit; any other 16-bit layout is labelled pf15bit.
    case 16: img.Format = (rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x001F) ? pf16bit : pf15bit; break;
    case 24: img.Format = pf24bit; break;
    default: img.Format = pf32bit; break;
  }
  for (uint32_t p : palette) img.Palette.push_back(PixelToColor(p));

  const uint8_t* pix = d + offBits;
  size_t avail = n - offBits;
  size_t w = size_t(width), hh = size_t(height);
  progress.Report(psStarting, 0);
  if (rle) {
    img.Indices.assign(w * hh, 0);
    DecodeRle(pix, avail, int(bits), int32_t(width), int32_t(height), img.Indices);
    progress.Report(psEnding, 100);
    return img;
  }

  // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16. Two such
  // rows need at least 31 bytes, since the final padding may be absent.
  size_t stride = ((w * bits + 31) / 32) * 4;
  if (stride * hh > avail) {
    // The last row may lack its padding; anything shorter is truncated.
    size_t need = stride * (hh - 1) + (w * bits + 7) / 8;
    if (need > avail) Fail("truncated pixel data");
  }
  if (bits <= 8) img.Indices.resize(w * hh);
  else img.Pixels.resize(w * hh);
  Channel cr(rMask), cg(gMask), cb(bMask);
  for (size_t row = 0; row < hh; ++row) {
    const uint8_t* s = pix + row * stride;
    size_t outRow = topDown ? row : hh - 1 - row;
    uint32_t* o = bits <= 8 ? nullptr : img.Pixels.data() + outRow * w;
    switch (bits) {
      case 1:
      case 4:
      case 8: {
        // Indices beyond a short palette show black (the bitmap pads it with black).
        uint8_t* oi = img.Indices.data() + outRow * w;
        if (bits == 8) {
          std::memcpy(oi, s, w);
          break;
        }
        uint32_t perByte = 8 / bits, maskv = (1u << bits) - 1;
        for (size_t x = 0; x < w; ++x) {
          uint32_t byte = s[x / perByte];
          // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 uses shift 4 and pixel
          // 1 shift 0.
          uint32_t shift = 8 - bits * (uint32_t(x % perByte) + 1);
          oi[x] = uint8_t((byte >> shift) & maskv);
        }
        break;
      }
      case 16:
        for (size_t x = 0; x < w; ++x) {
          uint32_t v = U16(s + 2 * x);
          o[x] = (cr.Get(v) << 16) | (cg.Get(v) << 8) | cb.Get(v);
        }
        break;
      case 24:
        for (size_t x = 0; x < w; ++x) o[x] = (uint32_t(s[3 * x + 2]) << 16) | (uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
        break;
      default:
        for (size_t x = 0; x < w; ++x) {
          uint32_t v = U32(s + 4 * x);
          o[x] = (cr.Get(v) << 16) | (cg.Get(v) << 8) | cb.Get(v);
        }
        break;
    }
    progress.Report(psRunning, int(row * 100 / hh));
  }
  progress.Report(psEnding, 100);
  return img;
}

// Writes a 40-byte header with a positive height, hence rows from the bottom up, then takes each
// row from IndexLine or ScanLine according to the format.
std::vector<uint8_t> EncodeBMP(const TBitmap& bmp) {
  uint32_t w = uint32_t(bmp.GetWidth()), h = uint32_t(bmp.GetHeight());
  TPixelFormat f = bmp.GetPixelFormat();
  uint32_t bits;
  switch (f) {
    case pf1bit: bits = 1; break;
    case pf4bit: bits = 4; break;
    case pf8bit: bits = 8; break;
    case pf15bit:
    case pf16bit: bits = 16; break;
    case pf32bit: bits = 32; break;
    default: bits = 24; break;
  }
  // Without masks DecodeBMP reads 16-bit pixels as 5-5-5, so 5-6-5 has to be declared; 5-5-5 needs
  // no masks.
  bool masks = f == pf16bit;
  const std::vector<TColor>& pal = bmp.GetPalette();
  uint32_t palBytes = bits <= 8 ? uint32_t(pal.size()) * 4 : 0;
  uint32_t stride = ((w * bits + 31) / 32) * 4;
  // A 256-entry palette puts the pixels at 54 + 1024 = 1078, 5-6-5 masks at 54 + 12 = 66.
  uint32_t offBits = 14 + 40 + (masks ? 12 : 0) + palBytes;
  uint32_t imageSize = stride * h;
  std::vector<uint8_t> o;
  o.reserve(offBits + imageSize);
  o.push_back('B'); o.push_back('M');
  Put32(o, offBits + imageSize); Put32(o, 0); Put32(o, offBits);
  Put32(o, 40); Put32(o, w); Put32(o, h); Put16(o, 1); Put16(o, bits);
  Put32(o, masks ? 3 : 0); Put32(o, imageSize); Put32(o, 3780); Put32(o, 3780);
  Put32(o, bits <= 8 ? uint32_t(pal.size()) : 0); Put32(o, 0);
  if (masks) { Put32(o, 0xF800); Put32(o, 0x07E0); Put32(o, 0x001F); }
  for (TColor c : pal) {
    o.push_back(GetBValue(c)); o.push_back(GetGValue(c)); o.push_back(GetRValue(c)); o.push_back(0);
  }
  std::vector<uint8_t> row(stride);
  // Testing before decrementing lets the unsigned y reach 0 without wrapping and skips the loop
  // when h is 0.
  for (uint32_t y = h; y-- > 0;) {
    // The buffer is reused: indices are ORed into it, and the padding and the fourth byte of
    // 32-bit pixels are never written, so old contents would show through.
    std::fill(row.begin(), row.end(), 0);
    if (bits <= 8) {
      // The bitmap's own indices: a palette that repeats a colour keeps every index.
      const uint8_t* s = bmp.IndexLine(int32_t(y));
      const uint32_t perByte = 8 / bits, maskv = (1u << bits) - 1;
      // Masking keeps an index too large for the format from spilling into the neighbouring
      // pixel's bits.
      for (uint32_t x = 0; x < w; ++x) row[x / perByte] |= uint8_t((s[x] & maskv) << (8 - bits * (x % perByte + 1)));
      o.insert(o.end(), row.begin(), row.end());
      continue;
    }
    const uint32_t* s = bmp.ScanLine(int32_t(y));
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t p = s[x] & 0xFFFFFF;
      switch (bits) {
        case 16: {
          // Keeping the top bits undoes the widening done on load: 132 >> 3 is 16 again.
          uint32_t r = (p >> 19) & 31, b = (p >> 3) & 31, v;
          if (f == pf16bit) v = (r << 11) | (((p >> 10) & 63) << 5) | b;
          else v = (r << 10) | (((p >> 11) & 31) << 5) | b;
          row[2 * x] = uint8_t(v); row[2 * x + 1] = uint8_t(v >> 8);
          break;
        }
        case 24:
          row[3 * x] = uint8_t(p); row[3 * x + 1] = uint8_t(p >> 8); row[3 * x + 2] = uint8_t(p >> 16);
          break;
        default:
          row[4 * x] = uint8_t(p); row[4 * x + 1] = uint8_t(p >> 8); row[4 * x + 2] = uint8_t(p >> 16);
          break;
      }
    }
    o.insert(o.end(), row.begin(), row.end());
  }
  return o;
}

} // namespace vek::detail
