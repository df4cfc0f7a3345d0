#pragma once
// TThumbnails: numbered slides Min..Max in a grid that scrolls vertically. The control holds
// no images: for every slide it draws it asks the application through OnImageRequest how to
// show the slide, and the handler may fill the image buffer it is handed (or point the buffer
// variable at a bitmap of its own); the control stretches the picture into the slide's image
// square keeping its aspect. Slides can be selected, a focus frame follows the mouse and
// clicks report the slide number.
//
// Geometry (control pixels): pitch P = SlideSize + SlideDistance + 2 * SlideMargin; columns =
// (Width + SlideDistance - 20) div P, at least 1. The slide in column col and row row (both
// 1-based) is trunc(FirstThumbIx) + (row - 1) * columns + col - 1, with its upper left corner
// at ((col - 1) * P + 10, (row - 1) * P + SlideDistance - Round(frac(FirstThumbIx) * P) + 10)
// and its lower right corner SlideSize + 2 * SlideMargin further on. A 10-pixel band at each
// edge is kept free. FirstThumbIx scrolls by fractions of a row: 7 + 1/3 with 3 columns shows
// slide 7 first, a third of a pitch scrolled up.
//
// Painting asks for the slides column by column, each column from the top, for every slide of
// the rows that can be seen (Height div P + 2 rows, so a row scrolled half out at the top
// still leaves the bottom covered).
//
// The image buffer: before the requests the control makes one empty bitmap and passes the
// variable that points to it; a handler may draw into it (setting its size) or let the variable
// point to a bitmap it owns, which then stays the buffer for the following requests of the same
// paint. The control frees only its own bitmap and never one a handler left in the variable.
// AntiAlias picks the averaging stretch (smooth when shrinking photographs) instead of the
// nearest-pixel one.
//
// Selection (TBitFld, bit i - Min for slide i; Max - Min + 1 bits, none when Max < Min): a
// click on no slide changes nothing. ssmSingle: a click selects that slide only. ssmMultiple,
// with the usual rules: a click selects that slide only and makes it the anchor; Ctrl+click
// toggles it and makes it the anchor; Shift+click selects the range from the anchor to it
// (only that range); Ctrl+Shift+click adds the range. ssmDisabled: clicks select nothing.
// Every click on the control then fires OnImageClick with the slide (0 for none).
//
// The focus frame of the slide under the mouse is drawn straight onto the control as the mouse
// moves and kept by later paints; scrolling under a resting pointer moves it to the slide now
// under the pointer, and it goes when the mouse leaves the control. The frame it leaves is
// drawn over in the slide's face colour; one thick enough to reach into the image or the card
// (FocusLinewidth + 1 >= SlideMargin) is taken away by a paint instead.
//
// Limits: slide numbers lie within -ThumbMaxSlideNumber .. ThumbMaxSlideNumber and a range
// holds at most ThumbMaxSlides slides (Max - Min + 1), so that slide numbers plus a screenful
// of rows and columns, Min - 1 ("none selected") and the distance between two slides stay
// within 32-bit integers, and the selection (one bit per slide) stays small. SetMin and SetMax
// clamp a value into the number limits; when the range would then hold more than
// ThumbMaxSlides slides, the other bound moves (SetMax(20000010) with Min 1 gives
// Min = 20000010 - ThumbMaxSlides + 1), so a range within the limits is reached whichever bound
// is written first. Only where Max would fall below 1 does Min yield instead (SetMin(INT32_MIN)
// with Max 100 gives Min = 100 - ThumbMaxSlides + 1). Min above Max is an empty range: no
// slide is drawn, found or selected. SlideSize is at most ThumbMaxSlideSize pixels, however wide the control.
#include <cstdint>
#include <functional>

#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "support/vek_bitfld.h"
#include "support/vek_types.h"

namespace vek {

/// Largest slide number (and, negated, the smallest) that Min and Max take.
inline constexpr int32_t ThumbMaxSlideNumber = 1000000000;
/// Most slides of a range, Max - Min + 1 (the selection holds one bit per slide: 2 MiB).
inline constexpr int32_t ThumbMaxSlides = 1 << 24;
/// Largest SlideSize in pixels, whatever the width.
inline constexpr int32_t ThumbMaxSlideSize = 1000000;

/// How a slide is shown (set by OnImageRequest).
enum TImageRequestProcessing : uint8_t {
  irpShowEmpty,     ///< the slide with a white card and its number
  irpShowSlide,     ///< the slide with the image buffer stretched into it
  irpShowFrameOnly, ///< the slide face and frame only
  irpShowNothing,   ///< nothing (the background shows)
};

/// How clicks select slides.
enum TSlideSelectMode : uint8_t {
  ssmDisabled, ///< clicks select nothing
  ssmSingle,   ///< a click selects one slide
  ssmMultiple, ///< clicks with Ctrl and Shift select several slides
};

/// OnImageRequest: (Sender, ThumbID, HowToProcess (irpShowEmpty), MarkIt (-1: no mark, else a
/// DrawMarkOnCanvas marker drawn at the slide's upper left), ImgBuffer).
using TImageRequestEvent = std::function<void(TObject* Sender, int32_t ThumbID,
                                              TImageRequestProcessing& HowToProcess, int32_t& MarkIt,
                                              TBitmap*& ImgBuffer)>;
/// OnImageClick, OnImageDblClick: (Sender, X, Y, ThumbID) in control pixels; ThumbID 0: none.
using TImageClickEvent = std::function<void(TObject* Sender, int32_t X, int32_t Y, int32_t ThumbID)>;
/// OnSlideRendered: (Sender, Canvas of the picture being composed, X, Y of the slide's upper
/// left corner on it, ThumbID); draw extras over the slide.
using TSlideRenderedEvent =
    std::function<void(TObject* Sender, TCanvas& Canvas, int32_t X, int32_t Y, int32_t ThumbID)>;

/// The slide grid (a graphic control: mouse only, no keys). 260 x 400 pixels when created.
/// Setters store a changed value and repaint at once.
class TThumbnails : public TGraphicControl {
public:
  /// Creates the grid with the defaults below.
  explicit TThumbnails(TComponent* AOwner);

  /// Copies the frame styles, background and scheme colours, geometry, range, event handlers,
  /// AntiAlias, cover, selected and focus colours, FocusedSlide and FocusLinewidth of another
  /// TThumbnails, then repaints; anything else goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this grid when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Range and scrolling
  /// First slide number (1).
  int32_t GetMin() const { return min_; }
  /// Sets Min (clamped to the limits above; Max may move, see there); the selection is resized
  /// to Max - Min + 1 bits.
  void SetMin(int32_t Value);
  /// Last slide number (100).
  int32_t GetMax() const { return max_; }
  /// Sets Max (below 1 stored as 1, then clamped to the limits above; Min may move, see
  /// there); the selection is resized to Max - Min + 1 bits.
  void SetMax(int32_t Value);
  /// The slide shown first plus the scroll offset as a fraction of a row (1.0).
  double GetFirstThumbIx() const { return firstThumbIx_; }
  /// Scrolls: Value is clamped to [Min, Max] and turned into the first slide of its row plus
  /// its place within the row as a fraction of a row (see the header). NaN is ignored.
  void SetFirstThumbIx(double Value);
  /// Columns that fit into the current width.
  int32_t GetColumns() const;
  /// Rows a paint draws (Height div pitch + 2).
  int32_t GetRows() const;

  // Geometry
  /// Edge of the square image area in pixels (120), 50 .. Width (at most ThumbMaxSlideSize).
  int32_t GetSlideSize() const { return slideSize_; }
  /// Sets SlideSize (below 50 stored as 50, above Width or ThumbMaxSlideSize as the smaller).
  void SetSlideSize(int32_t Value);
  /// Gap between slides in pixels (2), 0..100.
  int32_t GetSlideDistance() const { return slideDistance_; }
  /// Sets SlideDistance (clamped to 0..100).
  void SetSlideDistance(int32_t Value);
  /// Border between the slide's edge and its image area in pixels (7), 0..100.
  int32_t GetSlideMargin() const { return slideMargin_; }
  /// Sets SlideMargin (clamped to 0..100).
  void SetSlideMargin(int32_t Value);
  /// Slide under (X, Y) in control pixels; 0 when there is none.
  int32_t CalcSlideIndex(int32_t X, int32_t Y) const;
  /// Upper left corner of slide Index in control pixels (also for slides scrolled out; a
  /// corner beyond the 32-bit range is cut to it).
  void CalcSlidePos(int32_t Index, int32_t& X, int32_t& Y) const;

  // Selection and focus
  /// How clicks select (ssmSingle).
  TSlideSelectMode GetSlideSelectMode() const { return slideSelectMode_; }
  /// Sets SlideSelectMode; a change clears the selection.
  void SetSlideSelectMode(TSlideSelectMode Value);
  /// True when slide i is selected (false outside Min..Max).
  bool GetSelectedSlide(int32_t i) const { return i >= min_ && i <= max_ && selection_.GetBit(i - min_); }
  /// Selects or deselects slide i (ignored outside Min..Max) and repaints.
  void SetSelectedSlide(int32_t i, bool b);
  /// Deselects every slide and repaints.
  void ResetAllSelections();
  /// The lowest selected slide; Min - 1 when none is selected.
  int32_t FirstSelectedSlide() const { return selection_.FirstTrueBit() + min_; }
  /// Number of selected slides.
  int32_t NumSlidesSelected() const { return selection_.CountTrueBits(); }
  /// Thickness of the focus frame in pixels (1), 0..10; 0 turns the hover focus off.
  int32_t GetFocusLinewidth() const { return focusLinewidth_; }
  /// Sets FocusLinewidth (clamped to 0..10).
  void SetFocusLinewidth(int32_t Value);
  /// The slide under the mouse (0: none).
  int32_t GetFocusedSlide() const { return focusedSlide_; }

  // Look
  /// Background (clBtnFace).
  TColor GetColorBackGnd() const { return colorBackGnd_; }
  /// Sets ColorBackGnd.
  void SetColorBackGnd(TColor Value);
  /// Face of a slide ($C0C0C0).
  TColor GetColorCover() const { return colorCover_; }
  /// Sets ColorCover.
  void SetColorCover(TColor Value);
  /// Face of a selected slide (clNavy).
  TColor GetColorSelected() const { return colorSelected_; }
  /// Sets ColorSelected.
  void SetColorSelected(TColor Value);
  /// Colour of the focus frame (clBlue).
  TColor GetColorFocus() const { return colorFocus_; }
  /// Sets ColorFocus.
  void SetColorFocus(TColor Value);
  /// Pen of the mark symbols (clBlack).
  TColor GetColorMark() const { return colorMark_; }
  /// Sets ColorMark.
  void SetColorMark(TColor Value);
  /// Colour scheme of the 3D frames (csStandard); kept with its shadow and highlight colours
  /// for copies, while the frames are drawn in the fixed grey shades.
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme.
  void SetColorScheme(TColorScheme Value);
  /// Shadow colour of the scheme ($808080 or clBtnShadow).
  TColor GetSchemeShadow() const { return schemeShadow_; }
  /// Highlight colour of the scheme (white or clBtnHighlight).
  TColor GetSchemeHighlight() const { return schemeHighlight_; }
  /// Frame of the control (fsLowered).
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle (values above fsEmbossed are ignored).
  void SetFrameStyle(TFrameStyle Value);
  /// Frame of each slide (fsRaised).
  TFrameStyle GetOuterFrameStyle() const { return outerFrameStyle_; }
  /// Sets OuterFrameStyle.
  void SetOuterFrameStyle(TFrameStyle Value);
  /// Frame of each image (fsLowered).
  TFrameStyle GetInnerFrameStyle() const { return innerFrameStyle_; }
  /// Sets InnerFrameStyle.
  void SetInnerFrameStyle(TFrameStyle Value);
  /// True when images are stretched by averaging (smooth) instead of nearest pixels (false).
  bool GetAntiAlias() const { return antiAlias_; }
  /// Sets AntiAlias.
  void SetAntiAlias(bool Value);

  // Events
  /// Asked for every slide a paint draws.
  TImageRequestEvent OnImageRequest;
  /// A click (left button up) with the slide under the pointer.
  TImageClickEvent OnImageClick;
  /// A double click with the slide under the pointer.
  TImageClickEvent OnImageDblClick;
  /// After each slide is composed, to draw over it.
  TSlideRenderedEvent OnSlideRendered;
  /// The slide under the mouse changed.
  TNotifyEvent OnFocusChange;
  /// Before the first OnImageRequest of a paint.
  TNotifyEvent OnFirstImageRequest;
  /// After the last OnImageRequest of a paint.
  TNotifyEvent OnLastImageRequest;

protected:
  void Paint() override;
  void Resize() override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void MouseLeave() override;

private:
  int32_t Pitch() const { return slideSize_ + slideDistance_ + 2 * slideMargin_; }
  int32_t ColumnsFor(int32_t Width) const;
  void ResizeSelection();
  bool SnapColumns();
  void DrawFocus(TCanvas& Canvas, int32_t Slide, TColor Color) const;
  void RestoreFocus(int32_t Slide);
  void SelectByClick(int32_t Id, TShiftState Shift);

  int32_t min_ = 1;
  int32_t max_ = 100;
  int32_t slideSize_ = 120;
  int32_t slideDistance_ = 2;
  int32_t slideMargin_ = 7;
  TSlideSelectMode slideSelectMode_ = ssmSingle;
  int32_t focusLinewidth_ = 1;
  int32_t focusedSlide_ = 0;
  TColor colorBackGnd_ = clBtnFace;
  TColor colorCover_ = TColor(0xC0C0C0);
  TColor colorSelected_ = clNavy;
  TColor colorFocus_ = clBlue;
  TColor colorMark_ = clBlack;
  TColorScheme colorScheme_ = csStandard;
  TColor schemeShadow_ = TColor(0x808080);
  TColor schemeHighlight_ = clWhite;
  TFrameStyle frameStyle_ = fsLowered;
  TFrameStyle outerFrameStyle_ = fsRaised;
  TFrameStyle innerFrameStyle_ = fsLowered;
  bool antiAlias_ = false;
  TBitFld selection_{100};
  int32_t columns_ = 2;
  double firstThumbIx_ = 1.0;
  int32_t lastClicked_ = 0;  // the slide of the last single-mode click
  int32_t anchor_ = 0;       // where a Shift+click range starts in multiple mode
  bool painting_ = false;
  bool mouseInside_ = false;
  TPoint lastMouse_{-1, -1};
};

} // namespace vek
