#include "platform/rtl/version.h"

namespace vek {
/// Version of the chempack library; the same as the platform's, since the family ships together.
const char* ChempackVersion() { return LibraryVersion(); }
} // namespace vek
