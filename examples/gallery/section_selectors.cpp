// Thumbnails, the mark and colour selectors, rotated captions and gradient fills. The slide
// grid scrolls through a hundred slides of real pictures: the wallpapers installed under
// /usr/share/backgrounds and the xplanet maps, each file sized from its header first, loaded
// once, shrunk smoothly and handed to the grid through its image request. Headless the
// section scrolls, selects and hovers and writes PNGs; with --window the same forms run live
// (wheel or scroll bar to scroll, Ctrl/Shift clicks to select, hover a mark, pick colours).
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "gui/vek_colsel.h"
#include "gui/vek_gradfl.h"
#include "gui/vek_marksel.h"
#include "gui/vek_rotlab.h"
#include "gui/vek_thumbnails.h"
#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/stdctrls.h"
#include "platform/graphics/canvas.h"
#include "platform/hosts/headless.h"

namespace {

using namespace vek;
namespace fs = std::filesystem;

template <class T>
T* Put(TWinControl* parent, int x, int y, int w = 0, int h = 0) {
  T* c = new T(parent);
  c->SetParent(parent);
  c->SetBounds(x, y, w ? w : c->GetWidth(), h ? h : c->GetHeight());
  return c;
}

TLabel* Caption(TWinControl* f, int x, int y, const std::string& text) {
  auto* l = Put<TLabel>(f, x, y);
  l->SetCaption(text);
  return l;
}

// ---------------------------------------------------------------------------------------------
// The pictures: every JPEG and PNG found, each shrunk once to fit 240 x 240.

struct Picture {
  std::string Name;
  std::unique_ptr<TBitmap> Small;
};

std::vector<Picture> LoadPictures(std::ostream& out) {
  std::vector<std::string> files;
  for (const char* dir : {"/usr/share/backgrounds", "/usr/share/xplanet/images"}) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Picture> pics;
  int skipped = 0;
  for (const std::string& f : files) {
    TImageInfo info;
    // The header says what a file holds before any pixel is decoded: other formats (SVG, WebP),
    // pictures of more than 6 million pixels (the larger copies of one wallpaper) and PNG
    // overlays with an alpha channel (nearly clear layers meant to lie over a desktop colour)
    // are passed over.
    if (!TBitmap::ReadImageInfo(f, info) || (info.Kind != ifJPEG && info.Kind != ifPNG) || info.HasAlpha ||
        info.Pixels() > 6000000) {
      ++skipped;
      continue;
    }
    try {
      TBitmap full;
      full.LoadFromFile(f);
      const int32_t w = full.GetWidth(), h = full.GetHeight();
      if (w <= 0 || h <= 0) continue;
      const double k = 240.0 / std::max(w, h);
      auto small = std::make_unique<TBitmap>(std::max(1, int32_t(w * k)), std::max(1, int32_t(h * k)));
      small->GetCanvas().SetStretchMode(smHalftone);
      small->GetCanvas().StretchDraw(Rect(0, 0, small->GetWidth(), small->GetHeight()), full);
      pics.push_back({fs::path(f).stem().string(), std::move(small)});
    } catch (const std::exception& e) {
      out << "  " << f << ": " << e.what() << "\n";
    }
  }
  out << "  " << pics.size() << " pictures loaded (JPEG and PNG), " << skipped << " files passed over\n";
  return pics;
}

// ---------------------------------------------------------------------------------------------
// The slide grid with its scroll bar

struct SlideForm {
  std::unique_ptr<TForm> Form;
  TThumbnails* Grid = nullptr;
  TScrollBar* Bar = nullptr;
  TLabel* Status = nullptr;
};

SlideForm BuildSlides(const std::vector<Picture>& pics) {
  SlideForm s;
  s.Form = std::make_unique<TForm>(Application);
  TForm* f = s.Form.get();
  f->SetCaption("Thumbnails: 100 slides");
  f->SetClientWidth(650);
  f->SetClientHeight(470);
  Caption(f, 10, 8, "100 slides of real pictures; the wheel or the bar scrolls, Ctrl and Shift clicks select");
  s.Grid = Put<TThumbnails>(f, 10, 30, 450, 430);
  s.Bar = new TScrollBar(f);
  s.Bar->SetKind(sbVertical);
  s.Bar->SetParent(f);
  s.Bar->SetBounds(462, 30, 17, 430);
  s.Status = Caption(f, 490, 40, "");
  s.Status->SetAutoSize(false);
  s.Status->SetWordWrap(true);
  s.Status->SetBounds(490, 40, 150, 200);

  TThumbnails* g = s.Grid;
  g->SetMin(1);
  g->SetMax(100);
  g->SetSlideSelectMode(ssmMultiple);
  g->SetAntiAlias(true);
  g->SetFocusLinewidth(2);
  g->GetFont().SetName("Arial");
  g->GetFont().SetSize(9);
  // Rows in tenths: position p shows row p / 10 at the top.
  const int32_t rows = (g->GetMax() - g->GetMin()) / g->GetColumns() + 1;
  const int32_t pitch = g->GetSlideSize() + g->GetSlideDistance() + 2 * g->GetSlideMargin();
  s.Bar->SetParams(0, 0, std::max(0, rows * 10 - (g->GetHeight() - 20) * 10 / pitch));
  s.Bar->SetSmallChange(2);
  s.Bar->SetLargeChange(20);
  s.Bar->OnChange = [g, bar = s.Bar](TObject*) { g->SetFirstThumbIx(1 + bar->GetPosition() / 10.0 * g->GetColumns()); };
  g->OnMouseWheel = [bar = s.Bar](TObject*, TShiftState, int32_t delta, TPoint, bool& handled) {
    bar->SetPosition(bar->GetPosition() - delta / 120 * 5);
    handled = true;
  };
  g->OnImageRequest = [&pics](TObject*, int32_t id, TImageRequestProcessing& how, int32_t& mark, TBitmap*& buf) {
    if (pics.empty() || id % 17 == 0) return;  // every 17th slide stays an empty card
    if (id % 23 == 0) {
      how = irpShowFrameOnly;
      return;
    }
    const TBitmap& p = *pics[size_t(id - 1) % pics.size()].Small;
    buf->SetSize(p.GetWidth(), p.GetHeight());  // the application fills the control's buffer
    buf->GetCanvas().Draw(0, 0, p);
    how = irpShowSlide;
    if (id % 10 == 0) mark = 7;  // a filled circle on every tenth slide
  };
  g->SetColorFocus(TColor(0x00A5FF));  // orange: seen on both faces
  g->SetColorMark(clYellow);
  g->OnSlideRendered = [&pics, g](TObject*, TCanvas& c, int32_t x, int32_t y, int32_t id) {
    // The caption as a tag in the slide's face colour, over the image's lower edge if need be.
    TCanvasStateSaver saved(c);
    const bool selected = g->GetSelectedSlide(id);
    c.GetBrush().SetStyle(bsSolid);
    c.GetBrush().SetColor(selected ? g->GetColorSelected() : g->GetColorCover());
    c.GetFont().SetColor(selected ? clWhite : clBlack);
    const std::string name = pics.empty() ? std::string() : pics[size_t(id - 1) % pics.size()].Name;
    std::string text = std::to_string(id) + (id % 17 && id % 23 ? " " + name : "");
    while (text.size() > 4 && c.TextWidth(text) > 118) text.pop_back();
    c.TextOut(x + 8, y + 134 - 2 - c.TextHeight(text), text);
  };
  // The release that ends a double click is a click too: the last double click keeps a line.
  auto dbl = std::make_shared<std::string>();
  auto status = [st = s.Status, g, dbl](TObject*, int32_t, int32_t, int32_t id) {
    st->SetCaption("Clicked slide " + std::to_string(id) + "\nSelected " + std::to_string(g->NumSlidesSelected()) +
                   ", first " + std::to_string(g->FirstSelectedSlide()) + *dbl);
  };
  g->OnImageClick = status;
  g->OnImageDblClick = [dbl](TObject*, int32_t, int32_t, int32_t id) {
    *dbl = "\nDouble click on slide " + std::to_string(id);  // shown by the release that follows
  };
  return s;
}

// ---------------------------------------------------------------------------------------------
// Selectors, captions and gradients

struct ToolForm {
  std::unique_ptr<TForm> Form;
  TMarkSel* Marks = nullptr;
  TColSel* Colours = nullptr;
  TColSel* Basic = nullptr;
  TGradFill* Preview = nullptr;
  TLabel* Status = nullptr;
};

ToolForm BuildTools() {
  ToolForm t;
  t.Form = std::make_unique<TForm>(Application);
  TForm* f = t.Form.get();
  f->SetCaption("Selectors, rotated captions, gradients");
  f->SetClientWidth(760);
  f->SetClientHeight(520);

  Caption(f, 10, 8, "Mark selector: hover and click");
  t.Marks = Put<TMarkSel>(f, 10, 26);
  t.Marks->SetSelected(9);
  t.Status = Caption(f, 10, 210, "");

  Caption(f, 270, 8, "Colour selectors: the standard palette, editable over the bar; the basic colours; disabled");
  t.Colours = Put<TColSel>(f, 270, 26, 200);
  t.Colours->LoadStandardPalette();
  t.Colours->SetAllColorEditFlags();
  t.Colours->SetArrayColorName(1, "Ink (black)");
  t.Colours->SetSelColor(clTeal);
  t.Basic = Put<TColSel>(f, 270, 56, 200);
  t.Basic->LoadBasicVGAPalette();
  t.Basic->SetColorBarWidth(60);
  t.Basic->SetSelColor(clRed);
  auto* off = Put<TColSel>(f, 270, 86, 200);
  off->SetSelColor(clOlive);
  off->SetEnabled(false);
  t.Preview = Put<TGradFill>(f, 490, 26, 260, 84);
  t.Preview->SetFillType(gtVert);
  t.Preview->SetNrColors(24);
  t.Preview->SetFrameStyle(fsLowered);
  t.Preview->SetColorFirst(t.Basic->GetSelColor());
  t.Preview->SetColorLast(t.Colours->GetSelColor());
  t.Colours->OnChange = [p = t.Preview, c = t.Colours](TObject*) { p->SetColorLast(c->GetSelColor()); };
  t.Basic->OnChange = [p = t.Preview, c = t.Basic](TObject*) { p->SetColorFirst(c->GetSelColor()); };
  // As on the slide grid, the release after a double click reports a click: both are shown.
  auto dblMark = std::make_shared<std::string>();
  t.Marks->OnMarkClick = [s = t.Status, dblMark](TObject*, int32_t x, int32_t y, int32_t m) {
    s->SetCaption("Mark " + std::to_string(m) + " clicked at (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
                  *dblMark);
  };
  t.Marks->OnMarkDblClick = [dblMark](TObject*, int32_t, int32_t, int32_t m) {
    *dblMark = "; mark " + std::to_string(m) + " double-clicked";
  };

  Caption(f, 270, 120, "Rotated captions (reference point at the centre)");
  struct Rot { int Angle; TAlignment Align; const char* Text; bool Enabled, Transparent; };
  const Rot rots[] = {{0, taCenter, "0 degrees", true, false},     {37, taCenter, "37 degrees", true, false},
                      {90, taLeftJustify, "90: up", true, false}, {180, taCenter, "180 degrees", true, false},
                      {270, taRightJustify, "270: to", true, false}, {-30, taCenter, "disabled", false, false}};
  for (int i = 0; i < 6; ++i) {
    auto* l = Put<TRotLab>(f, 270 + i * 82, 138, 80, 110);
    l->SetCaption(rots[i].Text);
    l->GetFont().SetSize(10);
    l->SetAlignment(rots[i].Align);
    l->SetTextAngle(rots[i].Angle);
    l->SetColor(i % 2 ? TColor(0xF0FFF0) : TColor(0xFFF4E8));
    l->SetEnabled(rots[i].Enabled);
    l->SetFrameStyle(i == 5 ? fsSingle : fsLowered);
  }

  Caption(f, 10, 258, "Gradient fills in every mode, with grids, a flip, one band and many");
  struct Grad { TGradType Type; TGridMode Grid; int32_t N; TColor First, Last; bool Flip; TFrameStyle Frame; const char* Text; };
  const Grad grads[] = {
      {gtHoriz, gmNone, 16, clMaroon, clYellow, false, fsNone, "horizontal, 16"},
      {gtVert, gmNone, 8, clNavy, clAqua, false, fsLowered, "vertical, 8"},
      {gtMidBandHoriz, gmNone, 17, clGreen, clWhite, false, fsRaised, "mid band horiz., 17"},
      {gtMidBandVert, gmNone, 16, clPurple, clYellow, false, fsEtched, "mid band vert., 16"},
      {gtHoriz, gmHoriz, 10, clBlack, clSilver, false, fsSingle, "grid horizontal"},
      {gtVert, gmVert, 12, clRed, clBlue, false, fsEmbossed, "grid vertical"},
      {gtMidBandHoriz, gmBoth, 9, TColor(0x204080), TColor(0xC0F0FF), false, fsLowered, "grid both"},
      {gtVert, gmNone, 255, clMaroon, clYellow, true, fsNone, "255 bands, flipped"},
      {gtHoriz, gmNone, 1, clTeal, clYellow, false, fsSingle, "one band"},
  };
  for (int i = 0; i < 9; ++i) {
    const int x = 10 + (i % 5) * 150, y = 280 + (i / 5) * 120;
    auto* g = Put<TGradFill>(f, x, y, 140, 96);
    g->SetFillType(grads[i].Type);
    g->SetGridMode(grads[i].Grid);
    g->SetGridColor(i == 6 ? clWhite : clNavy);
    g->SetNrColors(grads[i].N);
    g->SetColorFirst(grads[i].First);
    g->SetColorLast(grads[i].Last);
    g->SetColorFlipped(grads[i].Flip);
    g->SetFrameStyle(grads[i].Frame);
    Caption(f, x, y + 98, grads[i].Text);
  }
  // A transparent rotated caption over a gradient.
  auto* over = Put<TRotLab>(f, 610, 400, 140, 96);
  over->SetTransparent(true);
  over->SetFrameStyle(fsNone);
  over->SetCaption("Transparent, 20 deg");
  over->GetFont().SetColor(clWhite);
  over->GetFont().SetStyle({fsBold});
  over->SetTextAngle(20);
  over->SendToBack();
  auto* under = Put<TGradFill>(f, 610, 400, 140, 96);
  under->SetFillType(gtMidBandVert);
  under->SetColorFirst(clNavy);
  under->SetColorLast(TColor(0xFF8040));
  under->SendToBack();
  Caption(f, 610, 498, "transparent caption");
  return t;
}

} // namespace

GALLERY_SECTION(70, ShowSelectors, "Thumbnails, mark and colour selectors, rotated labels, gradient fills") {
  const std::vector<Picture> pics = LoadPictures(ctx.Out);
  SlideForm s = BuildSlides(pics);
  if (!ctx.ShowInWindow(*s.Form)) {
    THeadlessHost& host = Headless();
    ctx.SaveForm(*s.Form, "thumbnails_top.png", "The slide grid at its top: real pictures stretched into the slides");
    // Scroll to the middle, select with Ctrl and Shift, hover a slide.
    s.Bar->SetPosition(125);
    const int32_t gx = s.Grid->GetLeft(), gy = s.Grid->GetTop();
    int32_t x, y;
    const int32_t first = int32_t(s.Grid->GetFirstThumbIx());
    s.Grid->CalcSlidePos(first + 3, x, y);
    host.Click(gx + x + 60, gy + y + 60);
    s.Grid->CalcSlidePos(first + 5, x, y);
    host.Click(gx + x + 60, gy + y + 60, ssShift);
    s.Grid->CalcSlidePos(first + 7, x, y);
    host.Click(gx + x + 60, gy + y + 60, ssCtrl);
    s.Grid->CalcSlidePos(first + 4, x, y);
    host.MouseMove(gx + x + 60, gy + y + 60);
    ctx.Out << "  scrolled to FirstThumbIx " << s.Grid->GetFirstThumbIx() << ", " << s.Grid->NumSlidesSelected()
            << " slides selected from " << s.Grid->FirstSelectedSlide() << ", focus on " << s.Grid->GetFocusedSlide()
            << "\n";
    ctx.SaveForm(*s.Form, "thumbnails_scrolled.png",
                 "Scrolled by a fraction of a row: a Shift range and a Ctrl click selected, the focus frame on a slide");
    s.Bar->SetPosition(s.Bar->GetMax());
    ctx.SaveForm(*s.Form, "thumbnails_end.png", "The last slides; every 17th an empty card, every 23rd a frame only");
  }

  ToolForm t = BuildTools();
  if (ctx.ShowInWindow(*t.Form)) return;
  THeadlessHost& host = Headless();
  // The colour dialog answers for the editable entry, then the list opens.
  host.AnswerColor(TColor(0x2080F0));
  host.Click(t.Colours->GetLeft() + 10, t.Colours->GetTop() + 8);
  ctx.Out << "  colour after the dialog: " << t.Colours->GetSelColorID() << ", list open: "
          << (t.Colours->GetDroppedDown() ? "yes" : "no") << "\n";
  t.Colours->SetDroppedDown(false);
  TPoint c;
  t.Marks->MarkCenter(26, c);
  host.Click(t.Marks->GetLeft() + c.X, t.Marks->GetTop() + c.Y);
  t.Marks->MarkCenter(37, c);
  host.MouseMove(t.Marks->GetLeft() + c.X + 3, t.Marks->GetTop() + c.Y);
  ctx.Out << "  " << t.Status->GetCaption() << "\n";
  ctx.SaveForm(*t.Form, "selectors.png",
               "Mark 26 selected, mark 37 under the mouse; colour selectors (one edited through the colour "
               "dialog); rotated captions; gradient fills in every mode");
  t.Basic->SetDroppedDown(true);
  if (TForm* list = t.Basic->GetListForm()) {
    ctx.SavePicture(*host.SnapshotWindow(*list), "colsel_list.png", "The basic palette's open list");
  }
  t.Basic->SetDroppedDown(false);
}
