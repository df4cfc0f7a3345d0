/*
 * Implements a sketch pad control and the form that surrounds it with tools, an ink list, a menu
 * and a status line. The pad keeps its picture in three parallel vectors (points, shape, ink): a
 * press appends to each of them, moves extend the last point list, and the release fires OnStroke.
 * Paint and CopyTo both draw through DrawOn, so screen and clipboard show the same strokes. The
 * form routes ink from the combo box or the colour dialog into the pad, and shapes through the
 * speed buttons, which the menu items click.
 */
#include "examples/forms/sampleform.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"

namespace vek {

namespace {
// SetTimer, KillTimer and the WM_TIMER test in WndProc must agree on this id.
constexpr uint32_t kBlinkTimer = 1;
}

// TSketchPad

TSketchPad::TSketchPad(TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crCross);
  StoreBounds(0, 0, 200, 150);
}

// The pad can be destroyed while it still has the focus, before DoExit stopped the timer. Without
// a handle there is no timer to stop.
TSketchPad::~TSketchPad() {
  if (HasHandle()) KillTimer(GetHandle(), kBlinkTimer);
}

// Strokes already drawn keep their colour, because MouseDown stores the ink with each one.
void TSketchPad::SetInk(TColor Value) {
  if (ink_ == Value) return;
  ink_ = Value;
  Invalidate();
}

// The three vectors are emptied together, since DrawOn uses one index for them.
void TSketchPad::Clear() {
  strokes_.clear();
  strokeShapes_.clear();
  strokeInks_.clear();
  Invalidate();
}

void TSketchPad::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && static_cast<uint32_t>(Message.WParam) == kBlinkTimer) {
    ++ticks_;
    markerOn_ = !markerOn_;
    // Only the marker's corner changes: invalidate just that.
    TPoint o = OriginInForm();
    // The rectangle covers the marker that Paint draws: in a pad 316 wide it starts at x = 302 and
    // is 10 wide. The pad's origin is added because the form is asked to invalidate, not the pad.
    if (TForm* f = GetParentForm()) f->InvalidateRect(Bounds(o.X + GetWidth() - 14, o.Y + 4, 10, 10));
    return;
  }
  TCustomControl::WndProc(Message);
}

void TSketchPad::DoEnter() {
  SetTimer(GetHandle(), kBlinkTimer, 500);
  TCustomControl::DoEnter();
}

void TSketchPad::DoExit() {
  KillTimer(GetHandle(), kBlinkTimer);
  // Focus may leave while the marker is lit, and no further tick would then turn it off.
  markerOn_ = false;
  Invalidate();
  TCustomControl::DoExit();
}

void TSketchPad::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The inherited call may run handlers that destroy the pad, so the reference is tested before a
  // member is touched. MouseMove and MouseUp do the same.
  TComponentRef<TControl> self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  drawing_ = true;
  // A stroke begins as a single point, which DrawOn shows as a stamp. Shape and ink are stored
  // now, so later changes of either affect new strokes alone.
  strokes_.push_back({TPoint{X, Y}});
  strokeShapes_.push_back(shape_);
  strokeInks_.push_back(ink_);
  Invalidate();
}

void TSketchPad::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!self || !drawing_) return;
  // The second point turns the stamp into a line, and from then on the stored shape no longer
  // matters.
  strokes_.back().push_back(TPoint{X, Y});
  Invalidate();
}

void TSketchPad::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TComponentRef<TControl> self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!self || Button != mbLeft || !drawing_) return;
  drawing_ = false;
  Invalidate();
  // The handler is called last, after the state is settled, and nothing here uses the pad
  // afterwards. It fires for stamps as well as for lines.
  if (OnStroke) OnStroke(this);
}

// Draws background, grid and strokes in that order on whichever canvas it is given. The frame and
// the blinking marker are left to Paint, which keeps them out of copied pictures.
void TSketchPad::DrawOn(TCanvas& c, int32_t W, int32_t H) {
  c.GetBrush().SetColor(clWindow);
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(Rect(0, 0, W, H));
  c.GetPen().SetColor(RGB(0xE4, 0xE8, 0xF0));
  for (int32_t x = 10; x < W; x += 10) {
    c.MoveTo(x, 0);
    c.LineTo(x, H);
  }
  for (int32_t y = 10; y < H; y += 10) {
    c.MoveTo(0, y);
    c.LineTo(W, y);
  }
  for (size_t i = 0; i < strokes_.size(); ++i) {
    const auto& s = strokes_[i];
    c.GetPen().SetColor(strokeInks_[i]);
    c.GetPen().SetWidth(2);
    c.GetBrush().SetColor(strokeInks_[i]);
    if (s.size() == 1) {
      TPoint p = s[0];
      switch (strokeShapes_[i]) {
        // The right and bottom bounds are exclusive, hence the extra pixel: for X = 50 the dot
        // runs from 47 up to 54, which is 7 pixels centred on the click.
        case ssDot: c.Ellipse(p.X - 3, p.Y - 3, p.X + 4, p.Y + 4); break;
        case ssSquare: c.Rectangle(p.X - 6, p.Y - 6, p.X + 7, p.Y + 7); break;
        case ssCircle:
          // A clear brush leaves the grid visible inside the circle. The solid style is restored
          // so that later stamps are filled.
          c.GetBrush().SetStyle(bsClear);
          c.Ellipse(p.X - 8, p.Y - 8, p.X + 9, p.Y + 9);
          c.GetBrush().SetStyle(bsSolid);
          break;
      }
    } else {
      c.Polyline(std::span<const TPoint>(s.data(), s.size()));
    }
    // Paint goes on with this pen for the marker's outline, which must stay one pixel wide.
    c.GetPen().SetWidth(1);
  }
}

void TSketchPad::Paint() {
  TCanvas& c = GetCanvas();
  int32_t w = GetWidth(), h = GetHeight();
  DrawOn(c, w, h);
  TRect r = GetClientRect();
  Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
  // When off, the marker is still painted, in the window colour, on top of the strokes.
  c.GetBrush().SetColor(markerOn_ ? clRed : clWindow);
  c.GetPen().SetColor(markerOn_ ? clMaroon : clWindow);
  c.Ellipse(w - 14, 4, w - 4, 14);
}

void TSketchPad::CopyTo(TBitmap& Dest) {
  Dest.SetSize(GetWidth(), GetHeight());
  DrawOn(Dest.GetCanvas(), GetWidth(), GetHeight());
}

// TSampleForm

const std::vector<std::pair<std::string, TColor>>& TSampleForm::InkColors() {
  // The order matters: positions here are the item indexes of the combo box, and the first entry
  // equals the pad's initial ink.
  static const std::vector<std::pair<std::string, TColor>> colors = {
      {"Navy", clNavy}, {"Red", clRed}, {"Green", clGreen}, {"Purple", clPurple}, {"Teal", clTeal}, {"Black", clBlack}};
  return colors;
}

void TSampleForm::SetStatus(const std::string& Text) { StatusPanel->SetCaption(Text); }

void TSampleForm::ShowInkInCombo(TColor Ink) {
  // The combo box beside the pad shows the ink chosen in the dialog at once: its own entry,
  // or one "Custom" entry for a colour it does not list.
  size_t named = InkColors().size();
  // Both sides go through ColorToRGB, so two different TColor values that stand for the same
  // colour match.
  for (size_t i = 0; i < named; ++i)
    if (ColorToRGB(comboColors_[i]) == ColorToRGB(Ink)) {
      ColorCombo->SetItemIndex(static_cast<int32_t>(i));
      return;
    }
  // With six named colours the custom entry gets index 6. It is added once, and later custom inks
  // overwrite its colour. The colour goes in before the item, so OnDrawItem finds it.
  if (comboColors_.size() == named) {
    comboColors_.push_back(Ink);
    ColorCombo->GetItems().Add("Custom");
  }
  comboColors_[named] = Ink;
  ColorCombo->SetItemIndex(static_cast<int32_t>(named));
  // If the custom entry was selected already, the index stays the same while its colour changed,
  // so a repaint is requested explicitly.
  ColorCombo->Invalidate();
}

TSampleForm::TSampleForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("SampleForm");
  SetCaption("Sample form");
  SetClientWidth(420);
  SetClientHeight(300);
  SetPosition(poScreenCenter);

  ToolPanel = new TPanel(this);
  ToolPanel->SetParent(this);
  ToolPanel->SetName("ToolPanel");
  ToolPanel->SetCaption("");
  ToolPanel->SetHeight(30);
  ToolPanel->SetAlign(alTop);
  const char* hints[3] = {"Dot", "Square", "Circle"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new TSpeedButton(this);
    b->SetParent(ToolPanel);
    b->SetBounds(4 + i * 25, 3, 24, 24);
    b->SetGroupIndex(1);
    b->SetFlat(true);
    b->SetHint(hints[i]);
    b->SetShowHint(true);
    // Two images: up and disabled, drawn here (the transparent colour is the bottom-left pixel).
    TBitmap g(32, 16);
    TCanvas& gc = g.GetCanvas();
    // The shapes below stay clear of the bottom-left pixel, which must remain fuchsia to define
    // the transparent colour.
    gc.GetBrush().SetColor(clFuchsia);
    gc.FillRect(Rect(0, 0, 32, 16));
    for (int img = 0; img < 2; ++img) {
      TColor ink = img == 0 ? clNavy : clGray;
      gc.GetPen().SetColor(ink);
      gc.GetBrush().SetColor(ink);
      int ox = img * 16;
      if (i == 0) gc.Ellipse(ox + 5, 5, ox + 11, 11);
      if (i == 1) gc.Rectangle(ox + 3, 3, ox + 13, 13);
      if (i == 2) {
        gc.GetBrush().SetStyle(bsClear);
        gc.GetPen().SetWidth(2);
        gc.Ellipse(ox + 2, 2, ox + 14, 14);
        gc.GetPen().SetWidth(1);
        gc.GetBrush().SetStyle(bsSolid);
      }
    }
    b->SetGlyph(g);
    b->SetNumGlyphs(2);
    ShapeButtons[i] = b;
  }
  // Dot matches the pad's initial shape, ssDot.
  ShapeButtons[0]->SetDown(true);

  StatusPanel = new TPanel(this);
  StatusPanel->SetParent(this);
  StatusPanel->SetName("StatusPanel");
  StatusPanel->SetHeight(24);
  StatusPanel->SetAlign(alBottom);
  StatusPanel->SetBevelOuter(bvLowered);
  StatusPanel->SetAlignment(taLeftJustify);
  StatusPanel->SetCaption("Ready");

  NameLabel = new TLabel(this);
  NameLabel->SetParent(this);
  NameLabel->SetCaption("&Name:");
  NameLabel->SetBounds(10, 44, 40, 16);
  NameEdit = new TEdit(this);
  NameEdit->SetParent(this);
  NameEdit->SetName("NameEdit");
  NameEdit->SetBounds(56, 40, 140, 21);
  NameEdit->SetMaxLength(20);
  NameLabel->SetFocusControl(NameEdit);
  NameEdit->OnKeyPress = [](TObject*, char& k) {
    if (std::isdigit(static_cast<unsigned char>(k))) k = 0;  // names have no digits
  };

  ColorLabel = new TLabel(this);
  ColorLabel->SetParent(this);
  ColorLabel->SetCaption("&Ink:");
  ColorLabel->SetBounds(214, 44, 30, 16);
  ColorCombo = new TComboBox(this);
  ColorCombo->SetParent(this);
  ColorCombo->SetName("ColorCombo");
  ColorCombo->SetStyle(csOwnerDrawFixed);
  ColorCombo->SetBounds(246, 40, 164, 21);
  // Names and colours are added in step, so that an item index is also an index into comboColors_.
  for (auto& [name, color] : InkColors()) {
    ColorCombo->GetItems().Add(name);
    comboColors_.push_back(color);
  }
  ColorCombo->SetItemIndex(0);
  ColorLabel->SetFocusControl(ColorCombo);
  ColorCombo->OnDrawItem = [this](TWinControl*, int32_t Index, TRect R, TOwnerDrawState State) {
    TCanvas& c = ColorCombo->GetCanvas();
    c.GetBrush().SetColor((State & odSelected) ? clHighlight : clWindow);
    c.FillRect(R);
    // The background is already filled here, so an index without an item leaves a blank field.
    if (Index < 0) return;
    if (static_cast<size_t>(Index) >= comboColors_.size()) return;
    TColor swatch = comboColors_[static_cast<size_t>(Index)];
    c.GetPen().SetColor(clBlack);
    c.GetBrush().SetColor(swatch);
    c.Rectangle(R.Left + 2, R.Top + 2, R.Left + 22, R.Bottom - 2);
    // Otherwise the text would be drawn on a background in the swatch colour.
    c.GetBrush().SetStyle(bsClear);
    c.GetFont().SetColor((State & odSelected) ? clHighlightText : clWindowText);
    c.TextOut(R.Left + 28, R.Top + (R.Height() - c.TextHeight("Ag")) / 2, ColorCombo->GetItems().Get(Index));
    c.GetBrush().SetStyle(bsSolid);
  };

  Pad = new TSketchPad(this);
  Pad->SetParent(this);
  Pad->SetName("Pad");
  Pad->SetBounds(10, 72, 316, 196);
  Pad->SetHint("Drag to draw, right click for the menu");
  Pad->SetShowHint(true);

  OkButton = new TButton(this);
  OkButton->SetParent(this);
  OkButton->SetName("OkButton");
  OkButton->SetCaption("OK");
  OkButton->SetBounds(336, 72, 75, 25);
  OkButton->SetDefault(true);
  OkButton->SetModalResult(mrOk);
  CancelButton = new TButton(this);
  CancelButton->SetParent(this);
  CancelButton->SetName("CancelButton");
  CancelButton->SetCaption("Cancel");
  CancelButton->SetBounds(336, 104, 75, 25);
  CancelButton->SetCancel(true);
  CancelButton->SetModalResult(mrCancel);

  ColorDialog = new TColorDialog(this);
  PadMenu = new TPopupMenu(this);
  PadMenu->SetName("PadMenu");
  auto item = [this](TMenuItem* parent, const std::string& caption, TNotifyEvent onClick) {
    auto* it = new TMenuItem(this);
    it->SetCaption(caption);
    it->OnClick = std::move(onClick);
    parent->Add(it);
    return it;
  };
  TMenuItem* root = PadMenu->GetItems();
  item(root, "&Clear", [this](TObject*) {
    Pad->Clear();
    SetStatus("Cleared");
  });
  item(root, "&Copy", [this](TObject*) {
    TBitmap b;
    Pad->CopyTo(b);
    Clipboard()->Assign(b);
    SetStatus("Picture copied");
  });
  item(root, "-", nullptr);
  item(root, "&Ink colour...", [this](TObject*) {
    ColorDialog->SetColor(Pad->GetInk());
    if (ColorDialog->Execute()) {
      Pad->SetInk(ColorDialog->GetColor());
      ShowInkInCombo(ColorDialog->GetColor());
      SetStatus("Ink changed");
    }
  });
  TMenuItem* shapes = item(root, "&Shape", nullptr);
  const char* names[3] = {"Dot", "Square", "Circle"};
  for (int i = 0; i < 3; ++i) {
    // The menu clicks the speed button instead of setting the shape itself, so the button state,
    // the pad and the status text change along one path.
    TMenuItem* s = item(shapes, names[i], [this, i](TObject*) { ShapeButtons[i]->ClickButton(); });
    s->SetRadioItem(true);
    s->SetGroupIndex(1);
  }
  // The buttons hold the current shape, and the check marks are copied from them each time the
  // menu opens. Item 0 must remain Clear, as it is addressed by position.
  PadMenu->OnPopup = [this, shapes](TObject*) {
    for (int i = 0; i < 3; ++i) shapes->GetItem(i)->SetChecked(ShapeButtons[i]->GetDown());
    PadMenu->GetItems()->GetItem(0)->SetEnabled(!Pad->Strokes().empty());
  };
  Pad->SetPopupMenu(PadMenu);

  for (int i = 0; i < 3; ++i)
    ShapeButtons[i]->OnClick = [this, i](TObject*) {
      // The cast relies on the buttons being in the order of TSketchShape.
      Pad->SetShape(static_cast<TSketchShape>(i));
      SetStatus(std::string("Shape: ") + (i == 0 ? "dot" : i == 1 ? "square" : "circle"));
    };
  ColorCombo->OnChange = [this](TObject*) {
    int32_t i = ColorCombo->GetItemIndex();
    // An index of -1, for no selection, leaves the ink as it is.
    if (i >= 0 && static_cast<size_t>(i) < comboColors_.size()) Pad->SetInk(comboColors_[static_cast<size_t>(i)]);
  };
  NameEdit->OnChange = [this](TObject*) { SetCaption("Sample form - " + NameEdit->GetText()); };
  Pad->OnStroke = [this](TObject*) { SetStatus("Strokes: " + std::to_string(Pad->Strokes().size())); };
}

} // namespace vek
