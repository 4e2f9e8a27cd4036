#pragma once

#include "vadavuv_fit_codec/src/profile/messages/split_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads split messages through the shared class.
using SplitMessage = fit::SplitMessage;

}  // namespace vadavuv::fit::codec
