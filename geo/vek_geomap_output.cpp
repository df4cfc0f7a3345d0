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
double PageScale(const TPrinter& P) { return P.GetPixelsPerInch() / 96.0; }

// Draws Picture's rectangle Part enlarged (or shrunk) into Dest of the page, smoothly.
void PutOnPage(TPrinter& P, const TBitmap& Picture, const TRect& Part, const TRect& Dest) {
  TCanvas& c = P.GetCanvas();
  TCanvasStateSaver saved(c);
  c.SetCopyMode(cmSrcCopy);
  c.SetStretchMode(smHalftone);
  StretchBlt(c, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), const_cast<TBitmap&>(Picture).GetCanvas(),
             Part.Left, Part.Top, Part.Width(), Part.Height(), cmSrcCopy);
}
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

bool TGeoMap::CopyToBMP(TBitmap& Bitmap, const TPoint& P, double Scale, int32_t Width, int32_t Height, int32_t Marks,
                        int32_t Frame) {
  if (!ExtentOk(Width, Height) || !std::isfinite(Scale) || Scale <= 0) return false;
  const double m = ClampMag(Scale);
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(Width, Height);
  TView v{Width, Height, m,
          TPoint{geomap_detail::Saturate(int64_t(P.X) - SafeRound(Width / m / 2)),
                 geomap_detail::Saturate(int64_t(P.Y) - SafeRound(Height / m / 2))}};
  Compose(Bitmap, v, Marks != 0, Frame != 0, false);
  return true;
}

bool TGeoMap::PrintIt(double Scale) {
  TPrinter& p = *Printer();
  if (p.GetPrinting() || GetWidth() <= 0 || GetHeight() <= 0) return false;
  ConstructInternalMapImg();
  p.SetTitle(mapImgName_.empty() ? GetName() : ExtractFileName(mapImgName_));
  p.BeginDoc();
  const double pw = p.GetPageWidth(), ph = p.GetPageHeight();
  double k = std::isfinite(Scale) && Scale > 0 ? Scale * PageScale(p) : 0.0;
  if (k <= 0 || GetWidth() * k > pw || GetHeight() * k > ph) k = std::min(pw / GetWidth(), ph / GetHeight());
  const int32_t w = std::max(1, SafeRound(GetWidth() * k)), h = std::max(1, SafeRound(GetHeight() * k));
  const int32_t x = SafeRound((pw - w) / 2), y = SafeRound((ph - h) / 2);
  PutOnPage(p, *work_, TRect{0, 0, GetWidth(), GetHeight()}, TRect{x, y, x + w, y + h});
  p.EndDoc();
  return true;
}

bool TGeoMap::CopyToOpenPrinter(int32_t& X, int32_t& Y, double Scale) {
  TPrinter& p = *Printer();
  if (!p.GetPrinting() || GetWidth() <= 0 || GetHeight() <= 0) return false;
  ConstructInternalMapImg();
  const double k = std::isfinite(Scale) && Scale > 0 ? std::min(Scale, 100.0) : PageScale(p);
  const int32_t w = std::max(1, SafeRound(GetWidth() * k)), h = std::max(1, SafeRound(GetHeight() * k));
  PutOnPage(p, *work_, TRect{0, 0, GetWidth(), GetHeight()}, TRect{X, Y, X + w, Y + h});
  X += w;
  Y += h;
  return true;
}

void TGeoMap::CalcExtentsOfPrint(const TRect& Area, int32_t Scale, int32_t& Width, int32_t& Height) const {
  const double k = PageScale(*Printer()) * (Scale > 0 ? Scale : 100) / 100.0;
  Width = SafeRound(std::abs(double(Area.Right) - Area.Left) * k);
  Height = SafeRound(std::abs(double(Area.Bottom) - Area.Top) * k);
}

bool TGeoMap::CopyToOpenPrinter(const TRect& Area, int32_t X, int32_t Y, int32_t Scale) {
  TPrinter& p = *Printer();
  if (!p.GetPrinting()) return false;
  TRect a = TRect{std::min(Area.Left, Area.Right), std::min(Area.Top, Area.Bottom), std::max(Area.Left, Area.Right),
                  std::max(Area.Top, Area.Bottom)}
                .Intersect(TRect{0, 0, GetWidth(), GetHeight()});
  if (a.IsEmpty()) return false;
  ConstructInternalMapImg();
  int32_t w = 0, h = 0;
  CalcExtentsOfPrint(a, Scale, w, h);
  if (w <= 0 || h <= 0) return false;
  PutOnPage(p, *work_, a, TRect{X, Y, X + w, Y + h});
  return true;
}

bool TGeoMap::CopyToOpenPrinter(const TPoint& P, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Scale) {
  TPrinter& p = *Printer();
  if (!p.GetPrinting() || !ExtentOk(Width, Height)) return false;
  TBitmap b;
  if (!CopyToBMP(b, P, (Scale > 0 ? Scale : 100) / 100.0, Width, Height, 1, 1)) return false;
  TCanvas& c = p.GetCanvas();
  TCanvasStateSaver saved(c);
  c.SetCopyMode(cmSrcCopy);
  c.Draw(X, Y, b);
  return true;
}

}  // namespace vek
