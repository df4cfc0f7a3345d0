#pragma once
// TRotLab: a label whose caption is drawn at any angle around a reference point, with a frame
// around the control. The caption goes through the font engine's escapement (TLogFont), so
// the glyphs themselves turn; AntiAlias picks grey-level edges.
//
// Placement (control pixels): the reference point (PosX, PosY) lies on the middle of the
// text line, at its start (taLeftJustify), its middle (taCenter) or its end (taRightJustify).
// With a the angle, w2 = text width div 2, h2 = text height div 2 and W = 2 * w2, the upper
// left corner of the rotated text cell is the reference point plus
//   taLeftJustify   (Round(sin a * -h2),                Round(cos a * -h2))
//   taRightJustify  (Round(cos a * -W  - sin a * h2),   Round(sin a * W  - cos a * h2))
//   taCenter        (Round(cos a * -w2 - sin a * h2),   Round(sin a * w2 - cos a * h2))
// so at 90 degrees a left-justified caption runs upwards from half a text height left of the
// reference point.
//
// The reference point follows the centre of the control (Width div 2, Height div 2) while
// AutoCenter is true, also when the control is resized (the label overrides Resize; the
// OnResize event stays free for the application).
#include <cstdint>

#include "platform/controls/stdctrls.h"
#include "support/vek_types.h"

namespace vek {

/// The rotated label. 200 x 200 pixels when created, AutoSize off, font "Arial" 11 points.
/// Setters do nothing for an unchanged value; otherwise they store it and repaint at once, or
/// invalidate while Transparent (the parent paints behind it first).
class TRotLab : public TCustomLabel {
public:
  /// Creates the label with the defaults below.
  explicit TRotLab(TComponent* AOwner);

  /// Copies AutoCenter, FrameStyle, TextAngle, PosX, PosY and AntiAlias of another TRotLab
  /// and invalidates; anything else goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this label when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  /// Angle of the caption in degrees, counter-clockwise (0); any integer, taken modulo 360.
  int32_t GetTextAngle() const { return textAngle_; }
  /// Sets TextAngle.
  void SetTextAngle(int32_t Value);
  /// X of the reference point in control pixels (100).
  int32_t GetPosX() const { return posX_; }
  /// Sets PosX; while AutoCenter the value is ignored and the reference point is recentred.
  void SetTextPosX(int32_t Value);
  /// Y of the reference point in control pixels (100).
  int32_t GetPosY() const { return posY_; }
  /// Sets PosY; while AutoCenter the value is ignored and the reference point is recentred.
  void SetTextPosY(int32_t Value);
  /// True when the reference point is kept at the centre of the control (true).
  bool GetAutoCenter() const { return autoCenter_; }
  /// Sets AutoCenter; switching it on recentres at once.
  void SetAutoCenter(bool Value);
  /// Which point of the text lies on the reference point (taCenter).
  TAlignment GetAlignment() const { return TCustomLabel::GetAlignment(); }
  /// Sets Alignment.
  void SetAlignment(TAlignment Value);
  /// True when the caption is drawn with grey-level edges (true); false draws it in one
  /// colour with crisp pixels (the font's default quality).
  bool GetAntiAlias() const { return antiAlias_; }
  /// Sets AntiAlias.
  void SetAntiAlias(bool Value);
  /// True when the parent shows through the background (false).
  bool GetTransparent() const { return TCustomLabel::GetTransparent(); }
  /// Sets Transparent (also the platform label's).
  void SetTransparent(bool Value);
  /// Frame around the control (fsLowered).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle (values above fsEmbossed are ignored).
  void SetFrameStyle(TFrameStyle Value);
  /// Upper left corner of the rotated text cell in control pixels, as the next paint places it.
  TPoint TextOrigin();

protected:
  void Paint() override;
  void Resize() override;
  void TextChanged() override;
  void FontChanged() override;
  void EnabledChanged() override;

private:
  void Refresh();
  void Recenter();
  void PrepareFont(TCanvas& Canvas) const;
  TPoint OriginOn(TCanvas& Canvas) const;

  int32_t textAngle_ = 0;
  int32_t posX_ = 100;
  int32_t posY_ = 100;
  bool autoCenter_ = true;
  bool antiAlias_ = true;
  TFrameStyle frameStyle_ = fsLowered;
};

} // namespace vek
