#pragma once
// RangeArray<T, Lo, Hi>: a fixed array indexed from Lo to Hi, for records whose arrays start
// at a bound other than 0 (RangeArray<uint8_t, 1, 20> AtNum; AtNum[1] is the first entry).
// It is an aggregate with standard layout and exactly the size of T[Hi - Lo + 1], so it can sit
// inside fixed-size records. Indices are checked by assert in debug builds.
#include <cassert>
#include <cstddef>

namespace vek {

/// Array of Hi - Lo + 1 elements indexed Lo..Hi.
template <class T, int Lo, int Hi>
struct RangeArray {
  static_assert(Hi >= Lo, "empty range");
  T Data[Hi - Lo + 1]; ///< the elements, Data[0] is index Lo

  /// Element at index i (Lo <= i <= Hi).
  constexpr T& operator[](int i) { assert(i >= Lo && i <= Hi); return Data[i - Lo]; }
  /// Element at index i (Lo <= i <= Hi).
  constexpr const T& operator[](int i) const { assert(i >= Lo && i <= Hi); return Data[i - Lo]; }
  /// The lowest index, Lo.
  static constexpr int Low() { return Lo; }
  /// The highest index, Hi.
  static constexpr int High() { return Hi; }
  /// Number of elements.
  static constexpr std::size_t size() { return static_cast<std::size_t>(Hi - Lo + 1); }
  /// First element (index Lo).
  constexpr T* begin() { return Data; }
  /// Past the last element.
  constexpr T* end() { return Data + size(); }
  /// First element (index Lo).
  constexpr const T* begin() const { return Data; }
  /// Past the last element.
  constexpr const T* end() const { return Data + size(); }
  /// Sets every element to v.
  constexpr void Fill(const T& v) { for (T& e : Data) e = v; }
  /// Element-wise equality.
  friend constexpr bool operator==(const RangeArray& a, const RangeArray& b) {
    for (std::size_t i = 0; i < size(); ++i) if (!(a.Data[i] == b.Data[i])) return false;
    return true;
  }
};

} // namespace vek
