#pragma once

#include "vadavuv_fit_codec/src/profile/messages/session_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads session messages through the shared class.
using SessionMessage = fit::SessionMessage;

}  // namespace vadavuv::fit::codec
