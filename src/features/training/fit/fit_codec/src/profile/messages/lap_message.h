#pragma once

#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads lap messages through the shared class.
using LapMessage = fit::LapMessage;

}  // namespace vadavuv::fit::codec
