// Proves that the installed headers and libraries are usable from another project.
#include "platform/rtl/version.h"

#include <cstdio>

namespace vek {
const char* ChempackVersion();
const char* GeopackVersion();
const char* GuipackVersion();
} // namespace vek

int main() {
  std::printf("vek %s: chempack %s, geopack %s, guipack %s\n", vek::LibraryVersion(), vek::ChempackVersion(),
              vek::GeopackVersion(), vek::GuipackVersion());
  return 0;
}
