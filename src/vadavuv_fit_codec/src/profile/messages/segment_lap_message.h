/*
 * Gives typed read access to a segment_lap message. The getters hold no data: they pass a field
 * number to a reader of DataMessage, and the number has to match the field table, which also fixes
 * scale and unit. Fields with a scale or a float type go through realValue, whole numbers and the
 * converted times through intValue, and text through textValue. One getter reads a sub-field,
 * whose meaning depends on another field of the same message.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// segment_lap (global 142): 95 fields. Getters give null for a missing, empty or invalid field.
class SegmentLapMessage : public DataMessage {
 public:
  // Used by the descriptor as well, so a change here also changes the number under which the
  // layout is described.
  static constexpr std::uint16_t kGlobalId = 142;
  static const MessageDescriptor& descriptor();

  // Without an argument the message starts from a default MessageInit. The explicit keyword keeps
  // a MessageInit from turning into a message unnoticed.
  explicit SegmentLapMessage(MessageInit init = {});

  // In FIT this number can carry flags above its low 12 bits, and they are not masked off here:
  // 32771 is 0x8003, index 3 with the selected flag set.
  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> event() const { return intValue(0); }
  std::optional<std::int64_t> eventType() const { return intValue(1); }
  // Unix milliseconds like timestamp(), converted from stored seconds: 1000000000 becomes
  // 1631065600000. The result is whole, so intValue is enough despite the 0.001 scale.
  std::optional<std::int64_t> startTime() const { return intValue(2); }
  // Degrees, not the stored integer: a raw 536870912 reads as 45. South and west are negative.
  std::optional<double> startPositionLat() const { return realValue(3); }
  std::optional<double> startPositionLong() const { return realValue(4); }
  std::optional<double> endPositionLat() const { return realValue(5); }
  std::optional<double> endPositionLong() const { return realValue(6); }
  // Seconds with millisecond steps: a stored 90500 reads as 90.5. Elapsed time includes pauses,
  // and the timer time below leaves them out.
  std::optional<double> totalElapsedTime() const { return realValue(7); }
  std::optional<double> totalTimerTime() const { return realValue(8); }
  std::optional<double> totalDistance() const { return realValue(9); }
  std::optional<std::int64_t> totalCycles() const { return intValue(10); }
  // Reads field 10, the same as totalCycles(), but under its sub-field name, which applies when
  // sport() is 2. Never add the two: they are one stored number.
  std::optional<std::int64_t> totalStrokes() const { return subFieldIntValue(10, "total_strokes"); }
  std::optional<std::int64_t> totalCalories() const { return intValue(11); }
  std::optional<std::int64_t> totalFatCalories() const { return intValue(12); }
  std::optional<double> avgSpeed() const { return realValue(13); }
  std::optional<double> maxSpeed() const { return realValue(14); }
  std::optional<std::int64_t> avgHeartRate() const { return intValue(15); }
  std::optional<std::int64_t> maxHeartRate() const { return intValue(16); }
  std::optional<std::int64_t> avgCadence() const { return intValue(17); }
  std::optional<std::int64_t> maxCadence() const { return intValue(18); }
  std::optional<std::int64_t> avgPower() const { return intValue(19); }
  std::optional<std::int64_t> maxPower() const { return intValue(20); }
  // Whole metres; the centimetres are in totalFractionalAscent(). A stored 120 here and 37 there
  // make 120 + 0.37 = 120.37 m.
  std::optional<std::int64_t> totalAscent() const { return intValue(21); }
  std::optional<std::int64_t> totalDescent() const { return intValue(22); }
  std::optional<std::int64_t> sport() const { return intValue(23); }
  std::optional<std::int64_t> eventGroup() const { return intValue(24); }
  std::optional<double> necLat() const { return realValue(25); }
  std::optional<double> necLong() const { return realValue(26); }
  std::optional<double> swcLat() const { return realValue(27); }
  std::optional<double> swcLong() const { return realValue(28); }
  // The numbers go from 28 to 30 because field 29, name, has no getter of its own.
  std::optional<std::int64_t> normalizedPower() const { return intValue(30); }
  // Comes back unsplit. In the FIT profile the low 14 bits are hundredths of a percent and bit
  // 0x8000 marks the right side: 37768 is 32768 + 5000, so 50.00 percent, right.
  std::optional<std::int64_t> leftRightBalance() const { return intValue(31); }
  std::optional<std::int64_t> subSport() const { return intValue(32); }
  std::optional<std::int64_t> totalWork() const { return intValue(33); }
  std::optional<double> avgAltitude() const { return realValue(34); }
  std::optional<double> maxAltitude() const { return realValue(35); }
  std::optional<std::int64_t> gpsAccuracy() const { return intValue(36); }
  // Signed percent in hundredths: a stored -325 reads as -3.25.
  std::optional<double> avgGrade() const { return realValue(37); }
  std::optional<double> avgPosGrade() const { return realValue(38); }
  std::optional<double> avgNegGrade() const { return realValue(39); }
  std::optional<double> maxPosGrade() const { return realValue(40); }
  std::optional<double> maxNegGrade() const { return realValue(41); }
  std::optional<std::int64_t> avgTemperature() const { return intValue(42); }
  std::optional<std::int64_t> maxTemperature() const { return intValue(43); }
  std::optional<double> totalMovingTime() const { return realValue(44); }
  std::optional<double> avgPosVerticalSpeed() const { return realValue(45); }
  std::optional<double> avgNegVerticalSpeed() const { return realValue(46); }
  std::optional<double> maxPosVerticalSpeed() const { return realValue(47); }
  std::optional<double> maxNegVerticalSpeed() const { return realValue(48); }
  // The return type has room for one number, so it cannot carry a list with a value per zone. The
  // same holds for the three zone getters that follow.
  std::optional<double> timeInHrZone() const { return realValue(49); }
  std::optional<double> timeInSpeedZone() const { return realValue(50); }
  std::optional<double> timeInCadenceZone() const { return realValue(51); }
  std::optional<double> timeInPowerZone() const { return realValue(52); }
  std::optional<std::int64_t> repetitionNum() const { return intValue(53); }
  std::optional<double> minAltitude() const { return realValue(54); }
  std::optional<std::int64_t> minHeartRate() const { return intValue(55); }
  std::optional<double> activeTime() const { return realValue(56); }
  std::optional<std::int64_t> wktStepIndex() const { return intValue(57); }
  std::optional<std::int64_t> sportEvent() const { return intValue(58); }
  // Scale 2 gives half-percent steps: a stored 145 reads as 72.5. The pedal smoothness fields work
  // the same way.
  std::optional<double> avgLeftTorqueEffectiveness() const { return realValue(59); }
  std::optional<double> avgRightTorqueEffectiveness() const { return realValue(60); }
  std::optional<double> avgLeftPedalSmoothness() const { return realValue(61); }
  std::optional<double> avgRightPedalSmoothness() const { return realValue(62); }
  std::optional<double> avgCombinedPedalSmoothness() const { return realValue(63); }
  std::optional<std::int64_t> status() const { return intValue(64); }
  // Text, and so the only getter here built on textValue.
  std::optional<std::string> uuid() const { return textValue(65); }
  // In steps of 1/128 rpm, to be added to avgCadence(): 85 there and a stored 64 here make 85 +
  // 0.5 = 85.5 rpm.
  std::optional<double> avgFractionalCadence() const { return realValue(66); }
  std::optional<double> maxFractionalCadence() const { return realValue(67); }
  std::optional<double> totalFractionalCycles() const { return realValue(68); }
  std::optional<std::int64_t> frontGearShiftCount() const { return intValue(69); }
  std::optional<std::int64_t> rearGearShiftCount() const { return intValue(70); }
  std::optional<double> timeStanding() const { return realValue(71); }
  std::optional<std::int64_t> standCount() const { return intValue(72); }
  std::optional<std::int64_t> avgLeftPco() const { return intValue(73); }
  std::optional<std::int64_t> avgRightPco() const { return intValue(74); }
  // One stored step is 360 / 256, about 1.4 degrees, so a stored 64 reads as about 90.
  std::optional<double> avgLeftPowerPhase() const { return realValue(75); }
  std::optional<double> avgLeftPowerPhasePeak() const { return realValue(76); }
  std::optional<double> avgRightPowerPhase() const { return realValue(77); }
  std::optional<double> avgRightPowerPhasePeak() const { return realValue(78); }
  std::optional<std::int64_t> avgPowerPosition() const { return intValue(79); }
  std::optional<std::int64_t> maxPowerPosition() const { return intValue(80); }
  std::optional<std::int64_t> avgCadencePosition() const { return intValue(81); }
  std::optional<std::int64_t> maxCadencePosition() const { return intValue(82); }
  std::optional<std::int64_t> manufacturer() const { return intValue(83); }
  // Stored as a 32-bit float with scale 1, so the number is used unscaled; intValue would not suit
  // a fraction.
  std::optional<double> totalGrit() const { return realValue(84); }
  std::optional<double> totalFlow() const { return realValue(85); }
  std::optional<double> avgGrit() const { return realValue(86); }
  std::optional<double> avgFlow() const { return realValue(87); }
  // The step from 87 to 89 is on purpose: the table has no field 88.
  std::optional<double> totalFractionalAscent() const { return realValue(89); }
  std::optional<double> totalFractionalDescent() const { return realValue(90); }
  // Same scale and offset as avgAltitude() but stored in 32 bits. The 16-bit field ends at 65534 /
  // 5 - 500 = 12606.8 m. Neither getter falls back to the other.
  std::optional<double> enhancedAvgAltitude() const { return realValue(91); }
  std::optional<double> enhancedMaxAltitude() const { return realValue(92); }
  std::optional<double> enhancedMinAltitude() const { return realValue(93); }
};

}  // namespace vadavuv::fit
