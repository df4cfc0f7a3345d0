#pragma once
// Internal: the picture codecs and the bitmap's back door for them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace vek::detail {

/// A decoded picture, ready to be moved into a bitmap.
struct DecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  TPixelFormat Format = pf24bit;
  std::vector<TColor> Palette;   // palette formats only
  std::vector<uint32_t> Pixels;  // pixel words, top row first
  bool Grayscale = false;        // JPEG: decoded from or to one channel
};

/// Largest picture a loader accepts (pixels); bigger headers are refused before allocating.
constexpr int64_t kMaxPicturePixels = int64_t(1) << 26;

DecodedImage DecodeBMP(const uint8_t* data, size_t size, const TProgressEvent* progress);
std::vector<uint8_t> EncodeBMP(const TBitmap& bmp);
DecodedImage DecodePNG(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodePNG(const TBitmap& bmp);
DecodedImage DecodeJPEG(const uint8_t* data, size_t size, bool grayscale, const TProgressEvent* progress);
std::vector<uint8_t> EncodeJPEG(const TBitmap& bmp, int quality, bool grayscale);

/// The whole file; EInOutError when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& fileName);
/// Writes the whole file; EInOutError when it cannot be written.
void WriteFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
/// The bytes from the stream's position to its end.
std::vector<uint8_t> ReadRestOfStream(TStream& stream);
/// Writes all bytes at the stream's position; EInOutError on a short write.
void WriteToStream(TStream& stream, const std::vector<uint8_t>& bytes);

/// Direct access to a bitmap's storage for the canvas and the codecs.
struct BitmapAccess {
  static uint32_t* Data(TBitmap& b) { return b.pixels_.data(); }
  static const uint32_t* Data(const TBitmap& b) { return b.pixels_.data(); }
  static void Take(TBitmap& b, DecodedImage&& img) {
    b.TakePixels(img.Width, img.Height, img.Format, std::move(img.Palette), std::move(img.Pixels));
  }
};

} // namespace vek::detail
