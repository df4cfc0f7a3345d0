#pragma once
// TGradFill: a graphic control that fills its area with a stepped colour gradient between two
// colours, across the whole area or rising to a middle band and falling again, optionally with
// a grid over it and a frame around it. The picture is composed off-screen and put on in one
// step.
//
// Bands (N = NrColors, W x H the control's size): horizontal stripes for gtHoriz and
// gtMidBandHoriz, stripe i covering rows MulDiv(i, H, N) .. MulDiv(i + 1, H, N) - 1 (so with
// N = 16 on 121 rows the borders are 0, 8, 15, 23, ...); vertical stripes for the other two
// types, the same way along the width.
//
// Band colours, per component, c0 the first colour and dc the last minus the first:
//   linear types     band i = c0 + MulDiv(i, dc, N); the last band stops one step short of
//                    ColorLast (one band: ColorFirst);
//   mid-band types   M = N div 2; band i = c0 + MulDiv(i, dc, M) up to band M, which is
//                    ColorLast; the bands after it mirror those before it about band M
//                    (band M + k = band M - k), so an even count ends one step above ColorFirst
//                    and an odd count ends on ColorFirst; one band: ColorFirst.
//
// The grid (GridMode other than gmNone): lines one pixel wide in GridColor on the band
// borders, that is horizontal lines at rows MulDiv(i, H, N) and vertical lines at columns
// MulDiv(i, W, N) for i = 1 .. N - 1, whatever the fill type, so the grid cells follow the
// steps of the gradient; gmHoriz draws the horizontal lines, gmVert the vertical ones, gmBoth
// both. The frame is drawn last, over the grid.
#include <cstdint>

#include "platform/controls/controls.h"
#include "support/vek_types.h"

namespace vek {

/// Direction and shape of the gradient.
enum TGradType : uint8_t {
  gtHoriz,        ///< horizontal stripes from the top, ColorFirst to ColorLast
  gtVert,         ///< vertical stripes from the left, ColorFirst to ColorLast
  gtMidBandHoriz, ///< horizontal stripes rising to ColorLast in the middle band and falling again
  gtMidBandVert,  ///< vertical stripes rising to ColorLast in the middle band and falling again
};

/// Grid lines drawn over the gradient.
enum TGridMode : uint8_t {
  gmNone,  ///< no grid
  gmHoriz, ///< horizontal lines on the horizontal band borders
  gmVert,  ///< vertical lines on the vertical band borders
  gmBoth,  ///< both
};

/// The gradient fill (a graphic control: no focus, no keys). 121 x 121 pixels when created.
/// Every setter invalidates.
class TGradFill : public TGraphicControl {
public:
  /// Creates the fill with the defaults below.
  explicit TGradFill(TComponent* AOwner);

  /// Copies the colours (both slots and the flip), fill type, band count, grid and frame of
  /// another TGradFill, then invalidates; anything else goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this fill when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Colours
  /// Colour of the first band (clMaroon, $000080).
  TColor GetColorFirst() const { return colorFirst_; }
  /// Sets ColorFirst; the colour goes into the last slot while flipped, else the first slot.
  void SetColorFirst(TColor Value);
  /// Colour the gradient runs towards (clYellow, $00FFFF).
  TColor GetColorLast() const { return colorLast_; }
  /// Sets ColorLast; the colour goes into the first slot while flipped, else the last slot.
  void SetColorLast(TColor Value);
  /// True when ColorFirst shows the last slot and ColorLast the first one (false).
  bool GetColorFlipped() const { return colorFlipped_; }
  /// Sets ColorFlipped: ColorFirst and ColorLast are taken from the slots again.
  void SetColorFlipped(bool Value);

  // Gradient
  /// Direction and shape (gtHoriz).
  TGradType GetFillType() const { return fillType_; }
  /// Sets FillType (values outside the enumeration are ignored).
  void SetFillType(TGradType Value);
  /// Number of bands (16), 1..255.
  int32_t GetNrColors() const { return nrColors_; }
  /// Sets NrColors (below 1 stored as 1, above 255 as 255).
  void SetNrColors(int32_t Value);
  /// Colour of band Index (0-based, 0 .. NrColors - 1) as painting uses it (RGB); black outside.
  TColor BandColor(int32_t Index) const;

  // Grid and frame
  /// Grid lines over the gradient (gmNone).
  TGridMode GetGridMode() const { return gridMode_; }
  /// Sets GridMode (values outside the enumeration are ignored).
  void SetGridMode(TGridMode Value);
  /// Colour of the grid lines (clNavy, $800000).
  TColor GetGridColor() const { return gridColor_; }
  /// Sets GridColor.
  void SetGridColor(TColor Value);
  /// Frame around the control (fsNone).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle (values above fsEmbossed are ignored).
  void SetFrameStyle(TFrameStyle Value);

  /// Fired after each paint.
  TNotifyEvent OnPaint;

protected:
  void Paint() override;

private:
  TColor colorFirst_ = clMaroon;
  TColor colorLast_ = clYellow;
  TColor slotFirst_ = clMaroon;
  TColor slotLast_ = clYellow;
  bool colorFlipped_ = false;
  TGradType fillType_ = gtHoriz;
  int32_t nrColors_ = 16;
  TGridMode gridMode_ = gmNone;
  TColor gridColor_ = clNavy;
  TFrameStyle frameStyle_ = fsNone;
};

} // namespace vek
