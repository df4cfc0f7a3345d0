// "Extract from Clipboard" of the table editor with arbitrary clipboard text at an arbitrary
// selection: no crash, no write outside the table (AddressSanitizer watches the cells), the
// table keeps its size, the selection stays on the grid, written cells hold numbers; and a
// full-precision copy of the result extracted into a second editor gives the same numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/vek_ntabed.h"
#include "platform/controls/clipbrd.h"
#include "platform/hosts/headless.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 16384) return 0;
  static vek::THeadlessHost& host = vek::Headless();
  (void)host;
  static vek::TNTabEd* ed = [] {
    auto* e = new vek::TNTabEd(nullptr);
    e->Redimension(7, 5);
    return e;
  }();
  static vek::TNTabEd* copy = [] {
    auto* e = new vek::TNTabEd(nullptr);
    e->Redimension(7, 5);
    return e;
  }();
  ed->Clear();
  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t c = 1; c <= 7; ++c) ed->SetCellState(c, r, vek::csEmpty | ((c + r) % 3 == 0 ? vek::csMarkA : 0));
  const int32_t c0 = 2 + data[0] % 7, r0 = 1 + data[1] % 5;
  ed->SetSelection(vek::TGridRect{c0, r0, c0, r0});
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (data[0] & 0x80) {
    vek::Clipboard()->SetAsText(text);
    ed->ExtractFromClipboard();
  } else {
    ed->ExtractFromText(text);
  }
  Check(ed->GetNrOfColumns() == 7 && ed->GetNrOfRows() == 5);
  vek::TGridRect s = ed->GetSelection();
  Check(s.Left >= 2 && s.Right <= 8 && s.Top >= 1 && s.Bottom <= 5 && s.Left <= s.Right && s.Top <= s.Bottom);
  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t c = 1; c <= 7; ++c) {
      uint8_t st = ed->GetCellState(c, r);
      Check((st & 0x3F) == vek::csEmpty || (st & 0x3F) == 0);
      Check((st & vek::csMarkA) == (((c + r) % 3 == 0) ? vek::csMarkA : 0));  // marks stay
      Check(std::isfinite(ed->GetElem(c, r)));
    }
  // what was read survives a full-precision copy
  ed->SetClipboardUseFullPrec(true);
  ed->SelectAllCells();
  const std::string copied = ed->SelectionAsText();
  copy->Clear();
  copy->SelectAllCells();
  copy->ExtractFromText(copied);
  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t c = 1; c <= 7; ++c)
      if (ed->GetIsNumber(c, r)) Check(copy->GetElem(c, r) == ed->GetElem(c, r));
  return 0;
}
