#include "platform/controls/clipbrd.h"

#include "platform/controls/application.h"
#include "platform/controls/controls.h"

namespace vek {

TClipboard* Clipboard() {
  static TClipboard* clip = new TClipboard();
  return clip;
}

bool TClipboard::PictureIsCurrent() const {
  if (!bitmap_) return false;
  // Another program that put text there since replaced the picture.
  if (Application->GetHost()->GetClipboardText() == textUnderPicture_) return true;
  bitmap_.reset();
  return false;
}

std::string TClipboard::GetAsText() const {
  if (PictureIsCurrent()) return std::string();
  return Application->GetHost()->GetClipboardText();
}

void TClipboard::SetAsText(const std::string& Text) {
  bitmap_.reset();
  Application->GetHost()->SetClipboardText(Text);
}

bool TClipboard::HasFormat(uint16_t Format) const {
  bool picture = PictureIsCurrent();
  if (Format == CF_BITMAP) return picture;
  if (Format == CF_TEXT) return !picture && !GetAsText().empty();
  return false;
}

void TClipboard::SetPicture(std::unique_ptr<TBitmap> Picture) {
  // The picture stays in the process; the system's text is left as it is (an empty text put
  // there would wipe what another program had), and is remembered to notice when another
  // program replaces our picture by copying.
  textUnderPicture_ = Application->GetHost()->GetClipboardText();
  bitmap_ = std::move(Picture);
}

void TClipboard::Assign(const TBitmap& Bitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(Bitmap);
  SetPicture(std::move(copy));
}

void TClipboard::AssignControl(TControl& Control, TColor Background) {
  SetPicture(PaintToBitmap(Control, Background));
}

bool TClipboard::GetBitmap(TBitmap& Dest) const {
  if (!PictureIsCurrent()) return false;
  Dest.Assign(*bitmap_);
  return true;
}

void TClipboard::Clear() {
  bitmap_.reset();
  Application->GetHost()->SetClipboardText("");
}

} // namespace vek
