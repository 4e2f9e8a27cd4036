#pragma once

#include "vadavuv_fit_codec/src/profile/messages/record_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads record messages through the shared class.
using RecordMessage = fit::RecordMessage;

}  // namespace vadavuv::fit::codec
