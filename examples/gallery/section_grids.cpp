// The platform grid: a draw grid of the first twenty elements with fixed header cells, a
// selected block, the in-place editor with its pick list, column sizing, and a grid of
// 100 000 rows scrolled by one row (how many cells that repaints is printed).
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "platform/controls/application.h"
#include "platform/grids/grids.h"
#include "platform/grids/inplaceedit.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"
#include "platform/rtl/format.h"

namespace {

using namespace vek;

// Builds two draw grids and drives them through the headless host as a user would. TElementGrid
// copies the constant element table into rows_, and one text function feeds both painting and the
// in-place editor, so an edit written back by SetEditText appears in the next paint. Grid row 0
// holds the headings, so the data of an element sits at its row minus one. TCountingGrid counts
// its DrawCell calls, which lets the section compare a full repaint with a one-row scroll. When
// the form is shown in a window, the section returns before the scripted input.
struct Element {
  const char* Symbol;
  const char* Name;
  double Weight;  // standard atomic weight
  double MeltK;   // melting point in kelvin (carbon: sublimation)
  int State;      // at 25 degrees C: 0 solid, 1 liquid, 2 gas
};

// Ordered by atomic number without gaps: Z is not stored but taken from the grid row, so index 5
// must be carbon, shown in row 6 as Z 6.
const Element kElements[] = {
    {"H", "Hydrogen", 1.008, 14.01, 2},     {"He", "Helium", 4.0026, 0.95, 2},     {"Li", "Lithium", 6.94, 453.69, 0},
    {"Be", "Beryllium", 9.0122, 1560, 0},   {"B", "Boron", 10.81, 2349, 0},        {"C", "Carbon", 12.011, 3915, 0},
    {"N", "Nitrogen", 14.007, 63.15, 2},    {"O", "Oxygen", 15.999, 54.36, 2},     {"F", "Fluorine", 18.998, 53.53, 2},
    {"Ne", "Neon", 20.180, 24.56, 2},       {"Na", "Sodium", 22.990, 370.87, 0},   {"Mg", "Magnesium", 24.305, 923, 0},
    {"Al", "Aluminium", 26.982, 933.47, 0}, {"Si", "Silicon", 28.085, 1687, 0},    {"P", "Phosphorus", 30.974, 317.3, 0},
    {"S", "Sulfur", 32.06, 388.36, 0},      {"Cl", "Chlorine", 35.45, 171.6, 2},   {"Ar", "Argon", 39.948, 83.81, 2},
    {"K", "Potassium", 39.098, 336.53, 0},  {"Ca", "Calcium", 40.078, 1115, 0},
};
// The position of a text is the code kept in Element::State. The same texts fill the pick list and
// are compared in SetEditText, so a new state needs its loop bound raised too.
const char* const kStates[] = {"solid", "liquid", "gas"};
const char* const kHeads[] = {"Z", "Symbol", "Name", "Weight", "Melts / K", "State"};

class TElementGrid : public TDrawGrid {
public:
  // The twenty elements and the heading row make 21 rows. The column count, the widths and the
  // loop bound must agree on six.
  explicit TElementGrid(TComponent* AOwner) : TDrawGrid(AOwner) {
    rows_.assign(std::begin(kElements), std::end(kElements));
    SetColCount(6);
    SetRowCount(static_cast<int32_t>(rows_.size()) + 1);
    SetDefaultRowHeight(19);
    const int32_t widths[] = {30, 54, 90, 70, 74, 64};
    for (int i = 0; i < 6; ++i) SetColWidths(i, widths[i]);
    SetOptions(GetOptions() | goEditing | goColSizing | goTabs);
  }
  std::vector<Element> rows_;
  // Names typed by the user, indexed like rows_; an empty string means that the table's name
  // applies. The size must match the number of elements.
  std::vector<std::string> names_ = std::vector<std::string>(20);

protected:
  // Expects r from 0 to 20; row 13 reads rows_[12]. Clearing a name in the editor brings the
  // table's name back, because an empty override is passed over.
  std::string Cell(int32_t c, int32_t r) const {
    if (r == 0) return kHeads[c];
    const Element& e = rows_[static_cast<size_t>(r - 1)];
    switch (c) {
      case 0: return std::to_string(r);
      case 1: return e.Symbol;
      case 2: return names_[static_cast<size_t>(r - 1)].empty() ? e.Name : names_[static_cast<size_t>(r - 1)];
      case 3: return Format("%.3f", e.Weight);
      case 4: return Format("%.2f", e.MeltK);
      default: return kStates[e.State];
    }
  }
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    TCanvas& c = GetCanvas();
    std::string t = Cell(ACol, ARow);
    bool right = ARow > 0 && (ACol == 0 || ACol == 3 || ACol == 4);
    // The parameter State holds the draw flags, so the element's own state is read through rows_.
    // A selected cell keeps the font colour it came with.
    if (ARow > 0 && ACol == 5 && !(State & gdSelected))
      c.GetFont().SetColor(rows_[static_cast<size_t>(ARow - 1)].State == 2 ? clNavy : clMaroon);
    // With a clear brush TextOut leaves the cell background alone; the solid style is put back
    // before the base class draws.
    c.GetBrush().SetStyle(bsClear);
    c.TextOut(right ? R.Right - 4 - c.TextWidth(t) : R.Left + 4, R.Top + (R.Height() - c.TextHeight(t)) / 2, t);
    c.GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
  bool CanEditShow() override { return (GetCol() == 2 || GetCol() == 5) && TDrawGrid::CanEditShow(); }
  TEditStyle GetEditStyle(int32_t ACol, int32_t) override { return ACol == 5 ? esPickList : esSimple; }
  // Refusing typed characters in the state column leaves the pick list as the way to change a
  // state, so free text does not get in.
  bool CanEditAcceptKey(char) override { return GetCol() != 5; }
  std::string GetEditText(int32_t ACol, int32_t ARow) override { return Cell(ACol, ARow); }
  // ARow must be 1 or more, since row 0 would wrap the index. A state text is turned back into its
  // code, "liquid" into 1; a text that matches none leaves the old state.
  void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override {
    size_t i = static_cast<size_t>(ARow - 1);
    if (ACol == 2) names_[i] = Value;
    if (ACol == 5)
      for (int s = 0; s < 3; ++s)
        if (Value == kStates[s]) rows_[i].State = s;
  }
  TInplaceEdit* CreateEditor() override {
    auto* e = new TInplaceEditList(this);
    // The items are added in the order of the state codes, so one step down from "solid" is
    // "liquid".
    e->OnGetPickListItems = [](int32_t, int32_t, TStringList& Items) {
      for (const char* s : kStates) Items.Add(s);
    };
    return e;
  }
};

class TCountingGrid : public TDrawGrid {
public:
  using TDrawGrid::TDrawGrid;
  int64_t Cells = 0;

protected:
  void DrawCell(int32_t ACol, int32_t ARow, TRect R, TGridDrawState State) override {
    ++Cells;
    TCanvas& c = GetCanvas();
    c.GetBrush().SetStyle(bsClear);
    // Row times 100 plus column gives distinct numbers while there are fewer than 100 columns: row
    // 50000, column 3 shows 5000003.
    std::string t = ARow == 0 ? "col " + std::to_string(ACol) : ACol == 0 ? std::to_string(ARow) : std::to_string(ARow * 100 + ACol);
    c.TextOut(R.Left + 3, R.Top + 4, t);
    c.GetBrush().SetStyle(bsSolid);
    TDrawGrid::DrawCell(ACol, ARow, R, State);
  }
};

TForm* BuildElementsForm(TElementGrid*& grid) {
  auto* f = new TForm(Application);
  f->SetCaption("Elements 1-20");
  f->SetClientWidth(420);
  f->SetClientHeight(260);
  grid = new TElementGrid(f);
  grid->SetParent(f);
  grid->SetAlign(alClient);
  return f;
}

void Save(gallery::Context& ctx, const TBitmap& b, const char* name) {
  b.SaveToFile(ctx.OutFile(name));
  ctx.Out << "  wrote " << name << " (" << b.GetWidth() << " x " << b.GetHeight() << ")\n";
}

}  // namespace

GALLERY_SECTION(7, ShowGrids, "Platform grid") {
  TElementGrid* grid = nullptr;
  std::unique_ptr<TForm> f(BuildElementsForm(grid));
  if (ctx.ShowInWindow(*f, grid)) return;
  THeadlessHost& host = Headless();

  // A block selected with Shift and the arrows; the focused cell has the dotted frame.
  grid->SetRow(6);
  grid->SetCol(2);
  host.Key(VK_DOWN, ssShift);
  host.Key(VK_DOWN, ssShift);
  host.Key(VK_RIGHT, ssShift);
  TGridRect s = grid->GetSelection();
  // Selection rows count the heading, hence the minus one: row 6 is kElements[5], Carbon.
  ctx.Out << "  selection: columns " << s.Left << ".." << s.Right << ", rows " << s.Top << ".." << s.Bottom
          << " (" << kElements[s.Top - 1].Name << " to " << kElements[s.Bottom - 1].Name << ")\n";
  Save(ctx, *host.Snapshot(*f), "grid_selection.png");

  // Widen the name column by dragging its border in the header, rename an element, then
  // change a state with the pick list.
  TRect head = grid->CellRect(2, 0);
  // The drag starts on the right border of the heading, 8 pixels down and so inside the 19-pixel
  // row, and moves it 24 pixels.
  host.Drag(head.Right, 8, head.Right + 24, 8);
  ctx.Out << "  name column dragged from 90 to " << grid->GetColWidths(2) << " pixels\n";
  grid->SetRow(13);
  grid->SetCol(2);
  host.Type("Aluminum");
  host.Key(VK_RETURN);
  grid->SetRow(4);
  grid->SetCol(5);
  host.Key(VK_F2);
  host.Key(VK_DOWN, ssAlt);
  auto shot = host.Snapshot(*f);
  // The drop-down list is a form of its own and is not part of the snapshot of f, so it is drawn
  // in by hand. Without an open list the plain snapshot is saved.
  if (auto* ed = dynamic_cast<TInplaceEditList*>(grid->GetInplaceEditor()); ed && ed->GetListForm()) {
    TForm* lf = ed->GetListForm();
    auto list = host.Snapshot(*lf);
    TPoint at = f->ScreenToClient(TPoint{lf->GetLeft(), lf->GetTop()});
    shot->GetCanvas().Draw(at.X, at.Y, *list);
  }
  Save(ctx, *shot, "grid_picklist.png");
  host.Key(VK_DOWN);  // liquid
  host.Key(VK_RETURN);
  ctx.Out << "  element 13 is now called \"" << grid->names_[12] << "\"; element 4 is now "
          << kStates[grid->rows_[3].State] << " (picked from the list)\n";

  // 100 000 rows x 20 columns: scrolling by one row draws only the row that scrolled in.
  auto big = std::make_unique<TForm>(Application);
  big->SetClientWidth(640);
  big->SetClientHeight(300);
  auto* g = new TCountingGrid(big.get());
  g->SetParent(big.get());
  g->SetAlign(alClient);
  g->SetColCount(20);
  g->SetRowCount(100001);
  g->SetFixedCols(1);
  big->Show();
  g->SetTopRow(50000);
  // Paints the jump to row 50000 first, so that its cells do not enter the counts that follow.
  host.Snapshot(*big);
  g->Cells = 0;
  g->InvalidateGrid();
  host.Snapshot(*big);
  int64_t full = g->Cells;
  g->Cells = 0;
  g->SetTopRow(g->GetTopRow() + 1);
  // The snapshot taken here does the painting, so Cells must be read after this call and not
  // before.
  Save(ctx, *host.Snapshot(*big), "grid_100000_rows.png");
  ctx.Out << "  100 000 rows: a full repaint draws " << full << " cells, scrolling one row draws " << g->Cells
          << "\n";
}
