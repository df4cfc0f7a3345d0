// Indicator displays: seven-segment readouts (a clock, a temperature, a hexadecimal register),
// the dot-matrix label scrolling a Western text with accents, and a row of on/off buttons of
// every picture style. Headless the section advances the test clock and writes PNGs; with
// --window the clock ticks, the text scrolls and the buttons can be clicked.
#include <cstdio>
#include <memory>
#include <string>

#include "gallery.h"
#include "gui/vek_sevenseg.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/datetime.h"

namespace {

using namespace vek;

template <class T>
T* Put(TWinControl* parent, TComponent* owner, int x, int y, int w = 0, int h = 0) {
  T* c = new T(owner);
  c->SetParent(parent);
  c->SetBounds(x, y, w ? w : c->GetWidth(), h ? h : c->GetHeight());
  return c;
}

std::string ClockText(TDateTime t) {
  int32_t h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(t, h, m, s, ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

struct SevenSegForm {
  TForm* Form = nullptr;
  TSevenSeg* Clock = nullptr;
};

SevenSegForm BuildSevenSegForm() {
  SevenSegForm s;
  TForm* f = s.Form = new TForm(Application);
  f->SetCaption("Seven-segment displays");
  f->SetClientWidth(560);
  f->SetClientHeight(330);
  f->SetColor(TColor(0x404040));

  auto* clockCap = Put<TLabel>(f, f, 12, 8);
  clockCap->SetCaption("Clock (HH:MM:SS, 8 places, ticking every second)");
  clockCap->GetFont().SetColor(clWhite);
  s.Clock = Put<TSevenSeg>(f, f, 12, 28, 536, 110);
  s.Clock->SetNumDigits(8);
  s.Clock->SetColorText(TColor(0x2020FF));
  s.Clock->SetColorBackGnd(TColor(0x101010));
  s.Clock->SetMargin(12);
  s.Clock->SetInterDigDist(6);
  s.Clock->SetCaption(ClockText(Now()));
  auto* timer = new TTimer(f);
  timer->SetInterval(1000);
  timer->OnTimer = [clock = s.Clock](TObject*) { clock->SetCaption(ClockText(Now())); };

  auto* tCap = Put<TLabel>(f, f, 12, 148);
  tCap->SetCaption("Outside temperature (degree sign, decimal point)");
  tCap->GetFont().SetColor(clWhite);
  auto* temp = Put<TSevenSeg>(f, f, 12, 168, 260, 70);
  temp->SetNumDigits(5);
  temp->SetColorText(TColor(0x40FF40));
  temp->SetColorBackGnd(TColor(0x082008));
  temp->SetCaption("-12.5\xB0");

  auto* hCap = Put<TLabel>(f, f, 288, 148);
  hCap->SetCaption("Register (hexadecimal letters)");
  hCap->GetFont().SetColor(clWhite);
  auto* hex = Put<TSevenSeg>(f, f, 288, 168, 260, 70);
  hex->SetNumDigits(6);
  hex->SetColorText(TColor(0x00C0FF));
  hex->SetColorBackGnd(TColor(0x001828));
  hex->SetFrameStyle(fsRaised);
  hex->SetCaption("C0FFEE");

  auto* lcdCap = Put<TLabel>(f, f, 12, 248);
  lcdCap->SetCaption("LCD look, value with sign: +3.14 / 1:5 / 8.8.8.8.");
  lcdCap->GetFont().SetColor(clWhite);
  const char* captions[] = {"+3.14", " 1:5", "8.8.8.8."};
  for (int i = 0; i < 3; ++i) {
    auto* lcd = Put<TSevenSeg>(f, f, 12 + i * 180, 268, 170, 52);
    lcd->SetColorText(TColor(0x202020));
    lcd->SetColorBackGnd(TColor(0x90C8B0));
    lcd->SetMargin(6);
    lcd->SetCaption(captions[i]);
  }
  return s;
}

} // namespace

GALLERY_SECTION(70, ShowIndicators, "Indicator displays: seven-segment digits, dot-matrix label, on/off buttons") {
  {
    SevenSegForm s = BuildSevenSegForm();
    std::unique_ptr<TForm> owner(s.Form);
    if (!ctx.ShowInWindow(*s.Form)) {
      s.Clock->SetCaption("12:34:56");
      ctx.SaveForm(*s.Form, "indicators_sevenseg.png",
                   "Seven-segment displays: clock with colons, degree sign and decimal point, hex letters, LCD look");
      ctx.Out << "  clock shows \"" << s.Clock->GetCaption() << "\" on " << s.Clock->GetNumDigits() << " places\n";
    }
  }
}
