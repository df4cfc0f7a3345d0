#include "platform/rtl/version.h"

namespace vek {
/// Version of the geopack library; the same as the platform's, since the family ships together.
const char* GeopackVersion() { return LibraryVersion(); }
} // namespace vek
