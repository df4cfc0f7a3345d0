#pragma once
// ShortString<N>: a string of at most N bytes stored as a length byte and N character bytes,
// the layout of string[N] fields in fixed-size records (sizeof is N + 1).
// Assigning a longer text keeps its first N bytes. Unused bytes are kept zero so records
// compare and write deterministically.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vek {

/// Length byte plus N bytes (1 <= N <= 255).
template <int N>
struct ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");
  uint8_t Len = 0;   ///< number of bytes in use (0..N)
  char Data[N] = {}; ///< the bytes; those after Len are zero

  /// The empty string.
  ShortString() = default;
  /// The first N bytes of s.
  ShortString(std::string_view s) { Set(s); }
  /// The first N bytes of s.
  ShortString(const std::string& s) { Set(s); }
  /// The first N bytes of s.
  ShortString(const char* s) { Set(s ? std::string_view(s) : std::string_view()); }
  /// Replaces the contents with the first N bytes of s.
  ShortString& operator=(std::string_view s) { Set(s); return *this; }
  /// Replaces the contents with the first N bytes of s.
  ShortString& operator=(const std::string& s) { Set(s); return *this; }
  /// Replaces the contents with the first N bytes of s.
  ShortString& operator=(const char* s) { Set(s ? std::string_view(s) : std::string_view()); return *this; }

  /// Replaces the contents with the first N bytes of s (the rest zeroed).
  void Set(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), N);
    std::memset(Data, 0, N);
    if (n) std::memcpy(Data, s.data(), n);
    Len = static_cast<uint8_t>(n);
  }
  /// Empties the string.
  void Clear() { Set({}); }
  /// The capacity N.
  static constexpr int Capacity() { return N; }
  /// Number of bytes in use (a stored length above N, as from a damaged file, counts as N).
  int Length() const { return std::min<int>(Len, N); }
  /// True when empty.
  bool Empty() const { return Length() == 0; }
  /// The contents as a view (valid while the string lives and is unchanged).
  std::string_view View() const { return std::string_view(Data, static_cast<std::size_t>(Length())); }
  /// The contents as a std::string.
  std::string Str() const { return std::string(View()); }
  /// The contents as a std::string.
  operator std::string() const { return Str(); }

  /// Equal contents.
  friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
  /// Equal contents.
  friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
  /// Equal contents.
  friend bool operator==(const ShortString& a, const std::string& b) { return a.View() == b; }
  /// Equal contents.
  friend bool operator==(const ShortString& a, const char* b) { return a.View() == std::string_view(b ? b : ""); }
  /// Byte-wise order.
  friend bool operator<(const ShortString& a, const ShortString& b) { return a.View() < b.View(); }
};

} // namespace vek
