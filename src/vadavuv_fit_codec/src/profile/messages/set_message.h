/*
 * Offers typed getters for one exercise set, each passing a field number to a DataMessage reader;
 * those numbers must agree with the field table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// set (global 225): 11 fields. Getters give null for a missing, empty or invalid field.
class SetMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 225;
  static const MessageDescriptor& descriptor();

  explicit SetMessage(MessageInit init = {});

  // Reads 254, not the 253 used by other messages here; 253 isn't in this message's table.
  std::optional<std::int64_t> timestamp() const { return intValue(254); }
  std::optional<double> duration() const { return realValue(0); }
  std::optional<std::int64_t> repetitions() const { return intValue(3); }
  // Given in kilograms in steps of 1/16, so raw 1000 is 62.5. weightDisplayUnit() doesn't change
  // this value's unit.
  std::optional<double> weight() const { return realValue(4); }
  std::optional<std::int64_t> setType() const { return intValue(5); }
  std::optional<std::int64_t> startTime() const { return intValue(6); }
  std::optional<std::int64_t> category() const { return intValue(7); }
  std::optional<std::int64_t> categorySubtype() const { return intValue(8); }
  std::optional<std::int64_t> weightDisplayUnit() const { return intValue(9); }
  // Field 10 here, because 254 is already taken by the timestamp.
  std::optional<std::int64_t> messageIndex() const { return intValue(10); }
  std::optional<std::int64_t> wktStepIndex() const { return intValue(11); }
};

}  // namespace vadavuv::fit
