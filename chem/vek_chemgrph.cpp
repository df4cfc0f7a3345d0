// TChemGraph: properties, per-atom display data, painting with the fit, and the mouse.
// Drawing of bonds and labels is in vek_chemgrph_draw.cpp, picking and the layout search in
// vek_chemgrph_layout.cpp.
#include "chem/vek_chemgrph.h"

#include <algorithm>
#include <cmath>

#include "chem/vek_chemgrph_internal.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/numbers.h"

namespace vek {

// Keeps a bitmap picture of one connection table on screen and turns mouse positions back into
// structure coordinates. A changed property or table ends in RepaintNow, which asks for a repaint
// unless painting is suppressed. Paint builds a fresh bitmap, takes scale and offsets from
// FitStructure unless the coordinates count as pixels, and draws through DrawMolRaw. That call
// stores the transform which MouseMove inverts, so the mouse follows whatever DrawMolRaw drew
// last. Per-atom colours and attributes share one DrawInfo word inside the table.
TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner), ctab_(std::make_unique<TCTab>(nullptr)) {
  ctab_->OnChange = [this](TObject* Sender) { StructureHasChanged(Sender); };
  // Every pixel comes from the off-screen picture (or the background while suppressed).
  SetControlStyle(GetControlStyle() | csOpaque);
  SetBounds(0, 0, 300, 200);
}

// The table's handler captures this control, so it is unhooked before the members go; a
// notification during teardown would otherwise call into a half-destroyed object.
TChemGraph::~TChemGraph() { ctab_->OnChange = nullptr; }

void TChemGraph::StructureHasChanged(TObject*) { RepaintNow(); }

void TChemGraph::RepaintNow() {
  // A suppressed control keeps its last picture; repainting now would only show it again.
  if (!suppressPaint_)
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Properties

void TChemGraph::SetColorBkg(TColor Value) {
  if (Value == colorBkg_)
    return;
  colorBkg_ = Value;
  RepaintNow();
}

void TChemGraph::SetColorStructure(TColor Value) {
  if (Value == colorStructure_)
    return;
  colorStructure_ = Value;
  RepaintNow();
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
  if (Value == colorScheme_)
    return;
  colorScheme_ = Value;
  RepaintNow();
}

void TChemGraph::SetDisplayMode(TCGDispMode Value) {
  if (Value == displayMode_)
    return;
  displayMode_ = Value;
  RepaintNow();
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
  if (Value == frameStyle_)
    return;
  frameStyle_ = Value;
  RepaintNow();
}

void TChemGraph::SetMaxBondLeng(int32_t Value) {
  if (Value == maxBondLeng_)
    return;
  maxBondLeng_ = Value;
  RepaintNow();
}

void TChemGraph::SetSuppressPaint(bool Value) {
  if (Value == suppressPaint_)
    return;
  // The flag is stored before RepaintNow reads it: switching to true therefore repaints nothing,
  // while switching to false shows in one go the changes stored in the meantime.
  suppressPaint_ = Value;
  RepaintNow();
}

void TChemGraph::SetDrawAsIs(bool Value) {
  if (Value == drawAsIs_)
    return;
  drawAsIs_ = Value;
  RepaintNow();
}

int32_t TChemGraph::GetClipBoundary(chemgrph::TDirection Dir) const {
  return Dir <= chemgrph::diBottom ? clip_[Dir] : 0;
}

void TChemGraph::SetClipBoundary(chemgrph::TDirection Dir, int32_t Value) {
  if (Dir > chemgrph::diBottom || clip_[Dir] == Value)
    return;
  clip_[Dir] = Value;
  RepaintNow();
}

void TChemGraph::Assign(const TPersistent* Source) {
  if (const auto* src = dynamic_cast<const TChemGraph*>(Source)) {
    // The fields are set directly instead of through the setters, so six changes cost one repaint.
    // Suppression, DrawAsIs, clip boundaries and the transform stay the target's own.
    colorBkg_ = src->colorBkg_;
    colorStructure_ = src->colorStructure_;
    colorScheme_ = src->colorScheme_;
    displayMode_ = src->displayMode_;
    frameStyle_ = src->frameStyle_;
    maxBondLeng_ = src->maxBondLeng_;
    RepaintNow();
    return;
  }
  TGraphicControl::Assign(Source);
}

void TChemGraph::AssignTo(TPersistent* Dest) const {
  if (auto* dst = dynamic_cast<TChemGraph*>(Dest)) {
    dst->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

// ---------------------------------------------------------------------------------------------
// Per-atom display data

namespace {
// Layout of DrawInfo: bits 0 to 25 hold the colour, bits 28 to 30 the visual attribute. Bit 31
// belongs to neither mask; while it is set, DispElemSymb uses the structure colour.
constexpr uint32_t kColorBits = 0x03FFFFFFu;
constexpr uint32_t kAttribBits = 0x70000000u;
} // namespace

void TChemGraph::SetDrawInfo(int32_t a, uint32_t Value) {
  CTElem e = ctab_->GetAtomEntries(a);
  e.DrawInfo = Value;
  ctab_->SetAtomEntries(a, e); // fires OnChange, which repaints
}

void TChemGraph::SetAtColor(int32_t a, TColor Color) {
  if (a < 1 || a > ctab_->GetNumAtoms())
    return;
  // A system colour's bits are an index, not a colour: store what it stands for.
  const uint32_t rgb = ColorToRGB(Color) & kColorBits;
  const uint32_t info = ctab_->GetAtomEntries(a).DrawInfo;
  // Keeping the attribute bits alone also clears bit 31, which is what makes the atom's own colour
  // take effect: 0x90000000 with colour 0x0000FF becomes 0x100000FF.
  SetDrawInfo(a, (info & kAttribBits) | rgb);
}

TColor TChemGraph::GetAtColor(int32_t a) const {
  if (a < 1 || a > ctab_->GetNumAtoms())
    return 0;
  return ctab_->GetAtomEntries(a).DrawInfo & kColorBits;
}

void TChemGraph::SetVisAttrib(int32_t a, int32_t Value) {
  if (a < 1 || a > ctab_->GetNumAtoms())
    return;
  const uint32_t info = ctab_->GetAtomEntries(a).DrawInfo;
  // Here the other bits survive, bit 31 included, so an attribute can be set without giving the
  // atom a colour. A Value of 9 is cut to 1 and stored as 0x10000000.
  SetDrawInfo(a, (info & ~kAttribBits) | ((static_cast<uint32_t>(Value) & 7u) << 28));
}

int32_t TChemGraph::GetVisAttrib(int32_t a) const {
  if (a < 1 || a > ctab_->GetNumAtoms())
    return 0;
  return static_cast<int32_t>((ctab_->GetAtomEntries(a).DrawInfo & kAttribBits) >> 28);
}

// ---------------------------------------------------------------------------------------------
// Painting and fitting

namespace chemgrph_detail {

int32_t ScreenCoord(double v, double Scale, double Offset) {
  // A v of 2.5 with scale 20 and offset 150 gives 200. NaN is replaced first because std::clamp
  // would let it through, and the clamp comes before Round so that huge values arrive there
  // already limited.
  double s = v * Scale + Offset;
  if (std::isnan(s))
    s = 0.0;
  return Round(std::clamp(s, -kScreenLimit, kScreenLimit));
}

int32_t LabelFontSize(double Scale, double MeanBond) {
  // With scale 20 and a mean bond of 1.5 the drawn bond is 30 pixels, giving 6 and a font size of
  // 10. At 4 the formula gives 8, the same as the floor, so the size does not jump there.
  double f = Scale * MeanBond / 5.0;
  if (!std::isfinite(f))
    f = 0.0;
  const int32_t r = Round(std::clamp(f, -1000.0, 1000.0));
  return std::min(r >= 4 ? r + 4 : 8, 20);
}

Fit FitStructure(const TCTab& T, double Width, double Height, double CentreX, double CentreY, int32_t MaxBond) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0, cx = 0, cy = 0;
  const double b = T.CalcMolExtents(minX, minY, maxX, maxY, cx, cy);
  const double ex = maxX - minX, ey = maxY - minY;
  // A structure without extent in one direction, such as a single atom or a straight row, would
  // divide by zero; its extent counts as 1 instead.
  const double sx = ex != 0.0 ? Width / ex : Width;
  const double sy = ey != 0.0 ? Height / ey : Height;
  // The smaller scale lets both directions fit. For a 284 by 184 area and extents 10 by 5 these
  // are 28.4 and 36.8, so 28.4 is kept; a bond limit of 30 with mean bond 1.5 then lowers it to
  // 20.
  double s = std::min(sx, sy);
  if (MaxBond > 0)
    s = std::min(s, b != 0.0 ? MaxBond / b : static_cast<double>(MaxBond));
  // Extents beyond the double range, or an area of 16 pixels or less in the control: nothing
  // fits, and a negative scale would only mirror the structure out of sight.
  if (!std::isfinite(s) || s < 0.0)
    s = 0.0;
  Fit f;
  f.Scale = s;
  // Maps the middle of the extents onto the centre: with centre 150, scale 20 and x from 0 to 10
  // the offset is 50, and the atoms land on 50 to 250.
  f.XOffset = CentreX - s * ((minX + maxX) / 2.0);
  f.YOffset = CentreY - s * ((minY + maxY) / 2.0);
  if (!std::isfinite(f.XOffset))
    f.XOffset = CentreX;
  if (!std::isfinite(f.YOffset))
    f.YOffset = CentreY;
  f.FontSize = LabelFontSize(s, b);
  return f;
}

} // namespace chemgrph_detail

using namespace chemgrph_detail;

void TChemGraph::DrawFrameLines(TCanvas& Canvas, int32_t Width, int32_t Height) const {
  const int32_t style = frameStyle_;
  if (style < 1 || style > 5)
    return;
  const TColor dark = clBlack;
  const TColor middle = colorScheme_ == 0 ? TColor(0x808080) : ColorToRGB(clBtnShadow);
  const TColor light = colorScheme_ == 0 ? TColor(0xFFFFFF) : ColorToRGB(clBtnHighlight);
  TCanvasStateSaver saved(Canvas);
  Canvas.GetPen().SetStyle(psSolid);
  Canvas.GetPen().SetWidth(1);
  Canvas.GetPen().SetMode(pmCopy);
  Canvas.GetBrush().SetStyle(bsClear);
  if (style == 1) {
    Canvas.GetPen().SetColor(middle);
    Canvas.Rectangle(0, 0, Width, Height);
    return;
  }
  Canvas.GetPen().SetColor(style == 4 ? light : middle);
  Canvas.Rectangle(1, 1, Width - 1, Height - 1);
  TColor topLeft = middle, bottomRight = middle;
  switch (style) {
  case 2: topLeft = dark; bottomRight = light; break;
  case 3: topLeft = light; bottomRight = dark; break;
  case 5: topLeft = light; bottomRight = light; break;
  default: break;
  }
  Canvas.GetPen().SetColor(topLeft);
  Canvas.MoveTo(1, Height - 3);
  Canvas.LineTo(1, 1);
  Canvas.LineTo(Width - 2, 1);
  Canvas.GetPen().SetColor(bottomRight);
  Canvas.MoveTo(1, Height - 1);
  Canvas.LineTo(Width - 1, Height - 1);
  Canvas.LineTo(Width - 1, 0);
}

void TChemGraph::Paint() {
  TCanvas& target = GetCanvas();
  if (!GetVisible() && (GetComponentState() & csDesigning) == 0)
    return;
  const int32_t w = GetWidth(), h = GetHeight();
  if (w <= 0 || h <= 0)
    return;
  if (suppressPaint_) {
    // The last picture stays; where it does not reach (a new or a grown control), the
    // background.
    if (!lastPicture_ || lastPicture_->GetWidth() < w || lastPicture_->GetHeight() < h) {
      TCanvasStateSaver saved(target);
      target.GetBrush().SetColor(colorBkg_);
      target.GetBrush().SetStyle(bsSolid);
      target.FillRect(TRect{0, 0, w, h});
    }
    if (lastPicture_)
      target.Draw(0, 0, *lastPicture_);
    return;
  }

  // The new picture is finished in a local bitmap first, so lastPicture_ still holds the previous
  // one if drawing throws.
  auto picture = std::make_unique<TBitmap>(w, h);
  TCanvas& c = picture->GetCanvas();
  c.GetBrush().SetColor(colorBkg_);
  c.GetBrush().SetStyle(bsSolid);
  c.FillRect(TRect{0, 0, w, h});
  c.SetFont(GetFont());
  c.GetFont().SetColor(colorStructure_);
  DrawFrameLines(c, w, h);

  if (ctab_->GetNumAtoms() == 0) {
    static const std::string empty = "no structure loaded";
    c.GetBrush().SetStyle(bsClear);
    c.TextOut((w - c.TextWidth(empty)) / 2 + 2, (h - c.TextHeight(empty)) / 2, empty);
  } else if (drawAsIs_) {
    DrawMolRaw(displayMode_, 0.0, 0.0, 1.0, false, c);
  } else {
    const Fit f = FitStructure(*ctab_, w - 16, h - 16, w / 2, h / 2, maxBondLeng_);
    // The size has to be set before DrawMolRaw, which derives both the label sizes and the gaps at
    // the bond ends from the canvas font. With DrawAsIs the control's own font size applies.
    c.GetFont().SetSize(f.FontSize);
    DrawMolRaw(displayMode_, f.XOffset, f.YOffset, f.Scale, false, c);
  }

  const TCopyMode mode = target.GetCopyMode();
  target.SetCopyMode(cmSrcCopy);
  target.Draw(0, 0, *picture);
  target.SetCopyMode(mode);
  lastPicture_ = std::move(picture);
}

void TChemGraph::ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode Mode, int32_t Left, int32_t Top, int32_t Right,
                                    int32_t Bottom, int32_t MaxBondLength) {
  if (ctab_->GetNumAtoms() == 0)
    return;
  // Double and 64-bit arithmetic keep the differences and sums of the edges from overflowing for
  // extreme coordinates. Unlike in Paint, no margin is taken off the box.
  const Fit f = FitStructure(*ctab_, static_cast<double>(Right) - Left, static_cast<double>(Bottom) - Top,
                             (static_cast<int64_t>(Left) + Right) / 2, (static_cast<int64_t>(Top) + Bottom) / 2,
                             MaxBondLength);
  // The caller's canvas keeps its tools, and the control keeps the transform its mouse
  // mapping needs: a picture drawn elsewhere must not move the atoms under the mouse.
  TCanvasStateSaver saved(Canvas);
  Canvas.GetFont().SetName("Courier New");
  Canvas.GetFont().SetSize(f.FontSize);
  DrawStructure(Mode, Transform{f.XOffset, f.YOffset, f.Scale}, false, Canvas);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TChemGraph::MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift, double x, double y) {
  if (OnMoveOverStruct)
    OnMoveOverStruct(this, ClosestAtom, Dist, Shift, x, y);
}

void TChemGraph::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  // A control too small to fit anything into draws at scale 0: no atom lies under the mouse.
  if (!std::isfinite(scale_) || scale_ <= 0.0) {
    MoveOverStruct(0, uc_MaxDouble, Shift, 0.0, 0.0);
    return;
  }
  // Inverse of ScreenCoord: with offset 150 and scale 20, pixel 200 is 2.5. The check above
  // guarantees a positive divisor.
  const double x = (X - xOffset_) / scale_;
  const double y = (Y - yOffset_) / scale_;
  int32_t atom = 0;
  double dist = uc_MaxDouble;
  ctab_->FindClosestAtom(x, y, 0.0, atom, dist);
  MoveOverStruct(atom, dist, Shift, x, y);
}

} // namespace vek
