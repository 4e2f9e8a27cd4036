/*
 * Gives camera_event messages their type: the id constant, the shared descriptor, a constructor
 * from a MessageInit, and one getter that reads field 253.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// camera_event (global 161).
class CameraEventMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 161;
  static const MessageDescriptor& descriptor();

  explicit CameraEventMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
