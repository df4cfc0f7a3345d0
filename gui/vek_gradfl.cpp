// TGradFill: bands, their colours, the grid and the frame.
#include "gui/vek_gradfl.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"
#include "support/vek_canvas.h"

namespace vek {

// Paints a gradient of nrColors_ flat bands, with an optional grid and a frame, into a bitmap that
// is then copied to the control in one step. The setters store a changed value and invalidate;
// Paint later asks BandColor for the colour of each band. The end colours are held twice: the
// slots keep the unflipped pair, while colorFirst_ and colorLast_ are the pair as seen through the
// flip, and BandColor reads only the latter.
TGradFill::TGradFill(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(GetControlStyle() | csOpaque);  // every pixel is painted
  StoreBounds(0, 0, 121, 121);
}

void TGradFill::Assign(const TPersistent* Source) {
  const auto* src = dynamic_cast<const TGradFill*>(Source);
  if (!src) {
    TGraphicControl::Assign(Source);
    return;
  }
  // Fields are copied directly because the colour setters choose their slot by colorFlipped_,
  // which would make the result depend on the order of the calls.
  colorFirst_ = src->colorFirst_;
  colorLast_ = src->colorLast_;
  slotFirst_ = src->slotFirst_;
  slotLast_ = src->slotLast_;
  colorFlipped_ = src->colorFlipped_;
  fillType_ = src->fillType_;
  nrColors_ = src->nrColors_;
  gridMode_ = src->gridMode_;
  gridColor_ = src->gridColor_;
  frameStyle_ = src->frameStyle_;
  Invalidate();
}

void TGradFill::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TGradFill*>(Dest)) {
    // This cannot loop, since Assign copies a TGradFill itself without calling the inherited
    // method.
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

void TGradFill::SetColorFirst(TColor Value) {
  // The slot is written even when the view is unchanged: after a flip the view may equal the
  // value while the slot behind it does not.
  TColor& slot = colorFlipped_ ? slotLast_ : slotFirst_;
  if (Value == colorFirst_ && Value == slot) return;
  colorFirst_ = Value;
  slot = Value;
  Invalidate();
}

void TGradFill::SetColorLast(TColor Value) {
  TColor& slot = colorFlipped_ ? slotFirst_ : slotLast_;
  if (Value == colorLast_ && Value == slot) return;
  colorLast_ = Value;
  slot = Value;
  Invalidate();
}

void TGradFill::SetColorFlipped(bool Value) {
  if (Value == colorFlipped_) return;
  colorFlipped_ = Value;
  // The view is taken afresh from the slots, so flipping twice brings back the first pair.
  colorFirst_ = Value ? slotLast_ : slotFirst_;
  colorLast_ = Value ? slotFirst_ : slotLast_;
  Invalidate();
}

void TGradFill::SetFillType(TGradType Value) {
  if (Value > gtMidBandVert || Value == fillType_) return;
  fillType_ = Value;
  Invalidate();
}

void TGradFill::SetNrColors(int32_t Value) {
  // Out-of-range counts are clamped, not ignored: 0 becomes 1 and 300 becomes 255.
  Value = Value < 1 ? 1 : Value > 255 ? 255 : Value;
  if (Value == nrColors_) return;
  nrColors_ = Value;
  Invalidate();
}

void TGradFill::SetGridMode(TGridMode Value) {
  if (Value > gmBoth || Value == gridMode_) return;
  gridMode_ = Value;
  Invalidate();
}

void TGradFill::SetGridColor(TColor Value) {
  if (Value == gridColor_) return;
  gridColor_ = Value;
  Invalidate();
}

void TGradFill::SetFrameStyle(TFrameStyle Value) {
  if (Value > fsEmbossed || Value == frameStyle_) return;
  frameStyle_ = Value;
  Invalidate();
}

TColor TGradFill::BandColor(int32_t Index) const {
  const int32_t N = nrColors_;
  if (Index < 0 || Index >= N) return clBlack;
  const TColor c0 = ColorToRGB(colorFirst_), c1 = ColorToRGB(colorLast_);
  // A single band would make M 0, and M is the divisor in the mid-band case.
  if (N < 2) return c0;
  const bool midBand = fillType_ == gtMidBandHoriz || fillType_ == gtMidBandVert;
  const int32_t M = N / 2;
  // Mid-band: the bands after M mirror those before it about band M.
  const int32_t step = midBand ? (Index > M ? 2 * M - Index : Index) : Index;
  // Plain fills divide by N, so the last band stops one step short of the last colour: with N 4, a
  // channel going from 0 to 200 gives 0, 50, 100, 150. Mid-band fills reach it at band M: N 5
  // gives steps 0, 1, 2, 1, 0 over 2.
  const int32_t denom = midBand ? M : N;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t a = static_cast<int32_t>((c0 >> shift) & 0xFF);
    const int32_t d = static_cast<int32_t>((c1 >> shift) & 0xFF) - a;
    const int32_t v = a + MulDiv(step, d, denom);
    out |= static_cast<uint32_t>(v & 0xFF) << shift;
  }
  return TColor(out);
}

void TGradFill::Paint() {
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  TBitmap bmp(W, H);
  TCanvas& c = bmp.GetCanvas();
  const int32_t N = nrColors_;
  const bool horiz = fillType_ == gtHoriz || fillType_ == gtMidBandHoriz;
  c.GetPen().SetStyle(psSolid);
  c.GetPen().SetMode(pmCopy);
  c.GetBrush().SetStyle(bsSolid);
  // Each band ends where the next begins, because both edges come from the same formula; this
  // leaves no gaps, and the last band ends exactly at the full size.
  for (int32_t i = 0; i < N; ++i) {
    c.GetBrush().SetColor(BandColor(i));
    if (horiz)
      c.FillRect(TRect{0, MulDiv(i, H, N), W, MulDiv(i + 1, H, N)});
    else
      c.FillRect(TRect{MulDiv(i, W, N), 0, MulDiv(i + 1, W, N), H});
  }
  if (gridMode_ != gmNone) {
    c.GetPen().SetColor(gridColor_);
    c.GetPen().SetWidth(1);
    // Starts at 1 to draw inner lines only. Both directions are divided into N parts, whichever
    // way the bands run.
    for (int32_t i = 1; i < N; ++i) {
      if (gridMode_ == gmHoriz || gridMode_ == gmBoth) {
        const int32_t y = MulDiv(i, H, N);
        c.MoveTo(0, y);
        c.LineTo(W, y);
      }
      if (gridMode_ == gmVert || gridMode_ == gmBoth) {
        const int32_t x = MulDiv(i, W, N);
        c.MoveTo(x, 0);
        c.LineTo(x, H);
      }
    }
  }
  DrawFrame(c, frameStyle_, 0, 0, W - 1, H - 1, clWhite, TColor(0xC0C0C0), TColor(0x808080), clBlack, clBlack);
  GetCanvas().Draw(0, 0, bmp);
  // Called after the bitmap is copied, so what a handler draws on the canvas stays on top.
  if (OnPaint) OnPaint(this);
}

} // namespace vek
