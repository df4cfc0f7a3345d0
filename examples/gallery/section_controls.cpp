// The platform's standard controls: every kind in its normal, focused, down and disabled
// looks, the sample form, an open popup menu and the colour dialog, as the headless host
// composes them (or in real windows with --window).
#include <cstdio>
#include <memory>

#include "gallery.h"
#include "platform/controls/application.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/dropdown.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "examples/forms/sampleform.h"
#include "platform/hosts/sdlhost.h"
#include "platform/rtl/datetime.h"

namespace {

using namespace vek;

// Creates a control with the form as its owner, even when it sits inside a panel, so the owner and
// the visual parent can differ. A null parent means the form itself, and x and y count from that
// parent's corner. A zero width or height keeps the size the control already has: Put<TButton>(f,
// nullptr, 10, 132) moves the button but leaves its default size.
template <class T>
T* Put(TForm* f, TWinControl* parent, int x, int y, int w = 0, int h = 0) {
  T* c = new T(f);
  c->SetParent(parent ? parent : f);
  c->SetBounds(x, y, w ? w : c->GetWidth(), h ? h : c->GetHeight());
  return c;
}

// Draws two 16 x 16 images side by side in one bitmap, the left one in colour and the right one in
// grey for the disabled look. Kind 0 gives a triangle, other kinds a square. For the grey image ox
// is 16, so the triangle's corners fall at (20, 3), (28, 8) and (20, 13). A button that shows the
// result must be told that it holds two glyphs.
void Glyph(int kind, TBitmap& g) {
  g.SetSize(32, 16);
  TCanvas& c = g.GetCanvas();
  c.GetBrush().SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, 32, 16));
  for (int img = 0; img < 2; ++img) {
    TColor ink = img == 0 ? (kind == 0 ? clGreen : clMaroon) : clGray;
    c.GetPen().SetColor(ink);
    c.GetBrush().SetColor(ink);
    int ox = img * 16;
    if (kind == 0)
      c.Polygon({Point(ox + 4, 3), Point(ox + 12, 8), Point(ox + 4, 13)});
    else
      c.Rectangle(ox + 4, 4, ox + 12, 12);
  }
}

// A form with every standard control, in their looks side by side.
TForm* BuildShowcase() {
  // Application owns the form, yet the caller frees it: ShowControls uses delete in window mode
  // and a unique_ptr in headless mode. The form is returned without being shown.
  auto* f = new TForm(Application);
  f->SetCaption("Standard controls");
  f->SetClientWidth(560);
  f->SetClientHeight(330);

  auto* l1 = Put<TLabel>(f, nullptr, 10, 12);
  l1->SetCaption("&Label:");
  auto* e1 = Put<TEdit>(f, nullptr, 70, 8, 140);
  e1->SetText("Selected text");
  l1->SetFocusControl(e1);  // Alt+L goes to the edit
  auto* e2 = Put<TEdit>(f, nullptr, 220, 8, 110);
  e2->SetText("Disabled");
  e2->SetEnabled(false);
  auto* e3 = Put<TEdit>(f, nullptr, 340, 8, 100);
  e3->SetText("secret");
  e3->SetPasswordChar('*');
  auto* l2 = Put<TLabel>(f, nullptr, 450, 12);
  l2->SetCaption("Disabled label");
  l2->SetEnabled(false);

  auto* memo = Put<TMemo>(f, nullptr, 10, 40, 200, 80);
  memo->GetLines().Add("A memo holds");
  memo->GetLines().Add("several lines of text,");
  memo->GetLines().Add("typed or set in code.");
  // With these four the memo has seven lines, which is what gives its scroll bar something to do.
  for (const char* more : {"A vertical scroll bar", "shows the rest when", "there are more lines", "than fit."})
    memo->GetLines().Add(more);
  memo->SetScrollBars(ssVertical);

  auto* c1 = Put<TComboBox>(f, nullptr, 220, 40, 150);
  // The name is how ShowControls finds this combo again with FindComponent, since only the form is
  // returned. Renaming it here alone would silently drop the long list picture.
  c1->SetName("LongCombo");
  // More items than the list shows at once: it scrolls with its scroll bar.
  for (const char* s : {"Drop-down", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth",
                        "Tenth", "Eleventh", "Twelfth"})
    c1->GetItems().Add(s);
  c1->SetText("Drop-down");
  auto* c2 = Put<TComboBox>(f, nullptr, 220, 68, 150);
  c2->SetStyle(csDropDownList);
  for (const char* s : {"Drop-down list", "Other"}) c2->GetItems().Add(s);
  // A csDropDownList combo has no free text, so its shown entry is chosen by index, after the
  // items are added.
  c2->SetItemIndex(0);
  auto* c3 = Put<TComboBox>(f, nullptr, 220, 96, 150);
  c3->SetStyle(csOwnerDrawFixed);
  for (const char* s : {"Owner-drawn", "Bold"}) c3->GetItems().Add(s);
  c3->SetItemIndex(0);
  // The handler runs after this function has returned, so it captures the pointer c3 by value. A
  // reference to the local variable would dangle by then.
  c3->OnDrawItem = [c3](TWinControl*, int32_t i, TRect r, TOwnerDrawState st) {
    TCanvas& c = c3->GetCanvas();
    c.GetBrush().SetColor((st & odSelected) ? clHighlight : clWindow);
    c.FillRect(r);
    c.GetBrush().SetColor(i == 0 ? clRed : clBlue);
    c.GetPen().SetColor(clBlack);
    c.Ellipse(r.Left + 3, r.Top + 2, r.Left + 15, r.Top + 14);
    // A clear brush lets the text sit on the row colour already filled in, instead of painting its
    // own background.
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetStyle(TFontStyles{fsItalic});
    // An index below zero stands for no item, so the text is left empty rather than read from the
    // list.
    c.TextOut(r.Left + 20, r.Top + 1, i >= 0 ? c3->GetItems().Get(i) : "");
    // The canvas is used again for the next item, whose FillRect needs a solid brush.
    c.GetBrush().SetStyle(bsSolid);
  };
  auto* c4 = Put<TComboBox>(f, nullptr, 380, 40, 170);
  c4->SetStyle(csDropDownList);
  c4->GetItems().Add("Disabled combo");
  c4->SetItemIndex(0);
  c4->SetEnabled(false);

  auto* d1 = Put<TDateTimePicker>(f, nullptr, 380, 68, 170);
  d1->SetDateTime(EncodeDate(2004, 2, 29));
  auto* d2 = Put<TDateTimePicker>(f, nullptr, 380, 96, 170);
  d2->SetKind(dtkTime);
  d2->SetDateTime(EncodeTime(13, 15, 0, 0));

  auto* b1 = Put<TButton>(f, nullptr, 10, 132);
  b1->SetCaption("&Default");
  b1->SetDefault(true);
  auto* b2 = Put<TButton>(f, nullptr, 95, 132);
  b2->SetCaption("Button");
  auto* b3 = Put<TButton>(f, nullptr, 180, 132);
  b3->SetCaption("Disabled");
  b3->SetEnabled(false);

  int x = 270;
  for (int i = 0; i < 4; ++i) {
    // The step of 26 leaves one pixel between buttons 25 wide: they start at 270, 296, 322 and
    // 348.
    auto* sb = Put<TSpeedButton>(f, nullptr, x + i * 26, 132, 25, 25);
    TBitmap g;
    Glyph(i % 2, g);
    sb->SetGlyph(g);
    // Splits the 32 pixel wide bitmap into its normal and disabled images. The last button is
    // disabled, so it is the one that shows the grey half.
    sb->SetNumGlyphs(2);
    // The group is set before SetDown, because a speed button stays pressed only as a member of a
    // nonzero group. The first two buttons share group 1; the other two are plain push buttons.
    sb->SetGroupIndex(i < 2 ? 1 : 0);
    if (i == 1) sb->SetDown(true);
    if (i == 3) sb->SetEnabled(false);
  }
  auto* flat = Put<TPanel>(f, nullptr, 380, 130, 170, 29);
  flat->SetCaption("");
  for (int i = 0; i < 3; ++i) {
    // Positions are relative to the panel: the buttons start at 3, 59 and 115, and the last ends
    // at 169 of the panel's 170 pixels.
    auto* sb = Put<TSpeedButton>(f, flat, 3 + i * 56, 2, 54, 25);
    sb->SetFlat(true);
    sb->SetCaption(i == 0 ? "Flat" : i == 1 ? "Down" : "Off");
    sb->SetGroupIndex(2);
    if (i == 1) sb->SetDown(true);
    if (i == 2) sb->SetEnabled(false);
  }

  // The three arrays run in parallel: index i picks the bevels and the caption of one panel.
  const TPanelBevel outer[4] = {bvRaised, bvLowered, bvRaised, bvNone};
  const TPanelBevel inner[4] = {bvNone, bvNone, bvLowered, bvNone};
  const char* names[4] = {"Raised", "Lowered", "Raised + lowered", "Single border"};
  for (int i = 0; i < 4; ++i) {
    // Panels start at 10, 147, 284 and 421, so the last ends at 551, inside the client width of
    // 560.
    auto* p = Put<TPanel>(f, nullptr, 10 + i * 137, 172, 130, 60);
    p->SetBevelOuter(outer[i]);
    p->SetBevelInner(inner[i]);
    if (i == 2) p->SetBorderWidth(2);
    if (i == 3) p->SetBorderStyle(bsSingle);
    p->SetCaption(names[i]);
  }
  auto* status = Put<TPanel>(f, nullptr, 0, 0, 0, 24);
  // Bottom alignment takes over position and width, so of the bounds passed to Put only the height
  // of 24 matters.
  status->SetAlign(alBottom);
  status->SetBevelOuter(bvLowered);
  status->SetAlignment(taLeftJustify);
  status->SetCaption("A panel aligned to the bottom");
  auto* wrap = Put<TLabel>(f, nullptr, 10, 244, 540);
  // Automatic sizing goes off first; otherwise the label would fit itself to its caption and not
  // keep the 540 x 40 box.
  wrap->SetAutoSize(false);
  wrap->SetWordWrap(true);
  wrap->SetHeight(40);
  wrap->SetCaption("A word-wrapped label: every control above is drawn by the platform itself, with bevels "
                   "in the system colours, so components of the packages look the same next to them.");
  // Gives the memo the focus when the form is shown.
  f->SetActiveControl(memo);
  return f;
}

// Writes the bitmap to the section's output path and logs its short name and size. Unlike
// ctx.SavePicture it takes no caption.
void SavePng(gallery::Context& ctx, const TBitmap& b, const char* name) {
  std::string path = ctx.OutFile(name);
  b.SaveToFile(path);
  ctx.Out << "  wrote " << name << " (" << b.GetWidth() << " x " << b.GetHeight() << ")\n";
}

} // namespace

// Window mode shows both forms and waits for the user, then returns. Otherwise a fixed script
// drives the headless host, and the steps build on each other: later ones reuse the sample form in
// the state left by earlier clicks.
GALLERY_SECTION(6, ShowControls, "Platform controls") {
  if (ctx.Window) {
    if (!vek::UseWindowHost()) return;
    auto* showcase = BuildShowcase();
    auto* sample = new vek::TSampleForm(vek::Application);
    showcase->SetBounds(40, 40, showcase->GetWidth(), showcase->GetHeight());
    // Keeps the position given by SetBounds when the form is shown.
    sample->SetPosition(vek::poDesigned);
    sample->SetBounds(640, 60, sample->GetWidth(), sample->GetHeight());
    showcase->Show();
    sample->Show();
    // Closing the main form is what ends Run, hence the message about the sample form.
    vek::Application->SetMainForm(sample);
    ctx.Out << "  close the sample form to go on\n";
    vek::Application->Run();
    // Run leaves the application marked as terminated; clearing that lets a later message loop
    // run.
    vek::Application->ResetTerminated();
    delete showcase;
    delete sample;
    return;
  }
  vek::THeadlessHost& host = vek::Headless();

  std::unique_ptr<vek::TForm> showcase(BuildShowcase());
  showcase->Show();
  SavePng(ctx, *host.SnapshotWindow(*showcase), "controls_showcase.png");
  if (auto* longCombo = dynamic_cast<vek::TComboBox*>(showcase->FindComponent("LongCombo"))) {
    // Index 9 is "Tenth". It is set before the list opens, so the list has to scroll: with eight
    // rows the first one shown must be at least index 2.
    longCombo->SetItemIndex(9);
    longCombo->SetDroppedDown(true);
    if (auto* list = dynamic_cast<vek::TDropDownList*>(longCombo->GetListForm())) {
      ctx.SavePicture(*host.Snapshot(*list), "controls_dropdown_long.png",
                      "A list longer than its eight rows, scrolled to the chosen item with its scroll bar");
      ctx.Out << "  long list: " << list->GetCount() << " items, first shown " << list->GetTopIndex() << "\n";
    }
    longCombo->SetDroppedDown(false);
  }

  std::unique_ptr<vek::TSampleForm> sample(new vek::TSampleForm(vek::Application));
  sample->Show();
  host.Type("Ada");
  host.Drag(60, 120, 140, 170, vek::mbLeft, 0, 8);
  // A tool is picked before the click that uses it, so these four clicks work in pairs and must
  // keep their order.
  host.Click(*sample, 37, 16);  // the square tool
  host.Click(*sample, 180, 130);
  host.Click(*sample, 62, 16);  // the circle tool
  host.Click(*sample, 220, 150);
  SavePng(ctx, *host.SnapshotWindow(*sample), "controls_sampleform.png");
  ctx.Out << "  status after the clicks: \"" << sample->StatusPanel->GetCaption() << "\"\n";

  // The drop-down list window the combo box and the grid's pick list share: whole frame,
  // right under the field, the item under the pointer highlighted.
  sample->ColorCombo->SetDroppedDown(true);
  if (auto* list = dynamic_cast<vek::TDropDownList*>(sample->ColorCombo->GetListForm())) {
    // Item indexes start at 0, so 2 is the third row. The pointer position is given relative to
    // the list window, and the highlight it causes is what GetItemIndex reports below.
    vek::TRect third = list->ItemRect(2);
    host.MouseMove(third.Left + 20, third.Top + 4, 0, list);
    ctx.SavePicture(*host.Snapshot(*list), "controls_dropdown.png",
                    "The open ink list: the drop-down list window of combo boxes and pick lists");
    ctx.Out << "  drop-down list: " << list->GetCount() << " items, " << list->GetClientWidth() << " x "
            << list->GetClientHeight() << " pixels with its frame, highlight on item " << list->GetItemIndex() << "\n";
    sample->ColorCombo->SetDroppedDown(false);
  }

  // A hint: a window of its own under the mouse pointer, above every other.
  vek::TPoint tool = sample->ShapeButtons[1]->OriginInForm();
  host.MouseMove(tool.X + 8, tool.Y + 8, 0, sample.get());
  // Moves the host's clock just past the hint delay, so the hint appears without a real wait.
  host.AdvanceClock(vek::Application->GetHintPause() + 10);
  if (vek::TForm* hint = vek::Application->GetHintWindow()) {
    ctx.SavePicture(*host.Snapshot(*hint), "controls_hint.png", "The hint of the square tool, in its own window");
    ctx.Out << "  hint \"" << vek::Application->GetHintText() << "\" at screen (" << hint->GetLeft() << ", "
            << hint->GetTop() << ")\n";
  }
  // Takes the pointer off the tool button before the menu is opened.
  host.MouseMove(5, 5, 0, sample.get());

  // An open popup menu: the generic menu window, photographed while it runs, then dismissed.
  sample->PadMenu->OnPopup(sample->PadMenu);
  // RunMenuForm does not return until the menu closes, so the snapshot and the Escape key are
  // queued beforehand and run inside that call. The captured references are still alive then.
  host.Later([&] {
    for (vek::TForm* f : vek::Application->Forms())
      if (f->GetFormStyle() == vek::fsPopup && f->GetVisible()) {
        host.MouseMove(10, 58, 0, f);  // hover "Ink colour..."
        SavePng(ctx, *host.Snapshot(*f), "controls_popupmenu.png");
        host.Key(vek::VK_ESCAPE);
      }
  });
  // Escape leaves nothing chosen, so a null result is the expected outcome here and prints "yes".
  vek::TMenuItem* chosen = vek::RunMenuForm(sample->PadMenu->GetItems(), 0, 0);
  ctx.Out << "  menu dismissed: " << (chosen ? "no" : "yes") << "\n";

  // The colour dialog's own form, answered by a click on a swatch and Enter.
  vek::TColorDialog dlg(nullptr);
  dlg.SetColor(vek::clTeal);
  // Registered before Execute for the same reason: the dialog is modal, and this callback has to
  // answer it from within.
  host.AnswerModal([&](vek::TForm& f) {
    // The sum gives the point (91, 53): three steps of 26 across and one of 22 down from the first
    // swatch, plus 5 pixels to land inside it.
    host.Click(f, 6 + 2 + 26 * 3 + 5, 24 + 2 + 22 * 1 + 5);
    SavePng(ctx, *host.SnapshotWindow(f), "controls_colordialog.png");
    host.Key(vek::VK_RETURN);
  });
  bool ok = dlg.Execute();
  char hex[16];
  // TColor keeps red in the lowest byte, so the digits read blue, green, red: pure red would print
  // as $0000FF.
  std::snprintf(hex, sizeof hex, "$%06X", static_cast<unsigned>(dlg.GetColor()));
  ctx.Out << "  colour dialog: " << (ok ? "OK" : "cancelled") << ", colour " << hex << "\n";
}
