#pragma once
// The one plain desktop look of the standard controls: 3D bevels from the system colours
// (button face, highlight, light, shadow, dark shadow). Components of the packages may use
// these too, so that their frames match the standard controls.
#include <cstdint>
#include <string>

#include "platform/graphics/canvas.h"
#include "platform/graphics/types.h"

namespace vek {

/// A one-pixel raised bevel inside R (highlight top-left, shadow bottom-right); R shrinks by 1.
void DrawRaisedBevel(TCanvas& Canvas, TRect& R);
/// A one-pixel lowered bevel inside R (shadow top-left, highlight bottom-right); R shrinks by 1.
void DrawLoweredBevel(TCanvas& Canvas, TRect& R);
/// The two-pixel sunken frame of an edit box or list inside R; R shrinks by 2.
void DrawSunkenFrame(TCanvas& Canvas, TRect& R);
/// A push-button face over R: raised (or pressed) frame and button-face fill; R becomes the
/// area for the caption. Default buttons get an extra black outline.
void DrawButtonFace(TCanvas& Canvas, TRect& R, bool Pressed, bool IsDefault = false, bool Flat = false);
/// A small triangle pointing down centred in R (drop-down arrows), black or grey when disabled.
void DrawDownArrow(TCanvas& Canvas, const TRect& R, bool Enabled);
/// Text drawn embossed as disabled text is (highlight one pixel down-right, then shadow).
void DrawDisabledText(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text);
/// Background of a text field: Color, or the button face when disabled and Color is the
/// default window colour (a colour the application set stays).
TColor DisabledFace(bool Enabled, TColor Color);
/// Text colour of a field: FontColor, or the grey text colour when disabled and FontColor is
/// the default (a colour the application set stays).
TColor DisabledInk(bool Enabled, TColor FontColor);
/// Underlines the accelerator letter of Caption (the character after a single '&') for text
/// drawn without the marks at (X, Y), in the canvas font's colour.
void DrawHotkeyUnderline(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption);
/// Removes the '&' accelerator marks ("&&" stays one '&').
std::string StripHotkey(const std::string& Caption);

} // namespace vek
