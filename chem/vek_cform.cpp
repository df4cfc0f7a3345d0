// TMolForm: properties, Assign and painting of the formula control.
#include "chem/vek_cform.h"

#include <algorithm>
#include <vector>

#include "chem/vek_cdata.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"

namespace vek {

TMolForm::TMolForm(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 120, 28); }

// ---------------------------------------------------------------------------------------------
// Properties

void TMolForm::FormulaChanged() {
  if (transparent_)
    Invalidate();
  else
    PaintNow();
}

void TMolForm::PaintNow() { Repaint(); }

void TMolForm::SetAlignment(TAlignment Value) {
  if (Value == alignment_)
    return;
  alignment_ = Value;
  FormulaChanged();
}

void TMolForm::SetColorBkg(TColor Value) {
  if (Value == colorBkg_)
    return;
  colorBkg_ = Value;
  PaintNow();
}

void TMolForm::SetColorTxt(TColor Value) {
  if (Value == colorTxt_)
    return;
  colorTxt_ = Value;
  PaintNow();
}

void TMolForm::SetIsotopeVis(TIsotVisib Value) {
  if (Value == isotopeVis_)
    return;
  isotopeVis_ = Value;
  FormulaChanged();
}

void TMolForm::SetShowAsText(bool Value) {
  if (Value == showAsText_)
    return;
  showAsText_ = Value;
  FormulaChanged();
}

void TMolForm::SetTransparent(bool Value) {
  if (Value == transparent_)
    return;
  transparent_ = Value;
  if (transparent_)
    Invalidate();
  else
    PaintNow();
}

void TMolForm::SetUseDeuterium(bool Value) {
  if (Value == useDeuterium_)
    return;
  useDeuterium_ = Value;
  FormulaChanged();
}

void TMolForm::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TMolForm*>(Source)) {
    alignment_ = src->alignment_;
    colorBkg_ = src->colorBkg_;
    colorTxt_ = src->colorTxt_;
    AssignFormula(*src); // entries, search state and the stored text
    useDeuterium_ = src->useDeuterium_;
    showAsText_ = src->showAsText_;
    transparent_ = src->transparent_;
    isotopeVis_ = src->isotopeVis_;
    FormulaChanged();
    return;
  }
  TGraphicControl::Assign(Source);
}

void TMolForm::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TMolForm*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Painting

namespace {
// One piece of text of the painted formula, in the coordinates of the text bitmap.
struct TextRun {
  int32_t X, Y, Size;
  std::string Text;
};
} // namespace

int32_t TMolForm::SmallSize(int32_t Size) { return Round(0.8 * Size) + 1; }

void TMolForm::AdjustHeight() {
  TBitmap measure(1, 1);
  TCanvas& mc = measure.GetCanvas();
  mc.SetFont(GetFont());
  mc.GetFont().SetSize(SmallSize(GetFont().GetSize()));
  const int32_t height = 2 * mc.TextHeight("M");
  if (GetHeight() != height)
    SetHeight(height);
}

void TMolForm::FontChanged() {
  // Settle the height before the next paint, so that paint is already complete.
  AdjustHeight();
  TGraphicControl::FontChanged();
}

void TMolForm::Paint() {
  if (!GetVisible() && (GetComponentState() & csDesigning) == 0)
    return;
  const int32_t width = GetWidth();
  if (width <= 0)
    return;

  TFont font;
  font.Assign(GetFont());
  const int32_t big = font.GetSize();
  const int32_t small = SmallSize(big);

  // Measure with a canvas of its own, so the control's canvas state stays as it was.
  TBitmap measure(1, 1);
  TCanvas& mc = measure.GetCanvas();
  mc.SetFont(font);
  AdjustHeight();
  const int32_t height = GetHeight();

  // Lay the formula out once; the same runs are drawn into the text and the mask bitmap.
  std::vector<TextRun> runs;
  int32_t x = 1;
  auto add = [&](int32_t y, int32_t size, const std::string& text) {
    mc.GetFont().SetSize(size);
    runs.push_back({x, y, size, text});
    x += mc.TextWidth(text);
  };
  if (GetShowAsText()) {
    add(height / 5, big, GetFormulaText());
  } else {
    for (int32_t i = 1; i <= GetNumAtoms(); ++i) {
      const int32_t z = GetAtNum(i), mass = GetAtWgt(i), count = GetAtCnt(i);
      if (count <= 0)
        continue;
      const bool deuterium = useDeuterium_ && z == 1 && mass == 2;
      if (!deuterium && (isotopeVis_ == ivAlways || (isotopeVis_ == ivSpecial && mass != IntAtWeight(z))))
        add(0, small, std::to_string(mass));
      add(height / 5, big, deuterium ? std::string("D") : CElemSymb(z));
      if (count > 1)
        add(height / 4 + small, small, std::to_string(count));
    }
  }

  // Where the drawn width x goes: a formula wider than the control shows its first, last or
  // middle part.
  int32_t dx = 0;
  if (alignment_ == taRightJustify)
    dx = width - x;
  else if (alignment_ == taCenter)
    dx = (width - x) / 2;

  // Twice the control's width, or the drawn width when that is more: a long formula aligned
  // right or centred must still have its end or middle drawn.
  const int32_t textWidth = std::max(2 * width, x + 1);
  auto render = [&](TBitmap& bmp, TColor background, TColor text) {
    bmp.SetSize(textWidth, height);
    TCanvas& c = bmp.GetCanvas();
    c.GetBrush().SetColor(background);
    c.GetBrush().SetStyle(bsSolid);
    c.FillRect(TRect{0, 0, textWidth, height});
    c.SetFont(font);
    c.GetFont().SetColor(text);
    c.GetBrush().SetStyle(bsClear);
    for (const TextRun& r : runs) {
      c.GetFont().SetSize(r.Size);
      c.TextOut(r.X, r.Y, r.Text);
    }
  };

  TCanvas& canvas = GetCanvas();
  if (!transparent_) {
    TBitmap textBmp;
    render(textBmp, colorBkg_, colorTxt_);
    TBitmap out(width, height);
    TCanvas& oc = out.GetCanvas();
    oc.GetBrush().SetColor(colorBkg_);
    oc.GetBrush().SetStyle(bsSolid);
    oc.FillRect(TRect{0, 0, width, height});
    oc.Draw(dx, 0, textBmp);
    canvas.SetCopyMode(cmSrcCopy);
    canvas.Draw(0, 0, out);
    return;
  }
  // Transparent: black text on white cuts the text's shape out of what lies behind (AND),
  // then the text in its colour on black fills it in (OR).
  TBitmap mask, textBmp;
  render(mask, clWhite, clBlack);
  render(textBmp, clBlack, colorTxt_);
  canvas.SetCopyMode(cmSrcAnd);
  canvas.Draw(dx, 0, mask);
  canvas.SetCopyMode(cmSrcPaint);
  canvas.Draw(dx, 0, textBmp);
  canvas.SetCopyMode(cmSrcCopy);
}

} // namespace vek
