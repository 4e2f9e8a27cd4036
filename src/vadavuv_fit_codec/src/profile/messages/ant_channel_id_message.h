/*
 * Declares a message with no named getters of its own; values are reached through what DataMessage
 * offers.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// ant_channel_id (global 82).
class AntChannelIdMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 82;
  static const MessageDescriptor& descriptor();

  explicit AntChannelIdMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
