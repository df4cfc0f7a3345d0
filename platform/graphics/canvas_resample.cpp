// The smooth stretch: per-axis weights and the two fixed-point passes (see detail/resample.h).
// The passes use SSE2 where the compiler targets it (every x86-64 processor has it) and the
// same integer arithmetic in plain C++ elsewhere, so both give identical pixels.
#include "platform/graphics/detail/resample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/graphics/detail/raster.h"  // SSE2/AVX2 headers and the processor check

namespace vek::detail {

namespace {

constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
constexpr int kMidFraction = 7;  // fractional bits kept between the passes: 255 << 7 fits int16

// Destination rows of more source rows than this add them up one by one instead of keeping
// them all: a strong vertical shrink (a thumbnail of a tall picture) would need that many.
constexpr int32_t kMaxRingTaps = 16;

// Covers below this are rounding noise of the interval ends, not overlaps.
constexpr double kNoCover = 1e-9;

// Packs two 16-bit weights as pmaddwd takes them: the first in the low half.
inline int32_t PackPair(int16_t first, int16_t second) {
  return int32_t(uint32_t(uint16_t(first)) | (uint32_t(uint16_t(second)) << 16));
}

#if defined(__SSE2__)
// Two neighbouring source pixels a, b (the low 8 bytes of x) as 16-bit lanes a0 b0 a1 b1 a2 b2 a3 b3.
inline __m128i Interleave(__m128i x) {
  return _mm_unpacklo_epi8(_mm_unpacklo_epi8(x, _mm_srli_si128(x, 4)), _mm_setzero_si128());
}

// One destination pixel of the horizontal pass: 32-bit sums of its four channels.
template <int K>
inline __m128i HorizontalSum(const uint32_t* s, const int32_t* pairs) {
  if constexpr (K == 2) {
    return _mm_madd_epi16(Interleave(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))), _mm_set1_epi32(pairs[0]));
  } else if constexpr (K == 4) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return _mm_add_epi32(_mm_madd_epi16(Interleave(x), _mm_set1_epi32(pairs[0])),
                         _mm_madd_epi16(Interleave(_mm_srli_si128(x, 8)), _mm_set1_epi32(pairs[1])));
  }
}

inline __m128i Narrow(__m128i acc0, __m128i acc1) {
  const __m128i round = _mm_set1_epi32(1 << (kWeightBits - kMidFraction - 1));
  return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(acc0, round), kWeightBits - kMidFraction),
                         _mm_srai_epi32(_mm_add_epi32(acc1, round), kWeightBits - kMidFraction));
}

// Horizontal pass with K-tap windows that lie inside the row: one load per destination pixel,
// two destination pixels per store.
template <int K>
void HorizontalWindow(const uint32_t* srow, const int32_t* start, const int32_t* pairs, int32_t width, uint16_t* mid) {
  int32_t i = 0;
  for (; i + 2 <= width; i += 2) {
    __m128i a = HorizontalSum<K>(srow + start[i], pairs + size_t(i) * (K / 2));
    __m128i b = HorizontalSum<K>(srow + start[i + 1], pairs + size_t(i + 1) * (K / 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(mid + 4 * size_t(i)), Narrow(a, b));
  }
  if (i < width) {
    __m128i a = HorizontalSum<K>(srow + start[i], pairs + size_t(i) * (K / 2));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(mid + 4 * size_t(i)), Narrow(a, a));
  }
}
#endif

#if defined(VEK_HAVE_AVX2_FILL)
// The horizontal pass with 32-byte registers: two destination pixels per register (one per
// 128-bit lane), their windows spread to 16-bit lanes by one byte shuffle each, four pixels a store.
template <int K>
__attribute__((target("avx2"))) inline __m256i HorizontalSumTwo(const uint32_t* srow, const int32_t* start,
                                                                 const int32_t* pairs, int32_t i) {
  const __m256i spreadAB = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                            0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  if constexpr (K == 2) {
    __m256i x = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(srow + start[i]))),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(srow + start[i + 1])), 1);
    __m256i w = _mm256_permutevar8x32_epi32(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + i))),
        _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
    return _mm256_madd_epi16(_mm256_shuffle_epi8(x, spreadAB), w);
  } else {
    const __m256i spreadCD = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                              8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    __m256i x = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + start[i]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + start[i + 1])), 1);
    __m256i p = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs + 2 * size_t(i))));
    __m256i wAB = _mm256_permutevar8x32_epi32(p, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
    __m256i wCD = _mm256_permutevar8x32_epi32(p, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
    return _mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(x, spreadAB), wAB),
                            _mm256_madd_epi16(_mm256_shuffle_epi8(x, spreadCD), wCD));
  }
}

template <int K>
__attribute__((target("avx2"))) int32_t HorizontalWindowAvx2(const uint32_t* srow, const int32_t* start,
                                                             const int32_t* pairs, int32_t width, uint16_t* mid) {
  const __m256i round = _mm256_set1_epi32(1 << (kWeightBits - kMidFraction - 1));
  int32_t i = 0;
  for (; i + 4 <= width; i += 4) {
    __m256i a = _mm256_add_epi32(HorizontalSumTwo<K>(srow, start, pairs, i), round);      // pixels i, i + 1
    __m256i b = _mm256_add_epi32(HorizontalSumTwo<K>(srow, start, pairs, i + 2), round);  // i + 2, i + 3
    __m256i v = _mm256_packs_epi32(_mm256_srai_epi32(a, kWeightBits - kMidFraction),
                                   _mm256_srai_epi32(b, kWeightBits - kMidFraction));
    // Lanes hold (i, i + 2) and (i + 1, i + 3): put the four pixels in order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mid + 4 * size_t(i)), _mm256_permute4x64_epi64(v, 0xD8));
  }
  return i;
}
#endif

// Horizontal pass, any tap count: taps read one by one through their (clamped) indices.
void HorizontalAny(const uint32_t* srow, const int32_t* index, const int32_t* pairs, int32_t k, int32_t width,
                   uint16_t* mid) {
  for (int32_t i = 0; i < width; ++i, index += k, pairs += k / 2) {
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (int32_t t = 0; t < k; t += 2) {
      __m128i ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(srow[index[t]])), _mm_cvtsi32_si128(int(srow[index[t + 1]])));
      acc = _mm_add_epi32(acc, _mm_madd_epi16(Interleave(ab), _mm_set1_epi32(pairs[t / 2])));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(mid + 4 * size_t(i)), Narrow(acc, acc));
#else
    int32_t acc[4] = {0, 0, 0, 0};
    for (int32_t t = 0; t < k; ++t) {
      uint32_t p = srow[index[t]];
      int32_t w = int16_t(uint32_t(pairs[t / 2]) >> ((t & 1) * 16));
      for (int c = 0; c < 4; ++c) acc[c] += int32_t((p >> (8 * c)) & 0xFF) * w;
    }
    for (int c = 0; c < 4; ++c)
      mid[4 * size_t(i) + size_t(c)] =
          uint16_t((acc[c] + (1 << (kWeightBits - kMidFraction - 1))) >> (kWeightBits - kMidFraction));
#endif
  }
}

constexpr int kVerticalShift = kWeightBits + kMidFraction;

#if defined(__SSE2__)
// Vertical pass over 8 channels (two pixels) from column j of n rows.
template <int N>
inline __m128i VerticalTwo(const uint16_t* const* rows, const int32_t* pairs, int32_t n, size_t j) {
  const int32_t count = N > 0 ? N : n;
  __m128i lo = _mm_set1_epi32(1 << (kVerticalShift - 1)), hi = lo;
  for (int32_t t = 0; t < count; t += 2) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + j));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + j));
    __m128i w = _mm_set1_epi32(pairs[t / 2]);
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
  }
  __m128i v = _mm_packs_epi32(_mm_srai_epi32(lo, kVerticalShift), _mm_srai_epi32(hi, kVerticalShift));
  return _mm_and_si128(_mm_packus_epi16(v, _mm_setzero_si128()), _mm_set1_epi32(0x00FFFFFF));
}

template <int N>
void VerticalSse2(const uint16_t* const* rowsIn, const int32_t* pairsIn, int32_t n, size_t from, size_t channels,
                  uint32_t* out) {
  // Local copies: the stores below may alias anything, which would reload these every step.
  const uint16_t* rows[N > 0 ? N : 1];
  int32_t pairs[N > 0 ? N / 2 : 1];
  if constexpr (N > 0) {
    for (int t = 0; t < N; ++t) rows[t] = rowsIn[t];
    for (int t = 0; t < N / 2; ++t) pairs[t] = pairsIn[t];
  }
  const uint16_t* const* r = N > 0 ? rows : rowsIn;
  const int32_t* p = N > 0 ? pairs : pairsIn;
  for (size_t j = from; j < channels; j += 8)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j / 4), VerticalTwo<N>(r, p, n, j));
}
#endif

#if defined(VEK_HAVE_AVX2_FILL)
// The same with 32-byte registers, four pixels a step; returns the channels done.
template <int N>
__attribute__((target("avx2"))) size_t VerticalAvx2(const uint16_t* const* rowsIn, const int32_t* pairsIn,
                                                    size_t channels, uint32_t* out) {
  const uint16_t* rows[N];
  __m256i w[N / 2];
  for (int t = 0; t < N; ++t) rows[t] = rowsIn[t];
  for (int t = 0; t < N / 2; ++t) w[t] = _mm256_set1_epi32(pairsIn[t]);
  const __m256i round = _mm256_set1_epi32(1 << (kVerticalShift - 1));
  const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
  size_t j = 0;
  for (; j + 16 <= channels; j += 16) {
    __m256i lo = round, hi = round;
    for (int t = 0; t < N; t += 2) {
      __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t] + j));
      __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[t + 1] + j));
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w[t / 2]));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w[t / 2]));
    }
    // Per 128-bit lane: pixels in order after the packs; gather the two lanes' low halves.
    __m256i v = _mm256_packs_epi32(_mm256_srai_epi32(lo, kVerticalShift), _mm256_srai_epi32(hi, kVerticalShift));
    v = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j / 4), _mm_and_si128(_mm256_castsi256_si128(v), mask));
  }
  return j;
}
#endif

// out = sum of rows[t] * weights[t] (n even), pixel words masked to 24 bits. `channels` is a
// multiple of 8 (two pixels); out has channels / 4 words.
void VerticalPass(const uint16_t* const* rows, const int32_t* pairs, int32_t n, size_t channels, uint32_t* out) {
#if defined(__SSE2__)
  size_t done = 0;
#if defined(VEK_HAVE_AVX2_FILL)
  if (CpuHasAvx2()) {
    if (n == 2) done = VerticalAvx2<2>(rows, pairs, channels, out);
    else if (n == 4) done = VerticalAvx2<4>(rows, pairs, channels, out);
  }
#endif
  if (n == 2) VerticalSse2<2>(rows, pairs, n, done, channels, out);
  else if (n == 4) VerticalSse2<4>(rows, pairs, n, done, channels, out);
  else VerticalSse2<0>(rows, pairs, n, done, channels, out);
#else
  for (size_t j = 0; j < channels; j += 4) {
    uint32_t px = 0;
    for (int c = 0; c < 3; ++c) {
      int32_t acc = 1 << (kVerticalShift - 1);
      for (int32_t t = 0; t < n; ++t)
        acc += int32_t(rows[t][j + size_t(c)]) * int16_t(uint32_t(pairs[t / 2]) >> ((t & 1) * 16));
      px |= uint32_t(std::clamp(acc >> kVerticalShift, 0, 255)) << (8 * c);
    }
    out[j / 4] = px;
  }
#endif
}

} // namespace

ResampleAxis MakeResampleAxis(int32_t dstLen, int32_t srcStart, int32_t srcLen, int32_t srcLimit, int32_t from,
                              int32_t to, bool mirror) {
  ResampleAxis axis;
  axis.SourceLength = srcLimit;
  const double scale = double(srcLen) / dstLen;
  const size_t n = size_t(std::max(0, to - from));
  // All taps first (source index, weight), to learn the largest count.
  std::vector<std::pair<int32_t, double>> taps;
  std::vector<uint32_t> first(n + 1, 0);
  taps.reserve(n * (scale > 1.0 ? size_t(std::ceil(scale)) + 1 : 2));
  int32_t most = 1;
  for (size_t k = 0; k < n; ++k) {
    int32_t t = from + int32_t(k);
    int32_t i = mirror ? dstLen - 1 - t : t;
    first[k] = uint32_t(taps.size());
    if (scale > 1.0) {
      // Area average: every source pixel the destination pixel covers, by the part it covers.
      double a = srcStart + i * scale, b = a + scale;
      for (int32_t j = int32_t(std::floor(a)); j < int32_t(std::ceil(b)); ++j) {
        double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
        if (cover > kNoCover) taps.push_back({j, cover / scale});
      }
    } else {
      // Bilinear between the two source pixel centres around the destination centre.
      double c = srcStart + (i + 0.5) * scale - 0.5;
      int32_t j0 = int32_t(std::floor(c));
      double f = c - j0;
      taps.push_back({j0, 1 - f});
      taps.push_back({j0 + 1, f});
    }
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (size_t e = first[k]; e < taps.size(); ++e) {
      taps[e].first = std::clamp(taps[e].first, 0, srcLimit - 1);
      lo = std::min(lo, taps[e].first);
      hi = std::max(hi, taps[e].first);
    }
    most = std::max(most, hi - lo + 1);
  }
  first[n] = uint32_t(taps.size());
  axis.Count = most + (most & 1);  // the passes take taps in pairs
  axis.Start.resize(n);
  axis.Weight.assign(n * size_t(axis.Count), 0);
  for (size_t k = 0; k < n; ++k) {
    int32_t lo = INT32_MAX;
    double total = 0;
    for (size_t e = first[k]; e < first[k + 1]; ++e) {
      lo = std::min(lo, taps[e].first);
      total += taps[e].second;
    }
    // The window stays inside the source where it can, so that it is read with one load.
    int32_t start = std::clamp(lo, 0, std::max(0, srcLimit - axis.Count));
    axis.Start[k] = start;
    int16_t* w = axis.Weight.data() + k * size_t(axis.Count);
    // Rounded weights, the rounding error given to the heaviest tap so that they sum to one.
    int32_t sum = 0, heaviest = 0;
    for (size_t e = first[k]; e < first[k + 1]; ++e) {
      int32_t at = taps[e].first - start;
      int32_t v = int32_t(std::lround(taps[e].second / total * kOne));
      w[at] = int16_t(w[at] + v);
      sum += v;
    }
    for (int32_t t = 1; t < axis.Count; ++t)
      if (w[t] > w[heaviest]) heaviest = t;
    w[heaviest] = int16_t(w[heaviest] + (kOne - sum));
  }
  return axis;
}

namespace {
// The source columns the taps of an axis read, with room for the vector loads either side.
std::pair<int32_t, int32_t> ColumnsRead(const ResampleAxis& ax) {
  if (ax.Start.empty()) return {0, 0};
  auto [lo, hi] = std::minmax_element(ax.Start.begin(), ax.Start.end());
  return {*lo - 8, *hi + ax.Count + 8};
}
} // namespace

SmoothScaler::SmoothScaler(const TBitmap& src, ResampleAxis ax, ResampleAxis ay)
    : ax_(std::move(ax)), ay_(std::move(ay)), src_(src, ColumnsRead(ax_).first, ColumnsRead(ax_).second) {
  width_ = int32_t(ax_.Start.size());
  midStride_ = (size_t(width_) + 1) / 2 * 8;
  size_t slots = size_t(std::min(ay_.Count, kMaxRingTaps)) + 1;
  ring_.assign(slots * midStride_, 0);
  ringRow_.assign(slots, -1);
  pairWeights_.reserve(ax_.Weight.size() / 2);
  for (size_t k = 0; k + 1 < ax_.Weight.size(); k += 2) pairWeights_.push_back(PackPair(ax_.Weight[k], ax_.Weight[k + 1]));
  index_.reserve(ax_.Weight.size());
  for (size_t i = 0; i < size_t(width_); ++i)
    for (int32_t t = 0; t < ax_.Count; ++t) index_.push_back(ax_.Index(i, t));
}

const uint16_t* SmoothScaler::MidRow(int32_t srcRow, const int32_t* keep, int32_t keepCount) {
  size_t victim = ringRow_.size();
  for (size_t s = 0; s < ringRow_.size(); ++s) {
    if (ringRow_[s] == srcRow) return ring_.data() + s * midStride_;
    if (victim == ringRow_.size() && std::find(keep, keep + keepCount, ringRow_[s]) == keep + keepCount) victim = s;
  }
  // There are more slots than taps, so one slot always holds a row this destination row does not use.
  uint16_t* mid = ring_.data() + victim * midStride_;
  const uint32_t* srow = src_.Row(srcRow);
  const bool window = ax_.SourceLength >= ax_.Count;  // every window inside the row
#if defined(__SSE2__)
  if (window && (ax_.Count == 2 || ax_.Count == 4)) {
    const int32_t* start = ax_.Start.data();
    const int32_t* pairs = pairWeights_.data();
    const int32_t half = ax_.Count / 2;
    int32_t done = 0;
#if defined(VEK_HAVE_AVX2_FILL)
    if (CpuHasAvx2())
      done = ax_.Count == 2 ? HorizontalWindowAvx2<2>(srow, start, pairs, width_, mid)
                            : HorizontalWindowAvx2<4>(srow, start, pairs, width_, mid);
#endif
    if (ax_.Count == 2)
      HorizontalWindow<2>(srow, start + done, pairs + size_t(done) * half, width_ - done, mid + 4 * size_t(done));
    else
      HorizontalWindow<4>(srow, start + done, pairs + size_t(done) * half, width_ - done, mid + 4 * size_t(done));
  } else
#endif
    HorizontalAny(srow, index_.data(), pairWeights_.data(), ax_.Count, width_, mid);
  (void)window;
  ringRow_[victim] = srcRow;
  return mid;
}

void SmoothScaler::RowAccumulated(int32_t i, uint32_t* out) {
  const int16_t* weight = ay_.Weight.data() + size_t(i) * size_t(ay_.Count);
  acc_.assign(midStride_, 1 << (kVerticalShift - 1));
  int32_t* acc = acc_.data();
  for (int32_t t = 0; t < ay_.Count; ++t) {
    const int32_t w = weight[t];
    if (w == 0) continue;
    const uint16_t* mid = MidRow(ay_.Index(size_t(i), t), nullptr, 0);
    for (size_t j = 0; j < midStride_; ++j) acc[j] += int32_t(mid[j]) * w;
  }
  for (size_t j = 0; j < midStride_; j += 4) {
    uint32_t px = 0;
    for (size_t c = 0; c < 3; ++c) px |= uint32_t(std::clamp(acc[j + c] >> kVerticalShift, 0, 255)) << (8 * c);
    out[j / 4] = px;
  }
}

void SmoothScaler::Row(int32_t i, uint32_t* out) {
  if (ay_.Count > kMaxRingTaps) return RowAccumulated(i, out);
  const int16_t* weight = ay_.Weight.data() + size_t(i) * size_t(ay_.Count);
  // Only the rows that weigh something, padded to pairs with a weightless copy.
  used_.clear();
  std::vector<int16_t>& w = usedWeight_;
  w.clear();
  for (int32_t t = 0; t < ay_.Count; ++t)
    if (weight[t] != 0) {
      used_.push_back(ay_.Index(size_t(i), t));
      w.push_back(weight[t]);
    }
  if (used_.empty()) {  // cannot happen with weights summing to one; keep the row defined
    used_.push_back(ay_.Index(size_t(i), 0));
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
