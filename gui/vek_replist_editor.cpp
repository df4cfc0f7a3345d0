// TReportListView's row editor: a modal dialog with one label and one field per column, the
// fields made from the column formats (edit box, combo box, fixed list, date-time picker,
// numeric field), written back on OK.
#include <algorithm>
#include <map>

#include "gui/vek_numio.h"
#include "gui/vek_replist.h"
#include "gui/vek_replist_internal.h"
#include "platform/controls/buttons.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/rtl/strings.h"
#include "support/vek_text.h"

namespace vek {

using namespace replist_detail;

namespace {

constexpr const char* kPrefix = "runtime_rlre_";
constexpr TColor kReadOnlyColor = 0xE0E0E0;
constexpr TColor kReadOnlyText = 0x808080;
// A format may ask for any width; the dialog must still fit a screen and its surface memory.
constexpr int32_t kMaxFieldWidth = 1000;
// The buttons of the own dialog span TW - 154 .. TW + 12; TW is at least this, so the OK
// button never starts left of the dialog.
constexpr int32_t kMinTextWidth = 162;

// What a field started with, to write back only what the user changed.
// A field is written back when its text or value differs from what it started with, or when
// the cell was empty and the field proposes a default.
struct FieldStart {
  std::string Text;          // text fields: the text shown first
  TDateTime Value = 0;       // pickers: the value shown first
  bool CellEmpty = false;    // the cell was empty (a default may have been proposed)
  bool FromDefault = false;  // pickers: the value came from the format's default
  std::string Format;        // pickers: the token format the cell is written in
};

} // namespace

int32_t TReportListView::EditRowEntries(int32_t Row, int32_t PosX, int32_t PosY) {
  return EditRowEntriesIntern(Row, nullptr, PosX, PosY, "Editing Row " + std::to_string(Row), "OK", "Cancel");
}

int32_t TReportListView::EditRowEntries(int32_t Row, int32_t PosX, int32_t PosY, const std::string& Caption,
                                        const std::string& OKCaption, const std::string& CancelCaption) {
  return EditRowEntriesIntern(Row, nullptr, PosX, PosY, Caption, OKCaption, CancelCaption);
}

int32_t TReportListView::EditRowEntries(int32_t Row, TForm* Form, int32_t PosX, int32_t PosY) {
  return EditRowEntriesIntern(Row, Form, PosX, PosY, "", "", "");
}

void TReportListView::EdRowOKClick(TObject*) {
  if (editForm_) editForm_->SetModalResult(mrOk);
}

void TReportListView::EdRowCancelClick(TObject*) {
  if (editForm_) editForm_->SetModalResult(mrCancel);
}

void TReportListView::EdRowKeyPress(TObject*, char& Key) {
  if (Key == '\r' && editForm_) {
    editForm_->SetModalResult(mrOk);
    Key = 0;
  }
}

int32_t TReportListView::EditRowEntriesIntern(int32_t Row, TForm* Form, int32_t PosX, int32_t PosY,
                                              const std::string& Caption, const std::string& OKCaption,
                                              const std::string& CancelCaption) {
  if (Row < 1 || Row > GetNrOfRows() || editForm_) return mrCancel;
  const bool own = Form == nullptr;
  TForm* form = Form;
  if (own) {
    form = new TForm(this);
    form->SetBounds(PosX, PosY, form->GetWidth(), form->GetHeight());
  }
  const int32_t x0 = own ? 0 : PosX, y0 = own ? 0 : PosY, d = own ? 45 : 0;
  editForm_ = form;
  std::map<TComponent*, FieldStart> starts;
  int32_t result = mrCancel;
  // The fields live only while the editor runs, on the caller's form as on the own one.
  auto cleanUp = [&] {
    for (int32_t i = form->GetComponentCount() - 1; i >= 0; --i) {
      TComponent* comp = form->GetComponent(i);
      if (comp->GetName().find(kPrefix) != std::string::npos) comp->Free();
    }
    editForm_ = nullptr;
    editCancel_ = nullptr;
    if (own) form->Free();
  };
  try {
    TCanvas& fc = form->GetCanvas();
    fc.SetFont(form->GetFont());
    int32_t l = 0;
    for (int32_t o = 1; o <= GetNrOfColumns(); ++o) l = std::max(l, fc.TextWidth(GetColName(o)));
    l += 8;
    int32_t wmax = 0;
    for (int32_t o = 1; o <= GetNrOfColumns(); ++o) {
      std::string kind = "s";
      bool readOnly = false;
      std::string fmt = GetColumnFormat(o);
      if (OnRequestEditFormat) OnRequestEditFormat(this, o, Row, fmt);
      if (const size_t close = fmt.find(']'); close != std::string::npos) {
        if (const size_t open = fmt.find('['); open < close) {
          kind = fmt.substr(open + 1, close - open - 1);
          if (!kind.empty() && kind[0] == '#') {
            readOnly = true;
            kind.erase(0, 1);
          }
          fmt.erase(0, close + 1);
        }
      }
      std::string widthText;
      if (const size_t open = fmt.find('['); open != std::string::npos) {
        if (const size_t close = fmt.find(']', open); close != std::string::npos) {
          widthText = fmt.substr(open + 1, close - open - 1);
          fmt.erase(0, close + 1);
        }
      }
      int32_t w = IntegerScan(widthText, 1);
      if (w < 1) w = 200;
      w = std::min(w, kMaxFieldWidth);
      wmax = std::max(wmax, w);
      const std::string& d0 = fmt;
      const std::string cell = GetElem(o, Row);
      const std::string num = std::to_string(o);
      const int32_t top = d + (o - 1) * 25 + y0;

      auto* label = new TLabel(form);
      label->SetName(kPrefix + std::string("Label") + num);
      label->SetParent(form);
      label->SetAutoSize(false);
      label->SetBounds(x0 + 8, top + 3, l, label->GetHeight());
      label->SetAlignment(taRightJustify);
      label->SetCaption(GetColName(o) + ":");

      TWinControl* field = nullptr;
      const char kindLetter = kind.empty() ? ' ' : kind[0];
      char letter = kindLetter;
      // A password column is edited in a masked edit box whatever its kind, so that its text
      // never shows in clear (a list or a picker could not hide it).
      if (GetColumnIsPwd(o) && letter != ' ' && std::string_view("cldefhis").find(letter) != std::string_view::npos)
        letter = 's';
      const std::string lowerD0 = AnsiLowerCase(d0);
      switch (letter) {
        case 'c':
        case 'l': {
          auto* cb = new TComboBox(form);
          cb->SetName(kPrefix + std::string("CBox") + num);
          cb->SetParent(form);
          cb->SetStyle(letter == 'c' ? csDropDown : csDropDownList);
          std::string items = d0;
          if (items.empty() || items.back() != '|') items += '|';
          for (size_t s = 0, p; (p = items.find('|', s)) != std::string::npos; s = p + 1)
            cb->GetItems().Add(items.substr(s, p - s));
          if (const size_t colon = kind.find(':'); colon != std::string::npos)
            cb->SetDropDownCount(std::clamp(IntegerScan(kind, static_cast<int32_t>(colon) + 2), 1, 100));
          if (letter == 'c')
            cb->SetText(cell);
          else
            cb->SetItemIndex(cb->GetItems().IndexOf(cell));
          starts[cb] = FieldStart{cb->GetText(), 0, cell.empty(), false, {}};
          field = cb;
          break;
        }
        case 'd': {
          auto* dp = new TDateTimePicker(form);
          dp->SetName(kPrefix + std::string("DtPick") + num);
          dp->SetParent(form);
          const std::string f = kind.substr(1);
          FieldStart& st = starts[dp];
          st.Format = f;
          if (!cell.empty()) {
            dp->SetDateTime(ParseFormattedDateTime(cell, f));
          } else if (!d0.empty()) {
            dp->SetDateTime(ParseFormattedDateTime(d0, f));
            st.FromDefault = true;
          }
          const bool hasDate = f.find_first_of("yMd") != std::string::npos;
          dp->SetKind(hasDate ? dtkDate : dtkTime);
          dp->SetFormat(ReplistFormatToPlatform(f));
          st.Value = dp->GetDateTime();
          field = dp;
          break;
        }
        case 'e':
        case 'f':
        case 'h':
        case 'i': {
          auto* ni = new TNumIO(form);
          ni->SetName(kPrefix + std::string("NumIO") + num);
          ni->SetParent(form);
          ni->SetRangeLow(-1.7E308);
          ni->SetRangeHigh(1.7E308);
          ni->SetInputFormat(letter == 'e' ? itDynamic : letter == 'f' ? itFloat : letter == 'h' ? itHex : itInt);
          std::string text = cell;
          if (text.empty())
            text = lowerD0.find("rix") != std::string::npos ? RowIndexText(letter, Row, IntegerScan(d0, 4)) : d0;
          ni->SetEditText(text);
          starts[ni] = FieldStart{text, 0, cell.empty(), false, {}};
          field = ni;
          break;
        }
        case 's': {
          auto* ed = new TEdit(form);
          ed->SetName(kPrefix + std::string("Edit") + num);
          ed->SetParent(form);
          std::string text = cell;
          // The default of a text column, a password column's too (shown masked); a column of
          // another kind edited here for its mask has none (its rest is a list or a number).
          if (text.empty() && kindLetter == 's')
            text = lowerD0.find("$pwd$") != std::string::npos ? InventPassword(IntegerScan(d0, 6)) : d0;
          if (GetColumnIsPwd(o)) ed->SetPasswordChar('*');
          ed->SetText(text);
          starts[ed] = FieldStart{text, 0, cell.empty(), false, {}};
          field = ed;
          break;
        }
        default: break;
      }
      if (field) {
        field->SetBounds(l + x0 + 12, top, w, field->GetHeight());
        field->SetTag(o);
        if (readOnly) {
          field->SetEnabled(false);
          field->SetColor(kReadOnlyColor);
          field->GetFont().SetColor(kReadOnlyText);
          starts.erase(field);  // never written back
        } else {
          field->OnKeyPress = [this](TObject* Sender, char& Key) { EdRowKeyPress(Sender, Key); };
        }
      }
    }
    const int32_t tw = std::max(l + wmax, own ? kMinTextWidth : 0);
    const int32_t th = GetNrOfColumns() * 25 + d + 38;
    if (own) {
      form->SetBorderStyle(bsDialog);
      form->SetBounds(PosX, PosY, tw + 28, th);
      auto* cancel = new TSpeedButton(form);
      cancel->SetName(std::string(kPrefix) + "Cancel");
      cancel->SetParent(form);
      cancel->SetBounds(tw - 69, 4, 81, 29);
      cancel->SetCaption(CancelCaption);
      cancel->OnClick = [this](TObject* Sender) { EdRowCancelClick(Sender); };
      auto* ok = new TSpeedButton(form);
      ok->SetName(std::string(kPrefix) + "OK");
      ok->SetParent(form);
      ok->SetBounds(tw - 154, 4, 81, 29);
      ok->SetCaption(OKCaption);
      ok->OnClick = [this](TObject* Sender) { EdRowOKClick(Sender); };
      editCancel_ = cancel;
    } else {
      // The fields start at the offset, so the form must hold the offset as well.
      if (form->GetWidth() < tw + 28 + x0) form->SetWidth(tw + 28 + x0);
      if (form->GetHeight() < th + y0) form->SetHeight(th + y0);
    }
    form->SetCaption(Caption);
    form->SetModalResult(mrNone);
    result = form->ShowModal();

    if (result == mrOk) {
      TPaintPause pause(*this);
      for (int32_t i = 0; i < form->GetComponentCount(); ++i) {
        TComponent* comp = form->GetComponent(i);
        auto it = starts.find(comp);
        if (it == starts.end()) continue;
        const std::string& name = comp->GetName();
        const auto col = static_cast<int32_t>(comp->GetTag());
        if (name.find("runtime_rlre_DtPick") != std::string::npos) {
          auto* dp = static_cast<TDateTimePicker*>(comp);
          if (dp->GetDateTime() != it->second.Value || it->second.FromDefault)
            SetElem(col, Row, FormatReplistDateTime(dp->GetDateTime(), it->second.Format));
        } else if (name.find("runtime_rlre_Edit") != std::string::npos ||
                   name.find("runtime_rlre_NumIO") != std::string::npos ||
                   name.find("runtime_rlre_CBox") != std::string::npos) {
          const std::string& text = static_cast<TControl*>(comp)->GetText();
          if (text != it->second.Text || (it->second.CellEmpty && !text.empty())) SetElem(col, Row, text);
        }
      }
    }
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
  return result;
}

} // namespace vek
