#pragma once
// Internal: the picture codecs and the bitmap's back door for them.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/detail/pixels.h"

namespace vek::detail {

/// A decoded picture, ready to be moved into a bitmap.
struct DecodedImage {
  int32_t Width = 0;
  int32_t Height = 0;
  TPixelFormat Format = pf24bit;
  std::vector<TColor> Palette;   // palette formats only
  std::vector<uint32_t> Pixels;  // direct formats: pixel words, top row first
  std::vector<uint8_t> Indices;  // palette formats: palette indices, top row first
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
  /// Pixel words of a direct format (null for a palette format).
  static uint32_t* Data(TBitmap& b) { return b.indexed_ ? nullptr : b.pixels_.data(); }
  static const uint32_t* Data(const TBitmap& b) { return b.indexed_ ? nullptr : b.pixels_.data(); }
  /// Palette indices of a palette format (null for a direct format).
  static uint8_t* Indices(TBitmap& b) { return b.indexed_ ? b.indices_.data() : nullptr; }
  static const uint8_t* Indices(const TBitmap& b) { return b.indexed_ ? b.indices_.data() : nullptr; }
  static const Quantizer& GetQuantizer(const TBitmap& b) { return b.GetQuantizer(); }
  static void Take(TBitmap& b, DecodedImage&& img) {
    b.TakePixels(img.Width, img.Height, img.Format, std::move(img.Palette), std::move(img.Pixels),
                 std::move(img.Indices));
  }
};

/// Rows of a bitmap as pixel words for reading, whatever its format: the rows of a direct
/// format as they are, those of a palette format looked up into a row of its own (columns
/// colLo..colHi-1 only, still indexed by bitmap column). A row stays valid until the next Row.
class WordRows {
public:
  explicit WordRows(const TBitmap& b, int32_t colLo = 0, int32_t colHi = INT32_MAX)
      : words_(BitmapAccess::Data(b)), indices_(BitmapAccess::Indices(b)), stride_(size_t(b.GetWidth())) {
    colLo_ = std::clamp(colLo, 0, b.GetWidth());
    colHi_ = std::clamp(colHi, colLo_, b.GetWidth());
    if (indices_) {
      const Quantizer& q = BitmapAccess::GetQuantizer(b);
      entries_ = q.Entries();
      mask_ = uint8_t(q.IndexMask());
      if (colHi_ > colLo_) row_.resize(stride_);
    }
  }
  const uint32_t* Row(int32_t y) {
    if (words_) return words_ + size_t(y) * stride_;
    const uint8_t* s = indices_ + size_t(y) * stride_;
    for (int32_t x = colLo_; x < colHi_; ++x) row_[size_t(x)] = entries_[s[x] & mask_];
    return row_.data();
  }

private:
  const uint32_t* words_;
  const uint8_t* indices_;
  size_t stride_;
  int32_t colLo_ = 0, colHi_ = 0;
  const uint32_t* entries_ = nullptr;
  uint8_t mask_ = 0;
  std::vector<uint32_t> row_;
};

} // namespace vek::detail
