// The report list: a laboratory's chemical stock of 320 bottles in a TReportListView with a
// common header, check marks, a password column, alignment, shading, a multiple row
// selection, a highlighted column, the inter-row indicator and a sort by a header click; the
// row editor made from the column formats; the report list file, the clipboard text and the
// HTML export. With --window the list runs in a real window: click the headers to sort,
// the boxes to check, Shift/Ctrl+click to select, double-click a row to edit it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gallery.h"
#include "gui/vek_replist.h"
#include "platform/controls/application.h"
#include "platform/controls/clipbrd.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"
#include "platform/rtl/format.h"
#include "support/vek_text.h"

namespace {

using namespace vek;

struct Chemical {
  const char* Name;
  const char* Formula;
  const char* Hazard;  // one of the choices of the hazard column
};

// Common laboratory chemicals with their formulas (Hill order as suppliers print them).
const Chemical kChemicals[] = {
    {"Acetone", "C3H6O", "flammable"},          {"Acetonitrile", "C2H3N", "flammable"},
    {"Ammonium chloride", "ClH4N", "harmful"},  {"Benzoic acid", "C7H6O2", "irritant"},
    {"Calcium carbonate", "CCaO3", "none"},     {"Copper(II) sulfate", "CuO4S", "harmful"},
    {"Dichloromethane", "CH2Cl2", "harmful"},   {"Diethyl ether", "C4H10O", "flammable"},
    {"Ethanol", "C2H6O", "flammable"},          {"Ethyl acetate", "C4H8O2", "flammable"},
    {"Glucose", "C6H12O6", "none"},             {"Glycerol", "C3H8O3", "none"},
    {"Hexane", "C6H14", "flammable"},           {"Hydrochloric acid 37%", "ClH", "corrosive"},
    {"Iodine", "I2", "harmful"},                {"Iron(III) chloride", "Cl3Fe", "corrosive"},
    {"Magnesium sulfate", "MgO4S", "none"},     {"Methanol", "CH4O", "toxic"},
    {"Nitric acid 65%", "HNO3", "corrosive"},   {"Phenolphthalein", "C20H14O4", "irritant"},
    {"Potassium dichromate", "Cr2K2O7", "toxic"}, {"Potassium hydroxide", "HKO", "corrosive"},
    {"Potassium permanganate", "KMnO4", "oxidising"}, {"Silver nitrate", "AgNO3", "oxidising"},
    {"Sodium bicarbonate", "CHNaO3", "none"},   {"Sodium chloride", "ClNa", "none"},
    {"Sodium hydroxide", "HNaO", "corrosive"},  {"Sodium thiosulfate", "Na2O3S2", "none"},
    {"Sulfuric acid 96%", "H2O4S", "corrosive"}, {"Tetrahydrofuran", "C4H8O", "flammable"},
    {"Toluene", "C7H8", "flammable"},           {"Urea", "CH4N2O", "none"},
    {"Zinc sulfate", "O4SZn", "harmful"},       {"Hydrogen peroxide 30%", "H2O2", "oxidising"},
    {"Isopropanol", "C3H8O", "flammable"},      {"Citric acid", "C6H8O7", "irritant"},
};
const char* const kRooms[] = {"B 1.04", "B 1.06", "B 2.11", "C 0.02", "C 0.07", "Cold room"};
const double kSizes[] = {25, 50, 100, 250, 500, 1000, 2500};

struct ReplistForm {
  TForm* Form = nullptr;
  TReportListView* View = nullptr;
  TLabel* Status = nullptr;
};

// Deterministic "random" numbers, so the pictures stay the same from run to run.
uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

void FillStock(TReportListView& v, int32_t rows) {
  v.SetSuppressPaint(true);
  v.SetNrCols(7);
  v.SetNrRows(rows);
  const char* names[] = {"Checked", "Chemical", "Formula", "Amount / g", "Room", "Received", "Lock code"};
  const char* formats[] = {"[s][60]", "[c:8][200]", "[#s][90]", "[f][80]100", "[l:6][90]B 1.04|B 1.06|B 2.11|C 0.02|C 0.07|Cold room",
                           "[dyyyy-MM-dd][100]", "[s][80]$pwd$6"};
  const int widths[] = {70, 170, 80, 82, 76, 84, 70};
  for (int c = 1; c <= 7; ++c) {
    v.SetColName(c, names[c - 1]);
    v.SetColumnFormat(c, formats[c - 1]);
    v.SetColWidths(c, widths[c - 1]);
  }
  v.SetCheckedCol(1, true);
  v.SetColAlignment(4, taRightJustify);
  v.SetColAlignment(5, taCenter);
  v.SetColumnIsPwd(7, true);
  v.SetColumnEditable(2, true);
  v.SetColumnEditable(4, true);
  uint32_t seed = 20040229;
  const int n = static_cast<int>(sizeof kChemicals / sizeof kChemicals[0]);
  for (int32_t r = 1; r <= rows; ++r) {
    const Chemical& ch = kChemicals[Next(seed) % n];
    const double size = kSizes[Next(seed) % 7];
    const double left = size * static_cast<double>(Next(seed) % 1000) / 1000.0;
    v.SetElem(0, r, ch.Hazard);  // column 0: kept with the row, not shown
    v.SetElem(1, r, "#" + std::to_string(1000 + r));
    v.SetElemChecked(1, r, Next(seed) % 4 == 0);
    v.SetElem(2, r, ch.Name);
    v.SetElem(3, r, ch.Formula);
    v.SetElem(4, r, Format("%.1f", left));
    v.SetElem(5, r, kRooms[Next(seed) % 6]);
    const int month = static_cast<int>(Next(seed) % 12) + 1, day = static_cast<int>(Next(seed) % 28) + 1;
    v.SetElem(6, r, Format("%d-%.2d-%.2d", 2019 + static_cast<int>(Next(seed) % 6), month, day));
    v.SetElem(7, r, InventPassword(6));
  }
  v.SetSuppressPaint(false);
}

ReplistForm BuildForm(int32_t rows) {
  ReplistForm f;
  f.Form = new TForm(Application);
  f.Form->SetCaption("Chemical stock");
  f.Form->SetClientWidth(680);
  f.Form->SetClientHeight(420);
  f.View = new TReportListView(f.Form);
  f.View->SetParent(f.Form);
  f.View->SetBounds(0, 0, 680, 396);
  f.Status = new TLabel(f.Form);
  f.Status->SetParent(f.Form);
  f.Status->SetBounds(6, 400, 660, 18);
  FillStock(*f.View, rows);
  f.View->SetCommonHeader("Chemical stock, building B and C  (" + std::to_string(rows) + " bottles)");
  f.View->SetCommonHeaderVisible(true);
  f.View->SetCommonHeaderAlignment(taLeftJustify);
  f.View->SetDefaultRowHeight(20);
  f.View->SetRowColPattern(3);
  f.View->SetRowSelectMode(2);
  f.View->SetEmptyMessage("No bottles in stock");
  TReportListView* v = f.View;
  TLabel* status = f.Status;
  auto update = [v, status](TObject*) {
    status->SetCaption(std::to_string(v->NumSelectedRows()) + " selected, " +
                       std::to_string(v->CountCheckedElemsInCol(1)) + " checked, sorted by " +
                       (v->GetSortColumn() > 0 ? v->GetColName(v->GetSortColumn()) : std::string("nothing")) +
                       "   (double-click a row to edit it)");
  };
  v->OnSelectedChange = update;
  v->OnCheckedChange = [update](TObject* s, bool, int32_t, int32_t) { update(s); };
  v->OnDblClick = [v](TObject*) {
    // The first press of the double click made its row the current one.
    const int32_t r = v->GetRow() - v->GetFixedRows() + 1;
    if (r >= 1 && r <= v->GetNrOfRows()) {
      TPoint at = v->ClientToScreen(TPoint{60, 40});
      v->EditRowEntries(r, at.X, at.Y);
    }
  };
  update(nullptr);
  return f;
}

} // namespace

GALLERY_SECTION(60, ShowReportList, "Report list: data, view and row editor") {
  if (ctx.Window) {
    if (!UseWindowHost()) return;
    ReplistForm f = BuildForm(320);
    std::unique_ptr<TForm> owner(f.Form);
    Application->SetMainForm(f.Form);
    f.Form->Show();
    f.View->SetFocus();
    ctx.Out << "  click headers to sort, boxes to check, Shift/Ctrl+click to select; double-click a row to\n"
               "  edit it; close the window to go on\n";
    Application->Run();
    Application->ResetTerminated();
    ctx.Out << "  " << f.Status->GetCaption() << "\n";
    return;
  }
  THeadlessHost& host = Headless();
  ReplistForm f = BuildForm(320);
  std::unique_ptr<TForm> owner(f.Form);
  TReportListView& v = *f.View;
  f.Form->Show();
  v.SetFocus();

  // A click on the "Amount" header sorts (descending first), then a few rows are selected with
  // a click, Shift+click and Ctrl+click, and a few boxes are checked by mouse.
  const TRect amountHead = v.CellRect(3, 1);
  host.Click(amountHead.Left + 30, amountHead.Top + 5);
  auto rowY = [&](int32_t r) { return v.CellRect(1, r + v.GetFixedRows() - 1).Top + 6; };
  for (int32_t r : {2, 8, 11}) host.Click(v.CellRect(0, r + v.GetFixedRows() - 1).Left + 8, rowY(r));
  host.Click(300, rowY(3));
  host.Click(300, rowY(6), ssShift);
  host.Click(300, rowY(5), ssCtrl);
  host.Click(300, rowY(9), ssCtrl);
  v.SetHighLightColumn(2);
  v.SetInterRowIndi(13);
  ctx.Out << "  sorted by \"" << v.GetColName(v.GetSortColumn()) << "\" (" << (v.GetSortOrder() ? "ascending" : "descending")
          << "): first " << v.GetElem(2, 1) << " " << v.GetElem(4, 1) << " g, last " << v.GetElem(2, v.GetNrOfRows())
          << " " << v.GetElem(4, v.GetNrOfRows()) << " g\n";
  ctx.Out << "  " << f.Status->GetCaption() << "\n";
  ctx.SavePicture(*host.SnapshotWindow(*f.Form), "replist_view.png",
                  "Report list of 320 bottles: common header, sorted by amount, check boxes, a masked lock code, "
                  "a multiple selection, a highlighted column and the inter-row indicator");

  // The row editor of the first selected row: the user corrects the amount and the room.
  const int32_t row = v.FirstSelectedRow();
  const std::string before = v.GetElem(2, row) + ", " + v.GetElem(4, row) + " g in " + v.GetElem(5, row);
  host.AnswerModal([&](TForm& dlg) {
    auto* amount = dynamic_cast<TCustomEdit*>(dlg.FindComponent("runtime_rlre_NumIO4"));
    auto* room = dynamic_cast<TComboBox*>(dlg.FindComponent("runtime_rlre_CBox5"));
    if (amount) amount->SetText("412.5");
    if (room) room->SetItemIndex(5);
    dlg.PaintAll();
    ctx.SavePicture(*host.SnapshotWindow(dlg), "replist_roweditor.png",
                    "Row editor made from the column formats: check text, editable choice, read-only formula, "
                    "number, fixed list, date picker, masked lock code");
    dlg.SetModalResult(mrOk);
  });
  const int32_t result = v.EditRowEntries(row, 120, 90);
  ctx.Out << "  row editor on row " << row << " (modal result " << result << "): " << before << " -> "
          << v.GetElem(2, row) << ", " << v.GetElem(4, row) << " g in " << v.GetElem(5, row) << "\n";

  // The clipboard text of the first rows, with the lock code masked.
  v.CopyToClipBoard(2, 1, 7, 3, true, false);
  ctx.Out << "  clipboard (columns 2..7, rows 1..3, padded):\n";
  std::string clip = Clipboard()->GetAsText();
  for (size_t s = 0, e; (e = clip.find('\n', s)) != std::string::npos; s = e + 1)
    ctx.Out << "    |" << clip.substr(s, e - s) << "|\n";

  // The report list file and the HTML export.
  const std::string xml = ctx.OutFile("replist_stock.xml");
  v.SaveAsXMLFile(xml, "stock-2026");
  ctx.AddPicture("replist_stock.xml", "The list as a report list file (id \"stock-2026\")");
  TForm other(nullptr);
  auto* copy = new TReportListView(&other);
  copy->SetParent(&other);
  const bool loaded = copy->LoadFromXMLFile(xml, "STOCK-2026");
  int32_t same = 0;
  for (int32_t r = 1; r <= v.GetNrOfRows(); ++r)
    for (int32_t c = 0; c <= v.GetNrOfColumns(); ++c) same += v.Data().GetStoredElem(c, r) == copy->Data().GetStoredElem(c, r);
  ctx.Out << "  saved and loaded again: " << (loaded ? "found" : "NOT FOUND") << ", " << copy->GetNrOfRows() << " rows, "
          << same << " of " << v.GetNrOfRows() * (v.GetNrOfColumns() + 1) << " cells alike, check file says "
          << (CheckIfValidReplist(xml, "stock-2026") ? "valid" : "invalid") << "\n";
  const int widths[] = {70, 170, 80, 82, 76, 84, 70};
  v.OnBeforeHTMLExport = [](TObject*, std::string& Text, int32_t Col, int32_t Row) {
    if (Col == 2 && Row > 0) Text = "<b>" + Text + "</b>";  // markup on purpose
  };
  v.ExportHTMLTable(ctx.OutFile("replist_stock.html"), 1, 1, 7, 40, widths, 1, 3, 0, 90, true,
                    "Chemical stock (first 40 bottles)", "#d8e4f0", "#f4f0e8");
  ctx.AddPicture("replist_stock.html", "The first 40 rows as an HTML table (names in bold by OnBeforeHTMLExport)");

  // An empty list shows its message.
  v.SetNrRows(0);
  ctx.SavePicture(*host.Snapshot(*f.Form), "replist_empty.png", "An empty report list with its message");
}
