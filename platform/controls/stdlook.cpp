/*
 * Draws the bevels, button faces, arrows and disabled text that controls paint with. The frame
 * routines take the rectangle by reference and Frame3D narrows it at each call, so successive
 * calls nest from the outside in and the caller goes on drawing in what is left. The two hotkey
 * helpers read '&' alike, so the underline is measured against the text that gets drawn. Nothing
 * is kept between calls except the pen, brush and font of the canvas.
 */
#include "platform/controls/stdlook.h"

#include "platform/controls/controls.h"

namespace vek {

void DrawRaisedBevel(TCanvas& Canvas, TRect& R) { Frame3D(Canvas, R, clBtnHighlight, clBtnShadow, 1); }

void DrawLoweredBevel(TCanvas& Canvas, TRect& R) { Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, 1); }

void DrawSunkenFrame(TCanvas& Canvas, TRect& R) {
  Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, 1);
  Frame3D(Canvas, R, cl3DDkShadow, cl3DLight, 1);
}

// A raised default button loses three pixels a side: one for the black outline and two for the
// bevel. When pressed, the caption area also moves one pixel right and down, so the text seems to
// sink.
void DrawButtonFace(TCanvas& Canvas, TRect& R, bool Pressed, bool IsDefault, bool Flat) {
  if (IsDefault) {
    Frame3D(Canvas, R, clBlack, clBlack, 1);
  }
  if (Pressed) {
    if (Flat) {
      Frame3D(Canvas, R, clBtnShadow, clBtnHighlight, 1);
    } else {
      Frame3D(Canvas, R, cl3DDkShadow, clBtnHighlight, 1);
      Frame3D(Canvas, R, clBtnShadow, cl3DLight, 1);
    }
  } else if (Flat) {
    Frame3D(Canvas, R, clBtnHighlight, clBtnShadow, 1);
  } else {
    Frame3D(Canvas, R, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(Canvas, R, cl3DLight, clBtnShadow, 1);
  }
  Canvas.GetBrush().SetColor(clBtnFace);
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.FillRect(R);
  if (Pressed) R = R.Offset(1, 1);
}

void DrawDownArrow(TCanvas& Canvas, const TRect& R, bool Enabled) {
  int32_t cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2 - 1;
  auto draw = [&](int32_t dx, TColor c) {
    Canvas.GetPen().SetColor(c);
    Canvas.GetPen().SetMode(pmCopy);
    // Four rows, each shorter by a pixel at both ends: they span 7, 5, 3 and 1 pixels.
    for (int32_t i = 0; i < 4; ++i) {
      Canvas.MoveTo(cx - 3 + i + dx, cy + i + dx);
      Canvas.LineTo(cx + 4 - i + dx, cy + i + dx);
    }
  };
  if (Enabled) {
    draw(0, clBtnText);
  } else {
    draw(1, clBtnHighlight);
    draw(0, clBtnShadow);
  }
}

void DrawDisabledText(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Text) {
  TBrushStyle old = Canvas.GetBrush().GetStyle();
  // Without a background, the second pass does not wipe out the first.
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.GetFont().SetColor(clBtnHighlight);
  Canvas.TextOut(X + 1, Y + 1, Text);
  Canvas.GetFont().SetColor(clBtnShadow);
  Canvas.TextOut(X, Y, Text);
  Canvas.GetBrush().SetStyle(old);
}

TColor DisabledFace(bool Enabled, TColor Color) {
  // Resolved values are compared too, so an explicit colour equal to the window colour also gives
  // way to the button face.
  return (Enabled || (Color != clWindow && ColorToRGB(Color) != ColorToRGB(clWindow))) ? Color : clBtnFace;
}

TColor DisabledInk(bool Enabled, TColor FontColor) {
  bool isDefault = FontColor == clWindowText || FontColor == clBtnText || FontColor == clBlack;
  return (Enabled || !isDefault) ? FontColor : clGrayText;
}

void DrawHotkeyUnderline(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption) {
  std::string before;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] != '&') {
      before += Caption[i];
      continue;
    }
    if (i + 1 >= Caption.size()) return;
    if (Caption[i + 1] == '&') {
      before += '&';
      ++i;
      continue;
    }
    // For "Sa&ve" the line runs from the width of "Sa" to the width of "Sav".
    int32_t x0 = X + Canvas.TextWidth(before);
    int32_t x1 = X + Canvas.TextWidth(before + Caption[i + 1]);
    int32_t y = Y + Canvas.TextHeight("Ag") - 2;
    TPen& pen = Canvas.GetPen();
    TColor oldColor = pen.GetColor();
    pen.SetColor(Canvas.GetFont().GetColor());
    Canvas.MoveTo(x0, y);
    Canvas.LineTo(x1, y);
    pen.SetColor(oldColor);
    return;
  }
}

std::string StripHotkey(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    // A lone mark is dropped, even at the end: "A&&B&" gives "A&B".
    if (Caption[i] == '&') {
      if (i + 1 < Caption.size() && Caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += Caption[i];
  }
  return out;
}

} // namespace vek
