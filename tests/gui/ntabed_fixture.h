#pragma once
// A numeric table editor on a shown headless form, with helpers the editor tests share.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/vek_ntabed.h"
#include "platform/hosts/headless.h"
#include "tests/testsupport/pixels.h"

namespace ntabedtest {

using namespace vek;

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    host = &Headless();
    form = std::make_unique<TTestForm>(480, 300);
    ed = form->Add<TNTabEd>(0, 0, 480, 300);
    ed->SetName("Tab");
    ed->SetFocus();
  }
  void TearDown() override { form.reset(); }

  // The centre of data cell (c, r) in client pixels of the form.
  TPoint Centre(int32_t c, int32_t r) const {
    TRect cr = ed->CellRect(c + (ed->GetAttribRowVisible() ? 1 : 0), r + (ed->GetAttribColVisible() ? 1 : 0));
    return TPoint{(cr.Left + cr.Right) / 2, (cr.Top + cr.Bottom) / 2};
  }
  // Selects data cells (c1, r1) .. (c2, r2).
  void Select(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
    int32_t ca = ed->GetAttribRowVisible() ? 1 : 0, ra = ed->GetAttribColVisible() ? 1 : 0;
    ed->SetSelection(TGridRect{c1 + ca, r1 + ra, c2 + ca, r2 + ra});
  }

  THeadlessHost* host = nullptr;
  std::unique_ptr<TTestForm> form;
  TNTabEd* ed = nullptr;
};

} // namespace ntabedtest
