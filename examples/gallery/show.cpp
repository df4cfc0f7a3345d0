// The gallery's two ways of showing a form: a live window through the SDL2 host with
// --window, else the headless host and a picture of the whole window.
#include "gallery.h"

#include "platform/controls/application.h"
#include "platform/controls/forms.h"
#include "platform/hosts/headless.h"
#include "platform/hosts/sdlhost.h"

namespace gallery {

bool Context::ShowInWindow(vek::TForm& form, vek::TWinControl* focus) {
  if (!Window) {
    vek::Headless();
    form.Show();
    if (focus && focus->CanFocus()) focus->SetFocus();
    return false;
  }
  if (!vek::UseWindowHost()) {
    Out << "  no display: nothing shown\n";
    return true;
  }
  if (MainForm) {  // the live gallery: over its main form, until the user closes this one
    if (form.GetVisible()) form.Hide();
    Out << "  close the window \"" << form.GetCaption() << "\" to go back to the gallery\n";
    const vek::TNotifyEvent onShow = form.OnShow;
    if (focus) {
      form.OnShow = [focus, onShow](vek::TObject* sender) {
        if (onShow) onShow(sender);
        if (focus->CanFocus()) focus->SetFocus();
      };
    }
    form.ShowModal();
    form.OnShow = onShow;
    return true;
  }
  vek::TForm* oldMain = vek::Application->GetMainForm();
  vek::Application->SetMainForm(&form);
  form.Show();
  if (focus && focus->CanFocus()) focus->SetFocus();
  Out << "  close the window \"" << form.GetCaption() << "\" to go on\n";
  vek::Application->Run();
  vek::Application->ResetTerminated();
  vek::Application->SetMainForm(oldMain);
  form.Hide();
  return true;
}

void Context::SaveForm(vek::TForm& form, const std::string& name, const std::string& caption) {
  vek::THeadlessHost& host = vek::Headless();
  if (!form.GetVisible()) form.Show();
  SavePicture(*host.SnapshotWindow(form), name, caption);
}

void Context::ShowForm(vek::TForm& form, const std::string& name, const std::string& caption,
                       vek::TWinControl* focus) {
  if (ShowInWindow(form, focus)) return;
  SaveForm(form, name, caption);
}

} // namespace gallery
