#pragma once
// Helpers shared by the source files of TChemGraph; not installed.
#include <cstdint>

#include "chem/vek_cstruct.h"

namespace vek::chemgrph_detail {

/// Screen coordinates are kept within this many pixels of the origin: far outside any canvas,
/// and the rounding to 32 bits never overflows (a coordinate of 1e30 from a file).
inline constexpr double kScreenLimit = 1 << 29;

/// round(v * Scale + Offset), clamped to +-kScreenLimit (NaN gives 0).
int32_t ScreenCoord(double v, double Scale, double Offset);

/// Label font size (points) for a scale and a mean bond length: f = round(scale * b / 5);
/// f + 4 when f >= 4, else 8; at most 20.
int32_t LabelFontSize(double Scale, double MeanBond);

/// Result of fitting a structure into an area.
struct Fit {
  double Scale = 1.0;   ///< pixels per structure unit
  double XOffset = 0.0; ///< pixels
  double YOffset = 0.0; ///< pixels
  int32_t FontSize = 8; ///< label font size (points)
};

/// Fits the extents of T into Width x Height pixels around (CentreX, CentreY), the mean bond
/// length limited to MaxBond pixels when MaxBond > 0.
Fit FitStructure(const TCTab& T, double Width, double Height, double CentreX, double CentreY, int32_t MaxBond);

} // namespace vek::chemgrph_detail
