// The framed value box and the captions shared by the numeric label and the numeric input.
#include "gui/vek_labelbox_internal.h"

namespace vek::detail {

// Picks the bevel colours of a scheme and draws a framed value box and its caption on the caller's
// canvas. SchemeColors yields the pair that DrawLabelBox takes, while DrawCaption needs neither of
// them. Pen, brush colour and font colour stay changed afterwards, so a caller that needs the old
// ones must save them.
FrameColors SchemeColors(TColorScheme Scheme) {
  if (Scheme == csStandard) return {TColor(0x808080), clWhite};
  return {clBtnShadow, clBtnHighlight};
}

void DrawLabelBox(TCanvas& Canvas, int32_t Left, int32_t Width, int32_t Height, TFrameStyle Style, TColor Fill,
                  const FrameColors& Colors) {
  TPen& pen = Canvas.GetPen();
  pen.SetWidth(1);
  pen.SetStyle(psSolid);
  pen.SetMode(pmCopy);
  // Without a frame the outline takes the fill colour and disappears into the box.
  pen.SetColor(Style == fsNone ? Fill : Style == fsEtched ? Colors.Highlight : Colors.Shadow);
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.GetBrush().SetColor(Fill);
  const int32_t right = Left + Width + 2;
  if (Style <= fsSingle || Style > fsEmbossed) {
    Canvas.Rectangle(Left, 0, right, Height);
    return;
  }
  // The outline stops one row early: with Left 0, Width 50 and Height 20 it covers rows 0 to 18,
  // and the second bevel group uses row 19 and column 52.
  Canvas.Rectangle(Left, 0, right, Height - 1);
  // These starting values are the sunken look; the switch replaces them for the other bevelled
  // styles.
  TColor topLeft = clBlack, bottomRight = Colors.Highlight;
  switch (Style) {
    case fsRaised: topLeft = Colors.Highlight; bottomRight = clBlack; break;
    case fsEtched: topLeft = Colors.Shadow; bottomRight = Colors.Shadow; break;
    case fsEmbossed: topLeft = Colors.Highlight; bottomRight = Colors.Highlight; break;
    default: break;
  }
  pen.SetColor(topLeft);
  Canvas.MoveTo(Left + 1, Height - 3);
  Canvas.LineTo(Left + 1, 1);
  Canvas.LineTo(Left + Width + 1, 1);
  pen.SetColor(bottomRight);
  Canvas.MoveTo(Left + 1, Height - 1);
  Canvas.LineTo(Left + Width + 2, Height - 1);
  Canvas.LineTo(Left + Width + 2, 0);
}

void DrawCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text, bool Enabled, TColor Color,
                 int32_t WhiteDx) {
  if (Text.empty()) return;
  const TBrushStyle brush = Canvas.GetBrush().GetStyle();
  Canvas.GetBrush().SetStyle(bsClear);
  if (Enabled) {
    Canvas.GetFont().SetColor(Color);
    Canvas.TextOut(X, Y, Text);
  } else {
    // The white copy goes first so that the grey one covers it where the two overlap.
    Canvas.GetFont().SetColor(clWhite);
    Canvas.TextOut(X + WhiteDx, Y + 1, Text);
    Canvas.GetFont().SetColor(TColor(0x808080));
    Canvas.TextOut(X, Y, Text);
  }
  Canvas.GetBrush().SetStyle(brush);
}

} // namespace vek::detail
