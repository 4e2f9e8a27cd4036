#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// weather_alert (global 129).
class WeatherAlertMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 129;
  static const MessageDescriptor& descriptor();

  explicit WeatherAlertMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> type() const { return intValue(4); }
};

}  // namespace vadavuv::fit
