#pragma once
// TColSel: an owner-drawn drop-down list of colours; each entry shows a colour bar and the
// colour's name. The palettes come from the family's table of predefined colours. Entries can
// be made editable: dropping the list down while the mouse is over the colour bar of an
// editable selected entry first opens the colour dialog, preset with that colour; a confirmed
// choice replaces the entry's colour and name and fires OnChange, then the list opens as usual.
//
// Slots are numbered 1..47; the first NumColors of them are in use and item k of the list
// (0-based) shows slot k + 1, so Items[ItemIndex] is the name of the selected slot and typing
// a letter jumps to the next colour whose name starts with it.
//
// Drawing an item: the item's rectangle is filled with the control colour (light grey while
// disabled), the colour bar sits 3 pixels in from the left, 2 from top and bottom, ColorBarWidth
// wide; an editable entry with a bar wider than 11 pixels carries a small pencil-tip outline
// on the bar, black on light colours and white on dark ones; the name follows the bar. The
// highlighted item of the open list is outlined in the selection colour around its name.
#include <cstdint>
#include <string>

#include "platform/controls/stdctrls.h"
#include "platform/rtl/rangearray.h"

namespace vek {

/// The colour selector (a windowed combo box with keys and focus). OnDrawItem is the
/// selector's own drawing; replace it only to draw the entries differently.
class TColSel : public TCustomComboBox {
public:
  /// Number of colour slots.
  static constexpr int32_t MaxColors = 47;

  /// Creates the selector: slots 1..47 hold entries 0..46 of PredefinedColors with their
  /// names, no slot is editable, 20 colours in use, slot 1 selected.
  explicit TColSel(TComponent* AOwner);

  // Palettes
  /// The 16 basic colours (entries 0..15): NumColors 16, slot 1 selected.
  void LoadBasicVGAPalette();
  /// The basic and the 4 extended colours (entries 0..19): NumColors 20, slot 1 selected.
  void LoadExtendedPalette();
  /// Basic, extended and system colours (entries 0..46): NumColors 47, slot 1 selected.
  void LoadStandardPalette();
  /// The 27 system colours (entries 20..46): NumColors 27, slot 1 selected.
  void LoadWindowsSystemPalette();

  // Slots (1-based, 1..NumColors; reads outside give 0, "" and false, writes are ignored)
  /// Colour of slot i.
  TColor GetArrayColor(int32_t i) const;
  /// Sets the colour of slot i and its name to the colour's name ("clRed", "$00123456").
  void SetArrayColor(int32_t i, TColor c);
  /// Name shown for slot i.
  std::string GetArrayColorName(int32_t i) const;
  /// Replaces the name shown for slot i (the colour stays; the list item follows).
  void SetArrayColorName(int32_t i, const std::string& s);
  /// True when slot i may be edited through the colour dialog.
  bool GetArrayAllowEdit(int32_t i) const;
  /// Allows or forbids editing slot i.
  void SetArrayAllowEdit(int32_t i, bool b);
  /// Makes all 47 slots editable.
  void SetAllColorEditFlags();
  /// Makes no slot editable.
  void ResetAllColorEditFlags();

  // Selection and look
  /// Slots in use (20), 1..47.
  int32_t GetNumColors() const { return numColors_; }
  /// Sets NumColors (values outside 1..47 are ignored), selects slot 1 and rebuilds the list.
  void SetNumColors(int32_t n);
  /// Width of the colour bar in pixels (30), at least 0.
  int32_t GetColorBarWidth() const { return colorBarWidth_; }
  /// Sets ColorBarWidth (negative values are ignored).
  void SetColorBarWidth(int32_t w);
  /// The selected colour (the colour of the selected slot).
  TColor GetSelColor() const;
  /// Selects the first slot in use whose RGB value is that of c (system colours resolved);
  /// when there is none, the selected slot takes c and the name of c's RGB value.
  void SetSelColor(TColor c);
  /// Name of the selected colour; "" when no item is selected.
  std::string GetSelColorID() const;
  /// The selected slot, 1..NumColors (follows ItemIndex, also when code sets it).
  int32_t GetSelectedIndex() const;
  /// Enables or disables the selector (grey entries) and repaints.
  void SetEnabled(bool Value) override;

  /// Draws item Index (0-based) into R of the canvas being drawn on, as the list does.
  void DrawColorItem(int32_t Index, const TRect& R, TOwnerDrawState State);

protected:
  void Loaded() override;
  void Change() override;
  bool DropDown() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseLeave() override;

private:
  void LoadPalette(int32_t First, int32_t Count);
  void Rebuild();
  void Refresh();
  void SyncItem(int32_t i);

  RangeArray<TColor, 1, MaxColors> colors_{};
  RangeArray<std::string, 1, MaxColors> names_{};
  RangeArray<bool, 1, MaxColors> allowEdit_{};
  int32_t numColors_ = 20;
  int32_t selIndex_ = 1;
  int32_t colorBarWidth_ = 30;
  bool mouseOverBar_ = false;
  bool enabled_ = true;
};

} // namespace vek
