#pragma once
// TPrinter: printing into PDF files. Printer() is the current printer:
//
//   vek::TPrinter& p = *vek::Printer();
//   p.SetTitle("Calibration report");
//   p.SetFileName("report.pdf");                  // default: the title, sanitised, + ".pdf"
//   p.BeginDoc();                                 // page 1, white, PageWidth x PageHeight
//   p.GetCanvas().GetFont().SetSize(10);          // 10 points on paper, at any resolution
//   p.GetCanvas().TextOut(300, 300, "Page one");  // device pixels: 300 per inch by default
//   vek::PrintControl(*map, 300, 600);            // a control, at its size on the screen
//   p.NewPage();
//   ...
//   p.EndDoc();                                   // report.pdf now holds every page
//
// The device is a page bitmap of the paper size at the chosen resolution (A4 and 300 dpi by
// default); every finished page goes into the PDF at once (TPdfWriter: one image per page),
// and, when PagePictures is set, into a PNG file beside it ("report-1.png", ...). Page
// coordinates are device pixels with (0, 0) at the top-left of the paper; there are no margins.
// Fonts on the canvas are sized at the page's resolution.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"

namespace vek {

class TControl;
class TPdfWriter;

/// A printing error: misuse (a document already running, none running, a setting changed
/// while printing) or a page too big to hold.
class EPrinter : public Exception {
public:
  using Exception::Exception;
};

/// Direction of the paper.
enum TPrinterOrientation : uint8_t {
  poPortrait, ///< the shorter side across
  poLandscape ///< the longer side across
};

/// A printer writing PDF files.
class TPrinter {
public:
  TPrinter();
  /// A document still running is aborted (its files deleted).
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // Document
  /// Starts a document: creates the PDF file and a white first page. EPrinter when a document
  /// is running or the page would exceed MaxPagePixels; EInOutError when the file cannot be created.
  void BeginDoc();
  /// Finishes the current page and starts a white one. EPrinter when no document is running.
  void NewPage();
  /// Finishes the last page and the file. EPrinter when no document is running.
  void EndDoc();
  /// Stops the document and deletes what it wrote; nothing happens when none is running.
  void Abort();
  /// True between BeginDoc and EndDoc or Abort.
  bool GetPrinting() const { return printing_; }
  /// True when the last document was aborted.
  bool GetAborted() const { return aborted_; }
  /// Number of the page being drawn (1-based); 0 when no document is running.
  int32_t GetPageNumber() const { return printing_ ? pageNumber_ : 0; }

  // Settings (fixed while a document runs: changing them then raises EPrinter)
  /// Title of the document (its PDF title, and the default file name).
  const std::string& GetTitle() const { return title_; }
  /// Sets Title.
  void SetTitle(const std::string& Value);
  /// Direction of the paper (poPortrait).
  TPrinterOrientation GetOrientation() const { return orientation_; }
  /// Sets Orientation.
  void SetOrientation(TPrinterOrientation Value);
  /// Device pixels per inch (300); 36..600.
  int32_t GetPixelsPerInch() const { return ppi_; }
  /// Sets PixelsPerInch (clamped to 36..600).
  void SetPixelsPerInch(int32_t Value);
  /// Paper width in millimetres in portrait direction (210, A4).
  double GetPaperWidthMm() const { return paperWidthMm_; }
  /// Paper height in millimetres in portrait direction (297, A4).
  double GetPaperHeightMm() const { return paperHeightMm_; }
  /// Sets the paper size in millimetres (each side clamped to 10..1200; the shorter is the width).
  void SetPaperSize(double WidthMm, double HeightMm);
  /// The PDF file of the next document; "" (the default) names it after the title.
  const std::string& GetFileName() const { return fileName_; }
  /// Sets FileName.
  void SetFileName(const std::string& Value);
  /// True when every page is also saved as a PNG file ("<file without .pdf>-<page>.png").
  bool GetPagePictures() const { return pagePictures_; }
  /// Sets PagePictures.
  void SetPagePictures(bool Value);

  // Page
  /// Width of the page in device pixels (orientation applied).
  int32_t GetPageWidth() const;
  /// Height of the page in device pixels (orientation applied).
  int32_t GetPageHeight() const;
  /// The canvas of the current page (PixelsPerInch set); without a document it draws nothing
  /// but measures text at the printer's resolution.
  TCanvas& GetCanvas() { return page_.GetCanvas(); }
  /// The files the last finished document wrote: the PDF, then the PNG pages.
  const std::vector<std::string>& GetOutputFiles() const { return outputs_; }

  /// The largest page BeginDoc accepts, in pixels (an A3 page at 600 dpi fits).
  static constexpr int64_t MaxPagePixels = 80'000'000;

private:
  void CheckIdle(const char* What) const;
  void StartPage();
  void FinishPage();
  std::string PdfName() const;

  std::string title_;
  std::string fileName_;
  TPrinterOrientation orientation_ = poPortrait;
  int32_t ppi_ = 300;
  double paperWidthMm_ = 210.0;
  double paperHeightMm_ = 297.0;
  bool pagePictures_ = false;
  bool printing_ = false;
  bool aborted_ = false;
  int32_t pageNumber_ = 0;
  TBitmap page_;
  std::unique_ptr<TPdfWriter> pdf_;
  std::vector<std::string> written_;  // files of the running document
  std::vector<std::string> outputs_;
};

/// The current printer (created on first use).
TPrinter* Printer();
/// Makes NewPrinter the current printer and returns the previous one (nullptr: a fresh default
/// printer is created on the next Printer()).
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> NewPrinter);

/// Prints Control (with its children) on the current page of Target with its top-left at
/// page pixel (X, Y), at its size on the screen: PaintTo at 96 dpi, then a smooth enlargement
/// to the page's resolution. EPrinter when Target prints no document.
void PrintControl(TControl& Control, int32_t X, int32_t Y, TPrinter& Target = *Printer());

} // namespace vek
