#include "platform/rtl/version.h"

namespace vek {
/// Version of the support library; the same as the platform's, since the family ships together.
const char* SupportVersion() { return LibraryVersion(); }
} // namespace vek
