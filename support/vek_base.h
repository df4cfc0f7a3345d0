#pragma once
// The base helpers of the support layer in one include: error class, shared enumerations and
// records, bit fields, the string array, text/file helpers, the tag reader, frames and markers.
#include "support/vek_bitfld.h"
#include "support/vek_canvas.h"
#include "support/vek_error.h"
#include "support/vek_stringarray.h"
#include "support/vek_tagreader.h"
#include "support/vek_text.h"
#include "support/vek_types.h"
