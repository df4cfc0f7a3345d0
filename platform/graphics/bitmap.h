#pragma once
// TBitmap: an image in memory with its own canvas, and the BMP and PNG codecs.
//
// Storage, rows top to bottom without padding:
// - the direct formats (pf15bit, pf16bit, pf24bit, pf32bit) keep every pixel as a 32-bit word
//   0x00RRGGBB (bytes B, G, R, 0 in memory), read and written through ScanLine. Every store
//   through the canvas is quantised to the format (pf15bit: 5-5-5, pf16bit: 5-6-5, channels
//   truncated and widened by bit replication so that white stays $FFFFFF; pf24bit/pf32bit:
//   exact);
// - the palette formats (pf1bit, pf4bit, pf8bit) keep one byte per pixel, its palette index,
//   read and written through IndexLine; the canvas stores the index of the nearest palette
//   entry. Keeping the indices themselves makes copies between bitmaps of one palette a copy
//   of bytes, fills a byte fill, raster operations work on the indices as on a device, and a
//   file's indices survive a load and save even where its palette repeats a colour.
// ReadLine gives any row as pixel words, whatever the format. The palette formats start with
// the default palette (pf1bit black and white, pf4bit the 16 VGA colours, pf8bit the fixed
// 256-colour palette: VGA 16, a 6x6x6 colour cube, 32 greys); loading a palette file keeps its
// palette.
//
// Files: LoadFromFile recognises BMP, PNG and JPEG by their signature; SaveToFile writes PNG
// for ".png", JPEG for ".jpg"/".jpeg" and BMP otherwise. BMP reads 1, 4, 8 (also RLE), 16,
// 24 and 32 bits, bottom-up and top-down, and writes the bitmap's own format (15 bits as
// 16-bit 5-5-5, 16 bits with 5-6-5 masks). PNG loads as pf24bit (pf32bit when it has
// alpha; colours then composited over white) and saves as 8-bit RGB. A failed load raises
// EInvalidGraphic (EInOutError when the file cannot be opened) and leaves the bitmap unchanged.
//
// Untrusted pictures: a few bytes of header can declare a huge picture (a 1 KB run-length BMP
// of 8192 x 8192 pixels, a small PNG of the same size), so every load compares width x height
// with the bitmap's MaxLoadPixels (default DefaultMaxLoadPixels) and refuses a bigger picture
// with EInvalidGraphic before it allocates any pixel memory. ReadImageInfo reads the size and
// format from the header alone, to decide before loading.
//
// Palette formats keep their colour look-up (nearest palette entry, with a cache of recent
// colours) in the bitmap and rebuild it when the format or the palette changes, so drawing
// many shapes costs no rebuilds. Like all platform objects, a bitmap is used from one thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/errors.h"
#include "platform/graphics/imageinfo.h"
#include "platform/graphics/types.h"

namespace vek {

class TBitmap;
class TCanvas;
namespace detail {
struct BitmapAccess;
class Quantizer;
}
class TJPEGImage;
class TStream;

/// What each pixel can hold.
enum TPixelFormat : uint8_t {
  pfDevice, ///< same as pf24bit
  pf1bit,   ///< 2-entry palette
  pf4bit,   ///< 16-entry palette
  pf8bit,   ///< 256-entry palette
  pf15bit,  ///< 5-5-5
  pf16bit,  ///< 5-6-5
  pf24bit,  ///< 8-8-8
  pf32bit,  ///< 8-8-8 plus an unused byte
  pfCustom  ///< same as pf24bit
};

/// Where the transparent colour comes from.
enum TTransparentMode : uint8_t {
  tmAuto, ///< the colour of the bottom-left pixel
  tmFixed ///< the colour set with SetTransparentColor
};

/// Stage of a load reported through OnProgress.
enum TProgressStage : uint8_t { psStarting, psRunning, psEnding };

/// Load progress handler: stage and percentage done (0..100).
using TProgressEvent = std::function<void(TProgressStage stage, uint8_t percentDone)>;

/// Supplies a named bitmap resource: fills dest and returns true, or returns false when there is none.
using TBitmapResourceLoader = bool (*)(const std::string& name, TBitmap& dest);
/// Installs the loader behind TBitmap::LoadFromResourceName (the resource registry does this).
void SetBitmapResourceLoader(TBitmapResourceLoader loader);

/// A bitmap. Not copyable: copy it with Assign.
class TBitmap {
public:
  /// An empty bitmap (0 x 0, pf24bit).
  TBitmap();
  /// A width x height bitmap of the given format, filled white.
  TBitmap(int32_t width, int32_t height, TPixelFormat format = pf24bit);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Size and format
  /// Width in pixels.
  int32_t GetWidth() const { return width_; }
  /// Sets the width; kept pixels stay, new ones are white.
  void SetWidth(int32_t v) { SetSize(v, height_); }
  /// Height in pixels.
  int32_t GetHeight() const { return height_; }
  /// Sets the height; kept pixels stay, new ones are white.
  void SetHeight(int32_t v) { SetSize(width_, v); }
  /// Sets both dimensions at once (negative values count as 0); kept pixels stay, new ones are white.
  void SetSize(int32_t width, int32_t height);
  /// True when width or height is 0.
  bool Empty() const { return width_ == 0 || height_ == 0; }
  /// What each pixel can hold.
  TPixelFormat GetPixelFormat() const { return format_; }
  /// Changes the format: the palette becomes the new format's default and all pixels are quantised.
  void SetPixelFormat(TPixelFormat v);
  /// True for pf1bit.
  bool GetMonochrome() const { return format_ == pf1bit; }
  /// true: pf1bit; false: a pf1bit bitmap becomes pf24bit.
  void SetMonochrome(bool v);
  /// Palette of pf1bit/pf4bit/pf8bit bitmaps (RGB colours); empty for the other formats.
  const std::vector<TColor>& GetPalette() const { return palette_; }
  /// Replaces the palette of a palette format (cut or padded with black to the format's
  /// size) and quantises the pixels to it; ignored for the other formats.
  void SetPalette(const std::vector<TColor>& palette);

  // Pixels
  /// The canvas drawing on this bitmap.
  TCanvas& GetCanvas();
  const TCanvas& GetCanvas() const;
  /// True for the palette formats (pf1bit, pf4bit, pf8bit), whose rows hold palette indices.
  bool IsIndexed() const { return indexed_; }
  /// Row y (0 = top) of a direct-format bitmap as width words 0x00RRGGBB; raises ERangeError
  /// outside 0..Height-1 and EInvalidOperation for a palette format (use IndexLine or ReadLine).
  /// Values written here are taken as they are; call Requantize when they may not fit the format.
  uint32_t* ScanLine(int32_t y);
  const uint32_t* ScanLine(int32_t y) const;
  /// Row y of a palette-format bitmap as width palette indices; raises ERangeError outside
  /// 0..Height-1 and EInvalidOperation for a direct format. An index beyond the palette reads
  /// as if masked to it (pf1bit: & 1, pf4bit: & 15) until Requantize masks it.
  uint8_t* IndexLine(int32_t y);
  const uint8_t* IndexLine(int32_t y) const;
  /// Copies row y as width words 0x00RRGGBB into dest, for every format (ERangeError outside
  /// 0..Height-1).
  void ReadLine(int32_t y, uint32_t* dest) const;
  /// Brings every pixel back into the format after writing through ScanLine or IndexLine:
  /// quantises the words of a direct format, masks the indices of a palette format.
  void Requantize();
  /// Colour c as this bitmap's format stores it (system colours resolved).
  TColor QuantizeColor(TColor c) const;

  // Transparency (used by TCanvas::Draw and StretchDraw)
  /// True when Draw leaves the transparent-colour pixels out.
  bool GetTransparent() const { return transparent_; }
  /// Sets whether Draw leaves the transparent-colour pixels out.
  void SetTransparent(bool v) { transparent_ = v; }
  /// The transparent colour: in tmAuto mode the bottom-left pixel (clNone when empty), else the fixed colour.
  TColor GetTransparentColor() const;
  /// Sets a fixed transparent colour (and tmFixed mode); clDefault switches back to tmAuto.
  void SetTransparentColor(TColor c);
  /// Where the transparent colour comes from.
  TTransparentMode GetTransparentMode() const { return transparentMode_; }
  /// Sets where the transparent colour comes from.
  void SetTransparentMode(TTransparentMode m) { transparentMode_ = m; }

  // Copying
  /// Copies size, format, palette, pixels and transparency settings of src.
  void Assign(const TBitmap& src);
  /// Takes the decoded picture of a JPEG image (pf24bit; an empty image gives an empty bitmap).
  void Assign(const TJPEGImage& src);

  // Files and streams
  /// Loads a BMP, PNG or JPEG file (told by its signature).
  void LoadFromFile(const std::string& fileName);
  /// Saves as PNG (".png"), JPEG (".jpg", ".jpeg", quality 90) or BMP (anything else); EInOutError on failure.
  void SaveToFile(const std::string& fileName) const;
  /// Loads a BMP, PNG or JPEG from the stream's position to its end.
  void LoadFromStream(TStream& stream);
  /// Writes the bitmap as BMP at the stream's position.
  void SaveToStream(TStream& stream) const;
  /// Loads a BMP, PNG or JPEG held in memory.
  void LoadFromBytes(const uint8_t* data, size_t size);
  /// The bitmap as a BMP file image.
  std::vector<uint8_t> SaveToBMPBytes() const;
  /// The bitmap as a PNG file image.
  std::vector<uint8_t> SaveToPNGBytes() const;
  /// Loads a BMP file image only (no signature sniffing).
  void LoadFromBMPBytes(const uint8_t* data, size_t size);
  /// Loads a PNG file image only.
  void LoadFromPNGBytes(const uint8_t* data, size_t size);
  /// Loads a PNG file.
  void LoadFromPNG(const std::string& fileName);
  /// Saves a PNG file; EInOutError on failure.
  void SaveToPNG(const std::string& fileName) const;
  /// Loads a JPEG file (decoded to pf24bit).
  void LoadFromJPEG(const std::string& fileName);
  /// Loads the named bitmap resource through the installed loader; EResNotFound when there is none.
  void LoadFromResourceName(const std::string& name);

  // Picture limits and headers
  /// Default of MaxLoadPixels: 33 554 432 pixels (8192 x 4096; 128 MB of pixel words).
  static constexpr int64_t DefaultMaxLoadPixels = int64_t(1) << 25;
  /// Largest MaxLoadPixels that can be set: 268 435 456 pixels (the largest bitmap SetSize makes).
  static constexpr int64_t MaxLoadPixelsCeiling = int64_t(1) << 28;
  /// Largest width x height the loaders of this bitmap accept.
  int64_t GetMaxLoadPixels() const { return maxLoadPixels_; }
  /// Sets the load limit; values below 1 restore the default, values above the ceiling are cut to it.
  void SetMaxLoadPixels(int64_t v);
  /// Reads kind, size and format of a BMP, PNG or JPEG file from its header, without decoding
  /// the picture; false (info reset) when the file cannot be read or its header is not valid.
  static bool ReadImageInfo(const std::string& fileName, TImageInfo& info);
  /// The same for a file image in memory.
  static bool ReadImageInfo(const uint8_t* data, size_t size, TImageInfo& info);

  /// Fired by the file and stream loaders while they decode.
  TProgressEvent OnProgress;
  /// Fired after size, format, palette or the whole picture changed (not after drawing).
  std::function<void(TBitmap* sender)> OnChange;

private:
  friend struct detail::BitmapAccess;
  void Changed();
  void TakePixels(int32_t w, int32_t h, TPixelFormat f, std::vector<TColor> palette, std::vector<uint32_t> pixels,
                  std::vector<uint8_t> indices);
  const detail::Quantizer& GetQuantizer() const;
  void CheckRow(int32_t y) const;
  std::vector<uint32_t> Words() const;     // every pixel as a word, whatever the format
  void StoreWords(std::vector<uint32_t> words);  // the pixels from words, quantised to the format
  int32_t width_ = 0;
  int32_t height_ = 0;
  TPixelFormat format_ = pf24bit;
  bool indexed_ = false;  // a palette format: indices_ holds the pixels, pixels_ is empty
  std::vector<TColor> palette_;
  std::vector<uint32_t> pixels_;  // direct formats
  std::vector<uint8_t> indices_;  // palette formats
  bool transparent_ = false;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clDefault;
  int64_t maxLoadPixels_ = DefaultMaxLoadPixels;
  std::unique_ptr<TCanvas> canvas_;
  mutable std::unique_ptr<detail::Quantizer> quantizer_;  // built on first use, dropped when the palette changes
};

} // namespace vek
