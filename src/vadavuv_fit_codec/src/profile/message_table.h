#pragma once

#include <span>

#include "vadavuv_fit_codec/src/message_class_entry.h"

namespace vadavuv::fit {

// The factory's rows, sorted by global number (profile 21.60).
std::span<const MessageClassEntry> messageClassTable();

}  // namespace vadavuv::fit
