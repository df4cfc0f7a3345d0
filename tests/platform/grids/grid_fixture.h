/*
 * Cell text lives in one map that painting, the in-place editor and the tests share, so a
 * committed edit shows at the next paint. SetEditText writes that map and also appends to a log,
 * while other public fields are switches that make the overrides refuse a column or digit keys.
 * The fixture builds a new form and focused grid for each test on the shared headless host, and
 * its helpers add the grid's offset of 10 to reach form pixels.
 */
#pragma once
// A small editable draw grid for the tests: texts per cell, column 2 edited with a pick
// list, every SetEditText recorded.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/grids/grids.h"
#include "platform/grids/inplaceedit.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

namespace gridtest {

using namespace vek;

class TTextGrid : public TDrawGrid {
public:
  using TDrawGrid::TDrawGrid;
  std::map<std::pair<int, int>, std::string> Texts;
  std::vector<std::string> Commits;  // "c,r=value"
  bool RefuseDigits = false;
  // -1 matches no real column, so nothing is refused until a test sets it.
  int VetoCol = -1;
  int Drawn = 0;

  std::string Text(int c, int r) const {
    // find, unlike operator[], adds no entry on a miss; a cell never written reads as empty.
    auto it = Texts.find({c, r});
    return it == Texts.end() ? std::string() : it->second;
  }
  // Protected members the tests drive directly.
  using TCustomGrid::FocusCell;
  using TCustomGrid::MoveColumn;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    ++Drawn;
    // A clear brush keeps TextOut from filling behind the text, so a highlight stays visible;
    // solid is restored before the base call, whose OnDrawCell handler may fill.
    GetCanvas().GetBrush().SetStyle(bsClear);
    GetCanvas().TextOut(R.Left + 2, R.Top + 2, Text(ACol, ARow));
    GetCanvas().GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
  bool SelectCell(int32_t ACol, int32_t ARow) override {
    if (ACol == VetoCol) return false;
    return TDrawGrid::SelectCell(ACol, ARow);
  }
  std::string GetEditText(int32_t ACol, int32_t ARow) override { return Text(ACol, ARow); }
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override {
    Texts[{ACol, ARow}] = Value;
    Commits.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
  }
  TEditStyle GetEditStyle(int32_t ACol, int32_t) override { return ACol == 2 ? esPickList : esSimple; }
  bool CanEditAcceptKey(char Key) override { return !(RefuseDigits && Key >= '0' && Key <= '9'); }
  TInplaceEdit* CreateEditor() override {
    auto* e = new TInplaceEditList(this);
    e->SetDropDownRows(4);
    // The items are the same for any cell; GetEditStyle limits the pick list to column 2.
    e->OnGetPickListItems = [](int32_t, int32_t, TStringList& Items) {
      for (const char* s : {"low", "mid", "high"}) Items.Add(s);
    };
    return e;
  }
};

// A form with a focused 5 x 5 grid of 64 x 24 cells at (10, 10), 330 x 130 pixels.
class GridTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(400, 300);
    grid = form->Add<TTextGrid>(10, 10, 330, 130);
    grid->SetFocus();
  }
  void TearDown() override { form.reset(); }
  // Form pixel of grid client point (x, y).
  TColor Px(int x, int y) { return host->PixelAt(form->Form(), 10 + x, 10 + y); }
  void ClickCell(int c, int r, TShiftState s = 0) {
    TRect cr = grid->CellRect(c, r);
    host->Click(10 + cr.Left + 5, 10 + cr.Top + 5, s);
  }
  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  TTextGrid* grid = nullptr;
};

} // namespace gridtest
