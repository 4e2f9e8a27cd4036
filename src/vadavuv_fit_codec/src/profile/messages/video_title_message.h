/*
 * Declares the video_title message, which differs from VideoDescriptionMessage in its global id
 * and descriptor name, not in its fields.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// video_title (global 185).
class VideoTitleMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 185;
  static const MessageDescriptor& descriptor();

  explicit VideoTitleMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
