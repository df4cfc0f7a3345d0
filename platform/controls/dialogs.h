#pragma once
// TColorDialog: lets the user pick a colour. Execute runs through the host: the window host
// shows a dialog form of its own (48 basic colours, 16 custom ones, a preview, OK and
// Cancel); the headless host asks the test's colour responder.
#include <cstdint>
#include <vector>

#include "platform/controls/classes.h"
#include "platform/graphics/color.h"

namespace vek {

class TForm;

/// Options of the colour dialog (a bit set; stored for callers).
enum TColorDialogOption : uint8_t { cdFullOpen = 1, cdPreventFullOpen = 2, cdShowHelp = 4, cdSolidColor = 8, cdAnyColor = 16 };

/// The colour dialog.
class TColorDialog : public TComponent {
public:
  explicit TColorDialog(TComponent* AOwner);
  /// The colour shown at start and chosen at the end (black at creation).
  TColor GetColor() const { return color_; }
  /// Sets Color.
  void SetColor(TColor Value) { color_ = Value; }
  /// The 16 custom colours the dialog offers (white at creation).
  std::vector<TColor>& GetCustomColors() { return custom_; }
  /// Options (TColorDialogOption bits).
  uint8_t GetOptions() const { return options_; }
  /// Sets Options.
  void SetOptions(uint8_t Value) { options_ = Value; }
  /// Runs the dialog; true when the user confirmed (Color then holds the choice).
  bool Execute();
  /// The 48 basic colours of the dialog's grid, row by row (6 rows of 8).
  static const std::vector<TColor>& BasicColors();

private:
  TColor color_ = clBlack;
  std::vector<TColor> custom_;
  uint8_t options_ = 0;
};

/// Runs the dialog as a modal form (what the window host does); true on OK.
bool RunColorDialogForm(TColorDialog* Dialog);

} // namespace vek
