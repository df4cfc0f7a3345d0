#pragma once
// The seedable pseudo-random generator.
//
// A 32-bit linear congruential generator: seed := seed * 0x08088405 + 1 (mod 2^32). Random(n)
// is (seed * n) >> 32 of the new seed, Random() is seed / 2^32. The same seed always gives the
// same sequence, which tests and reproducible layouts rely on. Not for secrets.
//
// The global routines share one generator (the run-time library's; use it from the GUI thread
// only); TRandomGenerator is the same generator as a value for code that wants its own stream.
#include <cstdint>

namespace vek {

/// An independent generator with the algorithm of the global one.
class TRandomGenerator {
public:
  /// A generator with the given seed.
  explicit TRandomGenerator(uint32_t seed = 0) : Seed(seed) {}
  /// Next value in [0, 1).
  double Next() { Step(); return Seed * (1.0 / 4294967296.0); }
  /// Next value in [0, n); 0 for n <= 0.
  int32_t Next(int32_t n) {
    Step();
    if (n <= 0) return 0;
    return static_cast<int32_t>((static_cast<uint64_t>(Seed) * static_cast<uint64_t>(n)) >> 32);
  }
  /// The current seed.
  uint32_t GetSeed() const { return Seed; }
  /// Restarts the sequence from seed.
  void SetSeed(uint32_t seed) { Seed = seed; }

private:
  void Step() { Seed = Seed * 0x08088405u + 1u; }
  uint32_t Seed;
};

/// Next value of the global generator in [0, 1).
double Random();
/// Next value of the global generator in [0, n); 0 for n <= 0.
int32_t Random(int32_t n);
/// Next value in [from, to) (the bounds may come in either order).
int32_t RandomRange(int32_t from, int32_t to);
/// Seeds the global generator from the clock.
void Randomize();
/// The global generator's seed (RandSeed).
uint32_t GetRandSeed();
/// Sets the global generator's seed (RandSeed).
void SetRandSeed(uint32_t seed);

} // namespace vek
