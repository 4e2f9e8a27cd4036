/*
 * Declares the aviation_attitude message, with a getter for the timestamp alone.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// aviation_attitude (global 178).
class AviationAttitudeMessage : public DataMessage {
 public:
  // Shared by the descriptor in the .cpp, which keeps class and table on one number.
  static constexpr std::uint16_t kGlobalId = 178;
  static const MessageDescriptor& descriptor();

  explicit AviationAttitudeMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
