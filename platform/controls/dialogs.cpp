/*
 * Implements the colour dialog component and a modal form, built from the library's own controls,
 * that lets the user choose a colour. Execute hands the request to the application's host, while
 * RunColorDialogForm builds the form, runs it and writes the choice back. Two swatch grids, one of
 * basic and one of custom colours, share a single chosen value through their OnSelect handlers.
 * The dialog's own colour changes only after the form closes with mrOk, so cancelling leaves it as
 * it was.
 */
#include "platform/controls/dialogs.h"

#include <algorithm>
#include <memory>

#include "platform/controls/application.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/stdlook.h"

namespace vek {

TColorDialog::TColorDialog(TComponent* AOwner) : TComponent(AOwner), custom_(16, clWhite) {}

bool TColorDialog::Execute() { return Application->GetHost()->ExecuteColorDialog(this); }

// Built once, on the first call, and flattened row by row: 6 rows of 8 give 48 entries, and a grid
// of 8 columns shows them in the table's layout.
const std::vector<TColor>& TColorDialog::BasicColors() {
  static const std::vector<TColor> colors = [] {
    // Six rows: light tints, full colours, mid tones, dark tones, deep tones, greys.
    const uint8_t rows[6][8][3] = {
        {{255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128}, {128, 255, 255}, {0, 128, 255}, {255, 128, 192}, {255, 128, 255}},
        {{255, 0, 0}, {255, 255, 0}, {128, 255, 0}, {0, 255, 64}, {0, 255, 255}, {0, 128, 192}, {128, 128, 192}, {255, 0, 255}},
        {{128, 64, 64}, {255, 128, 64}, {0, 255, 0}, {0, 128, 128}, {0, 64, 128}, {128, 128, 255}, {128, 0, 64}, {255, 0, 128}},
        {{128, 0, 0}, {255, 128, 0}, {0, 128, 0}, {0, 128, 64}, {0, 0, 255}, {0, 0, 160}, {128, 0, 128}, {128, 0, 255}},
        {{64, 0, 0}, {128, 64, 0}, {0, 64, 0}, {0, 64, 64}, {0, 0, 128}, {0, 0, 64}, {64, 0, 64}, {64, 0, 128}},
        {{0, 0, 0}, {128, 128, 0}, {128, 128, 64}, {128, 128, 128}, {64, 128, 128}, {192, 192, 192}, {64, 0, 64}, {255, 255, 255}}};
    std::vector<TColor> v;
    for (auto& row : rows)
      for (auto& c : row) v.push_back(RGB(c[0], c[1], c[2]));
    return v;
  }();
  return colors;
}

namespace {

constexpr int32_t kCellW = 22, kCellH = 18, kGap = 4;

class TColorGrid : public TCustomControl {
public:
  // Columns must be above zero because it divides here. The row count rounds up, so 48 colours in
  // 8 columns give (48 + 7) / 8 = 6 rows and a control of 208 by 132 pixels.
  TColorGrid(TComponent* AOwner, std::vector<TColor> Colors, int32_t Columns)
      : TCustomControl(AOwner), colors_(std::move(Colors)), cols_(Columns) {
    SetControlStyle(GetControlStyle() | csOpaque);
    SetTabStop(true);
    int32_t rows = (static_cast<int32_t>(colors_.size()) + cols_ - 1) / cols_;
    StoreBounds(0, 0, cols_ * (kCellW + kGap), rows * (kCellH + kGap));
  }
  // Index into colors_, or -1 for no selection. Code that writes it directly must also call
  // Invalidate to move the highlight.
  int32_t selected = -1;
  TNotifyEvent OnSelect;
  TNotifyEvent OnPick;
  // Does no range check, so i must lie between 0 and Count() - 1; the -1 of an empty selection is
  // not valid here.
  TColor ColorAt(int32_t i) const { return colors_[static_cast<size_t>(i)]; }
  int32_t Count() const { return static_cast<int32_t>(colors_.size()); }
  // Compares resolved RGB values, and the last match wins: RGB(64, 0, 64) sits at 38 and 46 in the
  // basic colours, so 46 is marked. OnSelect does not fire.
  void SelectColor(TColor c) {
    selected = -1;
    for (int32_t i = 0; i < Count(); ++i)
      if (ColorToRGB(colors_[static_cast<size_t>(i)]) == ColorToRGB(c)) selected = i;
    Invalidate();
  }
  // Half the gap lies on each side of a cell. With 8 columns, cell 9 is column 1, row 1, so its
  // corner is at 28, 24.
  TRect CellRect(int32_t i) const {
    return Bounds((i % cols_) * (kCellW + kGap) + kGap / 2, (i / cols_) * (kCellH + kGap) + kGap / 2, kCellW, kCellH);
  }

protected:
  void Paint() override {
    TCanvas& c = GetCanvas();
    c.GetBrush().SetColor(clBtnFace);
    c.FillRect(GetClientRect());
    for (int32_t i = 0; i < Count(); ++i) {
      TRect r = CellRect(i);
      if (i == selected) {
        TRect s = r.Inflate(2, 2);
        Frame3D(c, s, clBlack, clBlack, 1);
      }
      DrawSunkenFrame(c, r);
      c.GetBrush().SetColor(colors_[static_cast<size_t>(i)]);
      c.FillRect(r);
    }
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    // The inherited handler may run code that destroys this control, so the reference is tested
    // before members are used.
    TComponentRef<TControl> self(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!self || Button != mbLeft) return;
    for (int32_t i = 0; i < Count(); ++i)
      if (CellRect(i).Inflate(kGap / 2, kGap / 2).Contains(TPoint{X, Y})) {
        selected = i;
        Invalidate();
        // Selection is reported before a double-click's OnPick, so the chosen colour is already
        // updated when the form is told to close.
        if (OnSelect) OnSelect(this);
        if ((Shift & ssDouble) && OnPick && self) OnPick(this);
        return;
      }
  }

private:
  std::vector<TColor> colors_;
  int32_t cols_;
};

} // namespace

bool RunColorDialogForm(TColorDialog* Dialog) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Color");
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  TComponentRef<TColorDialog> dlg(Dialog);
  TColor chosen = Dialog->GetColor();

  auto* basicLabel = new TLabel(form.get());
  basicLabel->SetParent(form.get());
  basicLabel->SetCaption("&Basic colors:");
  basicLabel->SetBounds(8, 6, 120, 16);
  auto* basic = new TColorGrid(form.get(), TColorDialog::BasicColors(), 8);
  basic->SetParent(form.get());
  basic->SetLeft(6);
  basic->SetTop(24);
  auto* customLabel = new TLabel(form.get());
  customLabel->SetParent(form.get());
  customLabel->SetCaption("&Custom colors:");
  customLabel->SetBounds(8, basic->GetTop() + basic->GetHeight() + 6, 120, 16);
  auto* custom = new TColorGrid(form.get(), Dialog->GetCustomColors(), 8);
  custom->SetParent(form.get());
  custom->SetLeft(6);
  custom->SetTop(customLabel->GetTop() + 18);
  int32_t gridRight = basic->GetLeft() + basic->GetWidth();
  auto* preview = new TPanel(form.get());
  preview->SetParent(form.get());
  preview->SetBevelOuter(bvLowered);
  preview->SetBounds(gridRight + 8, 24, 64, 48);
  preview->SetColor(chosen);
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = new TButton(form.get());
  cancel->SetParent(form.get());
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  int32_t bottom = custom->GetTop() + custom->GetHeight();
  ok->SetBounds(gridRight + 8, bottom - 2 * 25 - 6, 64, 25);
  cancel->SetBounds(gridRight + 8, bottom - 25, 64, 25);
  form->SetClientWidth(gridRight + 8 + 64 + 8);
  form->SetClientHeight(bottom + 8);

  auto pickFrom = [&](TColorGrid* g, TColorGrid* other) {
    // Grid pointers are captured by value because pickFrom's parameters end with its call; chosen
    // and form are locals that last through ShowModal.
    g->OnSelect = [&chosen, g, other, preview](TObject*) {
      chosen = g->ColorAt(g->selected);
      // Clearing the other grid keeps at most one swatch highlighted across both.
      other->selected = -1;
      other->Invalidate();
      preview->SetColor(chosen);
    };
    g->OnPick = [&form](TObject*) { form->SetModalResult(mrOk); };
  };
  pickFrom(basic, custom);
  pickFrom(custom, basic);
  basic->SelectColor(chosen);
  if (basic->selected < 0) custom->SelectColor(chosen);
  form->SetActiveControl(basic);

  // Over the form the dialog belongs to (its owner, else the active one), as users expect of
  // a dialog; on the screen's centre when there is none.
  TForm* over = dynamic_cast<TForm*>(Dialog->GetOwner());
  if (!over || !over->GetVisible()) over = Screen->GetActiveForm();
  if (over && over->GetVisible() && over->GetFormStyle() != fsPopup) {
    TPoint scr = Application->GetHost()->ScreenSize();
    int32_t x = over->GetLeft() + (over->GetWidth() - form->GetWidth()) / 2;
    int32_t y = over->GetTop() + (over->GetHeight() - form->GetHeight()) / 2;
    // The inner max keeps the upper limit from falling below 0, which std::clamp requires; a form
    // wider than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, scr.X - form->GetWidth()));
    y = std::clamp(y, 0, std::max(0, scr.Y - form->GetHeight()));
    // Replaces poScreenCenter so that showing the form keeps the computed position.
    form->SetPosition(poDesigned);
    form->SetBounds(x, y, form->GetWidth(), form->GetHeight());
  }
  TModalResult mr = form->ShowModal();
  // The dialog may be destroyed while the modal loop runs; then the colour is dropped, yet mrOk
  // still returns true.
  if (mr == mrOk && dlg) dlg.Get()->SetColor(chosen);
  return mr == mrOk;
}

} // namespace vek
