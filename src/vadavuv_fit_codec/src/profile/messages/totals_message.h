/*
 * Gives named integer access to the accumulated values of a totals message, with the lookup done
 * by DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// totals (global 33): 10 fields. Getters give null for a missing, empty or invalid field.
class TotalsMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 33;
  static const MessageDescriptor& descriptor();

  explicit TotalsMessage(MessageInit init = {});

  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Unlike the timer time of SplitMessage and SplitSummaryMessage, this is an integer, since the
  // table stores whole seconds.
  std::optional<std::int64_t> timerTime() const { return intValue(0); }
  std::optional<std::int64_t> distance() const { return intValue(1); }
  std::optional<std::int64_t> calories() const { return intValue(2); }
  std::optional<std::int64_t> sport() const { return intValue(3); }
  std::optional<std::int64_t> elapsedTime() const { return intValue(4); }
  std::optional<std::int64_t> sessions() const { return intValue(5); }
  std::optional<std::int64_t> activeTime() const { return intValue(6); }
  // Field 9 follows field 6 directly in the table; the number must match the id there, not the
  // order of the getters.
  std::optional<std::int64_t> sportIndex() const { return intValue(9); }
};

}  // namespace vadavuv::fit
