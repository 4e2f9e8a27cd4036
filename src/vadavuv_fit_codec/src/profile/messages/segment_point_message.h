/*
 * Declares the message type for global number 150; it adds no getters of its own to DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// segment_point (global 150).
class SegmentPointMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 150;
  static const MessageDescriptor& descriptor();

  explicit SegmentPointMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
