#pragma once

#include "utils/json.h"

namespace vadavuv::ui::json {

// Throws JsonTypeError ("\"children\": nested deeper than 64 levels") when `value` is nested
// deeper than the documents' limit. The readers check before they copy, compare or recurse into
// a value: all of that recurses, and a document built in memory has not passed the reader.
void requireDepthWithin(const Json& value, const char* what);

}  // namespace vadavuv::ui::json
