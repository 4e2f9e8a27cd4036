#pragma once

#include "vadavuv_fit_codec/src/profile/messages/hr_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads hr messages through the shared class.
using HrMessage = fit::HrMessage;

}  // namespace vadavuv::fit::codec
