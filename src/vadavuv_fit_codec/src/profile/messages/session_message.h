/*
 * Gives typed, read-only access to a session's summary values. The class adds no data members:
 * each getter passes a fixed field number to a reader inherited from DataMessage, which does the
 * lookup. The reader chosen sets the result type: intValue for integers, realValue for fractional
 * values, textValue for strings and subFieldIntValue for a named alternative reading of a field.
 * The number, not the method name, selects the data, so a wrong number still compiles and quietly
 * returns another field.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// session (global 18): 156 fields. Getters give null for a missing, empty or invalid field.
class SessionMessage : public DataMessage {
 public:
  // Being a compile-time constant, it can serve as a switch label or template argument when
  // dispatching on the message number.
  static constexpr std::uint16_t kGlobalId = 18;
  // Callable without an instance, so the field layout can be looked up before a message has been
  // built.
  static const MessageDescriptor& descriptor();

  // The default argument allows a message with no initial data. Because of explicit, a MessageInit
  // doesn't silently convert to a session, and "SessionMessage m = {}" doesn't compile either.
  explicit SessionMessage(MessageInit init = {});

  // FIT uses 254 for message_index in many messages, but not in all of them: SetMessage keeps its
  // index in field 10.
  std::optional<std::int64_t> messageIndex() const { return intValue(254); }
  // 253 is the usual FIT number for a timestamp. The start of the session is a separate field,
  // read by startTime().
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  // Enumerated values such as this one come back as plain integers, so the caller has to map them
  // and cope with numbers it doesn't know. Field number 0 is an ordinary field, not a "none"
  // marker.
  std::optional<std::int64_t> event() const { return intValue(0); }
  std::optional<std::int64_t> eventType() const { return intValue(1); }
  std::optional<std::int64_t> startTime() const { return intValue(2); }
  // FIT stores coordinates as 32-bit semicircles, 2^31 of them making 180 degrees, so a converted
  // position needs a fractional type. Latitude and longitude are separate optionals; check both
  // before using a point.
  std::optional<double> startPositionLat() const { return realValue(3); }
  std::optional<double> startPositionLong() const { return realValue(4); }
  std::optional<std::int64_t> sport() const { return intValue(5); }
  std::optional<std::int64_t> subSport() const { return intValue(6); }
  // In FIT, elapsed time includes pauses while timer time leaves them out, so the two can differ
  // and neither replaces the other.
  std::optional<double> totalElapsedTime() const { return realValue(7); }
  std::optional<double> totalTimerTime() const { return realValue(8); }
  std::optional<double> totalDistance() const { return realValue(9); }
  // Plain reading of field 10. totalStrides() and totalStrokes() interpret this same stored
  // number, so adding the three together would count it repeatedly.
  std::optional<std::int64_t> totalCycles() const { return intValue(10); }
  // The subfield is found by its text name, which must match the descriptor's spelling exactly;
  // the compiler can't catch a typo here.
  std::optional<std::int64_t> totalStrides() const { return subFieldIntValue(10, "total_strides"); }
  std::optional<std::int64_t> totalStrokes() const { return subFieldIntValue(10, "total_strokes"); }
  std::optional<std::int64_t> totalCalories() const { return intValue(11); }
  std::optional<std::int64_t> totalFatCalories() const { return intValue(13); }
  // FIT holds this in 16 bits at 1000 steps per m/s, so it can't go beyond 65.534 m/s.
  // enhancedAvgSpeed() reads the wider field.
  std::optional<double> avgSpeed() const { return realValue(14); }
  std::optional<double> maxSpeed() const { return realValue(15); }
  std::optional<std::int64_t> avgHeartRate() const { return intValue(16); }
  std::optional<std::int64_t> maxHeartRate() const { return intValue(17); }
  std::optional<std::int64_t> avgCadence() const { return intValue(18); }
  // Shares field 18 with avgCadence(). FIT counts running cadence in strides per minute, so 85
  // here means 170 steps per minute.
  std::optional<std::int64_t> avgRunningCadence() const { return subFieldIntValue(18, "avg_running_cadence"); }
  std::optional<std::int64_t> maxCadence() const { return intValue(19); }
  std::optional<std::int64_t> maxRunningCadence() const { return subFieldIntValue(19, "max_running_cadence"); }
  std::optional<std::int64_t> avgPower() const { return intValue(20); }
  std::optional<std::int64_t> maxPower() const { return intValue(21); }
  std::optional<std::int64_t> totalAscent() const { return intValue(22); }
  std::optional<std::int64_t> totalDescent() const { return intValue(23); }
  std::optional<double> totalTrainingEffect() const { return realValue(24); }
  // Together with numLaps() this marks a run of laps: first index 3 with 4 laps covers 3 to 6.
  // Index 0 is a real lap, so test has_value() rather than falling back to 0 with value_or.
  std::optional<std::int64_t> firstLapIndex() const { return intValue(25); }
  std::optional<std::int64_t> numLaps() const { return intValue(26); }
  std::optional<std::int64_t> eventGroup() const { return intValue(27); }
  std::optional<std::int64_t> trigger() const { return intValue(28); }
  // Fields 29 to 32 are four independent optionals. Using them as two points needs all four to be
  // present.
  std::optional<double> necLat() const { return realValue(29); }
  std::optional<double> necLong() const { return realValue(30); }
  std::optional<double> swcLat() const { return realValue(31); }
  std::optional<double> swcLong() const { return realValue(32); }
  std::optional<std::int64_t> numLengths() const { return intValue(33); }
  std::optional<std::int64_t> normalizedPower() const { return intValue(34); }
  std::optional<double> trainingStressScore() const { return realValue(35); }
  std::optional<double> intensityFactor() const { return realValue(36); }
  // A packed number, not a percentage. In FIT the top bit (0x8000) marks the share as the right
  // side's and the low 14 bits hold hundredths of a percent: 0x9388 is 0x8000 + 5000, or 50.00%
  // right.
  std::optional<std::int64_t> leftRightBalance() const { return intValue(37); }
  std::optional<double> endPositionLat() const { return realValue(38); }
  std::optional<double> endPositionLong() const { return realValue(39); }
  // Numbers skip from 39 to 41 here and have further gaps below, so take a new getter's number
  // from the profile, never by counting on from its neighbour.
  std::optional<double> avgStrokeCount() const { return realValue(41); }
  std::optional<double> avgStrokeDistance() const { return realValue(42); }
  std::optional<std::int64_t> swimStroke() const { return intValue(43); }
  std::optional<double> poolLength() const { return realValue(44); }
  std::optional<std::int64_t> thresholdPower() const { return intValue(45); }
  // Tells how the pool length should be shown; FIT keeps poolLength() itself in metres whichever
  // unit is given.
  std::optional<std::int64_t> poolLengthUnit() const { return intValue(46); }
  std::optional<std::int64_t> numActiveLengths() const { return intValue(47); }
  std::optional<std::int64_t> totalWork() const { return intValue(48); }
  std::optional<double> avgAltitude() const { return realValue(49); }
  std::optional<double> maxAltitude() const { return realValue(50); }
  std::optional<std::int64_t> gpsAccuracy() const { return intValue(51); }
  std::optional<double> avgGrade() const { return realValue(52); }
  std::optional<double> avgPosGrade() const { return realValue(53); }
  std::optional<double> avgNegGrade() const { return realValue(54); }
  std::optional<double> maxPosGrade() const { return realValue(55); }
  std::optional<double> maxNegGrade() const { return realValue(56); }
  std::optional<std::int64_t> avgTemperature() const { return intValue(57); }
  std::optional<std::int64_t> maxTemperature() const { return intValue(58); }
  std::optional<double> totalMovingTime() const { return realValue(59); }
  std::optional<double> avgPosVerticalSpeed() const { return realValue(60); }
  std::optional<double> avgNegVerticalSpeed() const { return realValue(61); }
  std::optional<double> maxPosVerticalSpeed() const { return realValue(62); }
  std::optional<double> maxNegVerticalSpeed() const { return realValue(63); }
  std::optional<std::int64_t> minHeartRate() const { return intValue(64); }
  std::optional<double> timeInHrZone() const { return realValue(65); }
  std::optional<double> timeInSpeedZone() const { return realValue(66); }
  std::optional<double> timeInCadenceZone() const { return realValue(67); }
  std::optional<double> timeInPowerZone() const { return realValue(68); }
  std::optional<double> avgLapTime() const { return realValue(69); }
  std::optional<std::int64_t> bestLapIndex() const { return intValue(70); }
  std::optional<double> minAltitude() const { return realValue(71); }
  std::optional<std::int64_t> playerScore() const { return intValue(82); }
  std::optional<std::int64_t> opponentScore() const { return intValue(83); }
  // Returns the string by value, so the caller's copy stays valid after the message is gone.
  std::optional<std::string> opponentName() const { return textValue(84); }
  std::optional<std::int64_t> strokeCount() const { return intValue(85); }
  std::optional<std::int64_t> zoneCount() const { return intValue(86); }
  std::optional<double> maxBallSpeed() const { return realValue(87); }
  std::optional<double> avgBallSpeed() const { return realValue(88); }
  std::optional<double> avgVerticalOscillation() const { return realValue(89); }
  std::optional<double> avgStanceTimePercent() const { return realValue(90); }
  std::optional<double> avgStanceTime() const { return realValue(91); }
  // Holds just the part below one; the whole part is in avgCadence(). With 85 there and 0.5 here,
  // the cadence is 85.5.
  std::optional<double> avgFractionalCadence() const { return realValue(92); }
  std::optional<double> maxFractionalCadence() const { return realValue(93); }
  // The fraction belonging to totalCycles(), to be added to it in the same way as the cadence
  // fractions.
  std::optional<double> totalFractionalCycles() const { return realValue(94); }
  std::optional<double> avgTotalHemoglobinConc() const { return realValue(95); }
  std::optional<double> minTotalHemoglobinConc() const { return realValue(96); }
  std::optional<double> maxTotalHemoglobinConc() const { return realValue(97); }
  std::optional<double> avgSaturatedHemoglobinPercent() const { return realValue(98); }
  std::optional<double> minSaturatedHemoglobinPercent() const { return realValue(99); }
  std::optional<double> maxSaturatedHemoglobinPercent() const { return realValue(100); }
  std::optional<double> avgLeftTorqueEffectiveness() const { return realValue(101); }
  std::optional<double> avgRightTorqueEffectiveness() const { return realValue(102); }
  std::optional<double> avgLeftPedalSmoothness() const { return realValue(103); }
  std::optional<double> avgRightPedalSmoothness() const { return realValue(104); }
  std::optional<double> avgCombinedPedalSmoothness() const { return realValue(105); }
  std::optional<std::string> sportProfileName() const { return textValue(110); }
  std::optional<std::int64_t> sportIndex() const { return intValue(111); }
  std::optional<double> timeStanding() const { return realValue(112); }
  std::optional<std::int64_t> standCount() const { return intValue(113); }
  std::optional<std::int64_t> avgLeftPco() const { return intValue(114); }
  std::optional<std::int64_t> avgRightPco() const { return intValue(115); }
  std::optional<double> avgLeftPowerPhase() const { return realValue(116); }
  std::optional<double> avgLeftPowerPhasePeak() const { return realValue(117); }
  std::optional<double> avgRightPowerPhase() const { return realValue(118); }
  std::optional<double> avgRightPowerPhasePeak() const { return realValue(119); }
  std::optional<std::int64_t> avgPowerPosition() const { return intValue(120); }
  std::optional<std::int64_t> maxPowerPosition() const { return intValue(121); }
  std::optional<std::int64_t> avgCadencePosition() const { return intValue(122); }
  std::optional<std::int64_t> maxCadencePosition() const { return intValue(123); }
  // Separate field from avgSpeed(), with no fallback between them in these getters. A caller
  // wanting the best figure should try this one first, then field 14.
  std::optional<double> enhancedAvgSpeed() const { return realValue(124); }
  std::optional<double> enhancedMaxSpeed() const { return realValue(125); }
  // FIT's 16-bit altitude has scale 5 and offset 500, so its largest valid raw value, 65534, ends
  // at 65534 / 5 - 500 = 12606.8 m. The enhanced fields are 32 bits wide and reach further.
  std::optional<double> enhancedAvgAltitude() const { return realValue(126); }
  std::optional<double> enhancedMinAltitude() const { return realValue(127); }
  std::optional<double> enhancedMaxAltitude() const { return realValue(128); }
  std::optional<std::int64_t> avgLevMotorPower() const { return intValue(129); }
  std::optional<std::int64_t> maxLevMotorPower() const { return intValue(130); }
  std::optional<double> levBatteryConsumption() const { return realValue(131); }
  std::optional<double> avgVerticalRatio() const { return realValue(132); }
  std::optional<double> avgStanceTimeBalance() const { return realValue(133); }
  std::optional<double> avgStepLength() const { return realValue(134); }
  // Independent of totalTrainingEffect() in field 24; neither getter includes the other's value.
  std::optional<double> totalAnaerobicTrainingEffect() const { return realValue(137); }
  std::optional<double> avgVam() const { return realValue(139); }
  std::optional<double> avgDepth() const { return realValue(140); }
  std::optional<double> maxDepth() const { return realValue(141); }
  std::optional<std::int64_t> surfaceInterval() const { return intValue(142); }
  std::optional<std::int64_t> startCns() const { return intValue(143); }
  std::optional<std::int64_t> endCns() const { return intValue(144); }
  std::optional<std::int64_t> startN2() const { return intValue(145); }
  std::optional<std::int64_t> endN2() const { return intValue(146); }
  std::optional<std::int64_t> avgRespirationRate() const { return intValue(147); }
  std::optional<std::int64_t> maxRespirationRate() const { return intValue(148); }
  std::optional<std::int64_t> minRespirationRate() const { return intValue(149); }
  // Sits at 150, far from the average and maximum temperatures at 57 and 58.
  std::optional<std::int64_t> minTemperature() const { return intValue(150); }
  std::optional<std::int64_t> o2Toxicity() const { return intValue(155); }
  std::optional<std::int64_t> diveNumber() const { return intValue(156); }
  std::optional<double> trainingLoadPeak() const { return realValue(168); }
  // Fractional counterpart of avgRespirationRate(), which reads field 147 as an integer. Either
  // may be present without the other.
  std::optional<double> enhancedAvgRespirationRate() const { return realValue(169); }
  std::optional<double> enhancedMaxRespirationRate() const { return realValue(170); }
  // The minimum is at 180 and doesn't follow the average and maximum at 169 and 170.
  std::optional<double> enhancedMinRespirationRate() const { return realValue(180); }
  std::optional<double> totalGrit() const { return realValue(181); }
  std::optional<double> totalFlow() const { return realValue(182); }
  std::optional<std::int64_t> jumpCount() const { return intValue(183); }
  std::optional<double> avgGrit() const { return realValue(186); }
  std::optional<double> avgFlow() const { return realValue(187); }
  std::optional<std::int64_t> workoutFeel() const { return intValue(192); }
  std::optional<std::int64_t> workoutRpe() const { return intValue(193); }
  std::optional<std::int64_t> avgSpo2() const { return intValue(194); }
  std::optional<std::int64_t> avgStress() const { return intValue(195); }
  std::optional<std::int64_t> sdrrHrv() const { return intValue(197); }
  std::optional<std::int64_t> rmssdHrv() const { return intValue(198); }
  // Adds the part below one metre to totalAscent(): 120 there and 0.4 here make 120.4 m. If this
  // is empty, the whole number still stands alone.
  std::optional<double> totalFractionalAscent() const { return realValue(199); }
  std::optional<double> totalFractionalDescent() const { return realValue(200); }
  // Core temperatures use realValue to keep their decimals, unlike the integer temperatures in
  // fields 57, 58 and 150.
  std::optional<double> avgCoreTemperature() const { return realValue(208); }
  std::optional<double> minCoreTemperature() const { return realValue(209); }
  std::optional<double> maxCoreTemperature() const { return realValue(210); }
};

}  // namespace vadavuv::fit
