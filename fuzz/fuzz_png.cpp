// PNG reader: any bytes either load or raise EInvalidGraphic.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TBitmap b;
  try {
    b.LoadFromPNGBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  (void)b.SaveToBMPBytes();
  return 0;
}
