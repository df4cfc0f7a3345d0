#pragma once
// Enumerations, small records, constants and event types shared by all packages.
// Components store these types and act on their ordinals, so the ordinals are fixed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/controls/classes.h"

namespace vek {

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

/// Colours of 3D frames: ordinal 0 uses shadow $808080 and white highlight; every other
/// ordinal the platform's button-shadow and button-highlight system colours.
enum TColorScheme : uint8_t {
  csStandard, ///< shadow $808080, highlight white
  csSystem,   ///< system button shadow and highlight
};

/// Frame styles drawn by DrawFrame; ordinal 0 draws nothing.
enum TFrameStyle : uint8_t {
  fsNone,     ///< no frame
  fsSingle,   ///< one-pixel outline in the line colour
  fsLowered,  ///< sunken 3D frame (shadow top-left, highlight bottom-right)
  fsRaised,   ///< raised 3D frame (highlight top-left, shadow bottom-right)
  fsEtched,   ///< engraved double line
  fsEmbossed, ///< embossed double line
};

/// Decimal separators that number scanners accept.
enum TDecPSep : uint8_t {
  dpsSystem, ///< the platform's current decimal separator
  dpsPoint,  ///< "." only
  dpsComma,  ///< "," only
  dpsEither, ///< "." or ","
};

/// Growth direction of bars and similar indicators.
enum TDirection : uint8_t {
  diUpward,    ///< 0: grows upward from the bottom
  diDownward,  ///< 1: grows downward from the top
  diLeftward,  ///< 2: grows to the left from the right
  diRightward, ///< 3: grows to the right from the left
};

/// How a background image is placed.
enum TBkgFill : uint8_t {
  bfNatural,   ///< natural size at the top-left corner
  bfStretched, ///< stretched to the whole area
  bfTiled,     ///< repeated over the area
};

/// Direction of automatic advancing in grids.
enum TOrientation : uint8_t {
  orDownward,  ///< next row
  orRightward, ///< next column
};

/// Text forms of DegreeToStr. Examples for 47.2625 with one decimal:
/// dtDecDeg "47.3°", dtDegMin "47°15.8'", dtDegMinSec "47°15'45.0\"" (° is byte $B0).
enum TDegreeFormat : uint8_t {
  dtDecDeg,    ///< decimal degrees
  dtDegMin,    ///< degrees and decimal minutes
  dtDegMinSec, ///< degrees, minutes and decimal seconds
};

/// What a left-button drag does in controls that offer mouse actions (ordinals 0..8).
enum TMouseActMode : uint8_t {
  mamNone,        ///< 0: nothing
  mamPan,         ///< 1: pan in both directions
  mamPanHoriz,    ///< 2: pan horizontally only
  mamPanVert,     ///< 3: pan vertically only
  mamRubberBand,  ///< 4: rubber-band line
  mamSelectPoint, ///< 5: reserved for point selection (no built-in action)
  mamZoomRect,    ///< 6: zoom to a dragged rectangle
  mamSelectRect,  ///< 7: reserved for rectangle selection (no built-in action)
  mamZoomDrag,    ///< 8: zoom by dragging
};

// ---------------------------------------------------------------------------------------------
// Records and constants
// ---------------------------------------------------------------------------------------------

/// A rectangle in real coordinates (for geographic areas: Left/Right longitudes, Top/Bottom latitudes).
struct TRectDouble {
  double Left = 0.0;   ///< left edge
  double Top = 0.0;    ///< top edge
  double Right = 0.0;  ///< right edge
  double Bottom = 0.0; ///< bottom edge
};

/// The largest finite double.
inline constexpr double uc_MaxDouble = std::numeric_limits<double>::max();
/// The natural logarithm of 10.
inline constexpr double uc_ln10 = 2.302585092994045684017991454684364208;

/// Counter bumped by long computations (the singular value decomposition bumps it once per
/// pass of each of its outer loops), so a caller can show that work is going on. Atomic,
/// because it is the one piece of shared state of the layer.
extern std::atomic<int64_t> ProcStat;

// ---------------------------------------------------------------------------------------------
// Event types
// ---------------------------------------------------------------------------------------------

/// Progress of a longer operation, Percent in 0..100.
using TOnPercentDoneEvent = std::function<void(TObject* Sender, int32_t Percent)>;
/// Fired by a sort just before it exchanges the rows at display positions Row1 and Row2
/// (1-based), so that a caller can keep data of its own per displayed row in step.
using TBeforeSortExchgEvent = std::function<void(TObject* Sender, int32_t Row1, int32_t Row2)>;

} // namespace vek
