// The printer: documents of several pages written as PDF files that a real reader renders back
// to the page canvases' pixels, the file's own structure, page geometry, fonts at the page's
// resolution, PNG pages, misuse and aborting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/pdfwriter.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/files.h"
#include "tests/testsupport/pixels.h"

using namespace vek;

namespace {

std::string Temp(const std::string& name) { return testing::TempDir() + "/printer_" + name; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HavePdftoppm() { return std::system("command -v pdftoppm >/dev/null 2>&1") == 0; }

// Renders page `page` (1-based) of a PDF with poppler and returns it as w x h pixels. The reader
// smooths images it draws at less than four times their size (bilinear even at 1:1), so the
// page is rendered at exactly 4 w x 4 h, where each image pixel becomes a 4 x 4 block, and the
// centre of every block is read back.
std::unique_ptr<TBitmap> RenderBack(const std::string& pdf, int page, int w, int h) {
  const std::string out = Temp("back");
  const std::string cmd = "pdftoppm -png -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) +
                          " -scale-to-x " + std::to_string(4 * w) + " -scale-to-y " + std::to_string(4 * h) + " '" +
                          pdf + "' '" + out + "' 2>'" + out + ".err'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(ReadAll(out + ".err"), "") << "the reader complained";
  TBitmap big;
  big.LoadFromFile(out + ".png");
  auto b = std::make_unique<TBitmap>(w, h);
  if (big.GetWidth() != 4 * w || big.GetHeight() != 4 * h) {
    ADD_FAILURE() << "rendered as " << big.GetWidth() << " x " << big.GetHeight();
    return b;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->ScanLine(y)[x] = big.ScanLine(4 * y + 2)[4 * x + 2];
  return b;
}

// Something on every part of a page that a reader could get wrong: corners, colours, text.
void DrawPage(TCanvas& c, int w, int h, TColor colour, const std::string& text) {
  c.GetBrush().SetColor(colour);
  c.FillRect(Rect(0, 0, w / 3, h / 5));
  c.GetBrush().SetColor(clNavy);
  c.FillRect(Rect(w - 7, h - 5, w, h));  // the bottom-right corner: rows and columns in order
  c.GetPen().SetColor(clGreen);
  c.GetPen().SetWidth(3);
  c.Ellipse(w / 4, h / 3, w - w / 4, h / 2);
  c.GetBrush().SetStyle(bsClear);
  c.GetFont().SetSize(14);
  c.TextOut(20, h / 2 + 20, text);
  c.GetBrush().SetStyle(bsSolid);
}

} // namespace

TEST(Printer, AMultiPageDocumentRendersBackToThePageCanvases) {
  if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  Headless();
  TPrinter p;
  p.SetTitle("Two pages");
  p.SetFileName(Temp("two.pdf"));
  p.SetPixelsPerInch(72);
  p.SetPaperSize(100, 140);
  const int w = p.GetPageWidth(), h = p.GetPageHeight();
  ASSERT_EQ(w, 283);  // 100 mm at 72 dpi
  ASSERT_EQ(h, 397);
  p.BeginDoc();
  EXPECT_EQ(p.GetPageNumber(), 1);
  std::vector<std::unique_ptr<TBitmap>> pages;
  const TColor colours[] = {clRed, clTeal};
  for (int i = 0; i < 2; ++i) {
    if (i > 0) p.NewPage();
    TCanvas& c = p.GetCanvas();
    ASSERT_NE(c.GetTarget(), nullptr);
    EXPECT_EQ(test::CountColor(*c.GetTarget(), clWhite), w * h);  // every page starts white
    DrawPage(c, w, h, colours[i], "Page " + std::to_string(i + 1));
    pages.push_back(std::make_unique<TBitmap>());
    pages.back()->Assign(*c.GetTarget());
  }
  EXPECT_EQ(p.GetPageNumber(), 2);
  p.EndDoc();
  EXPECT_FALSE(p.GetPrinting());
  ASSERT_EQ(p.GetOutputFiles(), std::vector<std::string>{Temp("two.pdf")});
  for (int i = 0; i < 2; ++i) {
    auto back = RenderBack(Temp("two.pdf"), i + 1, w, h);
    EXPECT_EQ(test::DifferingPixels(*back, *pages[size_t(i)]), 0) << "page " << i + 1;
  }
  // A third page does not exist.
  EXPECT_NE(std::system(("pdftoppm -f 3 -l 3 -png '" + Temp("two.pdf") + "' '" + Temp("none") + "' 2>/dev/null").c_str()), 0);
}

TEST(Printer, TheFileIsWellFormed) {
  // The cross-reference table gives the byte offset of every object; the trailer points at it.
  TBitmap page(40, 30);
  {
    TPdfWriter w(Temp("xref.pdf"), "Odd (title) \\ with \xE9");
    w.AddPage(page, 100);
    w.AddPage(page, 100);
    w.Finish();
    EXPECT_EQ(w.GetPageCount(), 2);
  }
  const std::string pdf = ReadAll(Temp("xref.pdf"));
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  ASSERT_GE(pdf.size(), 6u);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  const size_t sx = pdf.rfind("startxref\n");
  ASSERT_NE(sx, std::string::npos);
  const size_t xref = std::stoul(pdf.substr(sx + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  std::istringstream table(pdf.substr(xref + 5));
  int first = -1, count = 0;
  table >> first >> count;
  ASSERT_EQ(first, 0);
  ASSERT_GT(count, 4);
  table.get();  // the line end after the count
  std::string entry(20, ' ');
  table.read(entry.data(), 20);
  EXPECT_EQ(entry, "0000000000 65535 f\r\n");
  for (int n = 1; n < count; ++n) {
    table.read(entry.data(), 20);
    ASSERT_EQ(entry.substr(10, 9), " 00000 n\r") << n;
    const size_t off = std::stoul(entry.substr(0, 10));
    const std::string head = std::to_string(n) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(off, head.size(), head), 0) << "object " << n << " is not at " << off;
  }
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [0 0 28.8 21.6]"), std::string::npos);  // 40 x 30 pixels at 100 dpi
  EXPECT_NE(pdf.find("/Title (Odd \\(title\\) \\\\ with \\351)"), std::string::npos);
}

TEST(Printer, PageGeometryFollowsPaperOrientationAndResolution) {
  TPrinter p;
  EXPECT_EQ(p.GetPixelsPerInch(), 300);
  EXPECT_EQ(p.GetPageWidth(), 2480);
  EXPECT_EQ(p.GetPageHeight(), 3508);
  p.SetOrientation(poLandscape);
  EXPECT_EQ(p.GetPageWidth(), 3508);
  EXPECT_EQ(p.GetPageHeight(), 2480);
  p.SetPaperSize(279.4, 215.9);  // letter, given the long way: the shorter side is the width
  p.SetOrientation(poPortrait);
  p.SetPixelsPerInch(100);
  EXPECT_EQ(p.GetPageWidth(), 850);
  EXPECT_EQ(p.GetPageHeight(), 1100);
  p.SetPixelsPerInch(5000);
  EXPECT_EQ(p.GetPixelsPerInch(), 600);
  // Fonts on the page canvas are sized at its resolution: 10 points are 10 / 72 inch.
  p.SetPixelsPerInch(300);
  TCanvas& c = p.GetCanvas();
  c.GetFont().SetSize(10);
  TCanvas screen;
  screen.GetFont().SetHeight(-42);
  EXPECT_EQ(c.TextHeight("M"), screen.TextHeight("M"));
}

TEST(Printer, MisuseRaisesAndAbortDeletesWhatWasWritten) {
  TPrinter p;
  p.SetPixelsPerInch(36);
  p.SetFileName(Temp("abort.pdf"));
  p.SetPagePictures(true);
  EXPECT_THROW(p.NewPage(), EPrinter);
  EXPECT_THROW(p.EndDoc(), EPrinter);
  p.Abort();  // nothing running: nothing happens
  EXPECT_FALSE(p.GetAborted());
  p.BeginDoc();
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  EXPECT_THROW(p.SetOrientation(poLandscape), EPrinter);
  EXPECT_THROW(p.SetPixelsPerInch(72), EPrinter);
  EXPECT_THROW(p.SetFileName("other.pdf"), EPrinter);
  p.NewPage();  // page 1 went to its PNG
  EXPECT_TRUE(FileExists(Temp("abort-1.png")));
  p.Abort();
  EXPECT_TRUE(p.GetAborted());
  EXPECT_FALSE(p.GetPrinting());
  EXPECT_FALSE(FileExists(Temp("abort.pdf")));
  EXPECT_FALSE(FileExists(Temp("abort-1.png")));
  EXPECT_TRUE(p.GetOutputFiles().empty());
  // A page bigger than the printer holds is refused before anything is allocated or written.
  p.SetPaperSize(1200, 1200);
  p.SetPixelsPerInch(600);
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  EXPECT_FALSE(p.GetPrinting());
  // A file that cannot be created.
  p.SetPaperSize(210, 297);
  p.SetFileName(Temp("no-such-dir/x.pdf"));
  EXPECT_THROW(p.BeginDoc(), EInOutError);
  EXPECT_FALSE(p.GetPrinting());
}

TEST(Printer, PagePicturesAndTheTitleAsFileName) {
  TPrinter p;
  p.SetPixelsPerInch(36);
  p.SetPagePictures(true);
  p.SetTitle("../Report: 1/2");  // never a path: separators and colons become '_'
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(testing::TempDir());
  p.BeginDoc();
  p.GetCanvas().GetBrush().SetColor(clRed);
  p.GetCanvas().FillRect(Rect(0, 0, 10, 10));
  p.NewPage();
  p.EndDoc();
  std::filesystem::current_path(cwd);
  ASSERT_EQ(p.GetOutputFiles(),
            (std::vector<std::string>{"_Report_ 1_2.pdf", "_Report_ 1_2-1.png", "_Report_ 1_2-2.png"}));
  TBitmap first;
  first.LoadFromFile(testing::TempDir() + "/_Report_ 1_2-1.png");
  EXPECT_EQ(first.GetWidth(), p.GetPageWidth());
  EXPECT_EQ(test::Px(first, 5, 5), clRed);
  EXPECT_EQ(test::Px(first, 15, 15), clWhite);
}

TEST(Printer, PrintControlKeepsTheControlsSizeOnPaper) {
  Headless();
  TLabel label(nullptr);
  label.SetAutoSize(false);
  label.SetBounds(0, 0, 96, 48);  // one inch by half an inch on the screen
  label.SetColor(clYellow);
  TPrinter p;
  p.SetFileName(Temp("control.pdf"));
  p.SetPixelsPerInch(150);
  EXPECT_THROW(PrintControl(label, 0, 0, p), EPrinter);
  p.BeginDoc();
  PrintControl(label, 30, 40, p);
  EXPECT_EQ(test::BoundsOfColor(*p.GetCanvas().GetTarget(), clYellow), Rect(30, 40, 180, 115));
  p.EndDoc();
}
