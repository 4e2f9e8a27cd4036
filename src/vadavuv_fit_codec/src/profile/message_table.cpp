/*
 * Ties each known FIT message number to its profile name, a function that creates the matching
 * message class and the accessor for that class's descriptor. The rows are fixed data in a private
 * array, and the one public function hands out a read-only view of them. They are listed by
 * ascending number with gaps, so a row's position is not its message number: session has number 18
 * but stands at index 13. A new message needs its header included, a row of its own and a higher
 * count in the assertion below the array.
 */
#include "vadavuv_fit_codec/src/profile/message_table.h"

#include "vadavuv_fit_codec/src/profile/messages/aad_accel_features_message.h"
#include "vadavuv_fit_codec/src/profile/messages/accelerometer_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/activity_message.h"
#include "vadavuv_fit_codec/src/profile/messages/ant_channel_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/ant_rx_message.h"
#include "vadavuv_fit_codec/src/profile/messages/ant_tx_message.h"
#include "vadavuv_fit_codec/src/profile/messages/aviation_attitude_message.h"
#include "vadavuv_fit_codec/src/profile/messages/barometer_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/beat_intervals_message.h"
#include "vadavuv_fit_codec/src/profile/messages/bike_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/blood_pressure_message.h"
#include "vadavuv_fit_codec/src/profile/messages/cadence_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/camera_event_message.h"
#include "vadavuv_fit_codec/src/profile/messages/capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/chrono_shot_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/chrono_shot_session_message.h"
#include "vadavuv_fit_codec/src/profile/messages/climb_pro_message.h"
#include "vadavuv_fit_codec/src/profile/messages/connectivity_message.h"
#include "vadavuv_fit_codec/src/profile/messages/course_message.h"
#include "vadavuv_fit_codec/src/profile/messages/course_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/developer_data_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_aux_battery_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_alarm_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_apnea_alarm_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_gas_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/event_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_data_concept_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_data_field_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_screen_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exercise_title_message.h"
#include "vadavuv_fit_codec/src/profile/messages/field_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_creator_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/goal_message.h"
#include "vadavuv_fit_codec/src/profile/messages/gps_metadata_message.h"
#include "vadavuv_fit_codec/src/profile/messages/gyroscope_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrm_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_status_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_value_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_accelerometer_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_body_battery_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_configuration_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_event_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_gyroscope_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_heart_rate_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_respiration_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_spo2_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_step_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_stress_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hsa_wrist_temperature_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/jump_message.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/length_message.h"
#include "vadavuv_fit_codec/src/profile/messages/magnetometer_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/max_met_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/memo_glob_message.h"
#include "vadavuv_fit_codec/src/profile/messages/mesg_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/met_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_hr_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_message.h"
#include "vadavuv_fit_codec/src/profile/messages/nmea_sentence_message.h"
#include "vadavuv_fit_codec/src/profile/messages/obdii_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/ohr_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/one_d_sensor_calibration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/power_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/raw_bbi_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/respiration_rate_message.h"
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sdm_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_file_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_leaderboard_entry_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "vadavuv_fit_codec/src/profile/messages/set_message.h"
#include "vadavuv_fit_codec/src/profile/messages/skin_temp_overnight_message.h"
#include "vadavuv_fit_codec/src/profile/messages/slave_device_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_assessment_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_level_message.h"
#include "vadavuv_fit_codec/src/profile/messages/software_message.h"
#include "vadavuv_fit_codec/src/profile/messages/speed_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/spo2_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sport_message.h"
#include "vadavuv_fit_codec/src/profile/messages/stress_level_message.h"
#include "vadavuv_fit_codec/src/profile/messages/tank_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/tank_update_message.h"
#include "vadavuv_fit_codec/src/profile/messages/three_d_sensor_calibration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/time_in_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/timestamp_correlation_message.h"
#include "vadavuv_fit_codec/src/profile/messages/totals_message.h"
#include "vadavuv_fit_codec/src/profile/messages/training_file_message.h"
#include "vadavuv_fit_codec/src/profile/messages/user_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_clip_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_frame_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_title_message.h"
#include "vadavuv_fit_codec/src/profile/messages/watchface_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/weather_alert_message.h"
#include "vadavuv_fit_codec/src/profile/messages/weather_conditions_message.h"
#include "vadavuv_fit_codec/src/profile/messages/weight_scale_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_session_message.h"
#include "vadavuv_fit_codec/src/profile/messages/workout_step_message.h"
#include "vadavuv_fit_codec/src/profile/messages/zones_target_message.h"

namespace vadavuv::fit {

namespace {

// One row per profile message, each with its class.
const MessageClassEntry kRows[] = {
    {0, "file_id", &createMessage<FileIdMessage>, &FileIdMessage::descriptor},
    {1, "capabilities", &createMessage<CapabilitiesMessage>, &CapabilitiesMessage::descriptor},
    {2, "device_settings", &createMessage<DeviceSettingsMessage>, &DeviceSettingsMessage::descriptor},
    {3, "user_profile", &createMessage<UserProfileMessage>, &UserProfileMessage::descriptor},
    {4, "hrm_profile", &createMessage<HrmProfileMessage>, &HrmProfileMessage::descriptor},
    {5, "sdm_profile", &createMessage<SdmProfileMessage>, &SdmProfileMessage::descriptor},
    {6, "bike_profile", &createMessage<BikeProfileMessage>, &BikeProfileMessage::descriptor},
    {7, "zones_target", &createMessage<ZonesTargetMessage>, &ZonesTargetMessage::descriptor},
    {8, "hr_zone", &createMessage<HrZoneMessage>, &HrZoneMessage::descriptor},
    {9, "power_zone", &createMessage<PowerZoneMessage>, &PowerZoneMessage::descriptor},
    {10, "met_zone", &createMessage<MetZoneMessage>, &MetZoneMessage::descriptor},
    {12, "sport", &createMessage<SportMessage>, &SportMessage::descriptor},
    {15, "goal", &createMessage<GoalMessage>, &GoalMessage::descriptor},
    {18, "session", &createMessage<SessionMessage>, &SessionMessage::descriptor},
    {19, "lap", &createMessage<LapMessage>, &LapMessage::descriptor},
    {20, "record", &createMessage<RecordMessage>, &RecordMessage::descriptor},
    {21, "event", &createMessage<EventMessage>, &EventMessage::descriptor},
    {23, "device_info", &createMessage<DeviceInfoMessage>, &DeviceInfoMessage::descriptor},
    {26, "workout", &createMessage<WorkoutMessage>, &WorkoutMessage::descriptor},
    {27, "workout_step", &createMessage<WorkoutStepMessage>, &WorkoutStepMessage::descriptor},
    {28, "schedule", &createMessage<ScheduleMessage>, &ScheduleMessage::descriptor},
    {30, "weight_scale", &createMessage<WeightScaleMessage>, &WeightScaleMessage::descriptor},
    {31, "course", &createMessage<CourseMessage>, &CourseMessage::descriptor},
    {32, "course_point", &createMessage<CoursePointMessage>, &CoursePointMessage::descriptor},
    {33, "totals", &createMessage<TotalsMessage>, &TotalsMessage::descriptor},
    {34, "activity", &createMessage<ActivityMessage>, &ActivityMessage::descriptor},
    {35, "software", &createMessage<SoftwareMessage>, &SoftwareMessage::descriptor},
    {37, "file_capabilities", &createMessage<FileCapabilitiesMessage>, &FileCapabilitiesMessage::descriptor},
    {38, "mesg_capabilities", &createMessage<MesgCapabilitiesMessage>, &MesgCapabilitiesMessage::descriptor},
    {39, "field_capabilities", &createMessage<FieldCapabilitiesMessage>, &FieldCapabilitiesMessage::descriptor},
    {49, "file_creator", &createMessage<FileCreatorMessage>, &FileCreatorMessage::descriptor},
    {51, "blood_pressure", &createMessage<BloodPressureMessage>, &BloodPressureMessage::descriptor},
    {53, "speed_zone", &createMessage<SpeedZoneMessage>, &SpeedZoneMessage::descriptor},
    {55, "monitoring", &createMessage<MonitoringMessage>, &MonitoringMessage::descriptor},
    {72, "training_file", &createMessage<TrainingFileMessage>, &TrainingFileMessage::descriptor},
    {78, "hrv", &createMessage<HrvMessage>, &HrvMessage::descriptor},
    {80, "ant_rx", &createMessage<AntRxMessage>, &AntRxMessage::descriptor},
    {81, "ant_tx", &createMessage<AntTxMessage>, &AntTxMessage::descriptor},
    {82, "ant_channel_id", &createMessage<AntChannelIdMessage>, &AntChannelIdMessage::descriptor},
    {101, "length", &createMessage<LengthMessage>, &LengthMessage::descriptor},
    {103, "monitoring_info", &createMessage<MonitoringInfoMessage>, &MonitoringInfoMessage::descriptor},
    {106, "slave_device", &createMessage<SlaveDeviceMessage>, &SlaveDeviceMessage::descriptor},
    {127, "connectivity", &createMessage<ConnectivityMessage>, &ConnectivityMessage::descriptor},
    {128, "weather_conditions", &createMessage<WeatherConditionsMessage>, &WeatherConditionsMessage::descriptor},
    {129, "weather_alert", &createMessage<WeatherAlertMessage>, &WeatherAlertMessage::descriptor},
    {131, "cadence_zone", &createMessage<CadenceZoneMessage>, &CadenceZoneMessage::descriptor},
    {132, "hr", &createMessage<HrMessage>, &HrMessage::descriptor},
    {142, "segment_lap", &createMessage<SegmentLapMessage>, &SegmentLapMessage::descriptor},
    {145, "memo_glob", &createMessage<MemoGlobMessage>, &MemoGlobMessage::descriptor},
    {148, "segment_id", &createMessage<SegmentIdMessage>, &SegmentIdMessage::descriptor},
    {149, "segment_leaderboard_entry", &createMessage<SegmentLeaderboardEntryMessage>, &SegmentLeaderboardEntryMessage::descriptor},
    {150, "segment_point", &createMessage<SegmentPointMessage>, &SegmentPointMessage::descriptor},
    {151, "segment_file", &createMessage<SegmentFileMessage>, &SegmentFileMessage::descriptor},
    {158, "workout_session", &createMessage<WorkoutSessionMessage>, &WorkoutSessionMessage::descriptor},
    {159, "watchface_settings", &createMessage<WatchfaceSettingsMessage>, &WatchfaceSettingsMessage::descriptor},
    {160, "gps_metadata", &createMessage<GpsMetadataMessage>, &GpsMetadataMessage::descriptor},
    {161, "camera_event", &createMessage<CameraEventMessage>, &CameraEventMessage::descriptor},
    {162, "timestamp_correlation", &createMessage<TimestampCorrelationMessage>, &TimestampCorrelationMessage::descriptor},
    {164, "gyroscope_data", &createMessage<GyroscopeDataMessage>, &GyroscopeDataMessage::descriptor},
    {165, "accelerometer_data", &createMessage<AccelerometerDataMessage>, &AccelerometerDataMessage::descriptor},
    {167, "three_d_sensor_calibration", &createMessage<ThreeDSensorCalibrationMessage>, &ThreeDSensorCalibrationMessage::descriptor},
    {169, "video_frame", &createMessage<VideoFrameMessage>, &VideoFrameMessage::descriptor},
    {174, "obdii_data", &createMessage<ObdiiDataMessage>, &ObdiiDataMessage::descriptor},
    {177, "nmea_sentence", &createMessage<NmeaSentenceMessage>, &NmeaSentenceMessage::descriptor},
    {178, "aviation_attitude", &createMessage<AviationAttitudeMessage>, &AviationAttitudeMessage::descriptor},
    {184, "video", &createMessage<VideoMessage>, &VideoMessage::descriptor},
    {185, "video_title", &createMessage<VideoTitleMessage>, &VideoTitleMessage::descriptor},
    {186, "video_description", &createMessage<VideoDescriptionMessage>, &VideoDescriptionMessage::descriptor},
    {187, "video_clip", &createMessage<VideoClipMessage>, &VideoClipMessage::descriptor},
    {188, "ohr_settings", &createMessage<OhrSettingsMessage>, &OhrSettingsMessage::descriptor},
    {200, "exd_screen_configuration", &createMessage<ExdScreenConfigurationMessage>, &ExdScreenConfigurationMessage::descriptor},
    {201, "exd_data_field_configuration", &createMessage<ExdDataFieldConfigurationMessage>, &ExdDataFieldConfigurationMessage::descriptor},
    {202, "exd_data_concept_configuration", &createMessage<ExdDataConceptConfigurationMessage>, &ExdDataConceptConfigurationMessage::descriptor},
    {206, "field_description", &createMessage<FieldDescriptionMessage>, &FieldDescriptionMessage::descriptor},
    {207, "developer_data_id", &createMessage<DeveloperDataIdMessage>, &DeveloperDataIdMessage::descriptor},
    {208, "magnetometer_data", &createMessage<MagnetometerDataMessage>, &MagnetometerDataMessage::descriptor},
    {209, "barometer_data", &createMessage<BarometerDataMessage>, &BarometerDataMessage::descriptor},
    {210, "one_d_sensor_calibration", &createMessage<OneDSensorCalibrationMessage>, &OneDSensorCalibrationMessage::descriptor},
    {211, "monitoring_hr_data", &createMessage<MonitoringHrDataMessage>, &MonitoringHrDataMessage::descriptor},
    {216, "time_in_zone", &createMessage<TimeInZoneMessage>, &TimeInZoneMessage::descriptor},
    {225, "set", &createMessage<SetMessage>, &SetMessage::descriptor},
    {227, "stress_level", &createMessage<StressLevelMessage>, &StressLevelMessage::descriptor},
    {229, "max_met_data", &createMessage<MaxMetDataMessage>, &MaxMetDataMessage::descriptor},
    {258, "dive_settings", &createMessage<DiveSettingsMessage>, &DiveSettingsMessage::descriptor},
    {259, "dive_gas", &createMessage<DiveGasMessage>, &DiveGasMessage::descriptor},
    {262, "dive_alarm", &createMessage<DiveAlarmMessage>, &DiveAlarmMessage::descriptor},
    {264, "exercise_title", &createMessage<ExerciseTitleMessage>, &ExerciseTitleMessage::descriptor},
    {268, "dive_summary", &createMessage<DiveSummaryMessage>, &DiveSummaryMessage::descriptor},
    {269, "spo2_data", &createMessage<Spo2DataMessage>, &Spo2DataMessage::descriptor},
    {275, "sleep_level", &createMessage<SleepLevelMessage>, &SleepLevelMessage::descriptor},
    {285, "jump", &createMessage<JumpMessage>, &JumpMessage::descriptor},
    {289, "aad_accel_features", &createMessage<AadAccelFeaturesMessage>, &AadAccelFeaturesMessage::descriptor},
    {290, "beat_intervals", &createMessage<BeatIntervalsMessage>, &BeatIntervalsMessage::descriptor},
    {297, "respiration_rate", &createMessage<RespirationRateMessage>, &RespirationRateMessage::descriptor},
    {302, "hsa_accelerometer_data", &createMessage<HsaAccelerometerDataMessage>, &HsaAccelerometerDataMessage::descriptor},
    {304, "hsa_step_data", &createMessage<HsaStepDataMessage>, &HsaStepDataMessage::descriptor},
    {305, "hsa_spo2_data", &createMessage<HsaSpo2DataMessage>, &HsaSpo2DataMessage::descriptor},
    {306, "hsa_stress_data", &createMessage<HsaStressDataMessage>, &HsaStressDataMessage::descriptor},
    {307, "hsa_respiration_data", &createMessage<HsaRespirationDataMessage>, &HsaRespirationDataMessage::descriptor},
    {308, "hsa_heart_rate_data", &createMessage<HsaHeartRateDataMessage>, &HsaHeartRateDataMessage::descriptor},
    {312, "split", &createMessage<SplitMessage>, &SplitMessage::descriptor},
    {313, "split_summary", &createMessage<SplitSummaryMessage>, &SplitSummaryMessage::descriptor},
    {314, "hsa_body_battery_data", &createMessage<HsaBodyBatteryDataMessage>, &HsaBodyBatteryDataMessage::descriptor},
    {315, "hsa_event", &createMessage<HsaEventMessage>, &HsaEventMessage::descriptor},
    {317, "climb_pro", &createMessage<ClimbProMessage>, &ClimbProMessage::descriptor},
    {319, "tank_update", &createMessage<TankUpdateMessage>, &TankUpdateMessage::descriptor},
    {323, "tank_summary", &createMessage<TankSummaryMessage>, &TankSummaryMessage::descriptor},
    {346, "sleep_assessment", &createMessage<SleepAssessmentMessage>, &SleepAssessmentMessage::descriptor},
    {370, "hrv_status_summary", &createMessage<HrvStatusSummaryMessage>, &HrvStatusSummaryMessage::descriptor},
    {371, "hrv_value", &createMessage<HrvValueMessage>, &HrvValueMessage::descriptor},
    {372, "raw_bbi", &createMessage<RawBbiMessage>, &RawBbiMessage::descriptor},
    {375, "device_aux_battery_info", &createMessage<DeviceAuxBatteryInfoMessage>, &DeviceAuxBatteryInfoMessage::descriptor},
    {376, "hsa_gyroscope_data", &createMessage<HsaGyroscopeDataMessage>, &HsaGyroscopeDataMessage::descriptor},
    {387, "chrono_shot_session", &createMessage<ChronoShotSessionMessage>, &ChronoShotSessionMessage::descriptor},
    {388, "chrono_shot_data", &createMessage<ChronoShotDataMessage>, &ChronoShotDataMessage::descriptor},
    {389, "hsa_configuration_data", &createMessage<HsaConfigurationDataMessage>, &HsaConfigurationDataMessage::descriptor},
    {393, "dive_apnea_alarm", &createMessage<DiveApneaAlarmMessage>, &DiveApneaAlarmMessage::descriptor},
    {398, "skin_temp_overnight", &createMessage<SkinTempOvernightMessage>, &SkinTempOvernightMessage::descriptor},
    {409, "hsa_wrist_temperature_data", &createMessage<HsaWristTemperatureDataMessage>, &HsaWristTemperatureDataMessage::descriptor},
};

// The array takes its length from the rows written above, and dividing its total size by the size
// of one row gives their count at compile time. A row lost or added by accident therefore stops
// the build until this number is changed on purpose. Only the count is checked: a repeated message
// number, or a name paired with another message's class, would still compile, so the four parts of
// a row have to be compared by eye when one is edited.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 119);

}  // namespace

// The array converts to a span that carries its length, so no row is copied. The rows have static
// storage, so the view does not depend on the lifetime of any object and callers may keep it. To
// find a message, compare the number stored in the rows; indexing the span with a message number
// works only for 0 to 10, because 11 is not in the table and index 11 already holds number 12.
std::span<const MessageClassEntry> messageClassTable() { return kRows; }

}  // namespace vadavuv::fit
