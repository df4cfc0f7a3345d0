// TGeoMap: copies of the picture (clipboard, caller's bitmap) and printing.
#include <cmath>

#include "geo/vek_geomap.h"
#include "geo/vek_geomap_internal.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/printers.h"
#include "platform/rtl/files.h"

namespace vek {

using geomap_detail::SafeRound;

namespace {
constexpr int32_t kMaxCopyExtent = 10000;

bool ExtentOk(int64_t W, int64_t H) { return W >= 1 && H >= 1 && W <= kMaxCopyExtent && H <= kMaxCopyExtent; }

// Screen pictures are drawn at 96 pixels per inch; a printer page has its own resolution.
double PageScale(const TPrinter& P) { return P.GetPixelsPerInch() / double(TFont::PixelsPerInch); }

// Area with its corners in order, within the control's W × H.
TRect WithinControl(const TRect& Area, int32_t W, int32_t H) {
  return TRect{std::min(Area.Left, Area.Right), std::min(Area.Top, Area.Bottom), std::max(Area.Left, Area.Right),
               std::max(Area.Top, Area.Bottom)}
      .Intersect(TRect{0, 0, W, H});
}

// Page pixels of control rectangle Area printed at K page pixels per control pixel, in the
// page picture of the whole control (as ComposeScaled places it).
TRect ScaledRect(const TRect& Area, double K) {
  return TRect{SafeRound(Area.Left * K), SafeRound(Area.Top * K), SafeRound(Area.Right * K),
               SafeRound(Area.Bottom * K)};
}

// Moves the canvas origin by (Dx, Dy) and keeps the clip where it was on the page (the clip
// rectangle is held in the origin's coordinates, so it would move along).
void MoveOriginKeepingClip(TCanvas& C, int32_t Dx, int32_t Dy) {
  const TPoint o = C.GetOrigin();
  const TRect clip = C.GetClipRect().Offset(-Dx, -Dy);
  C.SetOrigin(o.X + Dx, o.Y + Dy);
  C.SetClipRect(clip);
}

// Page pixels per control pixel of the Area prints: Scale percent of the size on the screen.
double AreaScale(const TPrinter& P, int32_t Scale) { return PageScale(P) * (Scale > 0 ? Scale : 100) / 100.0; }
}  // namespace

void TGeoMap::CopyToClipboard() {
  const int32_t W = GetWidth(), H = GetHeight();
  if (W <= 0 || H <= 0) return;
  ConstructInternalMapImg();
  TBitmap b(W, H);
  TCanvas& c = b.GetCanvas();
  BitBlt(c, 2, 2, W - 4, H - 4, work_->GetCanvas(), 2, 2, cmSrcCopy);
  c.GetPen().SetColor(clBlack);
  c.GetPen().SetMode(pmCopy);
  c.MoveTo(1, 1);
  c.LineTo(W - 2, 1);
  c.LineTo(W - 2, H - 2);
  c.LineTo(1, H - 2);
  c.LineTo(1, 1);
  Clipboard()->Assign(b);
}

void TGeoMap::CopyEntireMapToClipboard() {
  if (mapImgName_.empty() || mapBitmap_->Empty()) return;
  Clipboard()->Assign(*mapBitmap_);
}

void TGeoMap::ComposeScaled(TCanvas& C, const TRect& Area, int32_t X, int32_t Y, double K) {
  const TView v{SafeRound(GetWidth() * K), SafeRound(GetHeight() * K), magnification_ * K, topLeft_};
  const TRect part = ScaledRect(Area, K);
  TCanvasStateSaver saved(C);
  // The whole picture is composed in its own coordinates; origin and clip show only the part.
  MoveOriginKeepingClip(C, X - part.Left, Y - part.Top);
  C.SetClipRect(C.GetClipRect().Intersect(part));
  Compose(C, v, true, true, false);
}

void TGeoMap::ComposeAround(TCanvas& C, const TPoint& P, double Mag, int32_t Width, int32_t Height, bool Marks,
                            bool Frame) {
  const double m = ClampMag(Mag);
  TView v{Width, Height, m,
          TPoint{geomap_detail::Saturate(int64_t(P.X) - SafeRound(Width / m / 2)),
                 geomap_detail::Saturate(int64_t(P.Y) - SafeRound(Height / m / 2))}};
  Compose(C, v, Marks, Frame, false);
}

bool TGeoMap::CopyToBMP(TBitmap& Bitmap, const TPoint& P, double Scale, int32_t Width, int32_t Height, int32_t Marks,
                        int32_t Frame) {
  if (!ExtentOk(Width, Height) || !std::isfinite(Scale) || Scale <= 0) return false;
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(Width, Height);
  ComposeAround(Bitmap.GetCanvas(), P, Scale, Width, Height, Marks != 0, Frame != 0);
  return true;
}

bool TGeoMap::PrintIt(double Scale) {
  TPrinter& p = *Printer();
  const int32_t W = GetWidth(), H = GetHeight();
  if (p.GetPrinting() || W <= 0 || H <= 0) return false;
  p.SetTitle(mapImgName_.empty() ? GetName() : ExtractFileName(mapImgName_));
  p.BeginDoc();
  const double pw = p.GetPageWidth(), ph = p.GetPageHeight();
  double k = std::isfinite(Scale) && Scale > 0 ? Scale * PageScale(p) : 0.0;
  if (k <= 0 || W * k > pw || H * k > ph) k = std::min(pw / W, ph / H);
  const int32_t w = SafeRound(W * k), h = SafeRound(H * k);
  try {
    // The application's handlers run on the page: one that throws leaves no document running.
    ComposeScaled(p.GetCanvas(), TRect{0, 0, W, H}, SafeRound((pw - w) / 2), SafeRound((ph - h) / 2), k);
  } catch (...) {
    p.Abort();
    throw;
  }
  p.EndDoc();
  return true;
}

bool TGeoMap::CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale) {
  TPrinter& p = *Printer();
  const int32_t W = GetWidth(), H = GetHeight();
  if (!p.GetPrinting() || W <= 0 || H <= 0) return false;
  const double k = std::isfinite(Scale) && Scale > 0 ? std::min(Scale, 100.0) : PageScale(p);
  ComposeScaled(p.GetCanvas(), TRect{0, 0, W, H}, X, Y, k);
  X += SafeRound(W * k);
  Y += SafeRound(H * k);
  return true;
}

void TGeoMap::CalcExtentsOfPrint(const TRect& Area, int32_t Scale, int32_t& Width, int32_t& Height) const {
  const TRect part = ScaledRect(WithinControl(Area, GetWidth(), GetHeight()), AreaScale(*Printer(), Scale));
  Width = std::max(0, part.Width());
  Height = std::max(0, part.Height());
}

bool TGeoMap::CopyToOpenPrinter(const TRect& Area, int32_t X, int32_t Y, int32_t Scale) {
  TPrinter& p = *Printer();
  if (!p.GetPrinting()) return false;
  const TRect a = WithinControl(Area, GetWidth(), GetHeight());
  if (a.IsEmpty() || ScaledRect(a, AreaScale(p, Scale)).IsEmpty()) return false;
  ComposeScaled(p.GetCanvas(), a, X, Y, AreaScale(p, Scale));
  return true;
}

bool TGeoMap::CopyToOpenPrinter(const TPoint& P, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Scale) {
  TPrinter& p = *Printer();
  if (!p.GetPrinting() || !ExtentOk(Width, Height)) return false;
  TCanvas& c = p.GetCanvas();
  TCanvasStateSaver saved(c);
  MoveOriginKeepingClip(c, X, Y);
  ComposeAround(c, P, (Scale > 0 ? Scale : 100) / 100.0, Width, Height, true, true);
  return true;
}

}  // namespace vek
