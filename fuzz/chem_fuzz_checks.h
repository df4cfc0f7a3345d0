#pragma once
// Shared by the structure-file fuzz targets: whatever a reader left in the table must be a
// consistent table that the analysis, the search and the writers handle without fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "chem/vek_cstruct.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/textfile.h"

namespace vek::fuzz {

// The input as a file of this process (the text-file readers take a file).
inline std::string InputFile(const uint8_t* data, size_t size, const char* ext) {
  const std::string path = "/tmp/vek_fuzz_" + std::to_string(getpid()) + ext;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f)
    std::abort();
  if (size)
    std::fwrite(data, 1, size, f);
  std::fclose(f);
  return path;
}

// A reader's result and its stated reason agree: false always says why, true never does.
inline void CheckReadResult(const TCTab& t, bool ok) {
  if (ok != (t.GetReadErrorCode() == ctreNone) || ok != t.GetReadError().empty())
    std::abort();
}

inline void CheckTable(TCTab& t) {
  const int32_t n = t.GetNumAtoms();
  if (n < 0 || n > MaxCTAtoms)
    std::abort();
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t s = 1; s <= t.GetNBonds(a); ++s)
      if (t.GetConnTo(a, s) < 1 || t.GetConnTo(a, s) > n)
        std::abort();
  RingListType rings;
  const int32_t r = t.FindSSSR(rings);
  if (r < 0 || r > MaxRings || rings.NumRings != r)
    std::abort();
  t.CalcAttributes();
  for (int k = NSglBnd; k <= NNH2; ++k)
    (void)t.FragmentCount(static_cast<FrgType>(k));
  int32_t d = 0;
  for (int32_t a = 1; a <= n; ++a)
    (void)FragmentStr(t.FragmentCode(a, d));
  TCTab q(nullptr);
  CTElem e;
  e.AtNum = 6;
  for (int i = 0; i < 3; ++i)
    q.AddAtom(e);
  q.MakeConnection(1, 2, 1);
  q.MakeConnection(2, 3, 1);
  q.CalcAttributes();
  TSubStrucMap map;
  (void)t.SearchSubStruc(q, map, true);
  TMemoryStream out;
  t.WriteToMDLCTabStream(out);
  out.SetPosition(0);
  // Whatever the table holds, its written form reads, unless an atom is named by more partners
  // than its list holds: the clear-text tables keep one-sided lists, so eleven atoms may each
  // name atom 1, and the file written from that has eleven bonds at atom 1.
  auto lists = [&t](int32_t a, int32_t b) {
    for (int32_t s = 1; s <= t.GetNBonds(a); ++s)
      if (t.GetConnTo(a, s) == b)
        return true;
    return false;
  };
  bool crowded = false;
  for (int32_t a = 1; a <= n && !crowded; ++a) {
    int32_t partners = 0;
    for (int32_t b = 1; b <= n; ++b)
      partners += b != a && (lists(a, b) || lists(b, a));
    crowded = partners > MaxCTConn;
  }
  TCTab back(nullptr);
  if (n >= 1 && !back.ReadFromMDLCTabStream(out) && !crowded)
    std::abort();
  TCTab copy(nullptr);
  copy.CopyFrom(t);
  (void)copy.StripfromChains();
}

} // namespace vek::fuzz
