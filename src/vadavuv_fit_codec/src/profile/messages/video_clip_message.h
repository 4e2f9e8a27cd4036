/*
 * Declares the video_clip message; its start and end times are ordinary table fields, so there is
 * no timestamp getter.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// video_clip (global 187).
class VideoClipMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 187;
  static const MessageDescriptor& descriptor();

  explicit VideoClipMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
