/*
 * Gives obdii_data a type of its own on top of DataMessage; timestamp() looks up field 253 by
 * number through the base and adds no state.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// obdii_data (global 174).
class ObdiiDataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 174;
  static const MessageDescriptor& descriptor();

  explicit ObdiiDataMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
