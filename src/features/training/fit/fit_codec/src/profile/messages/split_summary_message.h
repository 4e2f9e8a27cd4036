#pragma once

#include "vadavuv_fit_codec/src/profile/messages/split_summary_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads split_summary messages through the shared class.
using SplitSummaryMessage = fit::SplitSummaryMessage;

}  // namespace vadavuv::fit::codec
