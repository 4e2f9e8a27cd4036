#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// weather_conditions (global 128).
class WeatherConditionsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 128;
  static const MessageDescriptor& descriptor();

  explicit WeatherConditionsMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
