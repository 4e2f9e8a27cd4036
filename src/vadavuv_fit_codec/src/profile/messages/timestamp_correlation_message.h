/*
 * Declares the timestamp_correlation message; its getter returns the message's own timestamp, not
 * the system or local one, which are separate fields in the table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// timestamp_correlation (global 162).
class TimestampCorrelationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 162;
  static const MessageDescriptor& descriptor();

  explicit TimestampCorrelationMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
