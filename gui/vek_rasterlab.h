#pragma once
// TRasterLab: a text shown like a dot-matrix display. Every dot of a character is a square of
// DotSize pixels, lit dots in ColorDotOn on a raster of unlit dots, DotSpacing pixels of
// ColorLabBakG between them; the text may scroll by a timer. Characters come from a bit font
// (TRDCharMatrix): the built-in 7 x 12 font of the Western code page (BuiltInCharMatrix), or
// one sampled from any platform font.
//
// Scrolling: every ScrollInterval ms the text moves by ScrollIncrement pixels. rdsmRight moves
// it right and, with ScrollLoop, restarts it at minus its length once it has passed the right
// edge; rdsmLeft moves it left and restarts it at the right edge (offset Width - PosX) once it
// has left the control; rdsmDown moves it down and restarts it just above the top (offset
// minus its height) once it has passed the bottom; rdsmUp moves it up and restarts it at the
// bottom edge (offset Height - PosY) once it has left the control. Height here is
// CharHeight * (DotSize + DotSpacing). rdsmOff puts the text back in place.
//
// A sampled glyph without any dot gets the columns 0..0, as the built-in font's; glyphs are
// sampled in black, whatever colour the font has. Fixed-width painting shows CharWidth columns
// and moves the window right where a glyph's dots reach beyond it, so no dot is cut off.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/controls/controls.h"
#include "support/vek_error.h"
#include "support/vek_types.h"

namespace vek {

/// Largest PosX, PosY and ScrollIncrement in pixels (and, negated, the smallest position): the
/// dots are placed in 32-bit pixel arithmetic.
inline constexpr int32_t RasterLabMaxPos = 1 << 20;
/// A scroll offset without ScrollLoop stops at plus or minus this, long after the text has gone.
inline constexpr int32_t RasterLabMaxOffset = 1 << 30;

/// Error of the dot-matrix label ("no timer available").
class EVEKRasterLabError : public EVEKError {
public:
  using EVEKError::EVEKError;
};

/// A bit font: per character code its used columns and its rows of dots.
struct TRDCharMatrix {
  int32_t CharWidth = 0;   ///< widest glyph in dots
  int32_t CharHeight = 0;  ///< number of dot rows in use
  std::array<uint8_t, 256> FirstCol{};  ///< first used column of each glyph
  std::array<uint8_t, 256> LastCol{};   ///< last used column of each glyph
  /// Per glyph and row (0 = top) bit j set when the dot in column j is lit (bit 0 = leftmost).
  std::array<std::array<uint32_t, 32>, 256> Rows{};
};

/// Background style: no raster, raster with an empty column between characters, continuous.
enum TRDBlockMode : uint8_t { rdbmOff, rdbmOn, rdbmRaster };
/// Scrolling by timer.
enum TRDScrollMode : uint8_t { rdsmOff, rdsmLeft, rdsmRight, rdsmDown, rdsmUp };

/// The built-in font: CharWidth 7, CharHeight 12, glyphs for the codes 32..255.
const TRDCharMatrix& BuiltInCharMatrix();

/// Paints character Ch of Font with its top-left dot at (X, Y): DotSize x DotSize squares (a
/// single pixel for DotSize 1) in ColorOn every DotSize + DotSpacing pixels. With FixedWidth
/// CharWidth columns are painted. Returns the width in pixels, (DotSize + DotSpacing) times
/// the columns painted. ColorOff and ColorBakG are left to the caller's background.
int32_t PaintChar(TCanvas& Canvas, const TRDCharMatrix& Font, int32_t X, int32_t Y, char Ch, int32_t DotSize,
                  int32_t DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBakG, bool FixedWidth);
/// Paints Text from (X, Y); in rdbmOn a band of ColorBakG one dot pitch wide and Canvas-high
/// goes before the first character and after every character. Length: the pixels advanced + 1.
void PaintString(TCanvas& Canvas, const TRDCharMatrix& Font, int32_t X, int32_t Y, const std::string& Text,
                 int32_t DotSize, int32_t DotSpacing, TColor ColorOn, TColor ColorOff, TColor ColorBakG,
                 TRDBlockMode BlockMode, bool Proportional, int32_t& Length);

/// The dot-matrix label (a graphic control, opaque). 400 x 68 pixels when created.
class TRasterLab : public TGraphicControl {
public:
  /// Creates the label with the defaults below and the built-in font.
  explicit TRasterLab(TComponent* AOwner);
  ~TRasterLab() override;

  /// Copies FrameStyle, Text, ColorLabBakG, ColorDotOn, ColorScheme and the frame colours from
  /// another TRasterLab, then repaints.
  void Assign(const TPersistent* Source) override;
  /// Lets Dest assign from this label when this is an instance of Dest's class.
  void AssignTo(TPersistent* Dest) const override;

  // Text and font
  /// The text shown ("Text"), Western code page.
  const std::string& GetText() const { return text_; }
  /// Sets Text; recentres with AutoCenter; repaints.
  void SetText(const std::string& Value);
  /// The bit font in use.
  const TRDCharMatrix& GetCharMatrix() const { return matrix_; }
  /// Replaces the bit font and repaints.
  void SetCharMatrix(const TRDCharMatrix& M);
  /// Builds the bit font from Font: the built-in one for the name "default" (any case), else
  /// sampled from the platform font.
  void CreateBitFont(const TFont* Font);
  /// Pixel length of Text: per character (LastCol - FirstCol + 2) dot pitches when
  /// Proportional, else CharWidth + 1.
  int32_t CalcTextBitLength(const std::string& Text) const;

  // Dots
  /// Edge of a dot in pixels (3), 1..32.
  int32_t GetDotSize() const { return dotSize_; }
  /// Sets DotSize (limited to 1..32); re-applies AutoHeight and AutoCenter; repaints.
  void SetDotSize(int32_t Value);
  /// Gap between dots in pixels (1), 0..3.
  int32_t GetDotSpacing() const { return dotSpacing_; }
  /// Sets DotSpacing (limited to 0..3); re-applies AutoHeight and AutoCenter; repaints.
  void SetDotSpacing(int32_t Value);
  /// x of the text's first dot in control pixels (1).
  int32_t GetPosX() const { return posX_; }
  /// Sets PosX (cut to -RasterLabMaxPos..RasterLabMaxPos); repaints.
  void SetPosX(int32_t Value);
  /// y of the text's first dot row in control pixels (1).
  int32_t GetPosY() const { return posY_; }
  /// Sets PosY (cut to -RasterLabMaxPos..RasterLabMaxPos); repaints.
  void SetPosY(int32_t Value);
  /// True when glyphs are as wide as their used columns, false for CharWidth (true).
  bool GetProportional() const { return proportional_; }
  /// Sets Proportional; repaints.
  void SetProportional(bool Value);
  /// Background style (rdbmOn).
  TRDBlockMode GetCharBlockMode() const { return charBlockMode_; }
  /// Sets CharBlockMode; repaints.
  void SetCharBlockMode(TRDBlockMode Value);

  // Colours and frame
  /// Lit dots ($00FF00).
  TColor GetColorDotOn() const { return colorDotOn_; }
  /// Sets ColorDotOn; repaints.
  void SetColorDotOn(TColor Value);
  /// Unlit dots ($404040).
  TColor GetColorDotOff() const { return colorDotOff_; }
  /// Sets ColorDotOff; repaints.
  void SetColorDotOff(TColor Value);
  /// Background between dots (black).
  TColor GetColorLabBakG() const { return colorLabBakG_; }
  /// Sets ColorLabBakG; repaints.
  void SetColorLabBakG(TColor Value);
  /// Frame (fsLowered): 1 a shadow line, 2 and 3 sunken and raised, 4 and 5 double lines.
  TFrameStyle GetFrameStyle() const { return frameStyle_; }
  /// Sets FrameStyle; repaints.
  void SetFrameStyle(TFrameStyle Value);
  /// Frame colours (csStandard: shadow $808080, highlight white; else the system colours).
  TColorScheme GetColorScheme() const { return colorScheme_; }
  /// Sets ColorScheme, derives the frame colours; repaints.
  void SetColorScheme(TColorScheme Value);
  /// Shadow colour of the frame.
  TColor GetColorShadow() const { return colorShadow_; }
  /// Highlight colour of the frame.
  TColor GetColorHighlight() const { return colorHighlight_; }
  /// Dark colour of the frame (black).
  TColor GetColorDark() const { return colorDark_; }

  // Size and placement
  /// True when the height follows the bit font (false).
  bool GetAutoHeight() const { return autoHeight_; }
  /// Sets AutoHeight (on: adjusts the height); repaints.
  void SetAutoHeight(bool Value);
  /// True when PosX centres the text (false).
  bool GetAutoCenter() const { return autoCenter_; }
  /// Sets AutoCenter (on: recentres; off: PosX 1); repaints.
  void SetAutoCenter(bool Value);
  /// Height := frame thickness + CharHeight dot pitches.
  void AdjustAutoHeight();
  /// PosX := (Width - CalcTextBitLength(Text)) div 2 + frame thickness + 1.
  void AdjustAutoCenter();

  // Scrolling
  /// Scrolling by timer (rdsmOff).
  TRDScrollMode GetScrollMode() const { return scrollMode_; }
  /// Sets ScrollMode (every value); starts or stops the timer; rdsmOff puts the text back.
  /// EVEKRasterLabError "no timer available" when the platform refuses a timer.
  void SetScrollMode(TRDScrollMode Value);
  /// Timer interval in ms (100), at least 10.
  int32_t GetScrollInterval() const { return scrollInterval_; }
  /// Sets ScrollInterval (below 10 stored as 10) and restarts the timer.
  void SetScrollInterval(int32_t Value);
  /// Pixels per timer step (1), at least 1.
  int32_t GetScrollIncrement() const { return scrollIncrement_; }
  /// Sets ScrollIncrement (0 stored as 1, negative values as their magnitude, at most
  /// RasterLabMaxPos); restarts the timer.
  void SetScrollIncrement(int32_t Value);
  /// True when the text restarts after it has left the control (true).
  bool GetScrollLoop() const { return scrollLoop_; }
  /// Sets ScrollLoop; always repaints.
  void SetScrollLoop(bool Value);
  /// Horizontal scroll offset in pixels, added to PosX (within +-RasterLabMaxOffset).
  int32_t GetScrollOffsetX() const { return offsetX_; }
  /// Vertical scroll offset in pixels, added to PosY (within +-RasterLabMaxOffset).
  int32_t GetScrollOffsetY() const { return offsetY_; }
  /// Pixel length of the text painted last (PaintString's Length).
  int32_t GetPaintedLength() const { return paintedLength_; }
  /// True while the scroll timer runs.
  bool TimerRunning() const;
  /// Stops the timer and starts it again when ScrollInterval > 0, ScrollMode is not rdsmOff and
  /// scrolling is on. EVEKRasterLabError "no timer available" when refused.
  void UpdateTimer();
  /// One scroll step (what every tick does before OnScrollTimer), then a repaint.
  void ScrollTimerEvent();

  /// Fired after every scroll step.
  TNotifyEvent GetOnScrollTimer() const { return onScrollTimer_; }
  /// Sets OnScrollTimer and restarts the timer.
  void SetOnScrollTimer(TNotifyEvent Value);
  /// Fired when the scrolling text restarts.
  TNotifyEvent OnScrollLoopRestart;

protected:
  void Paint() override;
  void FontChanged() override;
  void WndProc(TMessage& Message) override;

private:
  int32_t Pitch() const { return dotSize_ + dotSpacing_; }
  int32_t FrameThickness() const;
  void PaintFrame(TCanvas& C, int32_t W, int32_t H) const;
  void ReapplyAuto();

  std::string text_ = "Text";
  TRDCharMatrix matrix_;
  int32_t dotSize_ = 3;
  int32_t dotSpacing_ = 1;
  int32_t posX_ = 1, posY_ = 1;
  bool proportional_ = true;
  TRDBlockMode charBlockMode_ = rdbmOn;
  TColor colorDotOn_ = TColor(0x00FF00);
  TColor colorDotOff_ = TColor(0x404040);
  TColor colorLabBakG_ = clBlack;
  TFrameStyle frameStyle_ = fsLowered;
  TColorScheme colorScheme_ = csStandard;
  TColor colorShadow_ = TColor(0x808080);
  TColor colorHighlight_ = clWhite;
  TColor colorDark_ = clBlack;
  bool autoHeight_ = false;
  bool autoCenter_ = false;
  TRDScrollMode scrollMode_ = rdsmOff;
  int32_t scrollInterval_ = 100;
  int32_t scrollIncrement_ = 1;
  bool scrollLoop_ = true;
  bool scrolling_ = false;
  int32_t offsetX_ = 0, offsetY_ = 0;
  int32_t paintedLength_ = 0;
  TNotifyEvent onScrollTimer_;
};

} // namespace vek
