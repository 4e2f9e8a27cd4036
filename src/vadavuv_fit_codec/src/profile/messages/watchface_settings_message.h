/*
 * Declares the watchface_settings message without named getters; how to read the layout depends on
 * the mode in the same message.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// watchface_settings (global 159).
class WatchfaceSettingsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 159;
  static const MessageDescriptor& descriptor();

  explicit WatchfaceSettingsMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
