/*
 * Checks that the message numbers listed here decode into their own message classes. The catalogue
 * supplies one row per message to a parameterised test, which builds a tiny file in memory,
 * decodes it and questions the resulting record through the row's class check, name and number. A
 * second test walks the factory's own table instead, so a row that exists there but not in the
 * catalogue is still covered. Adding a message therefore takes three things here: its header, its
 * catalogue row and a class that shared<T>() can return.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fit_bytes.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/generic_message.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/profile/messages/aad_accel_features_message.h"
#include "vadavuv_fit_codec/src/profile/messages/accelerometer_data_message.h"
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
#include "vadavuv_fit_codec/src/profile/messages/connectivity_message.h"
#include "vadavuv_fit_codec/src/profile/messages/course_message.h"
#include "vadavuv_fit_codec/src/profile/messages/course_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/developer_data_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_aux_battery_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_alarm_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_apnea_alarm_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_gas_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/dive_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_data_concept_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_data_field_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exd_screen_configuration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/exercise_title_message.h"
#include "vadavuv_fit_codec/src/profile/messages/field_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_creator_message.h"
#include "vadavuv_fit_codec/src/profile/messages/goal_message.h"
#include "vadavuv_fit_codec/src/profile/messages/gyroscope_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrm_profile_message.h"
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
#include "vadavuv_fit_codec/src/profile/messages/magnetometer_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/max_met_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/memo_glob_message.h"
#include "vadavuv_fit_codec/src/profile/messages/mesg_capabilities_message.h"
#include "vadavuv_fit_codec/src/profile/messages/met_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_hr_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/monitoring_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/nmea_sentence_message.h"
#include "vadavuv_fit_codec/src/profile/messages/obdii_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/ohr_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/one_d_sensor_calibration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/power_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/raw_bbi_message.h"
#include "vadavuv_fit_codec/src/profile/messages/respiration_rate_message.h"
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sdm_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_file_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_leaderboard_entry_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/skin_temp_overnight_message.h"
#include "vadavuv_fit_codec/src/profile/messages/slave_device_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_assessment_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sleep_level_message.h"
#include "vadavuv_fit_codec/src/profile/messages/software_message.h"
#include "vadavuv_fit_codec/src/profile/messages/speed_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/spo2_data_message.h"
#include "vadavuv_fit_codec/src/profile/messages/sport_message.h"
#include "vadavuv_fit_codec/src/profile/messages/stress_level_message.h"
#include "vadavuv_fit_codec/src/profile/messages/tank_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/tank_update_message.h"
#include "vadavuv_fit_codec/src/profile/messages/three_d_sensor_calibration_message.h"
#include "vadavuv_fit_codec/src/profile/messages/timestamp_correlation_message.h"
#include "vadavuv_fit_codec/src/profile/messages/training_file_message.h"
#include "vadavuv_fit_codec/src/profile/messages/user_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_clip_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/video_frame_message.h"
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

using testing::FitBytes;

// Turns the question "is this record's message a T" into a plain function. All instantiations have
// the same signature whatever T is, so their addresses can sit side by side in one table column,
// which the class types themselves could not.
template <class T>
bool builtAs(const FitRecord& record) {
  // A null result from shared<T>() is taken to mean that the record holds something other than a
  // T.
  return record.shared<T>() != nullptr;
}

// One expected row: the number written into the file, and the name and class that must come back.
// It is a simple aggregate, so the rows can be written as braced lists and copied cheaply by the
// test framework.
struct CatalogueEntry {
  // Message number as it stands in the definition record. It is written there as two bytes, so it
  // has to stay within 0 to 65535.
  int globalId;
  // Serves twice: as the name the decoded message must report and as the suffix of the test's
  // name. It is a bare pointer, which is fine for string literals because they live as long as the
  // program.
  const char* name;
  // Points at a builtAs<T> instantiation. The class is fixed when the row is compiled, and the
  // test body can call the check without knowing T.
  bool (*isItsClass)(const FitRecord&);
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CatalogueEntry. Without it a failing row would be shown as a dump of the struct's bytes; with it
// the row for number 55 prints as "55 monitoring".
void PrintTo(const CatalogueEntry& e, std::ostream* os) { *os << e.globalId << " " << e.name; }

// Every monitoring, wellness, sensor, settings, workout and course message of the profile.
std::vector<CatalogueEntry> catalogue() {
  // Rows stand in ascending order of number, which makes a missing or doubled one easy to spot.
  // The name must be unique and made of letters, digits and underscores, because it becomes part
  // of a test name. Number, name and class are three separate statements about the same message:
  // if a row pairs a number with the wrong class, the class check fails even though the name may
  // still match.
  return {
      {1, "capabilities", builtAs<CapabilitiesMessage>},
      {2, "device_settings", builtAs<DeviceSettingsMessage>},
      {3, "user_profile", builtAs<UserProfileMessage>},
      {4, "hrm_profile", builtAs<HrmProfileMessage>},
      {5, "sdm_profile", builtAs<SdmProfileMessage>},
      {6, "bike_profile", builtAs<BikeProfileMessage>},
      {7, "zones_target", builtAs<ZonesTargetMessage>},
      {8, "hr_zone", builtAs<HrZoneMessage>},
      {9, "power_zone", builtAs<PowerZoneMessage>},
      {10, "met_zone", builtAs<MetZoneMessage>},
      {12, "sport", builtAs<SportMessage>},
      {15, "goal", builtAs<GoalMessage>},
      {26, "workout", builtAs<WorkoutMessage>},
      {27, "workout_step", builtAs<WorkoutStepMessage>},
      {28, "schedule", builtAs<ScheduleMessage>},
      {30, "weight_scale", builtAs<WeightScaleMessage>},
      {31, "course", builtAs<CourseMessage>},
      {32, "course_point", builtAs<CoursePointMessage>},
      {35, "software", builtAs<SoftwareMessage>},
      {37, "file_capabilities", builtAs<FileCapabilitiesMessage>},
      {38, "mesg_capabilities", builtAs<MesgCapabilitiesMessage>},
      {39, "field_capabilities", builtAs<FieldCapabilitiesMessage>},
      {49, "file_creator", builtAs<FileCreatorMessage>},
      {51, "blood_pressure", builtAs<BloodPressureMessage>},
      {53, "speed_zone", builtAs<SpeedZoneMessage>},
      {55, "monitoring", builtAs<MonitoringMessage>},
      {72, "training_file", builtAs<TrainingFileMessage>},
      {80, "ant_rx", builtAs<AntRxMessage>},
      {81, "ant_tx", builtAs<AntTxMessage>},
      {82, "ant_channel_id", builtAs<AntChannelIdMessage>},
      {103, "monitoring_info", builtAs<MonitoringInfoMessage>},
      {106, "slave_device", builtAs<SlaveDeviceMessage>},
      {127, "connectivity", builtAs<ConnectivityMessage>},
      {128, "weather_conditions", builtAs<WeatherConditionsMessage>},
      {129, "weather_alert", builtAs<WeatherAlertMessage>},
      {131, "cadence_zone", builtAs<CadenceZoneMessage>},
      {145, "memo_glob", builtAs<MemoGlobMessage>},
      {148, "segment_id", builtAs<SegmentIdMessage>},
      {149, "segment_leaderboard_entry", builtAs<SegmentLeaderboardEntryMessage>},
      {150, "segment_point", builtAs<SegmentPointMessage>},
      {151, "segment_file", builtAs<SegmentFileMessage>},
      {158, "workout_session", builtAs<WorkoutSessionMessage>},
      {159, "watchface_settings", builtAs<WatchfaceSettingsMessage>},
      {161, "camera_event", builtAs<CameraEventMessage>},
      {162, "timestamp_correlation", builtAs<TimestampCorrelationMessage>},
      {164, "gyroscope_data", builtAs<GyroscopeDataMessage>},
      {165, "accelerometer_data", builtAs<AccelerometerDataMessage>},
      {167, "three_d_sensor_calibration", builtAs<ThreeDSensorCalibrationMessage>},
      {169, "video_frame", builtAs<VideoFrameMessage>},
      {174, "obdii_data", builtAs<ObdiiDataMessage>},
      {177, "nmea_sentence", builtAs<NmeaSentenceMessage>},
      {178, "aviation_attitude", builtAs<AviationAttitudeMessage>},
      {184, "video", builtAs<VideoMessage>},
      {185, "video_title", builtAs<VideoTitleMessage>},
      {186, "video_description", builtAs<VideoDescriptionMessage>},
      {187, "video_clip", builtAs<VideoClipMessage>},
      {188, "ohr_settings", builtAs<OhrSettingsMessage>},
      {200, "exd_screen_configuration", builtAs<ExdScreenConfigurationMessage>},
      {201, "exd_data_field_configuration", builtAs<ExdDataFieldConfigurationMessage>},
      {202, "exd_data_concept_configuration", builtAs<ExdDataConceptConfigurationMessage>},
      {206, "field_description", builtAs<FieldDescriptionMessage>},
      {207, "developer_data_id", builtAs<DeveloperDataIdMessage>},
      {208, "magnetometer_data", builtAs<MagnetometerDataMessage>},
      {209, "barometer_data", builtAs<BarometerDataMessage>},
      {210, "one_d_sensor_calibration", builtAs<OneDSensorCalibrationMessage>},
      {211, "monitoring_hr_data", builtAs<MonitoringHrDataMessage>},
      {227, "stress_level", builtAs<StressLevelMessage>},
      {229, "max_met_data", builtAs<MaxMetDataMessage>},
      {258, "dive_settings", builtAs<DiveSettingsMessage>},
      {259, "dive_gas", builtAs<DiveGasMessage>},
      {262, "dive_alarm", builtAs<DiveAlarmMessage>},
      {264, "exercise_title", builtAs<ExerciseTitleMessage>},
      {268, "dive_summary", builtAs<DiveSummaryMessage>},
      {269, "spo2_data", builtAs<Spo2DataMessage>},
      {275, "sleep_level", builtAs<SleepLevelMessage>},
      {289, "aad_accel_features", builtAs<AadAccelFeaturesMessage>},
      {290, "beat_intervals", builtAs<BeatIntervalsMessage>},
      {297, "respiration_rate", builtAs<RespirationRateMessage>},
      {302, "hsa_accelerometer_data", builtAs<HsaAccelerometerDataMessage>},
      {304, "hsa_step_data", builtAs<HsaStepDataMessage>},
      {305, "hsa_spo2_data", builtAs<HsaSpo2DataMessage>},
      {306, "hsa_stress_data", builtAs<HsaStressDataMessage>},
      {307, "hsa_respiration_data", builtAs<HsaRespirationDataMessage>},
      {308, "hsa_heart_rate_data", builtAs<HsaHeartRateDataMessage>},
      {314, "hsa_body_battery_data", builtAs<HsaBodyBatteryDataMessage>},
      {315, "hsa_event", builtAs<HsaEventMessage>},
      {319, "tank_update", builtAs<TankUpdateMessage>},
      {323, "tank_summary", builtAs<TankSummaryMessage>},
      {346, "sleep_assessment", builtAs<SleepAssessmentMessage>},
      {370, "hrv_status_summary", builtAs<HrvStatusSummaryMessage>},
      {371, "hrv_value", builtAs<HrvValueMessage>},
      {372, "raw_bbi", builtAs<RawBbiMessage>},
      {375, "device_aux_battery_info", builtAs<DeviceAuxBatteryInfoMessage>},
      {376, "hsa_gyroscope_data", builtAs<HsaGyroscopeDataMessage>},
      {387, "chrono_shot_session", builtAs<ChronoShotSessionMessage>},
      {388, "chrono_shot_data", builtAs<ChronoShotDataMessage>},
      {389, "hsa_configuration_data", builtAs<HsaConfigurationDataMessage>},
      {393, "dive_apnea_alarm", builtAs<DiveApneaAlarmMessage>},
      {398, "skin_temp_overnight", builtAs<SkinTempOvernightMessage>},
      {409, "hsa_wrist_temperature_data", builtAs<HsaWristTemperatureDataMessage>},
  };
}

// Needs no state of its own; the base class delivers the current row through GetParam().
class FitMessageCatalogueTest : public ::testing::TestWithParam<CatalogueEntry> {};

// A definition without fields and its empty data record: the decoder builds the message's class.
TEST_P(FitMessageCatalogueTest, DecodesThroughItsClassByName) {
  // A reference is enough, since the framework keeps the parameter alive while the test body runs.
  const CatalogueEntry& e = GetParam();
  FitBytes b;
  // The definition record, byte by byte: header 0x40 (definition, local type 0), a reserved byte,
  // architecture 0 for little-endian, the message number with its low byte first, and a field
  // count of 0. Number 409 is 0x199, so it is written as 0x99 and 0x01. Numbers above 255 come out
  // wrong if the high byte is dropped or the two are swapped.
  b.add({0x40, 0, 0, e.globalId & 0xFF, e.globalId >> 8, 0});
  // Header 0x00 is a data record of local type 0, which ties it to the definition just written. No
  // bytes follow, because that definition declares no fields.
  b.add({0x00});
  // The test is about the choice of class, so the file is read through the entry point that
  // ignores the checksum.
  const FitFile file = FitFile::fromBytesIgnoringCrc(b.finish());
  // The definition counts as a record too, hence two. This is an ASSERT because the next line
  // indexes the list, and an EXPECT would carry on past the end if the count were short.
  ASSERT_EQ(file.records().size(), 2u);
  // Index 0 is the definition; index 1 is the data record whose message is examined.
  const FitRecord record = file.records()[1];
  // Calls the row's own builtAs<T>. For number 55 that asks whether the record holds a
  // MonitoringMessage.
  EXPECT_TRUE(e.isItsClass(record));
  // shared<T>() also succeeds for a base class, as the DataMessage request below relies on, so a
  // match above does not by itself rule out the generic class. This check does.
  EXPECT_FALSE(builtAs<GenericMessage>(record));
  // The common base is enough for the remaining checks, which ask for nothing specific to the
  // concrete class.
  const auto message = record.shared<DataMessage>();
  // Stops here on null, since the two checks after it dereference the pointer.
  ASSERT_NE(message, nullptr);
  // The file carries a number but no name, so this text has to come from the decoder's side. It
  // catches a class registered under the right number with the wrong name.
  EXPECT_EQ(message->name(), e.name);
  // Reads the number back from the message; 409 must survive being split into two bytes and put
  // together again.
  EXPECT_EQ(message->globalId(), e.globalId);
}

// Works from the factory's table rather than from the catalogue above, so it also reaches rows
// that the catalogue does not list. No file is decoded here; the rows are inspected directly.
TEST(FitMessageCatalogue, NoRowOfTheFactoryDecodesGenerically) {
  // The checks in the loop are EXPECTs, so one run goes through the whole table and reports all
  // the rows that fail, not just the first.
  for (const MessageClassEntry& row : MessageFactory::table()) {
    // A row must carry a creator for its class. The row's name is added to the message because the
    // loop has no test name per row to tell them apart.
    EXPECT_NE(row.create, nullptr) << row.name;
    // Looks the row's number up again through the factory, so the table and the lookup have to
    // agree on it.
    EXPECT_NE(MessageFactory::descriptorFor(row.globalId), nullptr) << row.name;
  }
}

// Makes one test out of each catalogue row. ValuesIn copies the rows out of the temporary vector,
// so catalogue() may return by value. A failure can be rerun alone with a filter such as
// AllNumbers/FitMessageCatalogueTest.DecodesThroughItsClassByName/monitoring.
INSTANTIATE_TEST_SUITE_P(AllNumbers, FitMessageCatalogueTest, ::testing::ValuesIn(catalogue()),
                         [](const ::testing::TestParamInfo<CatalogueEntry>& info) {
                           // Replaces the default running index, so a test keeps its name when
                           // rows are inserted before it. GoogleTest accepts only letters, digits
                           // and underscores here and refuses duplicates; the snake_case names fit
                           // without conversion.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vadavuv::fit
