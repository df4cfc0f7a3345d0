/*
 * Prints by drawing one page at a time on a bitmap and handing each finished page to a PDF writer.
 * BeginDoc opens the writer, NewPage stores the current page and starts the next, and EndDoc
 * stores the last one and completes the file. The printing_ flag guards this order and locks the
 * settings meanwhile. A failure while a page is stored or the file is completed goes through
 * Abort, which removes what was written.
 */
#include "platform/controls/printers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/controls/controls.h"
#include "platform/graphics/pdfwriter.h"
#include "platform/rtl/numbers.h"

namespace vek {

namespace {

constexpr int32_t kScreenPpi = 96;

std::unique_ptr<TPrinter>& CurrentPrinter() {
  static std::unique_ptr<TPrinter> printer;
  return printer;
}

// A file name from a title: letters, digits, blank, '.', '-' and '_' kept, anything else (path
// separators, control characters, quotes) becomes '_', so a title never reaches another folder.
std::string FileNameFromTitle(const std::string& title) {
  std::string name;
  for (unsigned char c : title) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '.' || c == '-' || c == '_';
    name += keep ? char(c) : '_';
  }
  // Runs after the replacement, so "../a:b" becomes ".._a_b" and then "_a_b.pdf". A title of only
  // dots and blanks is erased whole and falls back to "document".
  name.erase(0, name.find_first_not_of(". "));
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > 120) name.resize(120);
  return (name.empty() ? std::string("document") : name) + ".pdf";
}

// Rounds to the nearest pixel but never below 1; 210 mm at 300 ppi gives 2480.
int32_t MmToPixels(double mm, int32_t ppi) { return std::max(1, static_cast<int32_t>(std::lround(mm * ppi / 25.4))); }

} // namespace

TPrinter::TPrinter() { page_.GetCanvas().SetPixelsPerInch(ppi_); }

TPrinter::~TPrinter() { Abort(); }

void TPrinter::CheckIdle(const char* What) const {
  if (printing_) throw EPrinter(std::string("Cannot change the ") + What + " while printing");
}

void TPrinter::SetTitle(const std::string& Value) {
  CheckIdle("title");
  title_ = Value;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  CheckIdle("orientation");
  orientation_ = Value;
}

void TPrinter::SetPixelsPerInch(int32_t Value) {
  CheckIdle("resolution");
  // The canvas gets the clamped value at once, so text can be measured at the print resolution
  // before BeginDoc.
  ppi_ = std::clamp(Value, 36, 600);
  page_.GetCanvas().SetPixelsPerInch(ppi_);
}

void TPrinter::SetPaperSize(double WidthMm, double HeightMm) {
  CheckIdle("paper size");
  // NaN would slip through clamp, so non-finite sides become the 10 mm minimum.
  auto side = [](double mm) { return std::isfinite(mm) ? std::clamp(mm, 10.0, 1200.0) : 10.0; };
  // The shorter side is always stored as the width, so 297 x 210 is kept as 210 x 297 and
  // orientation_ alone decides which way the page lies.
  const double a = side(WidthMm), b = side(HeightMm);
  paperWidthMm_ = std::min(a, b);
  paperHeightMm_ = std::max(a, b);
}

void TPrinter::SetFileName(const std::string& Value) {
  CheckIdle("file name");
  fileName_ = Value;
}

void TPrinter::SetPagePictures(bool Value) {
  CheckIdle("page pictures");
  pagePictures_ = Value;
}

int32_t TPrinter::GetPageWidth() const {
  return MmToPixels(orientation_ == poPortrait ? paperWidthMm_ : paperHeightMm_, ppi_);
}

int32_t TPrinter::GetPageHeight() const {
  return MmToPixels(orientation_ == poPortrait ? paperHeightMm_ : paperWidthMm_, ppi_);
}

std::string TPrinter::PdfName() const { return fileName_.empty() ? FileNameFromTitle(title_) : fileName_; }

void TPrinter::BeginDoc() {
  if (printing_) throw EPrinter("Printing in progress");
  // Checked before any state changes, so a refused page leaves the printer idle. A 1200 mm side at
  // 600 ppi is already 28346 pixels.
  if (int64_t(GetPageWidth()) * GetPageHeight() > MaxPagePixels)
    throw EPrinter("Page of " + std::to_string(GetPageWidth()) + " x " + std::to_string(GetPageHeight()) +
                   " pixels is too large");
  pdf_ = std::make_unique<TPdfWriter>(PdfName(), title_);
  // written_ lists the files of the running job, the PDF first; Abort deletes every name in it.
  written_.assign(1, pdf_->GetFileName());
  printing_ = true;
  aborted_ = false;
  pageNumber_ = 1;
  StartPage();
}

void TPrinter::StartPage() {
  page_.SetPixelFormat(pf24bit);
  page_.SetSize(GetPageWidth(), GetPageHeight());
  TCanvas& c = page_.GetCanvas();
  c.SetTarget(&page_);
  c.SetPixelsPerInch(ppi_);
  c.GetBrush().SetColor(clWhite);
  c.GetBrush().SetStyle(bsSolid);
  // The same bitmap serves all pages, so the fill wipes the previous page's drawing.
  c.FillRect(Rect(0, 0, page_.GetWidth(), page_.GetHeight()));
  c.GetPen().SetColor(clBlack);
  c.MoveTo(0, 0);
}

void TPrinter::FinishPage() {
  pdf_->AddPage(page_, ppi_);
  if (pagePictures_) {
    std::string base = pdf_->GetFileName();
    // "Report.PDF" gives "Report-2.png" for page 2; a name that is just ".pdf" keeps its text.
    if (base.size() > 4) {
      std::string ext = base.substr(base.size() - 4);
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      if (ext == ".pdf") base.resize(base.size() - 4);
    }
    const std::string png = base + "-" + std::to_string(pageNumber_) + ".png";
    page_.SaveToFile(png);
    written_.push_back(png);
  }
}

void TPrinter::NewPage() {
  if (!printing_) throw EPrinter("Printer is not printing");
  try {
    FinishPage();
  } catch (...) {
    Abort();
    throw;
  }
  ++pageNumber_;
  StartPage();
}

void TPrinter::EndDoc() {
  if (!printing_) throw EPrinter("Printer is not printing");
  try {
    FinishPage();
    pdf_->Finish();
  } catch (...) {
    Abort();
    throw;
  }
  pdf_.reset();
  // Reached only after Finish succeeded, so an aborted job does not replace the earlier list here.
  outputs_ = written_;
  written_.clear();
  printing_ = false;
  pageNumber_ = 0;
  page_.SetSize(0, 0);  // the page memory goes; the canvas keeps measuring at the resolution
}

void TPrinter::Abort() {
  // Makes the call harmless when idle, which the destructor relies on.
  if (!printing_) return;
  if (pdf_) pdf_->Discard();
  pdf_.reset();
  for (const std::string& f : written_) std::remove(f.c_str());
  written_.clear();
  printing_ = false;
  aborted_ = true;
  pageNumber_ = 0;
  page_.SetSize(0, 0);
}

TPrinter* Printer() {
  std::unique_ptr<TPrinter>& p = CurrentPrinter();
  if (!p) p = std::make_unique<TPrinter>();
  return p.get();
}

// Ownership of the previous printer passes to the caller, and pointers to it stay valid only while
// the caller keeps it. After a null NewPrinter, the next Printer() call creates a fresh one.
std::unique_ptr<TPrinter> SetPrinter(std::unique_ptr<TPrinter> NewPrinter) {
  std::unique_ptr<TPrinter> old = std::move(CurrentPrinter());
  CurrentPrinter() = std::move(NewPrinter);
  return old;
}

void PrintControl(TControl& Control, int32_t X, int32_t Y, TPrinter& Target) {
  if (!Target.GetPrinting()) throw EPrinter("Printer is not printing");
  std::unique_ptr<TBitmap> picture = PaintToBitmap(Control, clWhite);
  if (picture->Empty()) return;
  const int32_t ppi = Target.GetPixelsPerInch();
  TCanvas& c = Target.GetCanvas();
  TCanvasStateSaver saved(c);
  c.SetCopyMode(cmSrcCopy);
  c.SetStretchMode(smHalftone);
  // X and Y are page pixels and are not scaled; only the size is. A control 96 pixels wide covers
  // 300 pixels at 300 ppi.
  c.StretchDraw(Bounds(X, Y, MulDiv(picture->GetWidth(), ppi, kScreenPpi), MulDiv(picture->GetHeight(), ppi, kScreenPpi)),
                *picture);
}

} // namespace vek
