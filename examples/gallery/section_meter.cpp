// Gauges: an instrument panel of pointer meters in every dial shape (zones, two needles, a
// logarithmic scale, shadows) and progress bars in every direction and colour mapping. A timer
// moves the readings; headless the section lets the test clock run and writes PNGs, with
// --window the panel runs live.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "gui/vek_meter.h"
#include "gui/vek_progbar.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/numtext.h"

namespace {

using namespace vek;

// A reading that drifts like a plant value: two slow waves and a little jitter.
struct Signal {
  // Period is in seconds, like the time passed to At, and Phase in radians. The result stays
  // within Mid - Amp and Mid + Amp.
  double Mid, Amp, Period, Phase;
  double At(double t) const {
    // The weights 0.75 and 0.25 add up to 1, which gives that bound. The second wave is about 2.7
    // times faster, so the curve does not repeat after one Period. For {8, 6, 13, 1} at t = 0 the
    // sum is about 0.86, giving roughly 13.15.
    return Mid + Amp * (0.75 * std::sin(2 * M_PI * t / Period + Phase) + 0.25 * std::sin(2 * M_PI * t / (Period * 0.37) + 2 * Phase));
  }
};

// Sec is evaluated only when HasSec is set, so gauges with one needle leave it empty.
struct Gauge {
  TMeter* Meter;
  Signal Main;
  bool HasSec;
  Signal Sec;
  bool Decades = false;  // Main gives the decade exponent
};

// A member may share the name of its struct only while no constructor is declared, so this has to
// stay a plain aggregate.
struct Bar {
  TProgBar* Bar;
  Signal Level;
};

// Holds plain pointers to controls that belong to the form, so none of them may be used once the
// form is gone.
struct Panel {
  TForm* Form = nullptr;
  std::vector<Gauge> Gauges;
  std::vector<Bar> Bars;
  TTimer* Timer = nullptr;
  TLabel* Readout = nullptr;
  double T = 0;  // seconds
  // Readings depend on the accumulated T alone, not on the previous values, so Step(0.0) simply
  // shows the state at the current time.
  void Step(double Dt) {
    T += Dt;
    for (Gauge& g : Gauges) {
      // With Decades the signal is an exponent: -2 sets 0.01 and 2 sets 100, which moves the
      // needle evenly on a logarithmic scale.
      g.Meter->SetValue(g.Decades ? std::pow(10.0, g.Main.At(T)) : g.Main.At(T));
      if (g.HasSec) g.Meter->SetValueSec(g.Sec.At(T));
    }
    for (Bar& b : Bars) b.Bar->SetValue(b.Level.At(T));
  }
};

const TColor kPanel = TColor(0x3A3A3A);
const TColor kBezel = TColor(0x606060);

// The label is returned so that a caller can restyle it or change its text later, as the mouse
// readout does.
TLabel* Caption(TForm* f, int x, int y, const std::string& text) {
  auto* l = new TLabel(f);
  l->SetParent(f);
  l->SetLeft(x);
  l->SetTop(y);
  l->SetCaption(text);
  l->GetFont().SetColor(TColor(0xE0E0E0));
  l->SetTransparent(true);
  return l;
}

// Gives a meter the common look and range. Settings that differ per gauge are applied by the
// caller afterwards and override these.
TMeter* PutMeter(TForm* f, int x, int y, int w, int h, TMeterLayout layout, const char* unit, double lo, double hi) {
  auto* m = new TMeter(f);
  m->SetParent(f);
  m->SetBounds(x, y, w, h);
  m->SetColorCover(kBezel);
  m->SetMeterLayout(layout);
  m->SetMeterMinValue(lo);
  m->SetMeterMaxValue(hi);
  m->SetMeterMinValue(lo);
  // Thresholds start at the ends of the scale, leaving no zone below or above them until Zones
  // moves them inwards.
  m->SetThresholdLow(lo);
  m->SetThresholdHigh(hi);
  m->SetCaption(unit);
  m->GetFontCaption().SetSize(11);
  m->GetFontCaption().SetStyle(TFontStyles{fsBold});
  m->GetFontCaption().SetColor(TColor(0x404040));
  m->SetColorBakG(TColor(0xF4F8FA));
  m->GetNeedleLayout().SetColorBody(TColor(0x282828));
  m->GetNeedleLayout().SetColorOutline(TColor(0x101010));
  m->GetNeedleLayout().SetHeadSize(14);
  m->GetNeedleLayout().SetHeadMidLeng(14);
  m->GetNeedleLayout().SetThickness(3);
  return m;
}

// Colours the scale in three parts: green below low, pale blue between, red above high. A gauge
// that needs another colour must set it after this call, which overwrites all three.
void Zones(TMeter* m, double low, double high, double widthPercent) {
  m->SetThresholdLow(low);
  m->SetThresholdHigh(high);
  m->SetScaleBkVisible(true);
  m->SetScaleBkWidth(widthPercent);
  m->SetColorSclBkLow(TColor(0x60D060));
  m->SetColorSclBkNorm(TColor(0xF0E0C0));
  m->SetColorSclBkHigh(TColor(0x3030E0));
}

// Sets no range: the bars that need a particular one call SetRange themselves, and the others keep
// the control's own.
TProgBar* PutBar(TForm* f, int x, int y, int w, int h) {
  auto* b = new TProgBar(f);
  b->SetParent(f);
  b->SetBounds(x, y, w, h);
  b->SetColorMargin(kBezel);
  b->SetColorBackGnd(TColor(0x202020));
  b->GetFont().SetColor(clWhite);
  b->GetFont().SetStyle(TFontStyles{fsBold});
  return b;
}

// Creates the controls, shows the readings for T = 0 and prepares the timer, but leaves OnTimer to
// the caller, because that handler needs the address of the Panel in its final place.
Panel BuildPanel() {
  Panel p;
  TForm* f = p.Form = new TForm(Application);
  f->SetCaption("Instrument panel");
  f->SetClientWidth(1060);
  f->SetClientHeight(760);
  f->SetColor(kPanel);

  Caption(f, 12, 6, "Pointer meters: every dial shape, zones below / between / above the thresholds, lamps, two needles");
  // Columns are 262 pixels apart, leaving gaps of 7; the last one ends at 796 + 255 = 1051, inside
  // the client width of 1060.
  const int mw = 255, mh = 200;
  // Row 1
  TMeter* volt = PutMeter(f, 10, 26, mw, mh, mlCirc90, "V", 0, 250);
  Zones(volt, 207, 243, 6);
  volt->SetMeterNrTicks(3);
  volt->SetMeterDecPlaces(0);
  // The signal runs between 195 and 255, so it can pass both the upper threshold of 243 and the
  // end of the scale at 250.
  p.Gauges.push_back({volt, {225, 30, 9, 0}, false, {}});

  TMeter* press = PutMeter(f, 272, 26, mw, mh, mlCirc120, "bar", 0, 16);
  Zones(press, 2, 12, 0);
  press->SetMeterNrTicks(4);
  press->SetMeterDecPlaces(0);
  // The second needle has to be made visible here; HasSec only makes Step feed it.
  press->GetNeedleLayoutSec().SetVisible(true);
  press->GetNeedleLayoutSec().SetColorBody(TColor(0x2020D0));
  press->GetNeedleLayoutSec().SetThickness(1);
  press->GetNeedleLayoutSec().SetPercentNeedleLength(80);
  press->GetNeedleLayoutSec().SetHeadSize(8);
  press->GetNeedleLayoutSec().SetHeadMidLeng(8);
  p.Gauges.push_back({press, {8, 6, 13, 1}, true, {9, 1, 40, 0}});

  TMeter* hum = PutMeter(f, 534, 26, mw, mh, mlCirc180, "% RH", 0, 100);
  Zones(hum, 30, 70, 12);
  hum->SetMeterNrTicks(10);
  hum->SetMeterDecPlaces(0);
  hum->SetAnchorSize(18);
  p.Gauges.push_back({hum, {50, 35, 21, 2}, false, {}});

  TMeter* rpm = PutMeter(f, 796, 26, mw, mh, mlCirc270, "rpm x1000", 0, 8);
  Zones(rpm, 0, 6.5, 8);
  // The lower threshold equals the scale minimum, and the low colour is set to that of the middle
  // zone, so no separate low zone shows.
  rpm->SetColorSclBkLow(TColor(0xF0E0C0));
  rpm->SetMeterNrTicks(8);
  rpm->SetMeterDecPlaces(0);
  rpm->SetAnchorSize(16);
  rpm->GetNeedleLayout().SetShadowDx(-3);
  rpm->GetNeedleLayout().SetShadowDy(-3);
  rpm->GetNeedleLayout().SetShadowColor(TColor(0xB8B8B8));
  rpm->GetNeedleLayout().SetColorBody(TColor(0x0050F0));
  p.Gauges.push_back({rpm, {4.2, 3.2, 7, 0.5}, false, {}});

  // Row 2
  TMeter* temp = PutMeter(f, 10, 234, mw, mh, mlCirc300, "deg C", -20, 120);
  Zones(temp, 0, 95, 10);
  temp->SetColorSclBkLow(TColor(0xE0A040));
  temp->SetMeterNrTicks(7);
  temp->SetMeterDecPlaces(0);
  temp->SetAnchorSize(14);
  temp->GetNeedleLayoutSec().SetVisible(true);
  temp->GetNeedleLayoutSec().SetColorBody(TColor(0x00A000));
  temp->GetNeedleLayoutSec().SetPercentNeedleLength(70);
  p.Gauges.push_back({temp, {60, 45, 17, 0}, true, {40, 30, 29, 1.5}});

  TMeter* vac = PutMeter(f, 272, 234, mw, mh, mlCirc270, "mbar (log)", 0.001, 1000);
  // A logarithmic scale needs limits above zero; 0.001 to 1000 spans six decades.
  vac->SetLogarithmic(true);
  Zones(vac, 0.01, 100, 8);
  vac->SetColorSclBkLow(TColor(0x60D060));
  vac->SetMeterDecPlaces(3);
  vac->SetAnchorSize(14);
  vac->OnBeforeDrawScaleLabel = [](TObject*, TCanvas&, std::string& label, int32_t, int32_t) {
    // 0.001 ... 1000: drop the trailing zeros a fixed three decimals write.
    if (label.find('.') != std::string::npos) {
      while (!label.empty() && label.back() == '0') label.pop_back();
      // Removed after the zeros: "10.000" becomes "10." and then "10", while "0.010" stops at
      // "0.01". The test for a point protects whole numbers, as "1000" would otherwise shrink to
      // "1".
      if (!label.empty() && label.back() == '.') label.pop_back();
    }
  };
  // The exponent swings by up to 2.6 around 0, so readings lie between about 0.0025 and 398 and
  // can cross both thresholds.
  p.Gauges.push_back({vac, {0, 2.6, 23, 0.2}, false, {}, true});

  TMeter* wind = PutMeter(f, 534, 234, mw, mh, mlCirc360, "wind deg", 0, 360);
  wind->SetMeterNrTicks(8);
  wind->SetMeterDecPlaces(0);
  wind->SetAnchorSize(12);
  // A direction has no low or high limit, so both watches are off; the thresholds stay at 0 and
  // 360 as PutMeter set them.
  wind->SetLimWatchHighOn(false);
  wind->SetLimWatchLowOn(false);
  wind->GetNeedleLayout().SetColorBody(TColor(0x00A0F0));
  wind->GetNeedleLayoutSec().SetVisible(true);
  wind->GetNeedleLayoutSec().SetColorBody(TColor(0xA0A0A0));
  wind->GetNeedleLayoutSec().SetPercentNeedleLength(60);
  p.Gauges.push_back({wind, {180, 150, 31, 0}, true, {180, 120, 53, 1}});

  TMeter* amp = PutMeter(f, 796, 234, mw, mh, mlCirc90, "mA", -50, 50);
  Zones(amp, -40, 40, 0);
  // Both outer zones are red here, since the current can be too large in either direction.
  amp->SetColorSclBkLow(TColor(0x3030E0));
  amp->SetMeterNrTicks(4);
  amp->SetMeterDecPlaces(0);
  amp->SetColorBakG(TColor(0xD8F0F8));
  amp->SetFrameStyle(fsEtched);
  p.Gauges.push_back({amp, {0, 48, 11, 0.3}, false, {}});

  // Progress bars.
  Caption(f, 12, 444, "Progress bars: solid, cover, stretch and move mappings; right, left, up and down; grid; rotated text");
  struct HRow { const char* Name; bool Gradient; TColorMapping Map; TDirection Dir; int Grid; Signal S; };
  const HRow rows[] = {
      {"solid", false, cgmStretch, diRightward, 0, {55, 40, 12, 0}},
      {"cover", true, cgmCover, diRightward, 0, {55, 42, 10, 1}},
      {"stretch", true, cgmStretch, diRightward, 10, {55, 42, 14, 2}},
      {"move", true, cgmMove, diRightward, 0, {55, 42, 9, 3}},
      {"leftward", true, cgmCover, diLeftward, 8, {55, 42, 11, 4}},
  };
  // Five rows, 40 apart and 30 high, end at 656, just above the caption at 672.
  int y = 466;
  for (const HRow& r : rows) {
    Caption(f, 12, y + 8, r.Name);
    TProgBar* b = PutBar(f, 80, y, 560, 30);
    b->SetShowColorGradient(r.Gradient);
    b->SetColorMapMode(r.Map);
    b->SetDirection(r.Dir);
    b->SetGridDist(r.Grid);
    b->SetColorGrid(TColor(0x202020));
    if (r.Gradient) {
      b->SetColorMin(TColor(0x30C030));  // green
      b->SetColorMax(TColor(0x2020F0));  // red
      for (int i = 0; i < 1024; ++i) {   // through amber in the middle
        const double t = i / 1023.0;
        // Two blends joined at t = 0.5: t * 2 runs from 0 to 1 in the first half, t * 2 - 1 in the
        // second. Element 256 has t of about 0.25 and so lies halfway between green and amber.
        b->SetBarColorElem(i, t < 0.5 ? BlendColors(TColor(0x30C030), TColor(0x00C8F8), t * 2)
                                      : BlendColors(TColor(0x00C8F8), TColor(0x2020F0), t * 2 - 1));
      }
    } else {
      b->SetColorMin(TColor(0xE09030));
    }
    // The text is centred in the 560 pixel bar, except that a leftward bar gets it near the right
    // end, where its filling starts.
    b->SetTextPosX(r.Dir == diLeftward ? 515 : 280);
    b->SetTextPosY(15);
    b->SetTextDecPlaces(1);
    // The handler edits the formatted number in place, so "55.0" is shown as "55.0 %".
    b->OnShowValue = [](TObject*, std::string& text) { text += " %"; };
    p.Bars.push_back({b, r.S});
    y += 40;
  }
  struct VCol { const char* Name; bool Gradient; TColorMapping Map; TDirection Dir; TColor Lo, Hi; Signal S; };
  const VCol cols[] = {
      {"solid", false, cgmStretch, diUpward, TColor(0x40B0F0), 0, {50, 40, 8, 0}},
      {"cover", true, cgmCover, diUpward, TColor(0xF08020), TColor(0x2020F0), {50, 45, 10, 1}},
      {"stretch", true, cgmStretch, diUpward, TColor(0x20A020), TColor(0x20F0F0), {50, 45, 13, 2}},
      {"move", true, cgmMove, diUpward, TColor(0x802020), TColor(0xF0F0F0), {50, 45, 7, 3}},
      {"down", true, cgmCover, diDownward, TColor(0xF0C040), TColor(0x2040C0), {50, 45, 9, 4}},
      {"down grid", false, cgmStretch, diDownward, TColor(0x50D050), 0, {50, 45, 15, 5}},
  };
  // Six bars of width 50, 64 apart, end at 1040, inside the client width.
  int x = 670;
  for (const VCol& cdef : cols) {
    TProgBar* b = PutBar(f, x, 466, 50, 250);
    b->SetDirection(cdef.Dir);
    b->SetShowColorGradient(cdef.Gradient);
    b->SetColorMapMode(cdef.Map);
    b->SetColorMin(cdef.Lo);
    // Hi is 0 in the rows without a gradient and is not passed on for them.
    if (cdef.Gradient) b->SetColorMax(cdef.Hi);
    // Of the rows above, only "down grid" meets both conditions.
    if (!cdef.Gradient && cdef.Dir == diDownward) {
      b->SetGridDist(12);
      b->SetColorGrid(TColor(0x202020));
    }
    b->SetTextAngle(90);
    b->SetTextPosX(25);
    b->SetTextPosY(125);
    p.Bars.push_back({b, cdef.S});
    Caption(f, x + 2, 722, cdef.Name);
    x += 64;
  }
  Caption(f, 12, 672, "A reading beyond the range keeps the bar inside its area; Min = Max is a level switch.");
  // Not added to p.Bars, so Step never replaces the oversized value set below.
  TProgBar* over = PutBar(f, 80, 692, 270, 24);
  over->SetRange(0, 100);
  over->SetShowColorGradient(true);
  over->SetColorMapMode(cgmStretch);
  over->SetTextPosX(135);
  over->SetTextPosY(12);
  over->SetTextDecPlaces(-1);
  over->SetValue(1e12);
  TProgBar* sw = PutBar(f, 370, 692, 270, 24);
  sw->SetRange(50, 50);
  sw->SetColorMin(TColor(0x30C030));
  sw->SetTextPosX(135);
  sw->SetTextPosY(12);
  sw->SetTextDecPlaces(-2);
  // The level moves between 49 and 51, to either side of the single limit 50, so the bar switches
  // between its two states.
  p.Bars.push_back({sw, {50, 1, 6, 0}});

  // The scale value under the mouse pointer, from whichever meter it is over.
  TLabel* readout = Caption(f, 700, 6, "move the mouse over a scale");
  readout->GetFont().SetColor(TColor(0x60E0FF));
  for (Gauge& g : p.Gauges) {
    // Captures copies of the pointers instead of the loop reference, so the handler does not
    // depend on where the Gauges vector or the Panel ends up.
    g.Meter->OnMouseMoveInMeter = [readout, m = g.Meter](TObject*, bool within, TShiftState, double v) {
      readout->SetCaption(within ? "pointer at " + FloatToStrF(v, ffGeneral, 4, 0) + " " + m->GetCaption()
                                 : "pointer outside the scale of " + m->GetCaption());
    };
  }
  p.Readout = readout;

  // Gives the gauges and listed bars a reading before the form is first shown, without moving the
  // clock.
  p.Step(0.0);
  p.Timer = new TTimer(f);
  // The interval has to match the 0.1 s that the section's timer handler passes to Step, or T
  // would drift from real time.
  p.Timer->SetInterval(100);  // ten readings a second, as a panel instrument updates
  return p;
}

} // namespace

GALLERY_SECTION(66, ShowGauges, "Gauges: pointer meters and progress bars") {
  Panel p = BuildPanel();
  // Declared after p and therefore destroyed before it: the form and its timer are gone before the
  // Panel that the handler points to.
  std::unique_ptr<TForm> owner(p.Form);
  // The timer's handler points at p, which lives until the end of this section.
  p.Timer->OnTimer = [pp = &p](TObject*) { pp->Step(0.1); };
  // The host that shows the form runs the timer: start it when the form shows.
  p.Form->OnShow = [t = p.Timer](TObject*) { t->UpdateTimer(); };
  // A true result means the window has already run, so the headless steps are skipped.
  if (ctx.ShowInWindow(*p.Form)) {
    ctx.Out << "  panel ran for " << p.T << " s of readings\n";
    return;
  }
  THeadlessHost& host = Headless();
  // Starts the timer directly, as this path does not wait for OnShow; the clock advance below
  // needs it running.
  p.Timer->UpdateTimer();
  host.AdvanceClock(2400);  // 24 timer ticks: the readings have moved
  // The pointer over the top of the voltmeter's scale reads the value there.
  TMeter* volt = p.Gauges[0].Meter;
  // Coordinates are relative to the form, so the meter's own position is added. The move triggers
  // OnMouseMoveInMeter, which fills the readout printed next.
  host.MouseMove(volt->GetLeft() + volt->GetCenterX() + 30, volt->GetTop() + 40);
  ctx.Out << "  " << p.Readout->GetCaption() << "\n";
  // At T = 2.4 the signal formula gives about 240 V, just under the upper threshold of 243.
  ctx.Out << "  after 2.4 s: " << p.Gauges[0].Meter->GetValue() << " V, upper lamp "
          << (p.Gauges[0].Meter->GetOverFlag() ? "lit" : "off") << "\n";
  ctx.SaveForm(*p.Form, "gauges_panel.png",
               "Instrument panel: meters in all six dial shapes with zones, lamps, second needles and a "
               "logarithmic scale; progress bars in four directions and three colour mappings, moved by a timer");
  // The clock is not advanced again, so these values last until the picture is saved. Second
  // needles and bars keep their readings from 2.4 s.
  for (Gauge& g : p.Gauges) g.Meter->SetValue(g.Meter->GetMeterMaxValue());
  ctx.SaveForm(*p.Form, "gauges_full_scale.png", "The same panel with every meter at full scale: upper lamps lit");
}
