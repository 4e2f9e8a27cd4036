/*
 * Declares the typed view of an hr message: a getter passes its field number to a DataMessage
 * helper, intValue for whole numbers and realValue for fractional ones, so the numbers here must
 * match the field table behind descriptor().
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hr (global 132): 6 fields. Getters give null for a missing, empty or invalid field.
class HrMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 132;
  static const MessageDescriptor& descriptor();

  // Called with no argument it starts from an empty MessageInit; explicit stops a MessageInit from
  // turning into a message unasked.
  explicit HrMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<double> fractionalTimestamp() const { return realValue(0); }
  std::optional<double> time256() const { return realValue(1); }
  std::optional<std::int64_t> filteredBpm() const { return intValue(6); }
  std::optional<double> eventTimestamp() const { return realValue(9); }
  std::optional<std::int64_t> eventTimestamp12() const { return intValue(10); }
};

}  // namespace vadavuv::fit
