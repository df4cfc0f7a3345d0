#pragma once
// Exceptions of the graphics layer.
#include "platform/rtl/exceptions.h"

namespace vek {

/// A picture file or stream is malformed, truncated or of an unsupported kind. The picture
/// that was being loaded into is left exactly as it was.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

/// A named resource does not exist ("Resource NAME not found").
class EResNotFound : public Exception {
public:
  using Exception::Exception;
};

} // namespace vek
