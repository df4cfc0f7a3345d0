// JPEG reader: any bytes either load or raise EInvalidGraphic.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TJPEGImage j;
  try {
    j.LoadFromBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  vek::TBitmap b;
  b.Assign(j);
  return 0;
}
