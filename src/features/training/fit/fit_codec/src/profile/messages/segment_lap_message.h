#pragma once

#include "vadavuv_fit_codec/src/profile/messages/segment_lap_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads segment_lap messages through the shared class.
using SegmentLapMessage = fit::SegmentLapMessage;

}  // namespace vadavuv::fit::codec
