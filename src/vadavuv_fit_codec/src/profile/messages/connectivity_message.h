/*
 * Declares the connectivity message type, whose fields are described in the .cpp table and have no
 * getters here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// connectivity (global 127).
class ConnectivityMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 127;
  static const MessageDescriptor& descriptor();

  explicit ConnectivityMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
