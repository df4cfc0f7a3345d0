// The control written by following docs/controls.md: colour swatches of every shape, with and
// without names, transparent over a coloured panel, and "no colour" with its checkerboard.
#include <memory>

#include "examples/guide_control/swatch.h"
#include "gallery.h"
#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"

namespace {

using namespace vek;

// Lays out eight colour swatches on one form and hands it to the gallery under a picture name. Six
// sit directly on the form and vary colour, shape and frame width; two sit on a tinted panel to
// set transparent against opaque. The form owns the controls, and the section's unique_ptr holds
// the form.
TForm* BuildSwatches() {
  auto* f = new TForm(Application);
  f->SetCaption("Colour swatches (docs/controls.md)");
  f->SetClientWidth(420);
  f->SetClientHeight(190);
  const TColor colours[] = {clRed, clTeal, 0x4080FF, clBtnFace, clNone, clHighlight};
  for (int i = 0; i < 6; ++i) {
    auto* s = new TColorSwatch(f);
    s->SetParent(f);
    // Two columns of three rows: index 3 lands at x 210, y 42.
    s->SetBounds(10 + (i % 2) * 200, 10 + (i / 2) * 32, 190, 24);
    s->SetSwatchColor(colours[i]);
    s->SetShape(i == 1 ? swatch::ssCircle : swatch::ssSquare);
    if (i == 2) s->SetFrameWidth(3);
  }
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 110, 400, 70);
  panel->SetColor(0xD0F0FF);
  panel->SetCaption("");
  for (int i = 0; i < 2; ++i) {
    auto* s = new TColorSwatch(f);
    // Owner and parent differ here: the bounds count from the panel's corner, not the form's.
    s->SetParent(panel);
    s->SetBounds(10, 8 + i * 30, 250, 24);
    s->SetSwatchColor(i == 0 ? clNavy : clPurple);
    s->SetTransparent(i == 0);
    s->GetFont().SetStyle({fsBold});
  }
  return f;
}

} // namespace

GALLERY_SECTION(9, ShowGuideControl, "Writing a control: the colour swatch of the guide") {
  std::unique_ptr<TForm> f(BuildSwatches());
  ctx.ShowForm(*f, "guide_swatches.png",
               "TColorSwatch: square, round, a wide frame, a system colour, no colour (the registered checker), "
               "and a transparent swatch over a panel above an opaque one");
}
