#pragma once
// TPdfWriter: a multi-page PDF file whose pages are pictures, one bitmap per page.
//
// Why a writer of our own: the canvas is a raster engine, so every printed page already is a
// bitmap, and a PDF that holds one image per page needs little: a header, per page an image
// object (the RGB pixels, zlib-compressed: the Flate filter every reader knows), a content
// stream that places it over the whole page, the page object, then the page tree, catalog,
// document information and the cross-reference table of byte offsets. That is a few hundred
// lines over zlib, which the PNG codec pulls in anyway; a PDF library (cairo's PDF surface,
// libharu) would bring a second drawing model, its own font handling and a larger dependency
// for vector output we cannot feed from a raster canvas. The price: text on the page is
// pixels, not selectable text.
//
// Pages are written as they are added, so a long document holds one page in memory, not all.
// Page size in points is the bitmap size times 72 / PixelsPerInch; a reader rendering the page
// at that resolution gets the bitmap back pixel for pixel.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vek {

class TBitmap;

/// Writes a PDF file of picture pages. Not copyable.
class TPdfWriter {
public:
  /// Creates FileName (replacing it) and writes the file header; EInOutError when it cannot
  /// be created. Title goes into the document information (bytes are Windows-1252).
  explicit TPdfWriter(const std::string& FileName, const std::string& Title = "");
  /// Discards an unfinished file (Finish not called): it is closed and deleted.
  ~TPdfWriter();
  TPdfWriter(const TPdfWriter&) = delete;
  TPdfWriter& operator=(const TPdfWriter&) = delete;

  /// Appends a page showing Page, at PixelsPerInch (1..4800) pixels per inch; EInOutError when
  /// writing fails or the writer is finished; an empty bitmap gives a 1 x 1 white page.
  void AddPage(const TBitmap& Page, int32_t PixelsPerInch);
  /// Writes the page tree, catalog, information and cross-reference table and closes the file.
  /// A document without pages gets one blank page (a PDF must have one). EInOutError on failure.
  void Finish();
  /// Closes and deletes the file (nothing happens once finished).
  void Discard();
  /// Pages written so far.
  int32_t GetPageCount() const { return static_cast<int32_t>(pages_.size()); }
  /// The file written.
  const std::string& GetFileName() const { return fileName_; }

private:
  int32_t BeginObject();
  void BeginObjectNumber(int32_t Number);
  void Write(const std::string& Text);
  void WriteBytes(const void* Data, size_t Size);

  std::string fileName_;
  std::string title_;
  std::FILE* file_ = nullptr;
  uint64_t written_ = 0;
  std::vector<uint64_t> offsets_;  // offsets_[n]: byte offset of object n (index 0 unused)
  std::vector<int32_t> pages_;     // object numbers of the page objects
  bool finished_ = false;
};

} // namespace vek
