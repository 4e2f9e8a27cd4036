#pragma once

#include "vadavuv_fit_codec/src/profile/messages/set_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads set messages through the shared class.
using SetMessage = fit::SetMessage;

}  // namespace vadavuv::fit::codec
