// The smooth stretch: per-axis weights and the two fixed-point passes (see detail/resample.h).
// The passes use SSE2 where the compiler targets it (every x86-64 processor has it) and the
// same integer arithmetic in plain C++ elsewhere, so both give identical pixels.
#include "platform/graphics/detail/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vek::detail {

namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
constexpr int kMidFraction = 7;  // fractional bits kept between the passes: 255 << 7 fits int16

// Covers below this are rounding noise of the interval ends, not overlaps.
constexpr double kNoCover = 1e-9;

// Packs two 16-bit weights as pmaddwd takes them: the first in the low half.
inline int32_t PackPair(int16_t first, int16_t second) {
  return int32_t(uint32_t(uint16_t(first)) | (uint32_t(uint16_t(second)) << 16));
}

// Horizontal pass of one source row: K taps per destination pixel (K even), four 16-bit
// channels per destination pixel with kMidFraction fractional bits.
template <int K>
void HorizontalPass(const uint32_t* srow, const int32_t* index, const int32_t* pairs, int32_t k, int32_t width,
                    uint16_t* mid) {
  const int32_t taps = K > 0 ? K : k;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i round = _mm_set1_epi32(1 << (kMidFraction - 1));
  for (int32_t i = 0; i < width; ++i, index += taps, pairs += taps / 2) {
    __m128i acc = round;
    for (int32_t t = 0; t < taps; t += 2) {
      __m128i a = _mm_cvtsi32_si128(int(srow[index[t]]));
      __m128i b = _mm_cvtsi32_si128(int(srow[index[t + 1]]));
      __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(ab, _mm_set1_epi32(pairs[t / 2])));
    }
    acc = _mm_srai_epi32(acc, kWeightBits - kMidFraction);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(mid + 4 * size_t(i)), _mm_packs_epi32(acc, acc));
  }
#else
  for (int32_t i = 0; i < width; ++i, index += taps, pairs += taps / 2) {
    int32_t acc[4] = {0, 0, 0, 0};
    for (int32_t t = 0; t < taps; ++t) {
      uint32_t p = srow[index[t]];
      int32_t w = int16_t(uint32_t(pairs[t / 2]) >> ((t & 1) * 16));
      for (int c = 0; c < 4; ++c) acc[c] += int32_t((p >> (8 * c)) & 0xFF) * w;
    }
    for (int c = 0; c < 4; ++c)
      mid[4 * size_t(i) + size_t(c)] =
          uint16_t((acc[c] + (1 << (kMidFraction - 1))) >> (kWeightBits - kMidFraction));
  }
#endif
}

// Vertical pass: out = sum of rows[t] * weights[t] (n even), pixel words masked to 24 bits.
// `channels` is a multiple of 8 (two pixels); out has channels / 4 words.
void VerticalPass(const uint16_t* const* rows, const int32_t* pairs, int32_t n, size_t channels, uint32_t* out) {
  constexpr int shift = kWeightBits + kMidFraction;
#if defined(__SSE2__)
  const __m128i round = _mm_set1_epi32(1 << (shift - 1));
  const __m128i zero = _mm_setzero_si128();
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  for (size_t j = 0; j < channels; j += 8) {
    __m128i lo = round, hi = round;
    for (int32_t t = 0; t < n; t += 2) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + j));
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + j));
      __m128i w = _mm_set1_epi32(pairs[t / 2]);
      lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
      hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
    }
    __m128i v = _mm_packs_epi32(_mm_srai_epi32(lo, shift), _mm_srai_epi32(hi, shift));
    v = _mm_and_si128(_mm_packus_epi16(v, zero), mask);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j / 4), v);
  }
#else
  for (size_t j = 0; j < channels; j += 4) {
    uint32_t px = 0;
    for (int c = 0; c < 3; ++c) {
      int32_t acc = 1 << (shift - 1);
      for (int32_t t = 0; t < n; ++t)
        acc += int32_t(rows[t][j + size_t(c)]) * int16_t(uint32_t(pairs[t / 2]) >> ((t & 1) * 16));
      px |= uint32_t(std::clamp(acc >> shift, 0, 255)) << (8 * c);
    }
    out[j / 4] = px;
  }
#endif
}

} // namespace

ResampleAxis MakeResampleAxis(int32_t dstLen, int32_t srcStart, int32_t srcLen, int32_t srcLimit, int32_t from,
                              int32_t to, bool mirror) {
  ResampleAxis axis;
  const double scale = double(srcLen) / dstLen;
  std::vector<std::vector<std::pair<int32_t, double>>> all;
  all.reserve(size_t(std::max(0, to - from)));
  for (int32_t t = from; t < to; ++t) {
    int32_t i = mirror ? dstLen - 1 - t : t;
    std::vector<std::pair<int32_t, double>> w;
    if (scale > 1.0) {
      // Area average: every source pixel the destination pixel covers, by the part it covers.
      double a = srcStart + i * scale, b = a + scale;
      for (int32_t j = int32_t(std::floor(a)); j < int32_t(std::ceil(b)); ++j) {
        double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
        if (cover > kNoCover) w.push_back({j, cover});
      }
    } else {
      // Bilinear between the two source pixel centres around the destination centre.
      double c = srcStart + (i + 0.5) * scale - 0.5;
      int32_t j0 = int32_t(std::floor(c));
      double f = c - j0;
      w.push_back({j0, 1 - f});
      w.push_back({j0 + 1, f});
    }
    double total = 0;
    for (auto& e : w) {
      e.first = std::clamp(e.first, 0, srcLimit - 1);
      total += e.second;
    }
    for (auto& e : w) e.second /= total;
    axis.Count = std::max(axis.Count, int32_t(w.size()));
    all.push_back(std::move(w));
  }
  axis.Count += axis.Count & 1;  // the passes take taps in pairs
  axis.Index.reserve(all.size() * size_t(axis.Count));
  axis.Weight.reserve(all.size() * size_t(axis.Count));
  for (const auto& w : all) {
    // Rounded weights, the rounding error given to the heaviest tap so that they sum to one.
    int32_t sum = 0;
    size_t heaviest = 0;
    size_t base = axis.Weight.size();
    for (size_t k = 0; k < w.size(); ++k) {
      int32_t v = int32_t(std::lround(w[k].second * kOne));
      sum += v;
      if (w[k].second > w[heaviest].second) heaviest = k;
      axis.Index.push_back(w[k].first);
      axis.Weight.push_back(int16_t(v));
    }
    axis.Weight[base + heaviest] = int16_t(axis.Weight[base + heaviest] + (kOne - sum));
    for (size_t k = w.size(); k < size_t(axis.Count); ++k) {
      axis.Index.push_back(w.back().first);
      axis.Weight.push_back(0);
    }
  }
  return axis;
}

SmoothScaler::SmoothScaler(const uint32_t* src, size_t stride, ResampleAxis ax, ResampleAxis ay)
    : src_(src), stride_(stride), ax_(std::move(ax)), ay_(std::move(ay)) {
  width_ = ax_.Count ? int32_t(ax_.Index.size() / size_t(ax_.Count)) : 0;
  midStride_ = (size_t(width_) + 1) / 2 * 8;
  size_t slots = size_t(ay_.Count) + 1;
  ring_.assign(slots * midStride_, 0);
  ringRow_.assign(slots, -1);
  pairWeights_.reserve(ax_.Weight.size() / 2);
  for (size_t k = 0; k + 1 < ax_.Weight.size(); k += 2) pairWeights_.push_back(PackPair(ax_.Weight[k], ax_.Weight[k + 1]));
}

const uint16_t* SmoothScaler::MidRow(int32_t srcRow, const int32_t* keep, int32_t keepCount) {
  size_t victim = ringRow_.size();
  for (size_t s = 0; s < ringRow_.size(); ++s) {
    if (ringRow_[s] == srcRow) return ring_.data() + s * midStride_;
    if (victim == ringRow_.size() && std::find(keep, keep + keepCount, ringRow_[s]) == keep + keepCount) victim = s;
  }
  // There are more slots than taps, so one slot always holds a row this destination row does not use.
  uint16_t* mid = ring_.data() + victim * midStride_;
  const uint32_t* srow = src_ + size_t(srcRow) * stride_;
  switch (ax_.Count) {
    case 2: HorizontalPass<2>(srow, ax_.Index.data(), pairWeights_.data(), 2, width_, mid); break;
    case 4: HorizontalPass<4>(srow, ax_.Index.data(), pairWeights_.data(), 4, width_, mid); break;
    default: HorizontalPass<0>(srow, ax_.Index.data(), pairWeights_.data(), ax_.Count, width_, mid); break;
  }
  ringRow_[victim] = srcRow;
  return mid;
}

void SmoothScaler::Row(int32_t i, uint32_t* out) {
  const int32_t* index = ay_.Index.data() + size_t(i) * size_t(ay_.Count);
  const int16_t* weight = ay_.Weight.data() + size_t(i) * size_t(ay_.Count);
  // Only the rows that weigh something, padded to pairs with a weightless copy.
  used_.clear();
  std::vector<int16_t>& w = usedWeight_;
  w.clear();
  for (int32_t t = 0; t < ay_.Count; ++t)
    if (weight[t] != 0) {
      used_.push_back(index[t]);
      w.push_back(weight[t]);
    }
  if (used_.empty()) {  // cannot happen with weights summing to one; keep the row defined
    used_.push_back(index[0]);
    w.push_back(0);
  }
  if (used_.size() & 1) {
    used_.push_back(used_.back());
    w.push_back(0);
  }
  int32_t n = int32_t(used_.size());
  rows_.resize(size_t(n));
  pairs_.resize(size_t(n / 2));
  for (int32_t t = 0; t < n; ++t) rows_[size_t(t)] = MidRow(used_[size_t(t)], used_.data(), n);
  for (int32_t t = 0; t < n; t += 2) pairs_[size_t(t / 2)] = PackPair(w[size_t(t)], w[size_t(t + 1)]);
  VerticalPass(rows_.data(), pairs_.data(), n, midStride_, out);
}

} // namespace vek::detail
