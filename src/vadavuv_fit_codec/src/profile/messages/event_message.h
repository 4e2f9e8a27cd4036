#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// event (global 21): 19 fields. Getters give null for a missing, empty or invalid field.
class EventMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 21;
  static const MessageDescriptor& descriptor();

  explicit EventMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> event() const { return intValue(0); }
  std::optional<std::int64_t> eventType() const { return intValue(1); }
  std::optional<std::int64_t> data16() const { return intValue(2); }
  std::optional<std::int64_t> data() const { return intValue(3); }
  std::optional<std::int64_t> timerTrigger() const { return subFieldIntValue(3, "timer_trigger"); }
  std::optional<std::int64_t> coursePointIndex() const { return subFieldIntValue(3, "course_point_index"); }
  std::optional<double> batteryLevel() const { return subFieldRealValue(3, "battery_level"); }
  std::optional<double> virtualPartnerSpeed() const { return subFieldRealValue(3, "virtual_partner_speed"); }
  std::optional<std::int64_t> hrHighAlert() const { return subFieldIntValue(3, "hr_high_alert"); }
  std::optional<std::int64_t> hrLowAlert() const { return subFieldIntValue(3, "hr_low_alert"); }
  std::optional<double> speedHighAlert() const { return subFieldRealValue(3, "speed_high_alert"); }
  std::optional<double> speedLowAlert() const { return subFieldRealValue(3, "speed_low_alert"); }
  std::optional<std::int64_t> cadHighAlert() const { return subFieldIntValue(3, "cad_high_alert"); }
  std::optional<std::int64_t> cadLowAlert() const { return subFieldIntValue(3, "cad_low_alert"); }
  std::optional<std::int64_t> powerHighAlert() const { return subFieldIntValue(3, "power_high_alert"); }
  std::optional<std::int64_t> powerLowAlert() const { return subFieldIntValue(3, "power_low_alert"); }
  std::optional<double> timeDurationAlert() const { return subFieldRealValue(3, "time_duration_alert"); }
  std::optional<double> distanceDurationAlert() const { return subFieldRealValue(3, "distance_duration_alert"); }
  std::optional<std::int64_t> calorieDurationAlert() const { return subFieldIntValue(3, "calorie_duration_alert"); }
  std::optional<std::int64_t> fitnessEquipmentState() const { return subFieldIntValue(3, "fitness_equipment_state"); }
  std::optional<std::int64_t> sportPoint() const { return subFieldIntValue(3, "sport_point"); }
  std::optional<std::int64_t> gearChangeData() const { return subFieldIntValue(3, "gear_change_data"); }
  std::optional<std::int64_t> riderPosition() const { return subFieldIntValue(3, "rider_position"); }
  std::optional<std::int64_t> commTimeout() const { return subFieldIntValue(3, "comm_timeout"); }
  std::optional<std::int64_t> diveAlert() const { return subFieldIntValue(3, "dive_alert"); }
  std::optional<std::int64_t> autoActivityDetectDuration() const { return subFieldIntValue(3, "auto_activity_detect_duration"); }
  std::optional<std::int64_t> radarThreatAlert() const { return subFieldIntValue(3, "radar_threat_alert"); }
  std::optional<std::int64_t> eventGroup() const { return intValue(4); }
  std::optional<std::int64_t> score() const { return intValue(7); }
  std::optional<std::int64_t> opponentScore() const { return intValue(8); }
  std::optional<std::int64_t> frontGearNum() const { return intValue(9); }
  std::optional<std::int64_t> frontGear() const { return intValue(10); }
  std::optional<std::int64_t> rearGearNum() const { return intValue(11); }
  std::optional<std::int64_t> rearGear() const { return intValue(12); }
  std::optional<std::int64_t> deviceIndex() const { return intValue(13); }
  std::optional<std::int64_t> activityType() const { return intValue(14); }
  std::optional<std::int64_t> startTimestamp() const { return intValue(15); }
  std::optional<std::int64_t> autoActivityDetectStartTimestamp() const { return subFieldIntValue(15, "auto_activity_detect_start_timestamp"); }
  std::optional<std::int64_t> radarThreatLevelMax() const { return intValue(21); }
  std::optional<std::int64_t> radarThreatCount() const { return intValue(22); }
  std::optional<double> radarThreatAvgApproachSpeed() const { return realValue(23); }
  std::optional<double> radarThreatMaxApproachSpeed() const { return realValue(24); }
};

}  // namespace vadavuv::fit
