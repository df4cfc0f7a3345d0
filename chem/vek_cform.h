#pragma once
// TMolForm: a graphic control that holds one molecular formula and paints it with subscript
// counts and superscript mass numbers. The formula itself (parsing, text forms, comparison,
// weights, mass search) is TMolFormula of chem/vek_cform_formula.h, which TMolForm inherits.
//
// Painting: s is the font size and t = round(0.8 s) + 1 the small size; the control sets its
// height to twice the height of "M" at size t. Symbols are drawn at size s at y = height div 5,
// counts at size t at y = height div 4 + t, mass numbers at size t at y = 0. The drawn width
// is placed by Alignment; a formula wider than the control shows its first (left), last
// (right) or middle (centre) part.
//
// Repainting: "repaint" invalidates the control when Transparent is on and paints it at once
// otherwise. Setters repaint only when the value changed.
#include <cstdint>
#include <string>

#include "chem/vek_cform_formula.h"
#include "platform/controls/controls.h"
#include "platform/graphics/color.h"

namespace vek {

/// A control showing a molecular formula.
class TMolForm : public TGraphicControl, public TMolFormula {
public:
  /// 120 x 28 pixels, formula "H2O", centred, black on button face, mass numbers when special.
  explicit TMolForm(TComponent* AOwner);

  /// Copies alignment, colours, entries, search state, the display switches and the stored
  /// text from another TMolForm, then repaints; other sources go to the inherited Assign.
  void Assign(const TPersistent* Source) override;

  // Published properties

  /// Horizontal placement of the painted formula (default centre).
  TAlignment GetAlignment() const { return alignment_; }
  /// Sets Alignment; repaints when changed.
  void SetAlignment(TAlignment Value);
  /// Background colour (default the button face, $FF00000F).
  TColor GetColorBkg() const { return colorBkg_; }
  /// Sets the background colour; paints at once when changed.
  void SetColorBkg(TColor Value);
  /// Text colour (default black).
  TColor GetColorTxt() const { return colorTxt_; }
  /// Sets the text colour; paints at once when changed.
  void SetColorTxt(TColor Value);
  /// When mass numbers are painted (default ivSpecial).
  TIsotVisib GetIsotopeVis() const { return isotopeVis_; }
  /// Sets IsotopeVis; repaints when changed.
  void SetIsotopeVis(TIsotVisib Value);
  /// True: paint the assigned text as it is instead of the formatted formula.
  bool GetShowAsText() const { return showAsText_; }
  /// Sets ShowAsText; repaints when changed.
  void SetShowAsText(bool Value);
  /// True: paint only the text over what lies behind the control.
  bool GetTransparent() const { return transparent_; }
  /// Sets Transparent: invalidates when switched on, paints at once when switched off.
  void SetTransparent(bool Value);
  /// True: hydrogen of mass number 2 is painted as "D" (default true).
  bool GetUseDeuterium() const { return useDeuterium_; }
  /// Sets UseDeuterium; repaints when changed.
  void SetUseDeuterium(bool Value);

protected:
  void Paint() override;
  void AssignTo(TPersistent* Dest) const override;
  /// Repaints as the control's rule says (invalidate when transparent, else paint now).
  void FormulaChanged() override;

  /// Sets the height for the new font at once (then repaints as the control does).
  void FontChanged() override;

private:
  static int32_t SmallSize(int32_t Size);
  void AdjustHeight();
  void PaintNow();

  TAlignment alignment_ = taCenter;
  TColor colorBkg_ = clBtnFace;
  TColor colorTxt_ = clBlack;
  TIsotVisib isotopeVis_ = ivSpecial;
  bool showAsText_ = false;
  bool transparent_ = false;
  bool useDeuterium_ = true;
};

} // namespace vek
