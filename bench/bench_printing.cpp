// Printing and painting elsewhere: one A4 page at 300 dpi (2480 x 3508) drawn and written into
// a PDF, beside the baseline of saving the same page as a PNG (the same pixels through zlib);
// and a form of 50 controls painted into a bitmap with PaintTo beside the form's own full
// repaint of its surface. Reported as pages and pictures per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_util.h"
#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/pdfwriter.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// A page as a report prints it: a heading, 60 lines of 10-point text, boxes and a picture.
void DrawPage(TCanvas& c, int32_t w, int32_t h) {
  c.GetFont().SetSize(18);
  c.TextOut(300, 300, "Calibration report");
  c.GetFont().SetSize(10);
  for (int i = 0; i < 60; ++i)
    c.TextOut(300, 420 + i * 48, "Point " + std::to_string(i + 1) + ": latitude 48.1374, longitude 11.5755, x 1204, y 877");
  c.GetBrush().SetColor(clTeal);
  c.FillRect(Rect(w - 900, 400, w - 300, 1000));
  c.GetBrush().SetColor(clWhite);
  c.GetPen().SetWidth(6);
  c.Rectangle(300, h - 600, w - 300, h - 300);
}

void PdfPage(benchmark::State& state) {
  const std::string dir = vekbench::FreshDir("pdf");
  TPrinter p;
  p.SetFileName(dir + "/page.pdf");
  for (auto _ : state) {
    p.BeginDoc();
    DrawPage(p.GetCanvas(), p.GetPageWidth(), p.GetPageHeight());
    p.EndDoc();
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  vekbench::RemoveDir("pdf");
}
BENCHMARK(PdfPage)->Name("A4Page300dpiToPdf/vek")->Unit(benchmark::kMillisecond);

void PngPage(benchmark::State& state) {
  const std::string dir = vekbench::FreshDir("png");
  TBitmap page(2480, 3508);
  for (auto _ : state) {
    page.GetCanvas().GetBrush().SetColor(clWhite);
    page.GetCanvas().FillRect(Rect(0, 0, 2480, 3508));
    page.GetCanvas().SetPixelsPerInch(300);
    DrawPage(page.GetCanvas(), 2480, 3508);
    page.SaveToFile(dir + "/page.png");
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  vekbench::RemoveDir("png");
}
BENCHMARK(PngPage)->Name("A4Page300dpiToPdf/peer_png_of_the_same_page")->Unit(benchmark::kMillisecond);

struct FiftyControls {
  std::unique_ptr<TForm> form;
  FiftyControls() {
    Headless();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(1000);
    form->SetClientHeight(700);
    for (int i = 0; i < 50; ++i) {
      const int row = i / 5, col = i % 5;
      TControl* c = nullptr;
      switch (col) {
        case 0: { auto* l = new TLabel(form.get()); l->SetCaption("Label " + std::to_string(i)); c = l; break; }
        case 1: { auto* e = new TEdit(form.get()); e->SetText("Edit " + std::to_string(i)); c = e; break; }
        case 2: { auto* b = new TButton(form.get()); b->SetCaption("Button"); c = b; break; }
        case 3: { auto* p = new TPanel(form.get()); p->SetCaption("Panel"); c = p; break; }
        default: { auto* s = new TSpeedButton(form.get()); s->SetCaption("S"); c = s; break; }
      }
      c->SetParent(form.get());
      c->SetBounds(10 + col * 196, 10 + row * 68, col == 3 ? 180 : c->GetWidth(), col == 3 ? 56 : c->GetHeight());
    }
    form->Show();
    form->PaintAll();
  }
};

void FormPaintTo(benchmark::State& state) {
  FiftyControls f;
  TBitmap target(1000, 700);
  for (auto _ : state) f.form->PaintTo(target.GetCanvas(), 0, 0);
  state.counters["pictures/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FormPaintTo)->Name("Form50ControlsPaintTo/vek")->Unit(benchmark::kMicrosecond);

void FormRepaint(benchmark::State& state) {
  FiftyControls f;
  for (auto _ : state) f.form->PaintAll();
  state.counters["pictures/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FormRepaint)->Name("Form50ControlsPaintTo/peer_own_surface_repaint")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
