#include "platform/rtl/version.h"

namespace vek {
/// Version of the guipack library; the same as the platform's, since the family ships together.
const char* GuipackVersion() { return LibraryVersion(); }
} // namespace vek
