#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// file_capabilities (global 37).
class FileCapabilitiesMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 37;
  static const MessageDescriptor& descriptor();

  explicit FileCapabilitiesMessage(MessageInit init = {});

  std::optional<std::int64_t> type() const { return intValue(0); }
};

}  // namespace vadavuv::fit
