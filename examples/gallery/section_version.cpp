/*
 * Writes one line with the component library's version to the gallery's output.
 */
#include "gallery.h"
#include "platform/rtl/version.h"

GALLERY_SECTION(0, ShowVersion, "Library") {
  ctx.Out << "vek component library " << vek::LibraryVersion() << "\n";
}
