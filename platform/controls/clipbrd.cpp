#include "platform/controls/clipbrd.h"

#include "platform/controls/application.h"
#include "platform/controls/controls.h"

namespace vek {

TClipboard* Clipboard() {
  static TClipboard* clip = new TClipboard();
  return clip;
}

std::string TClipboard::GetAsText() const { return Application->GetHost()->GetClipboardText(); }

void TClipboard::SetAsText(const std::string& Text) {
  bitmap_.reset();
  Application->GetHost()->SetClipboardText(Text);
}

bool TClipboard::HasFormat(uint16_t Format) const {
  if (Format == CF_BITMAP) return bitmap_ != nullptr;
  if (Format == CF_TEXT) return !bitmap_ && !GetAsText().empty();
  return false;
}

void TClipboard::Assign(const TBitmap& Bitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(Bitmap);
  Application->GetHost()->SetClipboardText("");
  bitmap_ = std::move(copy);
}

void TClipboard::AssignControl(TControl& Control, TColor Background) {
  std::unique_ptr<TBitmap> picture = PaintToBitmap(Control, Background);
  Application->GetHost()->SetClipboardText("");
  bitmap_ = std::move(picture);
}

bool TClipboard::GetBitmap(TBitmap& Dest) const {
  if (!bitmap_) return false;
  Dest.Assign(*bitmap_);
  return true;
}

void TClipboard::Clear() {
  bitmap_.reset();
  Application->GetHost()->SetClipboardText("");
}

} // namespace vek
