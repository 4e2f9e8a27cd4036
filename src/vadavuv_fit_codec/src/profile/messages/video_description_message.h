/*
 * Declares the video_description message, which adds an id, a descriptor and a constructor to
 * DataMessage but no field getters.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// video_description (global 186).
class VideoDescriptionMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 186;
  static const MessageDescriptor& descriptor();

  explicit VideoDescriptionMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
