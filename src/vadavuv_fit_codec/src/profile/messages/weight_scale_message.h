#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// weight_scale (global 30).
class WeightScaleMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 30;
  static const MessageDescriptor& descriptor();

  explicit WeightScaleMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
