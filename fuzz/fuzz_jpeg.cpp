// JPEG reader: any bytes either load or raise EInvalidGraphic. Large pictures are fuzzed too,
// capped by the loader's own pixel limit; a picture that loads has a header of its size.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TJPEGImage j;
  j.SetMaxLoadPixels(int64_t(1) << 20);
  try {
    j.LoadFromBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  vek::TImageInfo info;
  if (!vek::TBitmap::ReadImageInfo(data, size, info) || info.Width != j.GetWidth() || info.Height != j.GetHeight())
    __builtin_trap();
  vek::TBitmap b;
  b.Assign(j);
  return 0;
}
