#pragma once
// Internal: artwork of the platform's built-in cursors (arrow, cross, I-beam, hourglass, hand,
// sizing arrows ...), drawn in code. The screen's cursor table falls back to these.
#include "platform/controls/forms.h"

namespace vek {

/// The picture of a built-in cursor number; unknown numbers (and crDefault) give the arrow.
TCursorImage BuiltinCursorImage(TCursor Cursor);

} // namespace vek
