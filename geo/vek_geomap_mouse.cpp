// TGeoMap: mouse actions (pan, drag zoom, zoom rectangle, rubber-band line), the modal box.
#include <cmath>

#include "geo/vek_geomap.h"
#include "geo/vek_geomap_internal.h"
#include "platform/controls/application.h"

namespace vek {

using geomap_detail::SafeRound;
using geomap_detail::Saturate;

namespace {
// The drag zoom's factor is applied again on every move; below this it would flip or freeze
// the view, so it never shrinks the magnification faster.
constexpr double kMinDragZoomFactor = 0.05;
}  // namespace

// Rubber shapes go straight onto the control's canvas in exclusive-or, so drawing the same
// shape again restores the picture.
void TGeoMap::XorRect(const TPoint& A, const TPoint& B) {
  // The clear brush leaves the inside of the rectangle untouched, so only the outline is inverted.
  // Pen mode and brush style are set back at the end because the canvas is shared with normal
  // drawing, which would otherwise come out inverted or unfilled. The pen colour stays white.
  TCanvas& c = GetCanvas();
  c.GetPen().SetColor(clWhite);
  c.GetPen().SetMode(pmXor);
  c.GetPen().SetStyle(psSolid);
  c.GetBrush().SetStyle(bsClear);
  c.Rectangle(A.X, A.Y, B.X, B.Y);
  c.GetPen().SetMode(pmCopy);
  c.GetBrush().SetStyle(bsSolid);
}

void TGeoMap::XorLine(const TPoint& A, const TPoint& B) {
  TCanvas& c = GetCanvas();
  c.GetPen().SetColor(clWhite);
  c.GetPen().SetMode(pmXor);
  c.GetPen().SetStyle(psSolid);
  c.MoveTo(A.X, A.Y);
  c.LineTo(B.X, B.Y);
  c.GetPen().SetMode(pmCopy);
  c.GetBrush().SetStyle(bsSolid);
}

void TGeoMap::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The click position is stored in map image coordinates for every button and in every mode,
  // since the rubber-band events below pass it on. The inherited handler runs last, after the drag
  // state is set.
  const int32_t W = GetWidth(), H = GetHeight();
  const TPoint p{X, Y};
  lastClick_ = ControlToMapImage(p);
  // boxState_ belongs to MouseBox: 0 is idle or cancelled, 1 waits for the press, 2 is dragging, 3
  // is finished. A right press in state 1 cancels; another button fixes the first corner.
  if (boxState_ == 1) {
    if (Button == mbRight) {
      boxState_ = 0;
    } else {
      boxStart_ = boxPrev_ = p;
      boxState_ = 2;
    }
  }
  // The drag starts where the button went down, so the map follows the pointer from the
  // first move on.
  if (Button == mbLeft && (mouseAction_ == mamPan || mouseAction_ == mamPanHoriz || mouseAction_ == mamPanVert ||
                           mouseAction_ == mamZoomDrag)) {
    panStart_ = p;
    panStartTL_ = topLeft_;
    panActive_ = true;
  }
  if (mouseAction_ == mamZoomRect && Button == mbLeft && !zoomDrag_ && X >= 0 && X <= W && Y >= 0 && Y <= H) {
    zoomDrag_ = true;
    zoomAnchor_ = zoomPrev_ = p;
  }
  if (mouseAction_ == mamRubberBand && Button == mbLeft) {
    // With Ctrl held, a running band goes on from this click and the segment already drawn stays
    // on the canvas. A plain left click toggles the band instead: the first starts it, the next
    // erases the current line and ends it.
    if ((Shift & ssCtrl) && band_) {
      if (OnContinueRubberBand) OnContinueRubberBand(this, lastClick_);
      bandStart_ = p;
    } else {
      band_ = !band_;
      if (band_) {
        if (OnBeginRubberBand) OnBeginRubberBand(this, lastClick_);
        bandStart_ = bandEnd_ = p;
      } else {
        XorLine(bandStart_, bandEnd_);
        if (OnEndRubberBand) OnEndRubberBand(this, lastClick_);
      }
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TGeoMap::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  const int32_t W = GetWidth(), H = GetHeight();
  const bool inside = X >= 0 && X <= W && Y >= 0 && Y <= H;
  if (boxState_ == 2) {
    // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when its
    // bounds are reversed, as they would be for a control of zero size.
    TPoint e{std::clamp(X, 1, std::max(1, W)), std::clamp(Y, 1, std::max(1, H))};
    XorRect(boxStart_, boxPrev_);
    XorRect(boxStart_, e);
    boxPrev_ = e;
  }
  switch (mouseAction_) {
    case mamPan:
    case mamPanHoriz:
    case mamPanVert:
      if (Shift & ssLeft) {
        // Offsets are measured from the start of the drag, not from the previous move, so rounding
        // errors don't add up. Dragging 50 pixels right at magnification 2 moves topLeft_.X 25
        // image pixels left of its start. The sum is made in 64 bits so that it can't overflow
        // before Saturate.
        if (panActive_) {
          if (inside) {
            const double m = magnification_;
            if (mouseAction_ != mamPanVert)
              topLeft_.X = Saturate(int64_t(SafeRound((panStart_.X - X) / m)) + panStartTL_.X);
            if (mouseAction_ != mamPanHoriz)
              topLeft_.Y = Saturate(int64_t(SafeRound((panStart_.Y - Y) / m)) + panStartTL_.Y);
            if (confinePan_) PanMapToFillWindow();
            PaintNow();
            if (OnZoomPan) OnZoomPan(this);
          }
        } else {
          // The button is held but no drag is active, so this move becomes the starting point and
          // the map doesn't jump.
          panStart_ = TPoint{X, Y};
          panStartTL_ = topLeft_;
        }
        panActive_ = true;
      } else {
        panActive_ = false;
      }
      break;
    case mamZoomDrag:
      if (Shift & ssLeft) {
        if (panActive_) {
          if (inside && W > 0 && H > 0) {
            const double m = magnification_;
            // c is the image point at the window centre, kept in place while the magnification
            // changes. With W 800, magnification 2 and topLeft_.X 100 it is 300; at magnification
            // 4 the new left edge is 300 - 100 = 200.
            TPoint c{Saturate(int64_t(SafeRound(W / m / 2)) + topLeft_.X),
                     Saturate(int64_t(SafeRound(H / m / 2)) + topLeft_.Y)};
            // Vertical movement dominates: dragging up a quarter of the height gives 1.25, while
            // moving right across the full width adds only 0.05.
            double f = 1.0 - 0.05 * (panStart_.X - X) / W + double(panStart_.Y - Y) / H;
            f = std::max(f, kMinDragZoomFactor);
            magnification_ = ClampMag(m * f);
            // This uses the clamped magnification, so the centre also holds at the zoom limits.
            topLeft_ = TPoint{Saturate(int64_t(c.X) - SafeRound(W / magnification_ / 2)),
                              Saturate(int64_t(c.Y) - SafeRound(H / magnification_ / 2))};
            PaintNow();
            if (OnZoomPan) OnZoomPan(this);
          }
        } else {
          panStart_ = TPoint{X, Y};
          panStartTL_ = topLeft_;
        }
        panActive_ = true;
      } else {
        panActive_ = false;
      }
      break;
    case mamZoomRect:
      if (zoomDrag_) {
        TPoint e{std::clamp(X, 0, W), std::clamp(Y, 0, H)};
        XorRect(zoomAnchor_, zoomPrev_);
        XorRect(zoomAnchor_, e);
        zoomPrev_ = e;
      }
      break;
    case mamRubberBand:
      if (band_) {
        XorLine(bandStart_, bandEnd_);
        XorLine(bandStart_, TPoint{X, Y});
        bandEnd_ = TPoint{X, Y};
      }
      break;
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TGeoMap::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The inherited call can run application code that destroys this control, so the reference is
  // tested before any member is touched.
  TComponentRef<TGeoMap> self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  const int32_t W = GetWidth(), H = GetHeight();
  if (boxState_ == 2) {
    XorRect(boxStart_, boxPrev_);
    if (Button == mbRight) {
      boxState_ = 0;
    } else {
      boxEnd_ = TPoint{X, Y};
      boxState_ = 3;
    }
  }
  if (mouseAction_ == mamZoomRect && zoomDrag_) {
    XorRect(zoomAnchor_, zoomPrev_);
    if (Button == mbLeft && zoomAnchor_.X != zoomPrev_.X && zoomAnchor_.Y != zoomPrev_.Y) {
      TPoint a{std::min(zoomAnchor_.X, X), std::min(zoomAnchor_.Y, Y)};
      TPoint b{std::max(zoomAnchor_.X, X), std::max(zoomAnchor_.Y, Y)};
      TPoint p1 = ControlToMapImage(a), p2 = ControlToMapImage(b);
      // Tested again in image coordinates because dx and dy are divisors below.
      if (p1.X != p2.X && p1.Y != p2.Y) {
        double dx = std::abs(double(p2.X) - p1.X), dy = std::abs(double(p2.Y) - p1.Y);
        // The whole box stays in view, whatever its shape.
        magnification_ = ClampMag(std::min(W / dx, H / dy));
        topLeft_ = TPoint{Saturate(int64_t(p1.X) + SafeRound((dx - W / magnification_) / 2)),
                          Saturate(int64_t(p1.Y) + SafeRound((dy - H / magnification_) / 2))};
        PaintNow();
        if (OnZoomPan) OnZoomPan(this);
      }
    }
    zoomDrag_ = false;
  }
  if (mouseAction_ == mamPan || mouseAction_ == mamPanHoriz || mouseAction_ == mamPanVert ||
      mouseAction_ == mamZoomDrag) {
    ZoomStateOnStack();
    panActive_ = false;
  }
}

bool TGeoMap::MouseBox(int32_t& Left, int32_t& Top, int32_t& Right, int32_t& Bottom) {
  // The shared flag outlives the control, so it can still be read after HandleMessage has
  // destroyed it.
  std::shared_ptr<bool> alive = alive_;
  const TMouseActMode saved = mouseAction_;
  // The normal mouse action is suspended so that the box drag doesn't also pan or zoom; it is
  // restored on leaving the loop.
  mouseAction_ = mamNone;
  boxState_ = 1;
  while (boxState_ == 1 || boxState_ == 2) {
    if (Application->GetTerminated()) {
      boxState_ = 0;
      break;
    }
    Application->HandleMessage();
    if (!*alive) return false;  // the control went away while we waited
  }
  bool done = boxState_ == 3;
  // The corners are ordered here, so the drag may run in any direction. On cancel the four
  // arguments keep their values.
  if (done) {
    Left = std::min(boxStart_.X, boxEnd_.X);
    Right = std::max(boxStart_.X, boxEnd_.X);
    Top = std::min(boxStart_.Y, boxEnd_.Y);
    Bottom = std::max(boxStart_.Y, boxEnd_.Y);
  }
  boxState_ = 0;
  mouseAction_ = saved;
  return done;
}

// MouseBox sees the 0 after the current message has been handled, leaves its loop and returns
// false.
void TGeoMap::MouseBoxAbort() { boxState_ = 0; }

}  // namespace vek
