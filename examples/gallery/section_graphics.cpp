// The graphics layer's test card: lines, shapes, pen modes, text in several faces and
// angles, and a JPEG photo stretched both ways (the same drawing as examples/testcard).
#define VEK_TESTCARD_NO_MAIN
#include "../testcard.cpp"

#include "gallery.h"

GALLERY_SECTION(5, ShowGraphicsTestCard, "Graphics: canvas test card") {
  vek::TBitmap card;
  testcard::Render(card);
  std::string name = ctx.OutFile("graphics_testcard.png");
  card.SaveToPNG(name);
  vek::TCanvas& c = card.GetCanvas();
  ctx.Out << "test card " << card.GetWidth() << " x " << card.GetHeight() << " written to " << name << "\n";
  c.GetFont().SetName("MS Sans Serif");
  c.GetFont().SetSize(8);
  ctx.Out << "MS Sans Serif 8 pt: text height " << c.TextHeight("Ag") << " px, width of \"Hello\" "
          << c.TextWidth("Hello") << " px\n";
}
