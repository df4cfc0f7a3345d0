#pragma once
// Named resources: packages register their bitmaps and cursors by name at load time (their
// artwork is drawn in code) and components load them by name, as they would load resources
// linked into a module:
//
//   static const bool registered = vek::RegisterBitmapResource("CHECKEDBOX", [](vek::TBitmap& b) {
//     b.SetSize(13, 13); ... draw ...
//   });
//   bitmap.LoadFromResourceName("CHECKEDBOX");          // EResNotFound when unknown
//   Screen->SetCursors(crMyCursor, LoadCursor(HInstance, "MYCURSOR"));
//
// Names compare case-insensitively. Registering a name again replaces the artwork. Bitmaps
// are painted afresh on every load (callers own and may change their copy); cursors are
// painted once and live until the program ends, so an HCURSOR stays valid.
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/graphics/bitmap.h"

namespace vek {

/// Paints a named bitmap into the given (empty) bitmap.
using TBitmapPainter = std::function<void(TBitmap& Bitmap)>;
/// Paints a named cursor.
using TCursorPainter = std::function<TCursorImage()>;

/// Registers a bitmap under Name; returns true (for static registration).
bool RegisterBitmapResource(const std::string& Name, TBitmapPainter Painter);
/// Registers a cursor under Name; returns true.
bool RegisterCursorResource(const std::string& Name, TCursorPainter Painter);
/// True when a bitmap of that name is registered.
bool HasBitmapResource(const std::string& Name);
/// True when a cursor of that name is registered.
bool HasCursorResource(const std::string& Name);
/// The registered bitmap names, sorted.
std::vector<std::string> BitmapResourceNames();
/// The registered cursor names, sorted.
std::vector<std::string> CursorResourceNames();
/// Paints the named bitmap into Dest; false (Dest unchanged) when there is none.
bool LoadBitmapResource(const std::string& Name, TBitmap& Dest);

/// A cursor picture from a bitmap: pixels of TransparentColor become transparent.
TCursorImage CursorFromBitmap(const TBitmap& Bitmap, TColor TransparentColor, int32_t HotX, int32_t HotY);

} // namespace vek
