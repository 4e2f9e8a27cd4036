#pragma once

#include "vadavuv_fit_codec/src/profile/messages/activity_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads activity messages through the shared class.
using ActivityMessage = fit::ActivityMessage;

}  // namespace vadavuv::fit::codec
