#pragma once
// TClipboard: text and bitmaps. The text goes through the host (the window host shares it
// with other programs); a bitmap stays inside the process. The clipboard holds one content:
// putting text drops a bitmap and the other way round. Copying a bitmap leaves the system's
// text alone; text that another program copies afterwards replaces the bitmap.
//
// Text rule, the same in every host: the text read back is exactly the text set (line ends
// included) until another program puts text there. The window host hands other programs
// LF line ends (CR LF and lone CR become LF, what X11 and Wayland programs expect) and reads
// their text with CR LF line ends (LF and lone CR become CR LF), the form the components
// write and parse.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/bitmap.h"

namespace vek {

class TControl;

/// Clipboard format numbers of HasFormat.
constexpr uint16_t CF_TEXT = 1;
constexpr uint16_t CF_BITMAP = 2;

/// The clipboard; use Clipboard() to reach the one instance.
class TClipboard {
public:
  /// The clipboard text ("" when it holds none).
  std::string GetAsText() const;
  /// Replaces the content by Text.
  void SetAsText(const std::string& Text);
  /// True when the clipboard holds the format (CF_TEXT, CF_BITMAP).
  bool HasFormat(uint16_t Format) const;
  /// Replaces the content by a copy of Bitmap.
  void Assign(const TBitmap& Bitmap);
  /// Replaces the content by a picture of Control as PaintTo draws it (a bitmap of its size;
  /// Background shows where nothing lies behind a transparent control).
  void AssignControl(TControl& Control, TColor Background = clBtnFace);
  /// Copies the clipboard bitmap into Dest; false (Dest unchanged) when it holds none.
  bool GetBitmap(TBitmap& Dest) const;
  /// Empties the clipboard.
  void Clear();
  /// Kept for code that brackets several clipboard calls; nothing to do here.
  void Open() {}
  /// Kept for code that brackets several clipboard calls; nothing to do here.
  void Close() {}

private:
  bool PictureIsCurrent() const;
  void SetPicture(std::unique_ptr<TBitmap> Picture);
  mutable std::unique_ptr<TBitmap> bitmap_;
  std::string textUnderPicture_;
};

/// The clipboard.
TClipboard* Clipboard();

} // namespace vek
