// Numeric entry and display: the edit-based numeric field in its formats, the custom-drawn
// field with captions, spin buttons, range warning and selection, and the numeric label in
// its display formats. Headless the section types into the fields and writes a PNG; with
// --window the same form runs in a real window to type into.
#include <cstdio>
#include <memory>
#include <string>

#include "gallery.h"
#include "gui/vek_numio.h"
#include "gui/vek_numlab.h"
#include "platform/controls/extctrls.h"
#include "platform/rtl/datetime.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"

namespace {

using namespace vek;

// Plain pointers into one form, copied freely by value. Put and BuildForm create each control with
// the form as its owner, so none of these members may be deleted separately, and all of them
// dangle once Form is gone.
struct NumIOForm {
  TForm* Form = nullptr;
  TNumIO* Mass = nullptr;      // itExp
  TNumIO* Angle = nullptr;     // itFixPoint
  TNumIO* Mask = nullptr;      // itDynamic
  TNumIO2* Temp = nullptr;     // itFloat with spin buttons
  TNumIO2* Ph = nullptr;       // out of range
  TNumIO2* Sieve = nullptr;    // step values
  TNumIO2* Flags = nullptr;    // hexadecimal, read-only with a selection
  TNumIO2* Off = nullptr;      // disabled
  TNumLab* Clock = nullptr;    // a label updated from the boiling point field
};

// Makes the form both owner and parent of the new control. A width or height of 0 means "keep the
// size the constructor gave", so 0 can't be asked for as a real size.
template <class T>
T* Put(TForm* f, int x, int y, int w = 0, int h = 0) {
  T* c = new T(f);
  c->SetParent(f);
  c->SetBounds(x, y, w ? w : c->GetWidth(), h ? h : c->GetHeight());
  return c;
}

TLabel* Caption(TForm* f, int x, int y, const char* text) {
  auto* l = Put<TLabel>(f, x, y);
  l->SetCaption(text);
  return l;
}

// Builds the whole form for both the window and the headless run. The caller takes over the
// returned Form and must delete it, as ShowNumIO does through a unique_ptr.
NumIOForm BuildForm() {
  NumIOForm n;
  TForm* f = n.Form = new TForm(Application);
  f->SetCaption("Numeric entry");
  f->SetClientWidth(600);
  f->SetClientHeight(500);

  Caption(f, 10, 8, "Edit-based fields (TNumIO): a refused key leaves the text as it was");
  Caption(f, 10, 35, "Electron mass / kg");
  n.Mass = Put<TNumIO>(f, 140, 32, 120);
  n.Mass->SetInputFormat(itExp);
  n.Mass->SetRangeLow(0);
  n.Mass->SetRangeHigh(1000);
  n.Mass->SetValue(9.1093837e-31);
  Caption(f, 10, 63, "Bond angle / deg");
  n.Angle = Put<TNumIO>(f, 140, 60, 120);
  n.Angle->SetInputFormat(itFixPoint);
  n.Angle->SetRangeLow(0);
  n.Angle->SetRangeHigh(360);
  n.Angle->SetValue(104.45);
  // The doubled ampersand shows as one; a single one would mark the next letter as the caption's
  // shortcut key.
  Caption(f, 280, 35, "Mask ($hex, %bin, &&oct)");
  n.Mask = Put<TNumIO>(f, 280, 60, 120);
  n.Mask->SetInputFormat(itDynamic);
  n.Mask->SetRangeLow(-1e9);
  n.Mask->SetRangeHigh(1e9);

  Caption(f, 10, 100, "Custom-drawn fields (TNumIO2): captions, spin buttons, warning colours");
  n.Temp = Put<TNumIO2>(f, 10, 122, 300);
  n.Temp->SetLeftSpace(110);
  n.Temp->SetLeftText("Boiling point");
  n.Temp->SetRightText("deg C");
  n.Temp->SetButVisible(true);
  n.Temp->SetButIncrem(0.5);
  n.Temp->SetFixPointDecPlaces(2);
  n.Temp->SetValue(100);
  n.Ph = Put<TNumIO2>(f, 10, 156, 300);
  n.Ph->SetLeftSpace(110);
  n.Ph->SetLeftText("pH (0 to 14)");
  n.Ph->SetRangeLow(0);
  n.Ph->SetRangeHigh(14);
  // 15.2 lies above the high limit of 14 on purpose, so the picture has a field in its
  // out-of-range state.
  n.Ph->SetValue(15.2);
  n.Ph->SetRightText("out of range");
  n.Sieve = Put<TNumIO2>(f, 10, 190, 300);
  n.Sieve->SetLeftSpace(110);
  n.Sieve->SetLeftText("Sieve mesh");
  n.Sieve->SetInputFormat(itInt);
  n.Sieve->SetButVisible(true);
  // The list is ascending and holds the start value 35, whose next entry is 60; the click in
  // ShowNumIO relies on that neighbour.
  for (double v : {10, 18, 35, 60, 120, 230}) n.Sieve->GetStepValues().push_back(v);
  n.Sieve->SetValue(35);
  n.Sieve->SetRightText("steps");
  n.Flags = Put<TNumIO2>(f, 10, 224, 300);
  n.Flags->SetLeftSpace(110);
  n.Flags->SetLeftText("Status word");
  n.Flags->SetInputFormat(itHex);
  n.Flags->SetValue(0xC0DE);
  n.Flags->SetReadOnly(true);
  // Keeps the selection visible without the focus, which this section never sets to this field.
  n.Flags->SetHideSelection(false);
  n.Flags->SetSelBegin(4);
  n.Flags->SetSelEnd(8);
  n.Flags->SetRightText("read-only");
  n.Off = Put<TNumIO2>(f, 10, 258, 300);
  n.Off->SetLeftSpace(110);
  n.Off->SetLeftText("Disabled");
  n.Off->SetRightText("grey");
  n.Off->SetValue(2.5);
  n.Off->SetButVisible(true);
  n.Off->SetEnabled(false);

  // Numeric labels (TNumLab): one value, many display types.
  Caption(f, 10, 300, "Numeric labels (TNumLab): display types, overflow, transparency");
  // Value goes unused for the dtDateTime row, which gets a fixed date in the loop instead.
  struct Row { const char* Left; numlab::TDisplay Type; int Precision; double Value; const char* Right; };
  const Row rows[] = {
      {"Latitude", numlab::dtDegMinSec, 1, 47.2625, "N"},
      {"Resistor", numlab::dtEEng, 2, 4700, "ohm"},
      {"Avogadro", numlab::dtExp, 5, 6.02214076e23, "1/mol"},
      {"Opened", numlab::dtDateTime, 0, 0, ""},
      {"Valve", numlab::dtState, 0, 1, "state"},
      {"Register", numlab::dtHex, 4, 0xBEEF, "hex"},
      {"Mask", numlab::dtBin, 8, 0xA5, "bin"},
      {"Speed", numlab::dtFixP, 3, 299792.458, "km/s"},
  };
  int y = 322;
  int col = 0;
  // Fills two columns, at x = 10 and x = 305, and moves down 32 only after the right one. Eight
  // rows end with y = 322 + 4 * 32 = 450, so the panel below spans 454 to 494 of the 500 high
  // client area. With an odd number of rows y would stay on the last row and the panel would cover
  // it.
  for (const Row& r : rows) {
    auto* l = Put<TNumLab>(f, 10 + col * 295, y, 290);
    l->SetLeftSpace(75);
    l->SetLabelWidth(110);
    l->SetLeftText(r.Left);
    l->SetRightText(r.Right);
    l->SetDisplayType(r.Type);
    l->SetPrecision(r.Precision);
    if (r.Type == numlab::dtDateTime) {
      // "nn" stands for minutes, because "mm" is the month.
      l->SetDTFormat("yyyy-mm-dd hh:nn");
      // A date counts whole days and a time is a fraction of a day, so the sum is one moment: 9:30
      // adds 9.5 / 24, about 0.396.
      l->SetValue(EncodeDate(2004, 2, 29) + EncodeTime(9, 30, 0, 0));
    } else {
      l->SetValue(r.Value);
    }
    if (r.Type == numlab::dtState) l->SetStateText("closed|open|fault|undefined");
    // Must come after the general SetLabelWidth(110) above, which would otherwise undo it.
    if (r.Type == numlab::dtFixP) l->SetLabelWidth(60);  // too narrow: the overflow indicator
    col = 1 - col;
    if (col == 0) y += 32;
  }
  auto* panel = Put<TPanel>(f, 10, y + 4, 580, 40);
  panel->SetColor(TColor(0xE0C8A0));
  panel->SetCaption("");
  panel->SetBevelOuter(bvLowered);
  // Put can't be used here, since its parent is the form. The panel is the parent, so the bounds
  // count from the panel's corner, while the form remains the owner.
  auto* clear = new TNumLab(f);
  clear->SetParent(panel);
  clear->SetBounds(6, 6, 280, 28);
  clear->SetLeftSpace(90);
  clear->SetLeftText("Transparent");
  clear->SetRightText("deg C");
  clear->SetColorLabBakG(clWhite);
  clear->SetDisplayType(numlab::dtFloat);
  clear->SetPrecision(5);
  clear->SetForcePlusSign(true);
  clear->SetTransparent(true);
  n.Clock = clear;
  auto* off = new TNumLab(f);
  off->SetParent(panel);
  off->SetBounds(296, 6, 280, 28);
  off->SetLeftSpace(90);
  off->SetLeftText("Disabled");
  off->SetRightText("units");
  off->SetValue(12.75);
  off->SetComma(true);
  off->SetEnabled(false);
  // The transparent label follows the boiling point field.
  n.Temp->OnChange = [t = n.Temp, clear](TObject*) { clear->SetValue(t->GetValue()); };
  // The field got its 100 before the handler was attached, so the label needs this first copy by
  // hand.
  clear->SetValue(n.Temp->GetValue());
  return n;
}

} // namespace

GALLERY_SECTION(64, ShowNumIO, "Numeric entry and display") {
  NumIOForm n = BuildForm();
  // Deletes the form, and its controls with it, on the early return as well as at the end.
  std::unique_ptr<TForm> owner(n.Form);
  // When the window was shown, the values are read after the user has finished with it, and the
  // scripted typing below is skipped.
  if (ctx.ShowInWindow(*n.Form, n.Temp)) {
    ctx.Out << "  boiling point " << n.Temp->GetValue() << ", mask " << n.Mask->GetValue() << "\n";
    return;
  }
  THeadlessHost& host = Headless();

  // Typing into the edit-based fields: "x" is refused, the hex form is read by its prefix.
  n.Mask->SetFocus();
  // With the "x" refused, "$1f" remains, which is 1 * 16 + 15 = 31.
  host.Type("$1fx");
  ctx.Out << "  mask field after typing \"$1fx\": \"" << n.Mask->GetText() << "\" = " << n.Mask->GetValue() << "\n";
  n.Angle->SetFocus();
  // Puts the caret behind the last digit, so that the "9" arrives as a third decimal of 104.45 and
  // not in front of it.
  n.Angle->SetSelStart(static_cast<int32_t>(n.Angle->GetText().size()));
  host.Type("9");  // a third decimal is cut
  ctx.Out << "  bond angle after a third decimal: \"" << n.Angle->GetText() << "\"\n";

  // The custom-drawn field: typing, a refused key, two clicks on the up button.
  n.Temp->SetFocus();
  // Empties the field first, so the typed digits don't mix with the 100 it started with.
  n.Temp->SetText("");
  host.Type("78.37");
  host.Type("x");
  // Adds up the field's parts from the left: caption space, text box, gap, then half a button to
  // hit its middle. Reading them from the control keeps the click right when the layout changes.
  const int32_t upX = n.Temp->GetLeft() + n.Temp->GetLeftSpace() + n.Temp->GetTextBoxWidth() +
                      n.Temp->GetButSpace() + n.Temp->GetButWidth() / 2;
  host.Click(upX, n.Temp->GetTop() + 5);
  // Each click adds the increment of 0.5, so 78.37 becomes 79.37.
  host.Click(upX, n.Temp->GetTop() + 5);
  ctx.Out << "  boiling point after typing 78.37 and two steps up: " << n.Temp->GetText() << "\n";
  // Reuses the x found for Temp. That works because both fields have the same left edge, width and
  // caption space; changing one of them alone can make this click miss.
  host.Click(upX, n.Sieve->GetTop() + 5);
  ctx.Out << "  sieve mesh one step up from 35: " << n.Sieve->GetText() << "\n";
  // Done after the clicks and just before the picture, to show the first two characters, "79",
  // selected.
  n.Temp->SetSelBegin(0);
  n.Temp->SetSelEnd(2);
  ctx.SaveForm(*n.Form, "numio_fields.png",
                  "Numeric fields: edit-based formats, captions, spin buttons, warning colours, selection");
}
