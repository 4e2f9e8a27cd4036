#pragma once

#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads device_info messages through the shared class.
using DeviceInfoMessage = fit::DeviceInfoMessage;

}  // namespace vadavuv::fit::codec
