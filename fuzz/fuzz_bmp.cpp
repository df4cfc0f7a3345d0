// BMP reader: any bytes either load or raise EInvalidGraphic; a loaded picture is drawn
// and saved again so that its pixel format and palette are exercised too.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

// Pictures above 64 K pixels are skipped: they are valid, but allocating and walking them
// slows the fuzzer a hundredfold (an RLE file of a few bytes may describe 64 M pixels), and
// the parser paths they take are the same. The reader's size limit has its own unit test.
static bool TooBigToFuzz(const uint8_t* d, size_t n) {
  if (n < 26) return false;
  auto u32 = [&](size_t i) { return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16 | uint32_t(d[i + 3]) << 24; };
  int64_t w, h;
  if (u32(14) == 12) {  // core header: 16-bit sizes
    w = d[18] | d[19] << 8;
    h = d[20] | d[21] << 8;
  } else {
    w = int32_t(u32(18));
    h = int32_t(u32(22));
  }
  return w * (h < 0 ? -h : h) > (int64_t(1) << 16);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (TooBigToFuzz(data, size)) return 0;
  vek::TBitmap b;
  try {
    b.LoadFromBMPBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  b.GetCanvas().GetPen().SetMode(vek::pmXor);
  b.GetCanvas().MoveTo(0, 0);
  b.GetCanvas().LineTo(b.GetWidth(), b.GetHeight());
  (void)b.SaveToBMPBytes();
  return 0;
}
