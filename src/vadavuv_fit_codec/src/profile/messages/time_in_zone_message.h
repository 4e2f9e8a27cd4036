/*
 * Offers a named getter for each field of a time_in_zone message. The getters differ in the field
 * number and in the choice between intValue and realValue, which follows the scale in the .cpp
 * table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// time_in_zone (global 216): 17 fields. Getters give null for a missing, empty or invalid field.
class TimeInZoneMessage : public DataMessage {
 public:
  // The descriptor in the .cpp file is built from this constant, so the id is set in one place.
  static constexpr std::uint16_t kGlobalId = 216;
  static const MessageDescriptor& descriptor();

  explicit TimeInZoneMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> referenceMesg() const { return intValue(0); }
  std::optional<std::int64_t> referenceIndex() const { return intValue(1); }
  // Read as a real number because the table divides by 1000: raw 1250 is 1.25 s, which an integer
  // could not hold.
  std::optional<double> timeInHrZone() const { return realValue(2); }
  std::optional<double> timeInSpeedZone() const { return realValue(3); }
  std::optional<double> timeInCadenceZone() const { return realValue(4); }
  std::optional<double> timeInPowerZone() const { return realValue(5); }
  std::optional<std::int64_t> hrZoneHighBoundary() const { return intValue(6); }
  // The one boundary with a scale other than 1, hence a double while the other three are integers.
  std::optional<double> speedZoneHighBoundary() const { return realValue(7); }
  std::optional<std::int64_t> cadenceZoneHighBondary() const { return intValue(8); }
  std::optional<std::int64_t> powerZoneHighBoundary() const { return intValue(9); }
  std::optional<std::int64_t> hrCalcType() const { return intValue(10); }
  std::optional<std::int64_t> maxHeartRate() const { return intValue(11); }
  std::optional<std::int64_t> restingHeartRate() const { return intValue(12); }
  std::optional<std::int64_t> thresholdHeartRate() const { return intValue(13); }
  std::optional<std::int64_t> pwrCalcType() const { return intValue(14); }
  std::optional<std::int64_t> functionalThresholdPower() const { return intValue(15); }
};

}  // namespace vadavuv::fit
