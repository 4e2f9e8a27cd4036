#pragma once

#include "vadavuv_fit_codec/src/profile/messages/jump_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads jump messages through the shared class.
using JumpMessage = fit::JumpMessage;

}  // namespace vadavuv::fit::codec
