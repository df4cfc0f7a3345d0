#pragma once
// TOnOffBut: a two-state picture button (check box, radio button, slide switch, LED, arrow,
// pedestrian light, smiley, bulb, lamp button, drive symbol or a picture of the application's)
// drawn on or off, enabled or disabled, with an optional text on each side. A left click
// toggles it; buttons with the same GroupIndex on one parent act as radio buttons; in
// oobmSpeedBut it springs back to off on release. It has no window and can paint itself
// transparently over its parent.
//
// Pictures: each style loads one bitmap resource of four quadrants - top left on and enabled,
// top right off and enabled, bottom left on and disabled, bottom right off and disabled -
// whose pixels of $EBBEEB are transparent: "CHECKBOX", "RADIOBUT", "SLIDETOPBOT",
// "SLIDELFTRGT", "COLSLIDETB", "COLSLIDELR", "LEDREDGREEN", "ARROWTR", "ARROWUD", "ARROWLR",
// "TRAFFICLGT", "BEVELEDLED", "SMILEYS", "SMILEYRG", "BULB", "BUTLAMP", "HDLEFT", "HDRIGHT",
// "USER1" ... "USER5". The state images are indexed 2 * OnOff + Enabled.
//
// oobsUser shows four user images (20 x 20 at creation: a cross when off, a circle when on).
// SetUserGlyph and LoadUserGlyph replace them from a bitmap laid out like the resources (the
// four quadrants above); with oobsUser showing, the state images, the picture size and the
// centring follow at once. Switching Transparent invalidates, so the parent paints first.
//
// The owner becomes the parent when it is a windowed control; any other owner leaves the
// button without parent until SetParent.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_types.h"

namespace vek {

/// Picture sets of TOnOffBut (ordinals 0..23).
enum TOnOffButStyle : uint8_t {
  oobsUser, oobsCheckbox, oobsRadioBut, oobsSlideTB, oobsSlideLR, oobsColSlideTB, oobsColSlideLR,
  oobsLedRedGreen, oobsArrowTopRgt, oobsArrowUpDown, oobsArrowLeftRight, oobsTrafficLPed, oobsBeveledLed,
  oobsSmileyYellow, oobsSmileyRedGrn, oobsBulb, oobsButLamp, oobsHDLeft, oobsHDRight, oobsUser1,
  oobsUser2, oobsUser3, oobsUser4, oobsUser5,
};
/// Toggle button or push button.
enum TOOButMode : uint8_t { oobmNormalBut, oobmSpeedBut };
/// Which clicks change the state: none, only inside the picture, anywhere on the control.
enum TOOButMouseAction : uint8_t { oomaNone, oomaFocused, oomaPlain };

/// The transparent colour of the button pictures ($EBBEEB: red 235, green 190, blue 235).
inline constexpr TColor OnOffButTransparentColor = TColor(0xEBBEEB);
/// Resource name of a style's picture ("" for oobsUser).
const char* OnOffButResourceName(TOnOffButStyle Style);

/// The on/off button (a graphic control). 100 x 50 pixels when created.
class TOnOffBut : public TGraphicControl {
public:
  /// Creates the button with the defaults below; a windowed owner becomes its parent.
  explicit TOnOffBut(TComponent* AOwner);
  ~TOnOffBut() override;

  /// Copies the look, state, images, style and texts of another TOnOffBut (not GroupIndex,
  /// AllowAllOff, Mode, nor the platform's enabled state), then invalidates.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this button when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // State
  /// The state (true: on).
  bool GetOnOff() const { return onOff_; }
  /// Sets OnOff: switching off is refused in a group without AllowAllOff; repaints at once;
  /// switching on turns the other members of the group off.
  void SetOnOff(bool Value);
  /// Picture set (oobsColSlideLR).
  TOnOffButStyle GetButtonStyle() const { return buttonStyle_; }
  /// Sets ButtonStyle, loads its pictures, recentres with AutoCenter; invalidates.
  void SetButtonStyle(TOnOffButStyle Value);
  /// Toggle or push button (oobmNormalBut).
  TOOButMode GetMode() const { return mode_; }
  /// Sets Mode (oobmSpeedBut switches off); invalidates.
  void SetMode(TOOButMode Value);
  /// Which clicks count (oomaFocused).
  TOOButMouseAction GetMouseAction() const { return mouseAction_; }
  /// Sets MouseAction.
  void SetMouseAction(TOOButMouseAction Value) { mouseAction_ = Value; }
  /// Radio group on the same parent; 0 = none (0).
  int32_t GetGroupIndex() const { return groupIndex_; }
  /// Sets GroupIndex and tells the group.
  void SetGroupIndex(int32_t Value);
  /// True when every member of the group may be off (true).
  bool GetAllowAllOff() const { return allowAllOff_; }
  /// Sets AllowAllOff and hands it to the other members of the group.
  void SetAllowAllOff(bool Value);
  /// Enables or disables the button (look and behaviour); invalidates.
  void SetEnabled(bool Value) override;
  /// The enabled flag the painting uses (Assign copies it without touching the platform's).
  bool GetEnabledLook() const { return enabledLook_; }

  // Layout
  /// True when LeftSpace and TopSpace centre the picture (true).
  bool GetAutoCenter() const { return autoCenter_; }
  /// Sets AutoCenter (on: recentres); invalidates when Transparent, else repaints.
  void SetAutoCenter(bool Value);
  /// x of the picture: its left pixel column is LeftSpace + 1 (35).
  int32_t GetLeftSpace() const { return leftSpace_; }
  /// Sets LeftSpace (negative ignored; with AutoCenter recentres instead; limited to Width).
  void SetLeftSpace(int32_t Value);
  /// y of the picture: its top pixel row is TopSpace + 1 (18).
  int32_t GetTopSpace() const { return topSpace_; }
  /// Sets TopSpace (negative ignored; with AutoCenter recentres instead; limited to Height).
  void SetTopSpace(int32_t Value);
  /// Width of the state images in pixels.
  int32_t GetGlyphWidth() const { return glyphWidth_; }
  /// Height of the state images in pixels.
  int32_t GetGlyphHeight() const { return glyphHeight_; }
  /// LeftSpace := (Width - GlyphWidth) div 2, TopSpace := (Height - GlyphHeight) div 2.
  void AdjustAutoCenter();

  // Texts
  /// Text left of the picture.
  const std::string& GetLeftText() const { return texts_[0]; }
  /// Sets LeftText; invalidates.
  void SetLeftText(const std::string& Value) { SetSideText(0, Value); }
  /// Text right of the picture.
  const std::string& GetRightText() const { return texts_[1]; }
  /// Sets RightText; invalidates.
  void SetRightText(const std::string& Value) { SetSideText(1, Value); }
  /// Text above the picture.
  const std::string& GetTopText() const { return texts_[2]; }
  /// Sets TopText; invalidates.
  void SetTopText(const std::string& Value) { SetSideText(2, Value); }
  /// Text below the picture.
  const std::string& GetBottomText() const { return texts_[3]; }
  /// Sets BottomText; invalidates.
  void SetBottomText(const std::string& Value) { SetSideText(3, Value); }
  /// Alignment of LeftText (taRightJustify).
  TAlignment GetLeftTextAlignment() const { return aligns_[0]; }
  /// Sets LeftTextAlignment; invalidates.
  void SetLeftTextAlignment(TAlignment Value) { SetSideAlign(0, Value); }
  /// Alignment of RightText (taLeftJustify).
  TAlignment GetRightTextAlignment() const { return aligns_[1]; }
  /// Sets RightTextAlignment; invalidates.
  void SetRightTextAlignment(TAlignment Value) { SetSideAlign(1, Value); }
  /// Alignment of TopText (taCenter).
  TAlignment GetTopTextAlignment() const { return aligns_[2]; }
  /// Sets TopTextAlignment; invalidates.
  void SetTopTextAlignment(TAlignment Value) { SetSideAlign(2, Value); }
  /// Alignment of BottomText (taCenter).
  TAlignment GetBottomTextAlignment() const { return aligns_[3]; }
  /// Sets BottomTextAlignment; invalidates.
  void SetBottomTextAlignment(TAlignment Value) { SetSideAlign(3, Value); }

  // Look
  /// Text colour when enabled (black).
  TColor GetColorText() const { return colorText_; }
  /// Sets ColorText; repaints at once.
  void SetColorText(TColor Value);
  /// Background when not transparent (clBtnFace).
  TColor GetColorBackgnd() const { return colorBackgnd_; }
  /// Sets ColorBackgnd; repaints at once.
  void SetColorBackgnd(TColor Value);
  /// Frame around the control (fsLowered).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle; repaints at once.
  void SetFrameStyle(TFrameStyle Value);
  /// Colour scheme (csStandard); stored only, the frame uses fixed colours.
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme; invalidates.
  void SetColorScheme(TColorScheme Value);
  /// True when the parent shows through the background and the transparent picture pixels (false).
  bool GetTransparent() const { return transparent_; }
  /// Sets Transparent; invalidates.
  void SetTransparent(bool Value);

  // Pictures
  /// State image i (0 off disabled, 1 off enabled, 2 on disabled, 3 on enabled).
  const TBitmap& GetStateImage(int32_t i) const { return *states_[i & 3]; }
  /// User image i of oobsUser, indexed like the state images.
  const TBitmap& GetUserImage(int32_t i) const { return *users_[i & 3]; }
  /// Refills the state images from the style's resource (or the user images for oobsUser).
  void LoadGlyphs();
  /// Cuts Bitmap into the four state images (top left 3, top right 1, bottom left 2, bottom
  /// right 0); GlyphWidth and GlyphHeight become half its width and height.
  void ExtractGlyphs(const TBitmap& Bitmap);
  /// Replaces the user images by the four quadrants of Bitmap (laid out as the resources).
  void SetUserGlyph(const TBitmap& Bitmap);
  /// SetUserGlyph from a bitmap file; false (images unchanged) when it cannot be read.
  bool LoadUserGlyph(const std::string& FileName);

  // Groups
  /// Sends CM_BUTTONPRESSED with GroupIndex to every control of the parent (GroupIndex <> 0).
  void UpdateExclusive();

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Does nothing: OnClick fires from MouseUp only.
  void Click() override;
  void WndProc(TMessage& Message) override;

private:
  bool InPicture(int32_t X, int32_t Y) const;
  bool Counts(int32_t X, int32_t Y) const;
  void ResizeHandler();
  void RepaintOrInvalidate();
  void SetSideText(int i, const std::string& Value);
  void SetSideAlign(int i, TAlignment Value);
  void CMButtonPressed(TMessage& Message);

  bool onOff_ = true;
  TOnOffButStyle buttonStyle_ = oobsColSlideLR;
  TOOButMode mode_ = oobmNormalBut;
  TOOButMouseAction mouseAction_ = oomaFocused;
  int32_t groupIndex_ = 0;
  bool allowAllOff_ = true;
  bool enabledLook_ = true;
  bool autoCenter_ = true;
  int32_t leftSpace_ = 35, topSpace_ = 18;
  std::array<std::string, 4> texts_;  // left, right, top, bottom
  std::array<TAlignment, 4> aligns_ = {taRightJustify, taLeftJustify, taCenter, taCenter};
  TColor colorText_ = clBlack;
  TColor colorBackgnd_ = clBtnFace;
  TFrameStyle frameStyle_ = fsLowered;
  TColorScheme colorScheme_ = csStandard;
  bool transparent_ = false;
  int32_t glyphWidth_ = 0, glyphHeight_ = 0;
  std::array<std::unique_ptr<TBitmap>, 4> states_;
  std::array<std::unique_ptr<TBitmap>, 4> users_;
  std::unique_ptr<TBitmap> mask_;
};

} // namespace vek
