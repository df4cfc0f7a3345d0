#pragma once
// A demonstration form built from the standard controls: a label and an edit box, an
// owner-drawn colour combo box, a panel holding a group of speed buttons, a custom sketch
// control that paints, draws strokes while the mouse is captured, blinks a marker by timer
// and opens a popup menu, the colour dialog and the clipboard behind the menu, and OK/Cancel
// buttons. The example program, the gallery and the host tests use it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls/buttons.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"

namespace vek {

/// Shapes the sketch pad stamps at a click.
enum TSketchShape : uint8_t { ssDot, ssSquare, ssCircle };

/// A custom control that paints: a grid, the strokes dragged with the left button, the last
/// stamp, and a marker that blinks by a 500 ms timer while the pad has the focus.
class TSketchPad : public TCustomControl {
public:
  explicit TSketchPad(TComponent* AOwner);
  ~TSketchPad() override;
  /// Colour of new strokes.
  TColor GetInk() const { return ink_; }
  /// Sets the ink and repaints.
  void SetInk(TColor Value);
  /// Shape stamped by a click without drag.
  TSketchShape GetShape() const { return shape_; }
  /// Sets Shape.
  void SetShape(TSketchShape Value) { shape_ = Value; }
  /// The strokes drawn so far (each a list of points in client pixels).
  const std::vector<std::vector<TPoint>>& Strokes() const { return strokes_; }
  /// Removes all strokes.
  void Clear();
  /// True while the blink marker is shown.
  bool MarkerOn() const { return markerOn_; }
  /// Number of timer ticks received.
  int32_t Ticks() const { return ticks_; }
  /// The picture as a bitmap (what "Copy" puts on the clipboard).
  void CopyTo(TBitmap& Dest);
  void WndProc(TMessage& Message) override;
  /// Fired after a stroke ended.
  TNotifyEvent OnStroke;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;

private:
  void DrawOn(TCanvas& Canvas, int32_t W, int32_t H);
  TColor ink_ = clNavy;
  TSketchShape shape_ = ssDot;
  std::vector<std::vector<TPoint>> strokes_;
  std::vector<TSketchShape> strokeShapes_;
  std::vector<TColor> strokeInks_;
  bool drawing_ = false;
  bool markerOn_ = false;
  int32_t ticks_ = 0;
};

/// The sample form.
class TSampleForm : public TForm {
public:
  explicit TSampleForm(TComponent* AOwner);
  TLabel* NameLabel;          ///< "&Name:"
  TEdit* NameEdit;            ///< max. 20 characters; digits are refused by OnKeyPress
  TLabel* ColorLabel;         ///< "&Ink:"
  TComboBox* ColorCombo;      ///< owner-drawn colour list
  TPanel* ToolPanel;          ///< aligned to the top, holds the speed buttons
  TSpeedButton* ShapeButtons[3];  ///< dot, square, circle: one group
  TSketchPad* Pad;            ///< the custom control
  TPopupMenu* PadMenu;        ///< Clear, Copy, Ink colour..., Shape/...
  TColorDialog* ColorDialog;  ///< behind "Ink colour..."
  TPanel* StatusPanel;        ///< aligned to the bottom, shows what happened
  TButton* OkButton;          ///< default button, modal result OK
  TButton* CancelButton;      ///< cancel button, modal result Cancel
  /// Names of the colours of the combo box.
  static const std::vector<std::pair<std::string, TColor>>& InkColors();
  /// Shows Text in the status panel.
  void SetStatus(const std::string& Text);
  /// Selects Ink in the colour combo box (a "Custom" entry when it lists no such colour).
  void ShowInkInCombo(TColor Ink);

private:
  std::vector<TColor> comboColors_;  // the colour of each combo item
};

} // namespace vek
