#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// max_met_data (global 229).
class MaxMetDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 229;
  static const MessageDescriptor& descriptor();

  explicit MaxMetDataMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
