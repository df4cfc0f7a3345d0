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

/// Raises EInvalidGraphic when a width x height picture exceeds maxPixels (before anything is allocated).
void CheckPictureSize(int64_t width, int64_t height, int64_t maxPixels, const char* format);

// The decoders refuse pictures of more than maxPixels pixels before they allocate them.
DecodedImage DecodeBMP(const uint8_t* data, size_t size, const TProgressEvent* progress, int64_t maxPixels);
std::vector<uint8_t> EncodeBMP(const TBitmap& bmp);
DecodedImage DecodePNG(const uint8_t* data, size_t size, int64_t maxPixels);
std::vector<uint8_t> EncodePNG(const TBitmap& bmp);
DecodedImage DecodeJPEG(const uint8_t* data, size_t size, bool grayscale, const TProgressEvent* progress,
                        int64_t maxPixels);
std::vector<uint8_t> EncodeJPEG(const TBitmap& bmp, int quality, bool grayscale);

/// Random access to a picture file: copies up to n bytes from offset into buf, returns how many.
using ByteReader = size_t (*)(void* context, uint64_t offset, uint8_t* buf, size_t n);
/// Header of a BMP, PNG or JPEG file (told by its signature); false when it is not a valid one.
bool ReadImageHeader(ByteReader read, void* context, TImageInfo& info);
/// The header of a file image in memory.
bool ReadImageHeader(const uint8_t* data, size_t size, TImageInfo& info);
/// The header of a file; false also when the file cannot be opened.
bool ReadImageHeaderOfFile(const std::string& fileName, TImageInfo& info);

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
  static const Quantizer& GetQuantizer(const TBitmap& b) { return b.GetQuantizer(); }
  static void Take(TBitmap& b, DecodedImage&& img) {
    b.TakePixels(img.Width, img.Height, img.Format, std::move(img.Palette), std::move(img.Pixels));
  }
};

} // namespace vek::detail
