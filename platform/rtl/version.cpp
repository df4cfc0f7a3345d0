/*
 * Keeps the version as a string literal, which callers never free.
 */
#include "platform/rtl/version.h"

namespace vek {
const char* LibraryVersion() { return "0.1.0"; }
} // namespace vek
