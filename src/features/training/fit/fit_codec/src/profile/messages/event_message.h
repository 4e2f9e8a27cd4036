#pragma once

#include "vadavuv_fit_codec/src/profile/messages/event_message.h"

namespace vadavuv::fit::codec {

// The encoding copy reads event messages through the shared class.
using EventMessage = fit::EventMessage;

}  // namespace vadavuv::fit::codec
