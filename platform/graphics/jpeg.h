#pragma once
// TJPEGImage: a JPEG picture, decoded with libjpeg into a pf24bit bitmap. Loading is strict:
// a truncated or corrupt stream raises EInvalidGraphic (the image keeps its old picture), and
// so does a picture of more than MaxLoadPixels pixels, refused before it is decoded.
// Greyscale, colour (YCbCr, RGB) and four-channel ink (CMYK, YCCK) files load; ink files are
// converted to RGB without a colour profile: channels are taken as inverted (255 = no ink)
// when the file carries an Adobe segment, as the print tools that write most of them do, and
// as ink amounts otherwise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace vek {

/// A JPEG image. Not copyable: copy it with Assign.
class TJPEGImage {
public:
  TJPEGImage();
  ~TJPEGImage();
  TJPEGImage(const TJPEGImage&) = delete;
  TJPEGImage& operator=(const TJPEGImage&) = delete;

  /// Width of the picture in pixels.
  int32_t GetWidth() const { return bitmap_.GetWidth(); }
  /// Height of the picture in pixels.
  int32_t GetHeight() const { return bitmap_.GetHeight(); }
  /// True when no picture is loaded.
  bool Empty() const { return bitmap_.Empty(); }
  /// The decoded picture.
  const TBitmap& GetBitmap() const { return bitmap_; }
  /// True when the file was greyscale or SetGrayscale asked for a grey decode.
  bool GetGrayscale() const { return grayscale_; }
  /// Asks later loads to decode to grey levels (and saves to write one channel).
  void SetGrayscale(bool v) { grayscale_ = v; }
  /// Quality 1..100 used by the save functions (default 90).
  int32_t GetCompressionQuality() const { return quality_; }
  /// Sets the save quality (clamped to 1..100).
  void SetCompressionQuality(int32_t v);

  /// Largest width x height a load accepts (default TBitmap::DefaultMaxLoadPixels).
  int64_t GetMaxLoadPixels() const { return maxLoadPixels_; }
  /// Sets the load limit; values below 1 restore the default, values above TBitmap::MaxLoadPixelsCeiling are cut to it.
  void SetMaxLoadPixels(int64_t v);
  /// Reads size and format of a JPEG file from its header without decoding it; false (info
  /// reset) when the file cannot be read or is not a JPEG with a valid frame header.
  static bool ReadImageInfo(const std::string& fileName, TImageInfo& info);

  /// Takes the picture of a bitmap (to be saved as JPEG).
  void Assign(const TBitmap& src);
  /// Copies the picture and settings of another JPEG image.
  void Assign(const TJPEGImage& src);

  /// Loads a JPEG file; EInOutError when it cannot be opened, EInvalidGraphic when it is not a valid JPEG.
  void LoadFromFile(const std::string& fileName);
  /// Loads a JPEG from the stream's position to its end.
  void LoadFromStream(TStream& stream);
  /// Loads a JPEG held in memory.
  void LoadFromBytes(const uint8_t* data, size_t size);
  /// The picture as a JPEG file image.
  std::vector<uint8_t> SaveToBytes() const;
  /// Saves the picture as a JPEG file; EInOutError on failure.
  void SaveToFile(const std::string& fileName) const;
  /// Writes the picture as JPEG at the stream's position.
  void SaveToStream(TStream& stream) const;

  /// Fired while decoding (once per decoder pass and row band).
  TProgressEvent OnProgress;

private:
  TBitmap bitmap_;
  bool grayscale_ = false;
  int32_t quality_ = 90;
  int64_t maxLoadPixels_ = TBitmap::DefaultMaxLoadPixels;
};

} // namespace vek
