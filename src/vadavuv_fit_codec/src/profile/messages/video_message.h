/*
 * Declares the video message, a DataMessage subclass whose three fields are described in the .cpp
 * table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// video (global 184).
class VideoMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 184;
  static const MessageDescriptor& descriptor();

  explicit VideoMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
