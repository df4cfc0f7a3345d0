// BMP reader: any bytes either load or raise EInvalidGraphic; a loaded picture is drawn
// and saved again so that its pixel format and palette are exercised too.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
