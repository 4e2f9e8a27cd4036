#pragma once

#include "vadavuv_fit_codec/src/profile/messages/climb_pro_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads climb_pro messages through the shared class.
using ClimbProMessage = fit::ClimbProMessage;

}  // namespace vadavuv::fit::codec
