// The grid as the list and table views built on it use it: hooks overridden the way they
// override them, events fired by the derived class, and the pixel layout their drawing
// assumes.
#include "grid_fixture.h"

namespace gridtest {

namespace {

// KeyPress as the views extend it: after the grid's step, #0 or Enter advances one row.
class TAdvanceGrid : public TTextGrid {
public:
  using TTextGrid::TTextGrid;
  std::vector<int> Seen;  // Key after the grid's step

protected:
  void KeyPress(char& Key) override {
    TTextGrid::KeyPress(Key);
    Seen.push_back(static_cast<unsigned char>(Key));
    if (Key == 0 || Key == 13) {
      uint16_t k = VK_DOWN;
      KeyDown(k, 0);
    }
  }
};

// A list-like draw grid: it fires the edit-text events itself with its own row numbering
// (data row = grid row - FixedRows + 1) and switches editing on per column in SelectCell.
class TListGrid : public TDrawGrid {
public:
  using TDrawGrid::TDrawGrid;
  int EditableCol = 1;
  std::map<std::pair<int, int>, std::string> Texts;

protected:
  bool SelectCell(int32_t ACol, int32_t ARow) override {
    TGridOptions o = GetOptions();
    SetOptions(ACol == EditableCol ? (o | goEditing) : (o & ~goEditing));
    return TDrawGrid::SelectCell(ACol, ARow);
  }
  std::string GetEditText(int32_t ACol, int32_t ARow) override {
    std::string v = Texts[{ACol, ARow}];
    if (OnGetEditText) OnGetEditText(this, ACol, ARow - GetFixedRows() + 1, v);
    return v;
  }
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override {
    Texts[{ACol, ARow}] = Value;
    TCustomGrid::SetEditText(ACol, ARow, Value);  // the grid's step, not TDrawGrid's event
    if (OnSetEditText) OnSetEditText(this, ACol, ARow - GetFixedRows() + 1, Value);
  }
};

// The table pattern: a press on another cell than the previous press switches editing off
// before the grid's step, a press on the same cell switches it on after it, and every
// release switches it on again.
class TTableGrid : public TTextGrid {
public:
  using TTextGrid::TTextGrid;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    TGridCoord cell = MouseCoord(X, Y);
    bool same = cell == lastPress_;
    lastPress_ = cell;
    if (!same) SetOptions(GetOptions() & ~goEditing);
    TTextGrid::MouseDown(Button, Shift, X, Y);
    if (same) SetOptions(GetOptions() | goEditing);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override {
    TTextGrid::MouseUp(Button, Shift, X, Y);
    SetOptions(GetOptions() | goEditing);
  }

private:
  TGridCoord lastPress_{-1, -1};
};

template <class G>
class DerivedTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(400, 300);
    grid = form->Add<G>(10, 10, 330, 130);
    grid->SetFocus();
  }
  void TearDown() override { form.reset(); }
  void ClickCell(int c, int r) {
    TRect cr = grid->CellRect(c, r);
    host->AdvanceClock(1000);  // never a double click
    host->Click(10 + cr.Left + 5, 10 + cr.Top + 5);
  }
  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  G* grid = nullptr;
};

using AdvanceTest = DerivedTest<TAdvanceGrid>;
using ListTest = DerivedTest<TListGrid>;
using TableTest = DerivedTest<TTableGrid>;

}  // namespace

// Derived views read #0 after the grid's KeyPress as "the grid used Enter" and advance a
// row; a character that opened the editor must not look like that.
TEST_F(AdvanceTest, OnlyAnEnterTheGridUsedComesBackAsZero) {
  grid->SetOptions(grid->GetOptions() | goEditing);
  host->Type("x");
  ASSERT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "x");
  EXPECT_EQ(grid->GetRow(), 1);
  host->Type("y");  // typed in the editor: the grid's KeyPress sees it unchanged
  EXPECT_EQ(grid->Seen, (std::vector<int>{'x', 'y'}));
  host->Key(VK_RETURN);  // commits, the view advances
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"1,1=xy"}));
  EXPECT_EQ(grid->GetRow(), 2);
  EXPECT_EQ(grid->Seen.back(), 0);
  host->Key(VK_ESCAPE);  // Esc reaches the view as Esc (the table view hides its editor on it)
  EXPECT_EQ(grid->Seen.back(), 27);
  EXPECT_EQ(grid->GetRow(), 2);

  // With the editor always shown Enter commits and the editor follows the advance.
  grid->Seen.clear();
  grid->SetOptions(grid->GetOptions() | goAlwaysShowEditor);
  ASSERT_TRUE(grid->GetEditorMode());
  host->Type("z");
  host->Key(VK_RETURN);
  EXPECT_EQ(grid->Commits.back(), "1,2=z");
  EXPECT_EQ(grid->GetRow(), 3);
  EXPECT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetInplaceEditor()->GetBoundsRect(), grid->CellRect(1, 3));
  EXPECT_EQ(grid->Seen, (std::vector<int>{'z', 0}));
}

// The list pattern: SelectCell switches editing per column; edit events fire once each, with
// the derived class's row numbering; a move off the edited cell writes to that cell.
TEST_F(ListTest, EditingSwitchedInSelectCellAndEventsFiredOnce) {
  std::vector<std::string> got, set;
  grid->OnGetEditText = [&](TObject*, int32_t c, int32_t r, std::string&) {
    got.push_back(std::to_string(c) + "," + std::to_string(r));
  };
  grid->OnSetEditText = [&](TObject*, int32_t c, int32_t r, const std::string& v) {
    set.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + v);
  };
  ClickCell(2, 2);  // not editable
  ClickCell(2, 2);
  EXPECT_FALSE(grid->GetEditorMode());
  ClickCell(1, 3);  // editable: the second click edits
  EXPECT_FALSE(grid->GetEditorMode());
  ClickCell(1, 3);
  ASSERT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(got, (std::vector<std::string>{"1,3"}));
  host->Type("new");
  host->Key(VK_RIGHT);  // the caret stands at the end: Right leaves the cell
  EXPECT_EQ(grid->GetCol(), 2);
  EXPECT_FALSE(grid->GetEditorMode());  // column 2 switched editing off
  EXPECT_EQ(set, (std::vector<std::string>{"1,3=new"}));
  EXPECT_EQ((grid->Texts[{1, 3}]), "new");
  EXPECT_EQ((grid->Texts[{2, 3}]), "");
  EXPECT_FALSE(grid->GetOptions() & goEditing);
}

TEST_F(TableTest, SecondPressOnACellEditsAndAPressElsewhereCommits) {
  grid->Texts[{3, 3}] = "old";
  ClickCell(3, 2);
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetRow(), 2);
  ClickCell(3, 2);
  ASSERT_TRUE(grid->GetEditorMode());
  host->Type("5");
  ClickCell(3, 3);  // commits, and the new cell is not edited at once
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"3,2=5"}));
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetRow(), 3);
  EXPECT_TRUE(grid->Focused());
  host->Type("7");  // editing is on again after the release: typing edits
  ASSERT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "7");
  host->Key(VK_ESCAPE);
  EXPECT_EQ(grid->Text(3, 3), "old");
}

// A view whose setters repaint at once calls Paint before it has a parent, and on a hidden
// form; neither may fail.
TEST(GridPaint, DirectPaintWithoutAFormIsHarmless) {
  struct TPaintGrid : TDrawGrid {
    using TDrawGrid::TDrawGrid;
    int Drawn = 0;
    void PaintNow() { Paint(); }
    void DrawCell(int32_t, int32_t, TRect, TGridDrawState) override { ++Drawn; }
  };
  Headless();
  TPaintGrid loose(nullptr);
  loose.SetRowCount(50);
  loose.PaintNow();
  loose.SetTopRow(10);
  loose.PaintNow();
  EXPECT_EQ(loose.GetTopRow(), 10);
  TForm hiddenForm(nullptr);
  auto* g = new TPaintGrid(&hiddenForm);
  g->SetParent(&hiddenForm);
  g->PaintNow();
  EXPECT_EQ(g->GetRowCount(), 5);
}

} // namespace gridtest

namespace gridtest {

// The sizing zone reaches 3 pixels either side of a border; wherever in it the press lands,
// the border moves by the distance dragged (a view sizes a column on a double click at its
// border, and the press that follows must not undo that).
TEST_F(GridTest, SizedBorderMovesByTheDistanceDragged) {
  grid->SetOptions(grid->GetOptions() | goColSizing | goRowSizing);
  struct Case {
    int press, to, width;
  } cases[] = {{131, 141, 74}, {127, 137, 74}, {129, 129, 64}, {132, 100, 32}};
  for (const Case& k : cases) {
    grid->SetColWidths(1, 64);  // right border of column 1 at x = 129
    host->AdvanceClock(1000);
    host->MouseDown(10 + k.press, 10 + 10);
    host->MouseMove(10 + k.press, 10 + 10, ssLeft);  // a move that goes nowhere
    EXPECT_EQ(grid->GetColWidths(1), 64) << k.press;
    host->MouseMove(10 + k.to, 10 + 11, ssLeft);
    host->MouseUp(10 + k.to, 10 + 11);
    EXPECT_EQ(grid->GetColWidths(1), k.width) << k.press << " -> " << k.to;
  }
  // Rows alike: bottom border of row 2 at y = 74, pressed 2 pixels below it.
  host->AdvanceClock(1000);
  host->Drag(10 + 20, 10 + 76, 10 + 20, 10 + 86);
  EXPECT_EQ(grid->GetRowHeights(2), 34);
}

} // namespace gridtest

namespace gridtest {

// A view resets its selection to cell (0, 0) (or moves it past the end) to show no current
// row; the next key or wheel step goes on from there, starting a new block.
TEST_F(GridTest, MovesFromAHiddenSelectionStartAtItsCorner) {
  struct Case {
    TGridRect hide;
    uint16_t key;
    TShiftState shift;
    TGridRect want;
  } cases[] = {
      {{0, 0, 0, 0}, VK_DOWN, 0, {1, 1, 1, 1}},
      {{0, 0, 0, 0}, VK_UP, 0, {1, 1, 1, 1}},
      {{0, 0, 0, 0}, VK_RIGHT, 0, {1, 1, 1, 1}},
      {{0, 0, 0, 0}, VK_DOWN, ssShift, {1, 1, 1, 1}},  // nothing to extend
      {{0, 0, 0, 0}, VK_END, 0, {4, 1, 4, 1}},
      {{5, 5, 5, 5}, VK_UP, 0, {4, 4, 4, 4}},
      {{5, 5, 5, 5}, VK_DOWN, 0, {4, 4, 4, 4}},
      {{2, 0, 2, 0}, VK_DOWN, 0, {2, 1, 2, 1}},
  };
  for (const Case& k : cases) {
    grid->SetSelection(TGridRect{3, 3, 3, 3});
    grid->SetSelection(k.hide);
    ASSERT_TRUE(grid->SelectionHidden());
    host->Key(k.key, k.shift);
    EXPECT_FALSE(grid->SelectionHidden());
    EXPECT_EQ(grid->GetSelection(), k.want) << k.hide.Left << "," << k.hide.Top << " key " << k.key;
  }
  grid->SetSelection(TGridRect{0, 0, 0, 0});
  host->Wheel(10 + 100, 10 + 60, -120);
  EXPECT_EQ(grid->GetRow(), 1);
}

} // namespace gridtest
