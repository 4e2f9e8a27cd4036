/*
 * Declares the barometer_data message as a thin layer over DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// barometer_data (global 209).
class BarometerDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 209;
  static const MessageDescriptor& descriptor();

  // The default argument lets a message be created with no initial content supplied.
  explicit BarometerDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
