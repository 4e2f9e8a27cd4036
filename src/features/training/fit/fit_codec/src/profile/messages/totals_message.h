#pragma once

#include "vadavuv_fit_codec/src/profile/messages/totals_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads totals messages through the shared class.
using TotalsMessage = fit::TotalsMessage;

}  // namespace vadavuv::fit::codec
