/*
 * Declares the dive_summary message type, exposing its time; the depths, rates and gas figures are
 * described in the .cpp without getters here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// dive_summary (global 268).
class DiveSummaryMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 268;
  static const MessageDescriptor& descriptor();

  explicit DiveSummaryMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
