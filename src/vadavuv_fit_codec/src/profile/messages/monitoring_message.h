#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// monitoring (global 55).
class MonitoringMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 55;
  static const MessageDescriptor& descriptor();

  explicit MonitoringMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> heartRate() const { return intValue(27); }
  // Null unless activity_type selects the steps reading of cycles.
  std::optional<std::int64_t> steps() const { return subFieldIntValue(3, "steps"); }
};

}  // namespace vadavuv::fit
