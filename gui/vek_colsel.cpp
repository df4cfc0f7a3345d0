// TColSel: the slots and palettes, the list, drawing of an entry and editing through the
// colour dialog.
#include "gui/vek_colsel.h"

#include <cmath>

#include "platform/controls/dialogs.h"
#include "platform/graphics/canvas.h"
#include "support/vek_canvas.h"

namespace vek {

// Keeps 47 colour slots, each with a colour, a name and an edit flag, and shows the first
// numColors_ of them as combo box items. Slots count from 1 while items and PredefinedColors count
// from 0, so item k is slot k + 1 throughout. Palette and count changes refill the items through
// Rebuild; a change to one slot rewrites its item through SyncItem and repaints through Refresh.
// DrawColorItem reads the slots, not the items. The mouse handlers record whether the pointer is
// over the colour bar, and DropDown uses that to decide whether the colour dialog comes first.
TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(csOwnerDrawFixed);
  // Sorting would move the items and break the link between item and slot numbers.
  GetItems().SetSorted(false);
  SetDropDownCount(8);
  // Fills all 47 slots although fewer are in use, so that SetNumColors can raise the count and
  // find colours there.
  for (int32_t i = 1; i <= MaxColors; ++i) {
    colors_[i] = PredefinedColors[static_cast<size_t>(i - 1)];
    names_[i] = ColorToString(colors_[i]);
    allowEdit_[i] = false;
  }
  OnDrawItem = [this](TWinControl*, int32_t Index, TRect R, TOwnerDrawState State) {
    DrawColorItem(Index, R, State);
  };
  Rebuild();
}

// ---------------------------------------------------------------------------------------------
// The list

void TColSel::Rebuild() {
  // Slots in order 1..NumColors, so that item k is slot k + 1 for the type-ahead and the
  // item texts too, not only for the drawing.
  TStringList& items = GetItems();
  items.BeginUpdate();
  items.Clear();
  for (int32_t i = 1; i <= numColors_; ++i) items.Add(names_[i]);
  items.EndUpdate();
  // Selected only after the refill, when the item it points to exists again.
  SetItemIndex(selIndex_ - 1);
  Invalidate();
}

void TColSel::Refresh() {
  Invalidate();
  // The open list is a form of its own, so repainting the control alone would leave old entries
  // showing in it.
  if (TForm* list = GetListForm()) list->Invalidate();
}

void TColSel::SyncItem(int32_t i) {
  if (i >= 1 && i <= GetItems().Count()) GetItems().Set(i - 1, names_[i]);
}

// Refills the items from the slots after the inherited step, so the slots decide what the list
// holds once loading is done.
void TColSel::Loaded() {
  TCustomComboBox::Loaded();
  Rebuild();
}

void TColSel::Change() {
  // An item index of -1 leaves the last slot recorded. The slot is updated before the inherited
  // call, so code run from there sees the new selection.
  if (GetItemIndex() >= 0) selIndex_ = GetItemIndex() + 1;
  TCustomComboBox::Change();
}

// ---------------------------------------------------------------------------------------------
// Palettes and slots

void TColSel::LoadPalette(int32_t First, int32_t Count) {
  numColors_ = Count;
  for (int32_t i = 1; i <= Count; ++i) {
    // First counts from 0: with First 20 and Count 27, slot 1 takes entry 20 and slot 27 takes
    // entry 46. Slots above Count and the edit flags keep what they had.
    colors_[i] = PredefinedColors[static_cast<size_t>(First + i - 1)];
    names_[i] = ColorToString(colors_[i]);
  }
  selIndex_ = 1;
  Rebuild();
}

void TColSel::LoadBasicVGAPalette() { LoadPalette(0, 16); }
void TColSel::LoadExtendedPalette() { LoadPalette(0, 20); }
void TColSel::LoadStandardPalette() { LoadPalette(0, 47); }
void TColSel::LoadWindowsSystemPalette() { LoadPalette(20, 27); }

TColor TColSel::GetArrayColor(int32_t i) const { return i >= 1 && i <= numColors_ ? colors_[i] : TColor(0); }

void TColSel::SetArrayColor(int32_t i, TColor c) {
  if (i < 1 || i > numColors_) return;
  colors_[i] = c;
  names_[i] = ColorToString(c);
  SyncItem(i);
  Refresh();
}

std::string TColSel::GetArrayColorName(int32_t i) const {
  return i >= 1 && i <= numColors_ ? names_[i] : std::string();
}

void TColSel::SetArrayColorName(int32_t i, const std::string& s) {
  if (i < 1 || i > numColors_ || names_[i] == s) return;
  names_[i] = s;
  SyncItem(i);
  Refresh();
}

bool TColSel::GetArrayAllowEdit(int32_t i) const { return i >= 1 && i <= numColors_ && allowEdit_[i]; }

void TColSel::SetArrayAllowEdit(int32_t i, bool b) {
  if (i < 1 || i > numColors_) return;
  allowEdit_[i] = b;
  Refresh();
}

void TColSel::SetAllColorEditFlags() {
  // Covers unused slots too, so the flags already hold when a larger palette is loaded.
  for (int32_t i = 1; i <= MaxColors; ++i) allowEdit_[i] = true;
  Refresh();
}

void TColSel::ResetAllColorEditFlags() {
  for (int32_t i = 1; i <= MaxColors; ++i) allowEdit_[i] = false;
  Refresh();
}

void TColSel::SetNumColors(int32_t n) {
  if (n < 1 || n > MaxColors) return;
  numColors_ = n;
  selIndex_ = 1;
  Rebuild();
}

void TColSel::SetColorBarWidth(int32_t w) {
  if (w < 0 || w == colorBarWidth_) return;
  colorBarWidth_ = w;
  Refresh();
}

int32_t TColSel::GetSelectedIndex() const {
  // An item index set by code counts as well as one picked by the user.
  const int32_t i = GetItemIndex();
  return i >= 0 && i < numColors_ ? i + 1 : selIndex_;
}

// Needs no range check of its own, because GetSelectedIndex falls back to the recorded slot when
// no item is selected.
TColor TColSel::GetSelColor() const { return colors_[GetSelectedIndex()]; }

void TColSel::SetSelColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  for (int32_t i = 1; i <= numColors_; ++i) {
    // Compares resolved values, so a system colour matches a plain colour that looks the same.
    if (ColorToRGB(colors_[i]) != rgb) continue;
    selIndex_ = i;
    // A match also puts back the colour's own name, replacing one given through SetArrayColorName.
    names_[i] = ColorToString(colors_[i]);
    SyncItem(i);
    SetItemIndex(i - 1);
    Refresh();
    return;
  }
  // With no match the selected slot is overwritten. It keeps c as given, while its name comes from
  // the resolved RGB value.
  selIndex_ = GetSelectedIndex();
  colors_[selIndex_] = c;
  names_[selIndex_] = ColorToString(rgb);
  SyncItem(selIndex_);
  Refresh();
}

std::string TColSel::GetSelColorID() const {
  // Unlike GetSelColor, this does not fall back to the recorded slot when no item is selected.
  if (GetItemIndex() < 0) return std::string();
  return names_[GetSelectedIndex()];
}

void TColSel::SetEnabled(bool Value) {
  // Drawing reads this flag, so it is set before the inherited call and the repaint.
  enabled_ = Value;
  TCustomComboBox::SetEnabled(Value);
  Refresh();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TColSel::DrawColorItem(int32_t Index, const TRect& R, TOwnerDrawState State) {
  if (Index < 0 || Index >= numColors_) return;
  const int32_t slot = Index + 1;
  TCanvas& c = GetCanvas();
  TCanvasStateSaver saved(c);
  const int32_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
  c.GetBrush().SetStyle(bsSolid);
  c.GetBrush().SetColor(enabled_ ? GetColor() : TColor(0xC0C0C0));
  c.FillRect(R);
  c.GetPen().SetColor(clBlack);
  if (colorBarWidth_ > 0) {
    if (enabled_) {
      c.GetBrush().SetColor(colors_[slot]);
      c.Rectangle(L + 3, T + 2, L + 3 + colorBarWidth_, B - 2);
    } else {
      c.GetPen().SetColor(TColor(0xC0C0C0));
      c.GetBrush().SetColor(TColor(0xC0C0C0));
      c.Rectangle(L - 1, T - 1, L + colorBarWidth_ + 3, B + 1);
      c.GetPen().SetColor(TColor(0x808080));
      c.Rectangle(L + 3, T + 2, L + 3 + colorBarWidth_, B - 2);
    }
  }
  // The outline reaches 11 pixels in from the left, hence the minimum bar width.
  if (allowEdit_[slot] && colorBarWidth_ > 11 && enabled_) {
    const TColor rgb = ColorToRGB(colors_[slot]);
    const double r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    // Brightness from 0 to 255 with green counted twice: white gives 255, pure green about 180.3
    // and so a black outline, pure red 127.5 and so a white one.
    const double s = std::sqrt(r * r + b * b + 2 * g * g) / 2;
    c.GetPen().SetColor(s > 180 ? clBlack : clWhite);
    c.Polyline({TPoint{L + 5, T + 4}, TPoint{L + 5, B - 5}, TPoint{L + 8, B - 5}, TPoint{L + 11, B - 8},
                TPoint{L + 11, T + 7}, TPoint{L + 8, T + 4}, TPoint{L + 5, T + 4}});
    c.GetPen().SetColor(clBlack);
  }
  c.SetFont(GetFont());
  c.GetFont().SetColor(enabled_ ? clBlack : TColor(0x808080));
  c.GetBrush().SetColor(enabled_ ? GetColor() : TColor(0xC0C0C0));
  const TRect text{L + colorBarWidth_ + 3, T, Rt, B};
  const std::string& name = names_[slot];
  // Centres the name vertically; an empty name is measured as "Ag" to have a height.
  c.TextRect(text, text.Left + 3, T + (B - T - c.TextHeight(name.empty() ? std::string("Ag") : name)) / 2, name);
  // The closed box's own field is drawn with odComboBoxEdit and gets no outline.
  if ((State & odSelected) && !(State & odComboBoxEdit) && enabled_) {
    c.GetBrush().SetStyle(bsClear);
    c.GetPen().SetColor(clHighlight);
    c.Rectangle(text.Left + 1, T + 1, Rt - 1, B - 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Mouse and the colour dialog

void TColSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  mouseOverBar_ = X < colorBarWidth_;
  TCustomComboBox::MouseMove(Shift, X, Y);
}

void TColSel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  mouseOverBar_ = X < colorBarWidth_;  // the press itself tells where it was, whatever moved before
  TCustomComboBox::MouseDown(Button, Shift, X, Y);
}

void TColSel::MouseLeave() {
  // A pointer gone from the control is over no bar: a drop-down from the keys opens the list.
  mouseOverBar_ = false;
  TCustomComboBox::MouseLeave();
}

bool TColSel::DropDown() {
  // Without a selected item this is 0, which the range test below rejects.
  const int32_t slot = GetItemIndex() + 1;
  if (mouseOverBar_ && slot >= 1 && slot <= numColors_ && allowEdit_[slot]) {
    // The control may be destroyed while the dialog is open or inside OnChange, so this reference
    // is tested after both before a member is touched.
    TComponentRef<TControl> self(this);
    TColorDialog dialog(nullptr);
    dialog.SetColor(colors_[slot]);
    const bool ok = dialog.Execute();
    if (!self) return false;
    if (ok) {
      colors_[slot] = dialog.GetColor();
      names_[slot] = ColorToString(ColorToRGB(dialog.GetColor()));
      SyncItem(slot);
      // The selected item stays the same and only its colour is new, so the handler is called
      // directly, not through Change.
      if (TCustomComboBox::OnChange) OnChange(this);
      if (!self) return false;
    }
    Refresh();
  }
  return TCustomComboBox::DropDown();
}

} // namespace vek
