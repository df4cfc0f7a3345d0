// The in-place editor: starting, committing, reverting, following the cell, pick lists.
#include "grid_fixture.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/application.h"

namespace gridtest {

class EditTest : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    grid->SetOptions(grid->GetOptions() | goEditing);
    grid->Texts[{1, 1}] = "alpha";
    grid->Texts[{1, 2}] = "beta";
    grid->Texts[{2, 1}] = "mid";
  }
  TInplaceEdit* Editor() { return grid->GetInplaceEditor(); }
};

TEST_F(EditTest, TypingStartsEditingAndEnterCommits) {
  host->Type("xy");
  ASSERT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(Editor()->GetText(), "xy");
  EXPECT_TRUE(Editor()->Focused());
  EXPECT_EQ(Editor()->GetBoundsRect(), grid->CellRect(1, 1));
  EXPECT_TRUE(grid->Commits.empty());  // nothing is written while typing
  host->Key(VK_RETURN);
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_TRUE(grid->Focused());
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"1,1=xy"}));
}

TEST_F(EditTest, EnterOpensTheEditorWithTheCellTextAndEscRevertsIt) {
  host->Key(VK_RETURN);
  ASSERT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(Editor()->GetText(), "alpha");
  EXPECT_EQ(Editor()->GetSelLength(), 5);
  host->Type("zzz");
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_TRUE(grid->Commits.empty());
  EXPECT_EQ(grid->Text(1, 1), "alpha");
  // An unchanged text is not written back either.
  host->Key(VK_F2);
  host->Key(VK_RETURN);
  EXPECT_TRUE(grid->Commits.empty());
}

TEST_F(EditTest, MovingToAnotherCellCommitsAndTheEditorFollows) {
  host->Key(VK_F2);
  EXPECT_EQ(Editor()->GetCaretPos(), 5);  // F2 puts the caret at the end
  host->Type("!");
  host->Key(VK_DOWN);
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"1,1=alpha!"}));
  EXPECT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(grid->GetRow(), 2);
  EXPECT_EQ(Editor()->GetText(), "beta");
  EXPECT_EQ(Editor()->GetBoundsRect(), grid->CellRect(1, 2));
  // With the whole text selected, Right leaves the cell; inside the text it moves the caret.
  grid->Texts[{2, 2}] = "gamma";
  host->Key(VK_RIGHT);
  EXPECT_EQ(grid->GetCol(), 2);
  EXPECT_EQ(Editor()->GetText(), "gamma");
  host->Key(VK_END);
  host->Key(VK_LEFT);
  EXPECT_EQ(grid->GetCol(), 2);
  EXPECT_EQ(Editor()->GetCaretPos(), 4);
}

TEST_F(EditTest, ClickingTheCurrentCellEditsAndAnotherCellStops) {
  ClickCell(1, 2);  // becomes current
  EXPECT_FALSE(grid->GetEditorMode());
  host->AdvanceClock(1000);
  ClickCell(1, 2);  // the current cell: edit
  ASSERT_TRUE(grid->GetEditorMode());
  host->Type("B");
  host->AdvanceClock(1000);
  ClickCell(3, 3);
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_EQ(grid->Text(1, 2), "B");
  EXPECT_EQ(grid->GetCol(), 3);
}

TEST_F(EditTest, FocusLeavingTheGridKeepsTheTypedText) {
  auto* other = form->Add<TEdit>(10, 200, 80, 21);
  host->Type("kept");
  other->SetFocus();
  EXPECT_EQ(grid->Text(1, 1), "kept");
}

TEST_F(EditTest, ScrollingTheEditedCellAwayCommitsAndHidesTheEditor) {
  grid->SetColCount(4);
  grid->SetRowCount(100);
  host->Type("q");
  grid->SetTopRow(20);
  EXPECT_FALSE(grid->GetEditorMode());
  EXPECT_EQ(grid->Text(1, 1), "q");
}

TEST_F(EditTest, PastingGoesThroughTheCellsKeyFilter) {
  grid->RefuseDigits = true;
  host->Type("ab");
  ASSERT_TRUE(grid->GetEditorMode());
  uint32_t beeps = BeepCount();
  Clipboard()->SetAsText("x1y");
  host->Key('V', ssCtrl);
  EXPECT_EQ(Editor()->GetText(), "ab");  // refused whole, with a beep
  EXPECT_EQ(BeepCount(), beeps + 1);
  Clipboard()->SetAsText("cd\r\nsecond line");
  host->Key('V', ssCtrl);
  EXPECT_EQ(Editor()->GetText(), "abcd");  // a cell takes one line
  grid->RefuseDigits = false;
  Clipboard()->SetAsText("12");
  host->Key(VK_INSERT, ssShift);
  EXPECT_EQ(Editor()->GetText(), "abcd12");
}

TEST_F(EditTest, RefusedKeysAreNotTypedAndEditingNeedsTheOption) {
  grid->RefuseDigits = true;
  host->Type("7");
  EXPECT_FALSE(grid->GetEditorMode());
  host->Type("a7b");
  EXPECT_EQ(Editor()->GetText(), "ab");
  host->Key(VK_ESCAPE);
  grid->SetOptions(grid->GetOptions() & ~goEditing);
  host->Type("x");
  host->Key(VK_F2);
  EXPECT_FALSE(grid->GetEditorMode());
  grid->SetOptions(grid->GetOptions() | goEditing | goRowSelect);
  host->Key(VK_F2);
  EXPECT_FALSE(grid->GetEditorMode());  // no editing of whole rows
}

TEST_F(EditTest, AlwaysShowEditorKeepsTheEditorOnEveryCell) {
  grid->SetOptions(grid->GetOptions() | goAlwaysShowEditor);
  ASSERT_TRUE(grid->GetEditorMode());
  host->Type("A1");
  host->Key(VK_RETURN);  // commits, stays
  EXPECT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"1,1=A1"}));
  host->Key(VK_DOWN);
  EXPECT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(Editor()->GetText(), "beta");
  host->Type("x");
  host->Key(VK_ESCAPE);  // reverts, stays
  EXPECT_TRUE(grid->GetEditorMode());
  EXPECT_EQ(Editor()->GetText(), "beta");
}

TEST_F(EditTest, TabMovesBetweenCellsInTheEditorWithGoTabs) {
  grid->SetOptions(grid->GetOptions() | goTabs | goAlwaysShowEditor);
  host->Key(VK_TAB);
  EXPECT_EQ(grid->GetCol(), 2);
  host->Key(VK_TAB, ssShift);
  host->Key(VK_TAB, ssShift);  // wraps to the last column of the row above: none, stays
  EXPECT_EQ(grid->GetCol(), 1);
  grid->SetCol(4);
  host->Key(VK_TAB);  // wraps to the next row
  EXPECT_EQ(grid->GetCol(), 1);
  EXPECT_EQ(grid->GetRow(), 2);
}

TEST_F(EditTest, PickListOpensPicksAndCommits) {
  grid->SetCol(2);
  host->Key(VK_F2);
  auto* list = dynamic_cast<TInplaceEditList*>(Editor());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetEditStyle(), esPickList);
  EXPECT_FALSE(list->ButtonRect().IsEmpty());
  host->Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(list->GetListVisible());
  EXPECT_EQ(list->GetPickList().Count(), 3);
  EXPECT_EQ(list->GetListIndex(), 1);  // "mid" is the cell's text
  // The list lies below the cell, as wide as the editor.
  TPoint below = list->ClientToScreen(TPoint{0, list->GetHeight()});
  EXPECT_EQ(list->GetListForm()->GetTop(), below.Y);
  host->Key(VK_DOWN);
  host->Key(VK_RETURN);
  EXPECT_FALSE(list->GetListVisible());
  EXPECT_TRUE(grid->GetEditorMode());  // the Enter that picked does not end editing
  EXPECT_EQ(grid->Commits, (std::vector<std::string>{"2,1=high"}));
  // The button opens it too; Esc closes it without a pick.
  TRect b = list->ButtonRect();
  TPoint bp = list->ClientToScreen(TPoint{b.Left + 4, b.Top + 4});
  TPoint fp = form->Form().ScreenToClient(bp);
  host->Click(fp.X, fp.Y);
  EXPECT_TRUE(list->GetListVisible());
  host->Key(VK_ESCAPE);
  EXPECT_FALSE(list->GetListVisible());
  EXPECT_EQ(grid->Commits.size(), 1u);
  // Moving to a plain column gives a plain editor.
  host->Key(VK_LEFT);
  EXPECT_EQ(list->GetEditStyle(), esSimple);
  EXPECT_TRUE(list->ButtonRect().IsEmpty());
}

TEST_F(EditTest, ClickingAPickListItemChoosesIt) {
  grid->SetCol(2);
  host->Key(VK_F2);
  auto* list = dynamic_cast<TInplaceEditList*>(Editor());
  list->DropDown();
  TForm* lf = list->GetListForm();
  ASSERT_NE(lf, nullptr);
  // Third item ("high"); items are text height + 2 pixels tall under a 1-pixel frame.
  TCanvas m;
  m.SetFont(list->GetFont());
  int ih = m.TextHeight("Ag") + 2;
  host->Click(*lf, 10, 1 + 2 * ih + ih / 2);
  EXPECT_FALSE(list->GetListVisible());
  EXPECT_EQ(grid->Text(2, 1), "high");
}

TEST_F(EditTest, DestroyingTheGridWhileEditingIsSafe) {
  host->Type("gone");
  delete grid;
  grid = nullptr;
  EXPECT_NE(form->Snapshot(), nullptr);
}

} // namespace gridtest

namespace gridtest {

// Derived grids repaint by calling Paint at once; the editor must stay on top.
class TDirectPaintGrid : public TTextGrid {
public:
  using TTextGrid::TTextGrid;
  void PaintNow() { Paint(); }
};

TEST(GridDirectPaint, CallingPaintKeepsTheEditorVisible) {
  THeadlessHost& host = Headless();
  TTestForm form(400, 300);
  auto* g = form.Add<TDirectPaintGrid>(10, 10, 330, 130);
  g->SetOptions(g->GetOptions() | goEditing);
  g->SetFocus();
  g->Texts[{1, 1}] = "WWWWW";
  host.Key(VK_F2);
  ASSERT_TRUE(g->GetEditorMode());
  auto before = form.Snapshot();
  g->Texts[{1, 1}] = "";  // the cell itself would now draw empty
  g->PaintNow();
  const TBitmap* after = &form.Form().GetSurface();  // as it is now, before any paint cycle
  TRect e = g->GetInplaceEditor()->GetBoundsRect().Offset(10, 10);
  EXPECT_LT(test::DifferingPixels(*before, *after, e), 12);  // at most the caret blinking
}

} // namespace gridtest
