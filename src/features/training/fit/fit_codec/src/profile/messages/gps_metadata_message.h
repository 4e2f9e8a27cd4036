#pragma once

#include "vadavuv_fit_codec/src/profile/messages/gps_metadata_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads gps_metadata messages through the shared class.
using GpsMetadataMessage = fit::GpsMetadataMessage;

}  // namespace vadavuv::fit::codec
