/*
 * Keeps a single generator behind the free functions, so drawing a number from any caller moves
 * the same sequence on, and seeding restarts it.
 */
#include "platform/rtl/random.h"

#include <chrono>

namespace vek {
namespace {
// The run-time library's one generator, as applications have always had it.
TRandomGenerator& Global() {
  static TRandomGenerator g;
  return g;
}
} // namespace

double Random() { return Global().Next(); }
int32_t Random(int32_t n) { return Global().Next(n); }
int32_t RandomRange(int32_t from, int32_t to) {
  if (from > to) std::swap(from, to);
  const int64_t span = static_cast<int64_t>(to) - from;
  if (span == 0) return from;
  // From -2000000000 to 2000000000 the span is 4000000000, too large for the int32_t form, so a
  // fraction below 1 is scaled by it instead.
  if (span > INT32_MAX) return static_cast<int32_t>(from + static_cast<int64_t>(Random() * static_cast<double>(span)));
  return static_cast<int32_t>(from + Random(static_cast<int32_t>(span)));
}
void Randomize() {
  const auto t = std::chrono::system_clock::now().time_since_epoch();
  Global().SetSeed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(t).count()));
}
uint32_t GetRandSeed() { return Global().GetSeed(); }
void SetRandSeed(uint32_t seed) { Global().SetSeed(seed); }
} // namespace vek
