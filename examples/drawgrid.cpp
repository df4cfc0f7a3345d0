// A draw grid of 10 000 parts with in-place editing and a pick list for the material.
// `drawgrid out.png` composes it headless (scrolled, a block selected, a cell being edited
// and the material list open) and writes the picture; `drawgrid --window` opens it in a
// window: arrows, Page Up/Down, Home/End, Ctrl+Home/End, Tab, the wheel and the scroll bars
// move; type, F2 or click the current cell to edit; Alt+Down or the button opens the list;
// drag the header borders to size the columns.
#include <cstdio>
#include <string>
#include <vector>

#include "examples/common/example_main.h"
#include "platform/controls/application.h"
#include "platform/controls/stdctrls.h"
#include "platform/grids/grids.h"
#include "platform/grids/inplaceedit.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"
#include "platform/rtl/format.h"

namespace {

using namespace vek;

const char* const kMaterials[] = {"Steel", "Aluminium", "Copper", "Brass", "Titanium", "Nylon"};
const char* const kHeads[] = {"No.", "Part", "Material", "Mass / g", "Note"};

struct Part {
  std::string Name;
  int Material = 0;
  double Mass = 0;
  std::string Note;
};

class TPartsGrid : public TDrawGrid {
public:
  explicit TPartsGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    parts_.resize(10000);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    const char* kinds[] = {"bolt", "nut", "washer", "bracket", "shaft", "spring", "gear", "pin"};
    for (size_t i = 0; i < parts_.size(); ++i) {
      Part& p = parts_[i];
      p.Name = std::string(kinds[next() % 8]) + " M" + std::to_string(3 + next() % 10);
      p.Material = static_cast<int>(next() % 6);
      p.Mass = (next() % 100000) / 100.0;
    }
    SetColCount(5);
    SetRowCount(static_cast<int32_t>(parts_.size()) + 1);
    SetDefaultRowHeight(20);
    SetColWidths(0, 52);
    SetColWidths(1, 120);
    SetColWidths(2, 96);
    SetColWidths(3, 80);
    SetColWidths(4, 160);
    SetOptions(GetOptions() | goEditing | goColSizing | goTabs | goThumbTracking);
  }
  const Part& At(int row) const { return parts_[static_cast<size_t>(row - 1)]; }

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    TCanvas& c = GetCanvas();
    std::string t;
    bool right = false;
    if (ARow == 0) {
      t = kHeads[ACol];
    } else {
      const Part& p = At(ARow);
      switch (ACol) {
        case 0: t = std::to_string(ARow); right = true; break;
        case 1: t = p.Name; break;
        case 2: t = kMaterials[p.Material]; break;
        case 3: t = Format("%.2f", p.Mass); right = true; break;
        default: t = p.Note; break;
      }
    }
    if (!(State & gdSelected) && ARow > 0 && ACol == 3 && At(ARow).Mass > 900) c.GetFont().SetColor(clRed);
    c.GetBrush().SetStyle(bsClear);
    int32_t y = R.Top + (R.Height() - c.TextHeight(t)) / 2;
    int32_t x = right ? R.Right - 4 - c.TextWidth(t) : R.Left + 4;
    c.SetClipRect(R.Intersect(GetClientRect()));
    c.TextOut(x, y, t);
    c.GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
  TEditStyle GetEditStyle(int32_t ACol, int32_t) override { return ACol == 2 ? esPickList : esSimple; }
  bool CanEditShow() override { return GetCol() != 0 && TDrawGrid::CanEditShow(); }
  bool CanEditAcceptKey(char Key) override {
    if (GetCol() == 2) return false;  // materials come from the list
    if (GetCol() == 3) return (Key >= '0' && Key <= '9') || Key == '.' || Key == ',';
    return true;
  }
  std::string GetEditText(int32_t ACol, int32_t ARow) override {
    const Part& p = At(ARow);
    switch (ACol) {
      case 1: return p.Name;
      case 2: return kMaterials[p.Material];
      case 3: return Format("%.2f", p.Mass);
      default: return p.Note;
    }
  }
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override {
    Part& p = parts_[static_cast<size_t>(ARow - 1)];
    switch (ACol) {
      case 1: p.Name = Value; break;
      case 2:
        for (int i = 0; i < 6; ++i)
          if (Value == kMaterials[i]) p.Material = i;
        break;
      case 3: {
        std::string v = Value;
        for (char& ch : v)
          if (ch == ',') ch = '.';
        try {
          p.Mass = std::stod(v);
        } catch (const std::exception&) {
          // An unreadable mass keeps the old value.
        }
        break;
      }
      default: p.Note = Value; break;
    }
  }
  TInplaceEdit* CreateEditor() override {
    auto* e = new TInplaceEditList(this);
    e->SetDropDownRows(6);
    e->OnGetPickListItems = [](int32_t, int32_t, TStringList& Items) {
      for (const char* m : kMaterials) Items.Add(m);
    };
    return e;
  }

private:
  std::vector<Part> parts_;
};

}  // namespace

int main(int argc, char** argv) {
  return example::RunFormExample(argc, argv, {"drawgrid",
    [] {
      auto* form = new TForm(Application);
      form->SetCaption("Parts (10 000 rows)");
      form->SetClientWidth(560);
      form->SetClientHeight(320);
      auto* grid = new TPartsGrid(form);
      grid->SetName("Parts");
      grid->SetParent(form);
      grid->SetAlign(alClient);
      return form;
    },
    [](TForm& form) { static_cast<TPartsGrid*>(form.FindComponent("Parts"))->SetFocus(); },
    [](TForm& form, THeadlessHost& host) {
      auto* grid = static_cast<TPartsGrid*>(form.FindComponent("Parts"));
      // Scroll to the middle, edit a note, select a block and open the material list in it.
      grid->SetTopRow(5000);
      grid->SetRow(5003);
      grid->SetCol(4);
      host.Type("checked by QA");
      host.Key(VK_RETURN);
      grid->SetSelection(TGridRect{1, 5005, 1, 5005});
      host.Key(VK_DOWN, ssShift);
      host.Key(VK_DOWN, ssShift);
      host.Key(VK_RIGHT, ssShift);
      host.Key(VK_F2);
      host.Key(VK_DOWN, ssAlt);
      auto shot = host.Snapshot(form);
      // The open list is a window of its own: put it into the picture where it lies.
      if (auto* ed = dynamic_cast<TInplaceEditList*>(grid->GetInplaceEditor()); ed && ed->GetListForm()) {
        TForm* lf = ed->GetListForm();
        auto list = host.Snapshot(*lf);
        TPoint at = form.ScreenToClient(TPoint{lf->GetLeft(), lf->GetTop()});
        shot->GetCanvas().Draw(at.X, at.Y, *list);
      }
      std::printf("row %d, column %d, top row %d\n", grid->GetRow(), grid->GetCol(), grid->GetTopRow());
      return shot;
    }});
}
