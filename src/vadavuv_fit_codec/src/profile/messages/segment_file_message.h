/*
 * Types the segment_file message over DataMessage; it has no getters, so values are reached
 * through the base class.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// segment_file (global 151).
class SegmentFileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 151;
  static const MessageDescriptor& descriptor();

  explicit SegmentFileMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
