/*
 * Default modal services for hosts, built on the platform's own forms and message loop.
 */
#include "platform/controls/host.h"

#include "platform/controls/application.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

namespace vek {

void THost::RunModal(TForm* Form) {
  // A handled message may free the form; ref then tests false before Form is touched.
  TComponentRef<TForm> ref(Form);
  while (ref && !Form->CheckModalEnd()) Application->HandleMessage();
}

TMenuItem* THost::TrackPopupMenu(TPopupMenu* Menu, int32_t X, int32_t Y) {
  return RunMenuForm(Menu->GetItems(), X, Y);
}

bool THost::ExecuteColorDialog(TColorDialog* Dialog) { return RunColorDialogForm(Dialog); }

} // namespace vek
