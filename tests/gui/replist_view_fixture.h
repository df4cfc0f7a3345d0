#pragma once
// A report list view on a shown headless form, with a few helpers the view tests share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/vek_replist.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

namespace replisttest {

using namespace vek;

class ViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(420, 260);
    view = form->Add<TReportListView>(0, 0, 420, 260);
    view->SetFocus();
  }
  void TearDown() override { form.reset(); }

  // Three named columns of 100 pixels and Rows rows of "r<row>c<col>".
  void Fill(int32_t Rows) {
    view->SetSuppressPaint(true);
    view->SetNrCols(3);
    view->SetNrRows(Rows);
    for (int32_t c = 1; c <= 3; ++c) {
      view->SetColWidths(c, 100);
      view->SetColName(c, "Col" + std::to_string(c));
      for (int32_t r = 1; r <= Rows; ++r) view->SetElem(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
    }
    view->SetSuppressPaint(false);
  }
  // The client rectangle of data cell (c, r).
  TRect Cell(int32_t c, int32_t r) const { return view->CellRect(c - 1, r + view->GetFixedRows() - 1); }
  TColor Px(int32_t x, int32_t y) { return host->PixelAt(form->Form(), x, y); }
  std::unique_ptr<TBitmap> Shot() { return form->Snapshot(); }

  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  TReportListView* view = nullptr;
};

} // namespace replisttest
