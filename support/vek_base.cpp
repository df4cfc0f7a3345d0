#include <bit>

#include "support/vek_bitfld.h"
#include "support/vek_error.h"
#include "support/vek_types.h"

namespace vek {

std::atomic<int64_t> ProcStat{0};

std::string InstanceMessage(const std::string& Name, const std::string& Text) {
  return "Component \"" + Name + "\": " + Text;
}

// ---------------------------------------------------------------------------------------------
// TBitFld
// ---------------------------------------------------------------------------------------------

void TBitFld::SetSize(int32_t NumBits) {
  if (NumBits < 0) NumBits = 0;
  Words_.resize((static_cast<size_t>(NumBits) + 63) / 64, 0);
  // Bits beyond the new size must read as false if the field grows again later.
  if (NumBits % 64 != 0) Words_.back() &= (uint64_t{1} << (NumBits % 64)) - 1;
  Size_ = NumBits;
}

void TBitFld::Clear() {
  for (auto& w : Words_) w = 0;
}

bool TBitFld::GetBit(int32_t Ix) const {
  if (Ix < 0 || Ix >= Size_) return false;
  return (Words_[static_cast<size_t>(Ix) / 64] >> (Ix % 64)) & 1;
}

void TBitFld::SetBit(int32_t Ix, bool Value) {
  if (Ix < 0 || Ix >= Size_) return;
  uint64_t mask = uint64_t{1} << (Ix % 64);
  if (Value)
    Words_[static_cast<size_t>(Ix) / 64] |= mask;
  else
    Words_[static_cast<size_t>(Ix) / 64] &= ~mask;
}

int32_t TBitFld::CountTrueBits() const {
  int32_t n = 0;
  for (auto w : Words_) n += std::popcount(w);
  return n;
}

int32_t TBitFld::FirstTrueBit() const {
  for (size_t i = 0; i < Words_.size(); ++i)
    if (Words_[i] != 0) return static_cast<int32_t>(i * 64 + std::countr_zero(Words_[i]));
  return -1;
}

} // namespace vek
