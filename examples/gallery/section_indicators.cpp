// Indicator displays: seven-segment readouts (a clock, a temperature, a hexadecimal register),
// the dot-matrix label scrolling a Western text with accents, and a row of on/off buttons of
// every picture style. Headless the section advances the test clock and writes PNGs; with
// --window the clock ticks, the text scrolls and the buttons can be clicked.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "gui/vek_onoffbut.h"
#include "gui/vek_rasterlab.h"
#include "gui/vek_sevenseg.h"
#include "platform/graphics/canvas.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/rtl/datetime.h"

namespace {

using namespace vek;

// Builds three forms of indicator controls, one after the other, and saves pictures of them when
// no window is shown. Each Build function creates a form with its controls and returns a small
// struct of plain pointers to the ones the section works with later; the section puts the form
// into a unique_ptr, so those pointers hold until the end of the block. Time moves in the raster
// part through the headless host's clock, and the button part is driven by simulated clicks. A
// chart of the built-in dot font, painted straight into a bitmap, closes the section.
template <class T>
T* Put(TWinControl* parent, TComponent* owner, int x, int y, int w = 0, int h = 0) {
  T* c = new T(owner);
  c->SetParent(parent);
  // A width or height of 0 keeps the size the control gave itself in its constructor, so labels
  // can be placed by position alone.
  c->SetBounds(x, y, w ? w : c->GetWidth(), h ? h : c->GetHeight());
  return c;
}

// The result has eight characters for any time of day, 09:05:07 for instance, which matches the
// eight places of the clock display. Milliseconds are dropped, not rounded.
std::string ClockText(TDateTime t) {
  int32_t h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(t, h, m, s, ms);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

// Owns nothing: the pointers are valid as long as Form lives, and the caller has to delete Form.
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
  // The clock pointer is copied into the handler because s is a local that is gone when the timer
  // fires. Timer and clock have the same owner, the form, so they share its lifetime.
  timer->OnTimer = [clock = s.Clock](TObject*) { clock->SetCaption(ClockText(Now())); };

  auto* tCap = Put<TLabel>(f, f, 12, 148);
  tCap->SetCaption("Outside temperature (degree sign, decimal point)");
  tCap->GetFont().SetColor(clWhite);
  auto* temp = Put<TSevenSeg>(f, f, 12, 168, 260, 70);
  temp->SetNumDigits(5);
  temp->SetColorText(TColor(0x40FF40));
  temp->SetColorBackGnd(TColor(0x082008));
  // The degree sign is given as its single byte in the Western code page, not as UTF-8, which
  // would take two bytes.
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
    // A step of 180 for a width of 170 leaves gaps of 10; the third display ends at 542, inside
    // the 560 of the form.
    auto* lcd = Put<TSevenSeg>(f, f, 12 + i * 180, 268, 170, 52);
    lcd->SetColorText(TColor(0x202020));
    lcd->SetColorBackGnd(TColor(0x90C8B0));
    lcd->SetMargin(6);
    lcd->SetCaption(captions[i]);
  }
  return s;
}

struct RasterForm {
  TForm* Form = nullptr;
  TRasterLab* Ticker = nullptr;
  // Holds the labels with a scroll mode, three of the five. A new scrolling label has to be added
  // here, or Restart passes it over and its timer is not started again before a picture.
  std::vector<TRasterLab*> Scrolling;
  // The headless gallery host starts afresh for every picture: the labels start their timers again.
  void Restart() const {
    for (TRasterLab* l : Scrolling) l->UpdateTimer();
  }
};

TLabel* WhiteCaption(TForm* f, int x, int y, const std::string& text) {
  auto* l = Put<TLabel>(f, f, x, y);
  l->SetCaption(text);
  l->GetFont().SetColor(clWhite);
  return l;
}

RasterForm BuildRasterForm() {
  RasterForm r;
  TForm* f = r.Form = new TForm(Application);
  f->SetCaption("Dot-matrix labels");
  f->SetClientWidth(640);
  f->SetClientHeight(330);
  f->SetColor(TColor(0x404040));

  WhiteCaption(f, 12, 8, "Scrolling to the left every 40 ms (built-in 7 x 12 font, Western accents)");
  // The height is left at the default for now, as it depends on the dot size set further down.
  r.Ticker = Put<TRasterLab>(f, f, 12, 28, 616, 0);
  // The literal is broken after some escapes because a hexadecimal escape takes in every hex digit
  // that follows: without the break, \xDF and the e after it would be read as one number too large
  // for a char.
  r.Ticker->SetText("Gr\xF6\xDF" "e \xC4pfel \xB7 Cr\xE8me br\xFBl\xE9" "e \xE0 la carte \xB7 Se\xF1or M\xFCller "
                    "zahlt 12,50 \x80 \xB7 \xC7" "a va? \xB7 \xD8resund \xC6\xD8\xC5 \xB7 S\xE3o Jo\xE3o \xBF" "Qu\xE9?");
  r.Ticker->SetDotSize(3);
  r.Ticker->SetDotSpacing(1);
  // One dot pitch more than the font: the sunken frame's inner line would cover the accents.
  r.Ticker->SetHeight(12 * 4 + 4);
  r.Ticker->SetPosY(2);
  // Two pixels every 40 ms are 50 pixels a second, half a dot pitch per step, since a dot of 3 and
  // a space of 1 make a pitch of 4.
  r.Ticker->SetScrollIncrement(2);
  r.Ticker->SetScrollInterval(40);
  r.Ticker->SetScrollMode(rdsmLeft);
  r.Scrolling.push_back(r.Ticker);

  WhiteCaption(f, 12, 92, "Departure board: amber, continuous raster, centred");
  auto* board = Put<TRasterLab>(f, f, 12, 112, 616, 0);
  board->SetColorDotOn(TColor(0x00B0FF));
  board->SetColorDotOff(TColor(0x102030));
  board->SetCharBlockMode(rdbmRaster);
  board->SetDotSize(2);
  board->SetFrameStyle(fsEtched);
  // Twelve dot rows at a pitch of 3 take 36 pixels; with 4 more for the frame and the offset the
  // label is 40 high.
  board->SetHeight(12 * 3 + 4);
  board->SetPosY(2);
  board->SetAutoCenter(true);
  board->SetText("Z\xFCrich 14:05 Gleis 7");

  WhiteCaption(f, 12, 160, "Red, no raster, fixed width");
  auto* red = Put<TRasterLab>(f, f, 12, 180, 300, 0);
  red->SetColorDotOn(TColor(0x3030FF));
  red->SetCharBlockMode(rdbmOff);
  red->SetProportional(false);
  red->SetDotSize(2);
  red->SetHeight(12 * 3 + 4);
  red->SetPosY(2);
  red->SetText("\xC9T\xC9 \xBD 42\xB0");

  WhiteCaption(f, 328, 160, "Scrolling up, blue");
  auto* up = Put<TRasterLab>(f, f, 328, 180, 300, 40);
  up->SetColorDotOn(TColor(0xFFC040));
  up->SetColorDotOff(TColor(0x302010));
  up->SetDotSize(2);
  up->SetAutoCenter(true);
  up->SetText("\xAB Na\xEFve caf\xE9 \xBB");
  up->SetScrollInterval(200);
  up->SetScrollMode(rdsmUp);
  r.Scrolling.push_back(up);

  WhiteCaption(f, 12, 222, "Sampled from a platform font (Sans, 11 pt), dot size 2, scrolling right");
  auto* sampled = Put<TRasterLab>(f, f, 12, 242, 616, 0);
  sampled->SetDotSize(2);
  sampled->GetFont().SetName("Arial");
  sampled->GetFont().SetSize(11);
  // The height follows from the sampled font here, so it is not worked out from 12 rows as for the
  // labels above.
  sampled->SetAutoHeight(true);
  sampled->SetText("Sampled glyphs: Hamburg \xDC" "berseeb\xE4" "ren");
  sampled->SetScrollInterval(30);
  sampled->SetScrollMode(rdsmRight);
  r.Scrolling.push_back(sampled);
  return r;
}

// Every glyph of the built-in font, 32 to a row, codes 32..255.
std::unique_ptr<TBitmap> FontChart() {
  // Each dot takes p pixels, so a cell is 8 dots plus 4 pixels, 28 wide. The 224 codes fill 7 rows
  // of 32, which gives a bitmap of 904 x 288.
  const int p = 3, cell = 8 * p + 4;
  auto b = std::make_unique<TBitmap>(32 * cell + 8, 7 * (12 * p + 4) + 8);
  TCanvas& c = b->GetCanvas();
  c.GetBrush().SetColor(TColor(0x101010));
  c.FillRect(Rect(0, 0, b->GetWidth(), b->GetHeight()));
  for (int code = 32; code < 256; ++code) {
    // Code 65 has index 33, so it stands in column 1 of row 1, at x 32, y 44.
    const int i = code - 32, x = 4 + (i % 32) * cell, y = 4 + (i / 32) * (12 * p + 4);
    c.GetBrush().SetColor(TColor(0x303030));
    c.FillRect(Rect(x, y, x + 7 * p, y + 12 * p));
    // Dot size p - 1 and spacing 1 add up to the pitch p of the backing rectangle. The loop counts
    // in int because a char could not reach 256; the cast comes last.
    PaintChar(c, BuiltInCharMatrix(), x, y, static_cast<char>(code), p - 1, 1, TColor(0x00FF00), 0, 0, true);
  }
  return b;
}

// A brushed-steel panel of diagonal stripes: the transparent buttons stand on it.
class TStripes : public TGraphicControl {
public:
  // csOpaque declares that Paint covers the whole area, so nothing behind the control needs
  // drawing first. Paint keeps to this by setting every pixel.
  explicit TStripes(TComponent* AOwner) : TGraphicControl(AOwner) { SetControlStyle(GetControlStyle() | csOpaque); }

protected:
  void Paint() override {
    TCanvas& c = GetCanvas();
    // The sum x + y is constant along a diagonal, so dividing it by 6 gives bands 6 pixels wide:
    // sums 0 to 5 take the second colour, 6 to 11 the first.
    for (int32_t y = 0; y < GetHeight(); ++y)
      for (int32_t x = 0; x < GetWidth(); ++x)
        c.SetPixels(x, y, ((x + y) / 6) % 2 ? TColor(0x8C7A68) : TColor(0x6E5E50));
  }
};

// Plain pointers into the form, as in the other two structs. Buttons holds the 24 of the style
// grid, and Check is one of them, not a further control.
struct ButtonForm {
  TForm* Form = nullptr;
  std::vector<TOnOffBut*> Buttons;
  TOnOffBut* Check = nullptr;
  TOnOffBut* Radio[3] = {};
  TOnOffBut* Speed = nullptr;
  TLabel* Status = nullptr;
};

ButtonForm BuildButtonForm() {
  ButtonForm r;
  TForm* f = r.Form = new TForm(Application);
  f->SetCaption("On/off buttons");
  f->SetClientWidth(760);
  f->SetClientHeight(560);
  struct Cell { TOnOffButStyle Style; const char* Name; };
  const Cell cells[] = {
      {oobsUser, "oobsUser"},           {oobsCheckbox, "Checkbox"},     {oobsRadioBut, "RadioBut"},
      {oobsSlideTB, "SlideTB"},         {oobsSlideLR, "SlideLR"},       {oobsColSlideTB, "ColSlideTB"},
      {oobsColSlideLR, "ColSlideLR"},   {oobsLedRedGreen, "LedRedGreen"}, {oobsArrowTopRgt, "ArrowTopRgt"},
      {oobsArrowUpDown, "ArrowUpDown"}, {oobsArrowLeftRight, "ArrowLeftRight"}, {oobsTrafficLPed, "TrafficLPed"},
      {oobsBeveledLed, "BeveledLed"},   {oobsSmileyYellow, "SmileyYellow"}, {oobsSmileyRedGrn, "SmileyRedGrn"},
      {oobsBulb, "Bulb"},               {oobsButLamp, "ButLamp"},       {oobsHDLeft, "HDLeft"},
      {oobsHDRight, "HDRight"},         {oobsUser1, "User1"},           {oobsUser2, "User2"},
      {oobsUser3, "User3"},             {oobsUser4, "User4"},           {oobsUser5, "User5"}};
  // Every style twice: on and off, enabled, in a grid of 8 per row.
  const int cw = 92, ch = 104;
  for (int i = 0; i < 24; ++i) {
    // Index 9 falls in column 1 of row 1, at x 100, y 112. Three rows of 104 end at 320, just
    // above the caption of the radio group.
    const int x = 8 + (i % 8) * cw, y = 8 + (i / 8) * ch;
    auto* b = Put<TOnOffBut>(f, f, x, y, cw - 4, ch - 4);
    b->SetButtonStyle(cells[i].Style);
    b->SetBottomText(cells[i].Name);
    // Even indexes start switched on and odd ones off, so the check box at index 1 starts off.
    b->SetOnOff(i % 2 == 0);
    r.Buttons.push_back(b);
  }
  // Relies on the check box being the second entry of cells; moving it there means changing this
  // index.
  r.Check = r.Buttons[1];
  // A radio group of three LEDs, AllowAllOff false, with texts at their right.
  auto* groupCap = Put<TLabel>(f, f, 8, 324);
  groupCap->SetCaption("Radio group (GroupIndex 1, AllowAllOff false):");
  for (int i = 0; i < 3; ++i) {
    auto* b = Put<TOnOffBut>(f, f, 8 + i * 130, 342, 124, 40);
    b->SetButtonStyle(oobsBeveledLed);
    b->SetAutoCenter(false);
    b->SetLeftSpace(6);
    b->SetRightText(i == 0 ? "Pump" : i == 1 ? "Valve" : "Heater");
    b->SetOnOff(i == 0);
    b->SetGroupIndex(1);
    b->SetAllowAllOff(false);
    r.Radio[i] = b;
  }
  // Set again now that the three buttons share a group and may not all be off, so the group starts
  // with Pump chosen.
  r.Radio[0]->SetOnOff(true);
  auto* speedCap = Put<TLabel>(f, f, 420, 324);
  speedCap->SetCaption("Push button (oobmSpeedBut) and disabled ones:");
  r.Speed = Put<TOnOffBut>(f, f, 420, 342, 120, 60);
  r.Speed->SetButtonStyle(oobsButLamp);
  r.Speed->SetMode(oobmSpeedBut);
  r.Speed->SetFrameStyle(fsNone);
  for (int i = 0; i < 2; ++i) {
    auto* d = Put<TOnOffBut>(f, f, 548 + i * 104, 342, 100, 60);
    d->SetButtonStyle(i ? oobsSmileyYellow : oobsSlideLR);
    d->SetLeftText("Off");
    d->SetOnOff(i == 0);
    d->SetEnabled(false);
  }
  // Transparent buttons over a striped panel, texts in white.
  auto* panelCap = Put<TLabel>(f, f, 8, 412);
  panelCap->SetCaption("Transparent over a patterned parent (the $EBBEEB pixels and the background show the stripes):");
  // Created before the buttons, so that it lies beneath them. It is their sibling, not their
  // parent, which is why the buttons below use form coordinates.
  Put<TStripes>(f, f, 8, 430, 744, 96);
  const TOnOffButStyle onStripes[] = {oobsTrafficLPed, oobsBulb, oobsColSlideTB, oobsSmileyRedGrn, oobsArrowTopRgt, oobsHDRight};
  for (int i = 0; i < 6; ++i) {
    // Six buttons at steps of 124 end at 752, exactly the right edge of the stripes.
    auto* b = Put<TOnOffBut>(f, f, 12 + i * 124, 430, 120, 96);
    b->SetButtonStyle(onStripes[i]);
    b->SetTransparent(true);
    b->SetFrameStyle(fsNone);
    b->SetColorText(clWhite);
    b->SetRightText(i % 2 ? "off" : "on");
    b->SetOnOff(i % 2 == 0);
  }
  r.Status = Put<TLabel>(f, f, 8, 536);
  r.Status->SetCaption("Click any picture to switch it.");
  for (TOnOffBut* b : r.Buttons) {
    // The handler copies both pointers, since r is a local of this function. It is set for the
    // style grid alone, so the radio group, the push button and the striped row do not change the
    // status text.
    b->OnClick = [b, status = r.Status](TObject*) {
      status->SetCaption(b->GetBottomText() + (b->GetOnOff() ? " switched on" : " switched off"));
    };
  }
  return r;
}

} // namespace

GALLERY_SECTION(70, ShowIndicators, "Indicator displays: seven-segment digits, dot-matrix label, on/off buttons") {
  {
    SevenSegForm s = BuildSevenSegForm();
    std::unique_ptr<TForm> owner(s.Form);
    if (!ctx.ShowInWindow(*s.Form)) {
      // A fixed time replaces the current one so that the picture does not depend on when the
      // gallery runs.
      s.Clock->SetCaption("12:34:56");
      ctx.SaveForm(*s.Form, "indicators_sevenseg.png",
                   "Seven-segment displays: clock with colons, degree sign and decimal point, hex letters, LCD look");
      ctx.Out << "  clock shows \"" << s.Clock->GetCaption() << "\" on " << s.Clock->GetNumDigits() << " places\n";
    }
  }
  {
    RasterForm r = BuildRasterForm();
    std::unique_ptr<TForm> owner(r.Form);
    if (!ctx.ShowInWindow(*r.Form)) {
      r.Restart();
      auto& host = dynamic_cast<THeadlessHost&>(*Application->GetHost());
      // The 2400 ms give the labels different numbers of steps: at their intervals 60 for the
      // ticker, 12 for the one scrolling up and 80 for the sampled one.
      host.AdvanceClock(40 * 60);  // 60 steps of 2 pixels
      // Read before the picture is saved, while the host that moved the clock is still in place.
      ctx.Out << "  ticker offset after 60 steps: " << r.Ticker->GetScrollOffsetX() << " pixels\n";
      ctx.SaveForm(*r.Form, "indicators_rasterlab.png",
                   "Dot-matrix labels: a ticker with accents mid-scroll, raster styles, fixed width, a sampled font");
      r.Restart();
      // The host is fetched anew instead of reusing the reference from above, because the picture
      // saved in between starts a fresh one. The cast throws if the application has another kind
      // of host.
      dynamic_cast<THeadlessHost&>(*Application->GetHost()).AdvanceClock(40 * 150);
      ctx.SaveForm(*r.Form, "indicators_rasterlab_later.png", "The same labels 6 seconds later");
    }
  }
  {
    ButtonForm r = BuildButtonForm();
    std::unique_ptr<TForm> owner(r.Form);
    if (!ctx.ShowInWindow(*r.Form)) {
      THeadlessHost& host = Headless();
      // A user at work: the check box ticked off, the second LED of the group chosen.
      auto centre = [](TControl* c) {
        // The result is in the coordinates of the parent, which are those of the form because the
        // buttons sit directly on it. The check box at 100, 8 with 88 x 100 gives 144, 58.
        return TPoint{c->GetLeft() + c->GetWidth() / 2, c->GetTop() + c->GetHeight() / 2};
      };
      const TPoint chk = centre(r.Check);
      host.Click(chk.X, chk.Y);
      TOnOffBut* valve = r.Radio[1];
      // This button is not centred and has a text at its right, so the click aims at the middle of
      // the picture, past the left space, and not at the middle of the control; 20 is half its
      // height.
      host.Click(valve->GetLeft() + valve->GetLeftSpace() + valve->GetGlyphWidth() / 2, valve->GetTop() + 20);
      ctx.Out << "  after two clicks: check box " << (r.Check->GetOnOff() ? "on" : "off") << ", group: pump "
              << r.Radio[0]->GetOnOff() << " valve " << r.Radio[1]->GetOnOff() << " heater " << r.Radio[2]->GetOnOff()
              << "\n";
      ctx.SaveForm(*r.Form, "indicators_onoffbut.png",
                   "On/off buttons: every picture style on and off, a radio group, a push button, disabled and transparent ones");
    }
  }
  // The bitmap is a temporary that lives until the end of this statement, so SavePicture must be
  // done with it by then.
  ctx.SavePicture(*FontChart(), "indicators_rasterfont.png", "The built-in 7 x 12 dot-matrix font, codes 32..255");
}
