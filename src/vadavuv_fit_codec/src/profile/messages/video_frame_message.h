/*
 * Declares the video_frame message; its getter returns the common timestamp alone, without the
 * milliseconds kept in field 0 of the table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// video_frame (global 169).
class VideoFrameMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 169;
  static const MessageDescriptor& descriptor();

  explicit VideoFrameMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
