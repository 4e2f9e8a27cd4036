#pragma once

#include "vadavuv_fit_codec/src/profile/messages/time_in_zone_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads time_in_zone messages through the shared class.
using TimeInZoneMessage = fit::TimeInZoneMessage;

}  // namespace vadavuv::fit::codec
