/*
 * Declares hrv_status_summary with named getters for the time and the status only; the averages
 * and baselines are in the table but have no getter here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hrv_status_summary (global 370).
class HrvStatusSummaryMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 370;
  static const MessageDescriptor& descriptor();

  explicit HrvStatusSummaryMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Gives the enum code as a plain number.
  std::optional<std::int64_t> status() const { return intValue(6); }
};

}  // namespace vadavuv::fit
