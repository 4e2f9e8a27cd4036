#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// lap (global 19): 123 fields. Getters give null for a missing, empty or invalid field.
class LapMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 19;
  static const MessageDescriptor& descriptor();

  explicit LapMessage(MessageInit init = {});

  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> event() const { return intValue(0); }
  std::optional<std::int64_t> eventType() const { return intValue(1); }
  std::optional<std::int64_t> startTime() const { return intValue(2); }
  std::optional<double> startPositionLat() const { return realValue(3); }
  std::optional<double> startPositionLong() const { return realValue(4); }
  std::optional<double> endPositionLat() const { return realValue(5); }
  std::optional<double> endPositionLong() const { return realValue(6); }
  std::optional<double> totalElapsedTime() const { return realValue(7); }
  std::optional<double> totalTimerTime() const { return realValue(8); }
  std::optional<double> totalDistance() const { return realValue(9); }
  std::optional<std::int64_t> totalCycles() const { return intValue(10); }
  std::optional<std::int64_t> totalStrides() const { return subFieldIntValue(10, "total_strides"); }
  std::optional<std::int64_t> totalStrokes() const { return subFieldIntValue(10, "total_strokes"); }
  std::optional<std::int64_t> totalCalories() const { return intValue(11); }
  std::optional<std::int64_t> totalFatCalories() const { return intValue(12); }
  std::optional<double> avgSpeed() const { return realValue(13); }
  std::optional<double> maxSpeed() const { return realValue(14); }
  std::optional<std::int64_t> avgHeartRate() const { return intValue(15); }
  std::optional<std::int64_t> maxHeartRate() const { return intValue(16); }
  std::optional<std::int64_t> avgCadence() const { return intValue(17); }
  std::optional<std::int64_t> avgRunningCadence() const { return subFieldIntValue(17, "avg_running_cadence"); }
  std::optional<std::int64_t> maxCadence() const { return intValue(18); }
  std::optional<std::int64_t> maxRunningCadence() const { return subFieldIntValue(18, "max_running_cadence"); }
  std::optional<std::int64_t> avgPower() const { return intValue(19); }
  std::optional<std::int64_t> maxPower() const { return intValue(20); }
  std::optional<std::int64_t> totalAscent() const { return intValue(21); }
  std::optional<std::int64_t> totalDescent() const { return intValue(22); }
  std::optional<std::int64_t> intensity() const { return intValue(23); }
  std::optional<std::int64_t> lapTrigger() const { return intValue(24); }
  std::optional<std::int64_t> sport() const { return intValue(25); }
  std::optional<std::int64_t> eventGroup() const { return intValue(26); }
  std::optional<std::int64_t> numLengths() const { return intValue(32); }
  std::optional<std::int64_t> normalizedPower() const { return intValue(33); }
  std::optional<std::int64_t> leftRightBalance() const { return intValue(34); }
  std::optional<std::int64_t> firstLengthIndex() const { return intValue(35); }
  std::optional<double> avgStrokeDistance() const { return realValue(37); }
  std::optional<std::int64_t> swimStroke() const { return intValue(38); }
  std::optional<std::int64_t> subSport() const { return intValue(39); }
  std::optional<std::int64_t> numActiveLengths() const { return intValue(40); }
  std::optional<std::int64_t> totalWork() const { return intValue(41); }
  std::optional<double> avgAltitude() const { return realValue(42); }
  std::optional<double> maxAltitude() const { return realValue(43); }
  std::optional<std::int64_t> gpsAccuracy() const { return intValue(44); }
  std::optional<double> avgGrade() const { return realValue(45); }
  std::optional<double> avgPosGrade() const { return realValue(46); }
  std::optional<double> avgNegGrade() const { return realValue(47); }
  std::optional<double> maxPosGrade() const { return realValue(48); }
  std::optional<double> maxNegGrade() const { return realValue(49); }
  std::optional<std::int64_t> avgTemperature() const { return intValue(50); }
  std::optional<std::int64_t> maxTemperature() const { return intValue(51); }
  std::optional<double> totalMovingTime() const { return realValue(52); }
  std::optional<double> avgPosVerticalSpeed() const { return realValue(53); }
  std::optional<double> avgNegVerticalSpeed() const { return realValue(54); }
  std::optional<double> maxPosVerticalSpeed() const { return realValue(55); }
  std::optional<double> maxNegVerticalSpeed() const { return realValue(56); }
  std::optional<double> timeInHrZone() const { return realValue(57); }
  std::optional<double> timeInSpeedZone() const { return realValue(58); }
  std::optional<double> timeInCadenceZone() const { return realValue(59); }
  std::optional<double> timeInPowerZone() const { return realValue(60); }
  std::optional<std::int64_t> repetitionNum() const { return intValue(61); }
  std::optional<double> minAltitude() const { return realValue(62); }
  std::optional<std::int64_t> minHeartRate() const { return intValue(63); }
  std::optional<std::int64_t> wktStepIndex() const { return intValue(71); }
  std::optional<std::int64_t> opponentScore() const { return intValue(74); }
  std::optional<std::int64_t> strokeCount() const { return intValue(75); }
  std::optional<std::int64_t> zoneCount() const { return intValue(76); }
  std::optional<double> avgVerticalOscillation() const { return realValue(77); }
  std::optional<double> avgStanceTimePercent() const { return realValue(78); }
  std::optional<double> avgStanceTime() const { return realValue(79); }
  std::optional<double> avgFractionalCadence() const { return realValue(80); }
  std::optional<double> maxFractionalCadence() const { return realValue(81); }
  std::optional<double> totalFractionalCycles() const { return realValue(82); }
  std::optional<std::int64_t> playerScore() const { return intValue(83); }
  std::optional<double> avgTotalHemoglobinConc() const { return realValue(84); }
  std::optional<double> minTotalHemoglobinConc() const { return realValue(85); }
  std::optional<double> maxTotalHemoglobinConc() const { return realValue(86); }
  std::optional<double> avgSaturatedHemoglobinPercent() const { return realValue(87); }
  std::optional<double> minSaturatedHemoglobinPercent() const { return realValue(88); }
  std::optional<double> maxSaturatedHemoglobinPercent() const { return realValue(89); }
  std::optional<double> avgLeftTorqueEffectiveness() const { return realValue(91); }
  std::optional<double> avgRightTorqueEffectiveness() const { return realValue(92); }
  std::optional<double> avgLeftPedalSmoothness() const { return realValue(93); }
  std::optional<double> avgRightPedalSmoothness() const { return realValue(94); }
  std::optional<double> avgCombinedPedalSmoothness() const { return realValue(95); }
  std::optional<double> timeStanding() const { return realValue(98); }
  std::optional<std::int64_t> standCount() const { return intValue(99); }
  std::optional<std::int64_t> avgLeftPco() const { return intValue(100); }
  std::optional<std::int64_t> avgRightPco() const { return intValue(101); }
  std::optional<double> avgLeftPowerPhase() const { return realValue(102); }
  std::optional<double> avgLeftPowerPhasePeak() const { return realValue(103); }
  std::optional<double> avgRightPowerPhase() const { return realValue(104); }
  std::optional<double> avgRightPowerPhasePeak() const { return realValue(105); }
  std::optional<std::int64_t> avgPowerPosition() const { return intValue(106); }
  std::optional<std::int64_t> maxPowerPosition() const { return intValue(107); }
  std::optional<std::int64_t> avgCadencePosition() const { return intValue(108); }
  std::optional<std::int64_t> maxCadencePosition() const { return intValue(109); }
  std::optional<double> enhancedAvgSpeed() const { return realValue(110); }
  std::optional<double> enhancedMaxSpeed() const { return realValue(111); }
  std::optional<double> enhancedAvgAltitude() const { return realValue(112); }
  std::optional<double> enhancedMinAltitude() const { return realValue(113); }
  std::optional<double> enhancedMaxAltitude() const { return realValue(114); }
  std::optional<std::int64_t> avgLevMotorPower() const { return intValue(115); }
  std::optional<std::int64_t> maxLevMotorPower() const { return intValue(116); }
  std::optional<double> levBatteryConsumption() const { return realValue(117); }
  std::optional<double> avgVerticalRatio() const { return realValue(118); }
  std::optional<double> avgStanceTimeBalance() const { return realValue(119); }
  std::optional<double> avgStepLength() const { return realValue(120); }
  std::optional<double> avgVam() const { return realValue(121); }
  std::optional<double> avgDepth() const { return realValue(122); }
  std::optional<double> maxDepth() const { return realValue(123); }
  std::optional<std::int64_t> minTemperature() const { return intValue(124); }
  std::optional<double> enhancedAvgRespirationRate() const { return realValue(136); }
  std::optional<double> enhancedMaxRespirationRate() const { return realValue(137); }
  std::optional<std::int64_t> avgRespirationRate() const { return intValue(147); }
  std::optional<std::int64_t> maxRespirationRate() const { return intValue(148); }
  std::optional<double> totalGrit() const { return realValue(149); }
  std::optional<double> totalFlow() const { return realValue(150); }
  std::optional<std::int64_t> jumpCount() const { return intValue(151); }
  std::optional<double> avgGrit() const { return realValue(153); }
  std::optional<double> avgFlow() const { return realValue(154); }
  std::optional<double> totalFractionalAscent() const { return realValue(156); }
  std::optional<double> totalFractionalDescent() const { return realValue(157); }
  std::optional<double> avgCoreTemperature() const { return realValue(158); }
  std::optional<double> minCoreTemperature() const { return realValue(159); }
  std::optional<double> maxCoreTemperature() const { return realValue(160); }
};

}  // namespace vadavuv::fit
