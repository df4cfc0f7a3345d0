// Form composition: a 1000 x 700 form of 50 standard controls, painted in full and after
// invalidating one small control (only the invalid area is painted again). Reported as
// frames per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

struct FiftyControls {
  std::unique_ptr<TForm> form;
  TControl* small = nullptr;
  FiftyControls() {
    Headless();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(1000);
    form->SetClientHeight(700);
    // Ten rows of five: labels, edits, buttons, panels and speed buttons.
    for (int i = 0; i < 50; ++i) {
      int row = i / 5, col = i % 5;
      int x = 10 + col * 196, y = 10 + row * 68;
      TControl* c = nullptr;
      switch (col) {
        case 0: { auto* l = new TLabel(form.get()); l->SetCaption("Label " + std::to_string(i)); c = l; break; }
        case 1: { auto* e = new TEdit(form.get()); e->SetText("Edit " + std::to_string(i)); c = e; break; }
        case 2: { auto* b = new TButton(form.get()); b->SetCaption("Button"); c = b; break; }
        case 3: { auto* p = new TPanel(form.get()); p->SetCaption("Panel"); c = p; break; }
        default: { auto* s = new TSpeedButton(form.get()); s->SetCaption("S"); c = s; break; }
      }
      c->SetParent(form.get());
      c->SetBounds(x, y, col == 3 ? 180 : c->GetWidth(), col == 3 ? 56 : c->GetHeight());
      if (i == 24) small = c;  // a speed button in the middle of the form
    }
    form->Show();
    form->PaintAll();
  }
};

void FullRepaint(benchmark::State& state) {
  FiftyControls f;
  for (auto _ : state) f.form->PaintAll();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["painted_px"] = 1000.0 * 700.0;
}
BENCHMARK(FullRepaint)->Name("FullRepaint/vek")->Unit(benchmark::kMicrosecond);

void SmallInvalidate(benchmark::State& state) {
  FiftyControls f;
  for (auto _ : state) {
    f.small->Invalidate();
    f.form->PaintInvalid();
  }
  TRect r = f.form->LastPaintedRect();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["painted_px"] = static_cast<double>(r.Width()) * r.Height();
}
BENCHMARK(SmallInvalidate)->Name("SmallInvalidate/vek")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
