#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// monitoring_info (global 103).
class MonitoringInfoMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 103;
  static const MessageDescriptor& descriptor();

  explicit MonitoringInfoMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
