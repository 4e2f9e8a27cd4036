#pragma once

#include "vadavuv_fit_codec/src/profile/messages/length_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads length messages through the shared class.
using LengthMessage = fit::LengthMessage;

}  // namespace vadavuv::fit::codec
