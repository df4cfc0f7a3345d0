#pragma once
// Internal: the smooth (averaging) stretch of the block copies. Separable: each source row
// that a destination row needs is resampled horizontally once into a small ring of 16-bit
// rows, then the destination row is a weighted sum of a few of those rows.
//
// Down-scaling averages the covered area of each destination pixel exactly (box over box);
// enlarging interpolates between the two nearest source pixels (bilinear, pixel centres at
// +0.5). Weights are 14-bit fixed point summing to 1 << 14; the horizontal result keeps 7
// fractional bits, so every output channel is within one level of the exact average (for
// shrinks up to a few hundred to one; beyond, single weights drop below the 14-bit step).
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/detail/codecs.h"

namespace vek::detail {

/// The weights of one axis: destination index i takes the Count source pixels Start[i] ..
/// Start[i] + Count - 1 with weights Weight[i * Count ..] summing to 1 << 14 (taps clamped to
/// the source, so the window lies inside it whenever the source has Count pixels or more).
struct ResampleAxis {
  int32_t Count = 0;           // taps per destination index, even
  int32_t SourceLength = 0;    // pixels of the source along this axis
  std::vector<int32_t> Start;  // first source pixel per destination index
  std::vector<int16_t> Weight; // Count entries per destination index
  /// Source pixel of tap t of destination index i (clamped to the source).
  int32_t Index(size_t i, int32_t t) const { return std::min(Start[i] + t, SourceLength - 1); }
};

/// Weights for destination indices from..to-1 of a destination extent dstLen mapped onto the
/// source extent srcStart..srcStart+srcLen (in a source of srcLimit pixels). mirror runs the
/// destination backwards (destination index i takes dstLen - 1 - i).
ResampleAxis MakeResampleAxis(int32_t dstLen, int32_t srcStart, int32_t srcLen, int32_t srcLimit, int32_t from,
                              int32_t to, bool mirror);

/// Produces the destination rows of a smooth stretch one at a time, in any order (rows close
/// together share their horizontal passes).
class SmoothScaler {
public:
  /// Reads the source bitmap's rows (any format) as the axes ask for them.
  SmoothScaler(const TBitmap& src, ResampleAxis ax, ResampleAxis ay);
  /// Destination row i (index into ay) as pixel words 0x00RRGGBB into out, which must hold
  /// Width() rounded up to an even number of words.
  void Row(int32_t i, uint32_t* out);
  /// Number of destination columns (pixel words that Row writes).
  int32_t Width() const { return width_; }

private:
  const uint16_t* MidRow(int32_t srcRow, const int32_t* keep, int32_t keepCount);
  void RowAccumulated(int32_t i, uint32_t* out);
  ResampleAxis ax_, ay_;
  WordRows src_;
  int32_t width_;
  size_t midStride_;                 // uint16 per ring row (4 channels per pixel, padded)
  std::vector<uint16_t> ring_;       // horizontally resampled source rows (at most 17)
  std::vector<int32_t> ringRow_;     // source row held by each ring slot (-1 = none)
  std::vector<int32_t> pairWeights_; // horizontal weights as packed 16-bit pairs
  std::vector<int32_t> index_;       // horizontal taps as source pixel indices (generic path)
  // Scratch of Row, kept to avoid allocations per row.
  std::vector<int32_t> used_;
  std::vector<int16_t> usedWeight_;
  std::vector<const uint16_t*> rows_;
  std::vector<int32_t> pairs_;
  std::vector<int32_t> acc_;  // sums of RowAccumulated
};

} // namespace vek::detail
