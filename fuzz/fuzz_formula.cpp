// Formula parser on arbitrary text: no crash, no out-of-bounds entry, and whatever it reads
// writes back into text that reads into the same composition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chem/vek_cform_formula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vek::TMolFormula f;
  f.SetMolFormula(text);
  if (f.GetNumAtoms() < 0 || f.GetNumAtoms() > vek::MaxFormulaEntries)
    std::abort();
  bool allCounted = true; // a group multiplied by 0 leaves entries that write as nothing
  for (int32_t i = 1; i <= f.GetNumAtoms(); ++i)
    allCounted = allCounted && f.GetAtCnt(i) > 0;
  if (f.GetNumAtoms() > 0 && allCounted) {
    vek::TMolFormula back;
    back.SetMolFormula(f.AsString(1));
    if (back.GetNumAtoms() != f.GetNumAtoms() || back.CompareTo(f) != 0)
      std::abort();
  }
  (void)f.ChemMolWgt();
  (void)f.NominalMolWgt();

  vek::TMolFormula g;
  g.ReadFromString(text);
  int32_t pos = 1, z = 0, m = 0, n = 0;
  int guard = 0;
  while (pos <= static_cast<int32_t>(text.size()) && guard++ < 100000) {
    const int32_t before = pos;
    if (!vek::TMolFormula::ScanNextFormPart(text, pos, z, m, n))
      break;
    if (pos <= before || z < 1 || z > 103 || n < 1 || n > 255)
      std::abort();
  }
  return 0;
}
