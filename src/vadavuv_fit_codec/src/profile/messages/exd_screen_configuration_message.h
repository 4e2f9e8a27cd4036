#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// exd_screen_configuration (global 200).
class ExdScreenConfigurationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 200;
  static const MessageDescriptor& descriptor();

  explicit ExdScreenConfigurationMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
