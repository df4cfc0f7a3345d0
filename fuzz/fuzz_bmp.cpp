// BMP reader: any bytes either load or raise EInvalidGraphic; a loaded picture is drawn
// and saved again so that its pixel format and palette are exercised too. The header reader
// must agree: a picture that loads has a readable header of the same size.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

// Large pictures are fuzzed too: the loader's own pixel limit caps the work (a file of a few
// bytes may declare 64 M pixels), and pictures above it take the refusal path.
constexpr int64_t kFuzzMaxPixels = int64_t(1) << 20;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vek::TBitmap b;
  b.SetMaxLoadPixels(kFuzzMaxPixels);
  try {
    b.LoadFromBMPBytes(data, size);
  } catch (const vek::EInvalidGraphic&) {
    return 0;
  }
  vek::TImageInfo info;
  if (!vek::TBitmap::ReadImageInfo(data, size, info) || info.Width != b.GetWidth() || info.Height != b.GetHeight())
    __builtin_trap();
  b.GetCanvas().GetPen().SetMode(vek::pmXor);
  b.GetCanvas().MoveTo(0, 0);
  b.GetCanvas().LineTo(b.GetWidth(), b.GetHeight());
  (void)b.SaveToBMPBytes();
  return 0;
}
