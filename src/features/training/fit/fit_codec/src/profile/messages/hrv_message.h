#pragma once

#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads hrv messages through the shared class.
using HrvMessage = fit::HrvMessage;

}  // namespace vadavuv::fit::codec
