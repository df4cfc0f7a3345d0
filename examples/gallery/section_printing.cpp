// Painting anywhere and printing: a form's controls drawn with PaintTo into a picture of
// their own (a transparent label over its striped parent, a panel with its children, the same
// control twice at different places and clips), and a two-page PDF document from the printer:
// text at several point sizes, a control printed at its size on paper, page pictures.
#include <cstdio>
#include <memory>
#include <string>

#include "gallery.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/printers.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;

// A parent whose colour bands make transparency visible.
struct Bands : TCustomControl {
  explicit Bands(TComponent* o) : TCustomControl(o) { SetControlStyle(GetControlStyle() | csOpaque); }
  void Paint() override {
    TCanvas& c = GetCanvas();
    const TColor colours[] = {0x40B0F0, 0x60D060, 0xF0A040, 0xC080E0};
    for (int32_t x = 0, i = 0; x < GetWidth(); x += 24, ++i) {
      c.GetBrush().SetColor(colours[i % 4]);
      c.FillRect(Rect(x, 0, x + 24, GetHeight()));
    }
  }
};

template <class T>
T* Put(TWinControl* parent, TComponent* owner, int x, int y, int w, int h) {
  T* c = new T(owner);
  c->SetParent(parent);
  c->SetBounds(x, y, w, h);
  return c;
}

// The demonstration form: a panel with a label, an edit and buttons, and a band strip with
// an opaque and a transparent label on it.
TForm* BuildForm() {
  auto* f = new TForm(Application);
  f->SetCaption("PaintTo");
  f->SetClientWidth(360);
  f->SetClientHeight(170);
  auto* panel = Put<TPanel>(f, f, 10, 10, 340, 70);
  panel->SetName("Panel");
  panel->SetCaption("");
  auto* l = Put<TLabel>(panel, f, 10, 12, 0, 0);
  l->SetCaption("Sample name:");
  auto* e = Put<TEdit>(panel, f, 100, 8, 150, 21);
  e->SetText("Caffeine");
  auto* ok = Put<TButton>(panel, f, 100, 36, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);  // the live gallery shows the form modally: Enter and Esc close it
  ok->SetModalResult(mrOk);
  auto* cancel = Put<TButton>(panel, f, 180, 36, 75, 25);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  auto* bands = Put<Bands>(f, f, 10, 90, 340, 70);
  bands->SetName("Bands");
  auto* opaque = Put<TLabel>(bands, f, 10, 10, 0, 0);
  opaque->SetCaption("An opaque label");
  opaque->SetColor(clWhite);
  auto* clear = Put<TLabel>(bands, f, 10, 40, 0, 0);
  clear->SetName("ClearLabel");
  clear->SetTransparent(true);
  clear->GetFont().SetSize(12);
  clear->GetFont().SetStyle({fsBold});
  clear->SetCaption("Transparent: the bands show through");
  return f;
}

} // namespace

GALLERY_SECTION(8, ShowPrinting, "Painting anywhere and printing") {
  std::unique_ptr<TForm> form(BuildForm());
  // The form as it is, in a window with --window; then painted elsewhere and printed (PaintTo
  // needs no host and works on a hidden form too).
  ctx.ShowForm(*form, "paintto_form.png", "the form whose controls are painted and printed below");
  TControl* panel = dynamic_cast<TControl*>(form->FindComponent("Panel"));
  TControl* clear = dynamic_cast<TControl*>(form->FindComponent("ClearLabel"));

  // One sheet: the panel at full size, again cut by a clip rectangle, the transparent label
  // alone (its parent's bands painted behind it), and the same label as a clipboard picture.
  TBitmap sheet(720, 260);
  TCanvas& c = sheet.GetCanvas();
  c.GetBrush().SetColor(clWhite);
  c.FillRect(Rect(0, 0, 720, 260));
  c.GetFont().SetStyle({fsBold});
  c.TextOut(10, 4, "PaintTo of the panel");
  c.TextOut(370, 4, "PaintTo with the canvas clipped");
  c.TextOut(10, 100, "PaintTo of the transparent label");
  c.TextOut(10, 180, "PaintToBitmap of the same label (its own background)");
  c.GetFont().SetStyle({});
  panel->PaintTo(c, 10, 22);
  {
    TCanvasStateSaver saved(c);
    c.SetOrigin(370, 22);
    c.SetClipRect(Rect(60, 0, 260, 45));
    panel->PaintTo(c, 0, 0);
  }
  c.GetPen().SetColor(clRed);
  c.GetBrush().SetStyle(bsClear);
  c.Rectangle(370 + 60 - 1, 22 - 1, 370 + 260 + 1, 22 + 45 + 1);  // where the clip was
  c.GetBrush().SetStyle(bsSolid);
  clear->PaintTo(c, 10, 120);
  std::unique_ptr<TBitmap> picture = PaintToBitmap(*clear, clYellow);
  c.Draw(10, 200, *picture);
  ctx.SavePicture(sheet, "paintto_sheet.png",
                  "PaintTo: a panel with its children, the same clipped, a transparent label over its parent's bands, "
                  "and its picture for the clipboard");

  // A document of two A4 pages at 150 dpi, with a PNG of every page beside the PDF.
  TPrinter& p = *Printer();
  p.SetTitle("vek printing demo");
  p.SetFileName(ctx.OutFile("printing.pdf"));
  p.SetPixelsPerInch(150);
  p.SetPagePictures(true);
  p.BeginDoc();
  TCanvas& pc = p.GetCanvas();
  const int32_t inch = p.GetPixelsPerInch();
  pc.GetFont().SetName("Arial");
  pc.GetFont().SetSize(24);
  pc.GetFont().SetStyle({fsBold});
  pc.TextOut(inch, inch, "Printing with vek");
  pc.GetFont().SetStyle({});
  int32_t y = inch + pc.TextHeight("M") + inch / 4;
  for (int32_t size : {8, 10, 12, 18}) {
    pc.GetFont().SetSize(size);
    pc.TextOut(inch, y, std::to_string(size) + "-point text is " + std::to_string(size) + " points on paper.");
    y += pc.TextHeight("M") + inch / 10;
  }
  pc.GetPen().SetColor(clBlack);
  pc.GetPen().SetWidth(inch / 50);
  pc.GetBrush().SetStyle(bsClear);
  pc.Rectangle(inch, y + inch / 4, inch * 3, y + inch / 4 + inch);  // two inches by one
  pc.GetFont().SetSize(10);
  pc.TextOut(inch + inch / 10, y + inch / 4 + inch / 10, "a box of 2 x 1 inches");
  pc.GetBrush().SetStyle(bsSolid);
  y += inch * 3 / 2;
  pc.TextOut(inch, y, "The form, printed at its size on the screen (96 pixels to the inch):");
  PrintControl(*form, inch, y + inch / 4, p);
  p.NewPage();
  pc.GetFont().SetSize(14);
  pc.TextOut(inch, inch, "Page 2: PaintTo straight onto the page (device pixels, fonts at 150 dpi)");
  panel->PaintTo(pc, inch, inch + inch / 2);
  // The colour names both ways: every named colour as a swatch, its name, and the name read
  // back from its "$00BBGGRR" form.
  pc.GetFont().SetSize(12);
  pc.GetFont().SetStyle({fsBold});
  y = inch * 9 / 4;
  pc.TextOut(inch, y, "Colour names (ColorToString, and StringToColor of the hex form)");
  pc.GetFont().SetStyle({});
  pc.GetFont().SetSize(9);
  y += inch / 3;
  int32_t n = 0;
  GetColorValues([&](const std::string& name) {
    const TColor colour = StringToColor(name);
    if (colour == clNone || colour == clDefault) return;
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(ColorToRGB(colour)));
    const int32_t x = inch + (n % 2) * (inch * 33 / 10), row = y + (n / 2) * (inch / 6);
    pc.GetBrush().SetColor(colour);
    pc.GetPen().SetWidth(1);
    pc.Rectangle(x, row, x + inch / 4, row + inch / 8);
    pc.GetBrush().SetStyle(bsClear);
    pc.TextOut(x + inch / 3, row - 2, ColorToString(colour) + "  " + hex + " = " + ColorToString(StringToColor(hex)));
    pc.GetBrush().SetStyle(bsSolid);
    ++n;
  });
  p.EndDoc();
  for (const std::string& file : p.GetOutputFiles()) {
    const std::string name = file.substr(ctx.OutDir.size() + 1);
    const bool png = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
    if (png)
      ctx.AddPicture(name, "printed page " + name.substr(name.rfind('-') + 1, 1) + " (the PNG beside the PDF)",
                     p.GetPageWidth(), p.GetPageHeight());
    else
      ctx.AddPicture(name, "the printed document: two A4 pages");
    ctx.Out << "  wrote " << name << "\n";
  }
  ctx.Out << "  pages of " << p.GetPageWidth() << " x " << p.GetPageHeight() << " pixels at " << inch << " dpi\n";
}
