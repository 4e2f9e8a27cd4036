#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// monitoring_hr_data (global 211).
class MonitoringHrDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 211;
  static const MessageDescriptor& descriptor();

  explicit MonitoringHrDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
