/*
 * Gives typed read access to a record message: a getter passes a fixed field number to intValue or
 * realValue of DataMessage and returns the optional it gets. Quantities taken as whole numbers
 * come back as std::int64_t and those that can have a fraction as double. Nothing is cached or
 * combined here; related fields such as speed and enhanced speed are looked up separately, and the
 * caller picks between them.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// record (global 20): 84 fields. Getters give null for a missing, empty or invalid field.
class RecordMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 20;
  static const MessageDescriptor& descriptor();

  explicit RecordMessage(MessageInit init = {});

  // Unix milliseconds, as in the other messages with field 253. Present-day values are above 1.6
  // million million, so they must not be narrowed to 32 bits.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Latitude and longitude are two separate fields, so check both optionals before using them as a
  // point.
  std::optional<double> positionLat() const { return realValue(0); }
  std::optional<double> positionLong() const { return realValue(1); }
  std::optional<double> altitude() const { return realValue(2); }
  std::optional<std::int64_t> heartRate() const { return intValue(3); }
  std::optional<std::int64_t> cadence() const { return intValue(4); }
  std::optional<double> distance() const { return realValue(5); }
  std::optional<double> speed() const { return realValue(6); }
  // Zero and null differ: 0 is a recorded reading, while null means there is no usable one.
  // Replacing null with 0 would pull averages down.
  std::optional<std::int64_t> power() const { return intValue(7); }
  std::optional<std::int64_t> compressedSpeedDistance() const { return intValue(8); }
  std::optional<double> grade() const { return realValue(9); }
  std::optional<std::int64_t> resistance() const { return intValue(10); }
  std::optional<double> timeFromCourse() const { return realValue(11); }
  std::optional<double> cycleLength() const { return realValue(12); }
  std::optional<std::int64_t> temperature() const { return intValue(13); }
  // Field numbers are not consecutive: the list goes from 13 to 17 here. A new getter needs the
  // number of its field in the profile, not its place in this list.
  std::optional<double> speed1s() const { return realValue(17); }
  std::optional<std::int64_t> cycles() const { return intValue(18); }
  std::optional<std::int64_t> totalCycles() const { return intValue(19); }
  std::optional<std::int64_t> compressedAccumulatedPower() const { return intValue(28); }
  std::optional<std::int64_t> accumulatedPower() const { return intValue(29); }
  // The integer comes back unsplit. In the FIT profile the low seven bits are a percentage and bit
  // 0x80 marks it as the right side, so 178 is 128 + 50: 50 percent, right.
  std::optional<std::int64_t> leftRightBalance() const { return intValue(30); }
  std::optional<std::int64_t> gpsAccuracy() const { return intValue(31); }
  std::optional<double> verticalSpeed() const { return realValue(32); }
  std::optional<std::int64_t> calories() const { return intValue(33); }
  std::optional<double> verticalOscillation() const { return realValue(39); }
  std::optional<double> stanceTimePercent() const { return realValue(40); }
  std::optional<double> stanceTime() const { return realValue(41); }
  std::optional<std::int64_t> activityType() const { return intValue(42); }
  std::optional<double> leftTorqueEffectiveness() const { return realValue(43); }
  std::optional<double> rightTorqueEffectiveness() const { return realValue(44); }
  std::optional<double> leftPedalSmoothness() const { return realValue(45); }
  std::optional<double> rightPedalSmoothness() const { return realValue(46); }
  std::optional<double> combinedPedalSmoothness() const { return realValue(47); }
  std::optional<double> time128() const { return realValue(48); }
  std::optional<std::int64_t> strokeType() const { return intValue(49); }
  std::optional<std::int64_t> zone() const { return intValue(50); }
  std::optional<double> ballSpeed() const { return realValue(51); }
  std::optional<double> cadence256() const { return realValue(52); }
  // The part of the cadence below one rpm, to be added to cadence(): 90 and 0.5 make 90.5 rpm. It
  // means little without the whole part.
  std::optional<double> fractionalCadence() const { return realValue(53); }
  std::optional<double> totalHemoglobinConc() const { return realValue(54); }
  std::optional<double> totalHemoglobinConcMin() const { return realValue(55); }
  std::optional<double> totalHemoglobinConcMax() const { return realValue(56); }
  std::optional<double> saturatedHemoglobinPercent() const { return realValue(57); }
  std::optional<double> saturatedHemoglobinPercentMin() const { return realValue(58); }
  std::optional<double> saturatedHemoglobinPercentMax() const { return realValue(59); }
  std::optional<std::int64_t> deviceIndex() const { return intValue(62); }
  std::optional<std::int64_t> leftPco() const { return intValue(67); }
  std::optional<std::int64_t> rightPco() const { return intValue(68); }
  std::optional<double> leftPowerPhase() const { return realValue(69); }
  std::optional<double> leftPowerPhasePeak() const { return realValue(70); }
  std::optional<double> rightPowerPhase() const { return realValue(71); }
  std::optional<double> rightPowerPhasePeak() const { return realValue(72); }
  // Reads field 73 only and does not fall back to speed(), which is field 6. Either can be null
  // while the other is set, so a caller who accepts both has to try both.
  std::optional<double> enhancedSpeed() const { return realValue(73); }
  // The same split as for speed: this is field 78, and altitude() is field 2.
  std::optional<double> enhancedAltitude() const { return realValue(78); }
  std::optional<double> batterySoc() const { return realValue(81); }
  std::optional<std::int64_t> motorPower() const { return intValue(82); }
  std::optional<double> verticalRatio() const { return realValue(83); }
  std::optional<double> stanceTimeBalance() const { return realValue(84); }
  std::optional<double> stepLength() const { return realValue(85); }
  std::optional<double> cycleLength16() const { return realValue(87); }
  std::optional<std::int64_t> absolutePressure() const { return intValue(91); }
  std::optional<double> depth() const { return realValue(92); }
  // Depth and time of the next stop are separate fields; one being present does not promise the
  // other.
  std::optional<double> nextStopDepth() const { return realValue(93); }
  std::optional<std::int64_t> nextStopTime() const { return intValue(94); }
  std::optional<std::int64_t> timeToSurface() const { return intValue(95); }
  std::optional<std::int64_t> ndlTime() const { return intValue(96); }
  std::optional<std::int64_t> cnsLoad() const { return intValue(97); }
  std::optional<std::int64_t> n2Load() const { return intValue(98); }
  std::optional<std::int64_t> respirationRate() const { return intValue(99); }
  // A double, where respirationRate() gives a whole number from field 99. Prefer this one when the
  // fraction matters, and test it for null first.
  std::optional<double> enhancedRespirationRate() const { return realValue(108); }
  std::optional<double> grit() const { return realValue(114); }
  std::optional<double> flow() const { return realValue(115); }
  std::optional<double> currentStress() const { return realValue(116); }
  std::optional<std::int64_t> ebikeTravelRange() const { return intValue(117); }
  std::optional<std::int64_t> ebikeBatteryLevel() const { return intValue(118); }
  std::optional<std::int64_t> ebikeAssistMode() const { return intValue(119); }
  std::optional<std::int64_t> ebikeAssistLevelPercent() const { return intValue(120); }
  std::optional<std::int64_t> airTimeRemaining() const { return intValue(123); }
  std::optional<double> pressureSac() const { return realValue(124); }
  std::optional<double> volumeSac() const { return realValue(125); }
  std::optional<double> rmv() const { return realValue(126); }
  std::optional<double> ascentRate() const { return realValue(127); }
  std::optional<double> po2() const { return realValue(129); }
  // Field numbers take one byte in FIT, so 139 is still in range.
  std::optional<double> coreTemperature() const { return realValue(139); }
};

}  // namespace vadavuv::fit
