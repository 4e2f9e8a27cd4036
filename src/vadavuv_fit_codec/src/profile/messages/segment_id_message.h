/*
 * Types the segment_id message over DataMessage; it has no getters, so values are reached through
 * the base class.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// segment_id (global 148).
class SegmentIdMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 148;
  static const MessageDescriptor& descriptor();

  explicit SegmentIdMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
