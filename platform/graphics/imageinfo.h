#pragma once
// TImageInfo: what a picture file's header says, read without decoding the picture
// (TBitmap::ReadImageInfo, TJPEGImage::ReadImageInfo). A viewer uses it to refuse a picture
// that is too large, or to size a thumbnail, before paying for the decode.
#include <cstdint>

namespace vek {

/// The format of a picture file.
enum TImageFileKind : uint8_t {
  ifUnknown, ///< not a picture file we read
  ifBMP,     ///< Windows/OS2 bitmap
  ifPNG,     ///< Portable Network Graphics
  ifJPEG     ///< JPEG (JFIF, Exif, Adobe)
};

/// Size and format of a picture file.
struct TImageInfo {
  TImageFileKind Kind = ifUnknown; ///< the file's format
  int32_t Width = 0;               ///< picture width in pixels
  int32_t Height = 0;              ///< picture height in pixels
  int32_t BitsPerPixel = 0;        ///< stored bits per pixel: BMP bit count, PNG bit depth x channels, JPEG 8 x components
  int32_t Components = 0;          ///< colour channels stored: 1 grey or palette, 2 grey + alpha, 3 colour, 4 colour + alpha or CMYK
  bool Palette = false;            ///< pixels are palette indices (BMP up to 8 bits, PNG colour type 3)
  bool HasAlpha = false;           ///< PNG with an alpha channel or a transparency chunk before the pixel data
  bool Interlaced = false;         ///< PNG interlaced (Adam7) or JPEG progressive
  bool Compressed = false;         ///< BMP run-length encoded (RLE4/RLE8); always true for PNG and JPEG
  bool CMYK = false;               ///< JPEG of four ink channels (CMYK or YCCK)
  /// Width x Height.
  int64_t Pixels() const { return int64_t(Width) * int64_t(Height); }
};

} // namespace vek
