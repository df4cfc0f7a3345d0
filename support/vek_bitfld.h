#pragma once
// A growable field of bits, e.g. to mark list entries for a later compaction.
#include <cstdint>
#include <vector>

namespace vek {

/// A field of Size bits numbered 0 .. Size-1. Indices outside read as false and are not written.
class TBitFld {
public:
  TBitFld() = default;
  /// A field of NumBits bits, all false.
  explicit TBitFld(int32_t NumBits) { SetSize(NumBits); }

  /// Changes the number of bits; bits below the old and new size keep their value, new bits are false.
  /// A negative size counts as 0.
  void SetSize(int32_t NumBits);
  /// Number of bits.
  int32_t GetSize() const { return Size_; }
  /// Sets every bit to false.
  void Clear();
  /// Value of bit Ix; false outside 0 .. Size-1.
  bool GetBit(int32_t Ix) const;
  /// Sets bit Ix to Value; nothing outside 0 .. Size-1.
  void SetBit(int32_t Ix, bool Value);
  /// Number of bits that are true.
  int32_t CountTrueBits() const;
  /// Lowest index of a true bit, or -1 when no bit is true.
  int32_t FirstTrueBit() const;

private:
  int32_t Size_ = 0;
  std::vector<uint64_t> Words_;
};

} // namespace vek
