// PNG reader: any bytes either load or raise EInvalidGraphic. Large pictures are fuzzed too,
// capped by the loader's own pixel limit; a picture that loads has a header of its size.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TBitmap b;
  b.SetMaxLoadPixels(int64_t(1) << 20);
  try {
    b.LoadFromPNGBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  vek::TImageInfo info;
  if (!vek::TBitmap::ReadImageInfo(data, size, info) || info.Width != b.GetWidth() || info.Height != b.GetHeight())
    __builtin_trap();
  (void)b.SaveToBMPBytes();
  return 0;
}
