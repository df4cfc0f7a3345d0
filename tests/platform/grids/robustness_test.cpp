// Random sequences of property changes, keys, clicks, drags and wheel turns must keep the
// grid's invariants (and, under the sanitizers, touch no memory they should not).
#include <cstdlib>
#include <random>

#include "grid_fixture.h"

namespace gridtest {

TEST_F(GridTest, RandomOperationsKeepTheInvariants) {
  // GRID_SEED selects another sequence; without it the seed is fixed, so runs of one build repeat.
  // C++ leaves open the order of pick calls within a function's arguments and the distribution's
  // mapping, so another compiler or library may turn the same seed into other steps.
  std::mt19937 rng(std::getenv("GRID_SEED") ? std::atoi(std::getenv("GRID_SEED")) : 20261222);
  // Both ends are included: pick(0, 13) reaches all 14 entries of keys and of opts, so resizing
  // either array means changing its range below.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const uint16_t keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_TAB,
                           VK_RETURN, VK_ESCAPE, VK_F2, 'A', '5'};
  const TGridOptions opts[] = {goRangeSelect, goRowSelect, goEditing, goAlwaysShowEditor, goTabs,
                               goColSizing, goRowSizing, goColMoving, goRowMoving, goThumbTracking,
                               goVertLine, goHorzLine, goFixedVertLine, goFixedHorzLine};
  for (int step = 0; step < 1500; ++step) {
    int op = pick(0, 14);
    SCOPED_TRACE(op);
    switch (op) {
      // Negative and too large values reach the setters as well, and each operation meets the
      // state that earlier steps left.
      case 0: grid->SetColCount(pick(-2, 12)); break;
      case 1: grid->SetRowCount(pick(-2, 300)); break;
      case 2: grid->SetFixedCols(pick(-1, 4)); break;
      case 3: grid->SetFixedRows(pick(-1, 4)); break;
      case 4: grid->SetColWidths(pick(-2, 14), pick(-5, 200)); break;
      case 5: grid->SetRowHeights(pick(-2, 300), pick(-5, 60)); break;
      // XOR flips one option and keeps the rest, so combinations build up.
      case 6: grid->SetOptions(grid->GetOptions() ^ opts[pick(0, 13)]); break;
      case 7: grid->SetTopRow(pick(-10, 400)); break;
      case 8: grid->SetLeftCol(pick(-3, 15)); break;
      case 9: grid->SetSelection(TGridRect{pick(-2, 14), pick(-2, 300), pick(-2, 14), pick(-2, 300)}); break;
      case 10: host->Key(keys[pick(0, 13)], pick(0, 3) == 0 ? ssShift : 0); break;
      case 11: host->Click(pick(0, 360), pick(0, 160), pick(0, 3) == 0 ? ssShift : 0); break;
      case 12: host->Drag(pick(0, 360), pick(0, 160), pick(-20, 380), pick(-20, 180)); break;
      case 13: host->Wheel(pick(0, 360), pick(0, 160), pick(0, 1) ? 120 : -120); break;
      default: grid->SetGridLineWidth(pick(-1, 4)); break;
    }
    host->AdvanceClock(600);  // no accidental double clicks
    const int cc = grid->GetColCount(), rc = grid->GetRowCount();
    ASSERT_LE(grid->GetFixedCols(), cc);
    ASSERT_LE(grid->GetFixedRows(), rc);
    ASSERT_GE(grid->GetTopRow(), grid->GetFixedRows());
    // With 1 fixed row of 40 the top row lies in 1..39; with 3 rows, all fixed, max(3, 2) leaves 3
    // as the only value.
    ASSERT_LE(grid->GetTopRow(), std::max(grid->GetFixedRows(), rc - 1));
    ASSERT_GE(grid->GetLeftCol(), grid->GetFixedCols());
    ASSERT_LE(grid->GetLeftCol(), std::max(grid->GetFixedCols(), cc - 1));
    // Without data cells, or with the selection outside them as case 9 can put it, the current
    // cell need not be valid.
    if (cc > grid->GetFixedCols() && rc > grid->GetFixedRows() && !grid->SelectionHidden()) {
      ASSERT_TRUE(grid->IsValidCell(grid->GetCol(), grid->GetRow())) << "step " << step;
      TGridRect s = grid->GetSelection();
      ASSERT_TRUE(s.Contains(grid->GetCol(), grid->GetRow())) << "step " << step;
    }
    if (grid->GetEditorMode()) {
      ASSERT_TRUE(grid->GetOptions() & goEditing);
      // Whatever resizes or scrolls the cell while the editor is open must move the editor with
      // it.
      ASSERT_EQ(grid->GetInplaceEditor()->GetBoundsRect(), grid->CellRect(grid->GetCol(), grid->GetRow()))
          << "step " << step << " cell " << grid->GetCol() << "," << grid->GetRow() << " w " << grid->GetColWidths(grid->GetCol()) << " h " << grid->GetRowHeights(grid->GetRow()) << " top " << grid->GetTopRow() << " left " << grid->GetLeftCol() << " fixed " << grid->GetFixedCols() << "," << grid->GetFixedRows() << " client " << grid->GetClientWidth() << "x" << grid->GetClientHeight();
    }
    // Paints at steps 0, 50 and so on to 1450, 30 times in all; no pixels are compared.
    if (step % 50 == 0) form->Snapshot();
  }
}

} // namespace gridtest
