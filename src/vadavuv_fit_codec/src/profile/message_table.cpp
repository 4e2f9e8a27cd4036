#include "vadavuv_fit_codec/src/profile/message_table.h"

#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/event_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"
#include "vadavuv_fit_codec/src/profile/messages/segment_lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/length_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_info_message.h"
#include "vadavuv_fit_codec/src/profile/messages/activity_message.h"
#include "vadavuv_fit_codec/src/profile/messages/totals_message.h"
#include "vadavuv_fit_codec/src/profile/messages/jump_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_message.h"
#include "vadavuv_fit_codec/src/profile/messages/split_summary_message.h"
#include "vadavuv_fit_codec/src/profile/messages/time_in_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/set_message.h"
#include "vadavuv_fit_codec/src/profile/messages/gps_metadata_message.h"
#include "vadavuv_fit_codec/src/profile/messages/climb_pro_message.h"

namespace vadavuv::fit {

namespace {

// One row per profile message; a row whose class is not built yet decodes as GenericMessage.
// To add a class: include its header above and put &createMessage<XMessage>, &XMessage::descriptor
// in its row.
const MessageClassEntry kRows[] = {
    {0, "file_id", &createMessage<FileIdMessage>, &FileIdMessage::descriptor},
    {1, "capabilities", nullptr, nullptr},
    {2, "device_settings", nullptr, nullptr},
    {3, "user_profile", nullptr, nullptr},
    {4, "hrm_profile", nullptr, nullptr},
    {5, "sdm_profile", nullptr, nullptr},
    {6, "bike_profile", nullptr, nullptr},
    {7, "zones_target", nullptr, nullptr},
    {8, "hr_zone", nullptr, nullptr},
    {9, "power_zone", nullptr, nullptr},
    {10, "met_zone", nullptr, nullptr},
    {12, "sport", nullptr, nullptr},
    {15, "goal", nullptr, nullptr},
    {18, "session", &createMessage<SessionMessage>, &SessionMessage::descriptor},
    {19, "lap", &createMessage<LapMessage>, &LapMessage::descriptor},
    {20, "record", &createMessage<RecordMessage>, &RecordMessage::descriptor},
    {21, "event", &createMessage<EventMessage>, &EventMessage::descriptor},
    {23, "device_info", &createMessage<DeviceInfoMessage>, &DeviceInfoMessage::descriptor},
    {26, "workout", nullptr, nullptr},
    {27, "workout_step", nullptr, nullptr},
    {28, "schedule", nullptr, nullptr},
    {30, "weight_scale", nullptr, nullptr},
    {31, "course", nullptr, nullptr},
    {32, "course_point", nullptr, nullptr},
    {33, "totals", &createMessage<TotalsMessage>, &TotalsMessage::descriptor},
    {34, "activity", &createMessage<ActivityMessage>, &ActivityMessage::descriptor},
    {35, "software", nullptr, nullptr},
    {37, "file_capabilities", nullptr, nullptr},
    {38, "mesg_capabilities", nullptr, nullptr},
    {39, "field_capabilities", nullptr, nullptr},
    {49, "file_creator", nullptr, nullptr},
    {51, "blood_pressure", nullptr, nullptr},
    {53, "speed_zone", nullptr, nullptr},
    {55, "monitoring", nullptr, nullptr},
    {72, "training_file", nullptr, nullptr},
    {78, "hrv", &createMessage<HrvMessage>, &HrvMessage::descriptor},
    {80, "ant_rx", nullptr, nullptr},
    {81, "ant_tx", nullptr, nullptr},
    {82, "ant_channel_id", nullptr, nullptr},
    {101, "length", &createMessage<LengthMessage>, &LengthMessage::descriptor},
    {103, "monitoring_info", nullptr, nullptr},
    {106, "slave_device", nullptr, nullptr},
    {127, "connectivity", nullptr, nullptr},
    {128, "weather_conditions", nullptr, nullptr},
    {129, "weather_alert", nullptr, nullptr},
    {131, "cadence_zone", nullptr, nullptr},
    {132, "hr", &createMessage<HrMessage>, &HrMessage::descriptor},
    {142, "segment_lap", &createMessage<SegmentLapMessage>, &SegmentLapMessage::descriptor},
    {145, "memo_glob", nullptr, nullptr},
    {148, "segment_id", nullptr, nullptr},
    {149, "segment_leaderboard_entry", nullptr, nullptr},
    {150, "segment_point", nullptr, nullptr},
    {151, "segment_file", nullptr, nullptr},
    {158, "workout_session", nullptr, nullptr},
    {159, "watchface_settings", nullptr, nullptr},
    {160, "gps_metadata", &createMessage<GpsMetadataMessage>, &GpsMetadataMessage::descriptor},
    {161, "camera_event", nullptr, nullptr},
    {162, "timestamp_correlation", nullptr, nullptr},
    {164, "gyroscope_data", nullptr, nullptr},
    {165, "accelerometer_data", nullptr, nullptr},
    {167, "three_d_sensor_calibration", nullptr, nullptr},
    {169, "video_frame", nullptr, nullptr},
    {174, "obdii_data", nullptr, nullptr},
    {177, "nmea_sentence", nullptr, nullptr},
    {178, "aviation_attitude", nullptr, nullptr},
    {184, "video", nullptr, nullptr},
    {185, "video_title", nullptr, nullptr},
    {186, "video_description", nullptr, nullptr},
    {187, "video_clip", nullptr, nullptr},
    {188, "ohr_settings", nullptr, nullptr},
    {200, "exd_screen_configuration", nullptr, nullptr},
    {201, "exd_data_field_configuration", nullptr, nullptr},
    {202, "exd_data_concept_configuration", nullptr, nullptr},
    {206, "field_description", &createMessage<FieldDescriptionMessage>, &FieldDescriptionMessage::descriptor},
    {207, "developer_data_id", nullptr, nullptr},
    {208, "magnetometer_data", nullptr, nullptr},
    {209, "barometer_data", nullptr, nullptr},
    {210, "one_d_sensor_calibration", nullptr, nullptr},
    {211, "monitoring_hr_data", nullptr, nullptr},
    {216, "time_in_zone", &createMessage<TimeInZoneMessage>, &TimeInZoneMessage::descriptor},
    {225, "set", &createMessage<SetMessage>, &SetMessage::descriptor},
    {227, "stress_level", nullptr, nullptr},
    {229, "max_met_data", nullptr, nullptr},
    {258, "dive_settings", nullptr, nullptr},
    {259, "dive_gas", nullptr, nullptr},
    {262, "dive_alarm", nullptr, nullptr},
    {264, "exercise_title", nullptr, nullptr},
    {268, "dive_summary", nullptr, nullptr},
    {269, "spo2_data", nullptr, nullptr},
    {275, "sleep_level", nullptr, nullptr},
    {285, "jump", &createMessage<JumpMessage>, &JumpMessage::descriptor},
    {289, "aad_accel_features", nullptr, nullptr},
    {290, "beat_intervals", nullptr, nullptr},
    {297, "respiration_rate", nullptr, nullptr},
    {302, "hsa_accelerometer_data", nullptr, nullptr},
    {304, "hsa_step_data", nullptr, nullptr},
    {305, "hsa_spo2_data", nullptr, nullptr},
    {306, "hsa_stress_data", nullptr, nullptr},
    {307, "hsa_respiration_data", nullptr, nullptr},
    {308, "hsa_heart_rate_data", nullptr, nullptr},
    {312, "split", &createMessage<SplitMessage>, &SplitMessage::descriptor},
    {313, "split_summary", &createMessage<SplitSummaryMessage>, &SplitSummaryMessage::descriptor},
    {314, "hsa_body_battery_data", nullptr, nullptr},
    {315, "hsa_event", nullptr, nullptr},
    {317, "climb_pro", &createMessage<ClimbProMessage>, &ClimbProMessage::descriptor},
    {319, "tank_update", nullptr, nullptr},
    {323, "tank_summary", nullptr, nullptr},
    {346, "sleep_assessment", nullptr, nullptr},
    {370, "hrv_status_summary", nullptr, nullptr},
    {371, "hrv_value", nullptr, nullptr},
    {372, "raw_bbi", nullptr, nullptr},
    {375, "device_aux_battery_info", nullptr, nullptr},
    {376, "hsa_gyroscope_data", nullptr, nullptr},
    {387, "chrono_shot_session", nullptr, nullptr},
    {388, "chrono_shot_data", nullptr, nullptr},
    {389, "hsa_configuration_data", nullptr, nullptr},
    {393, "dive_apnea_alarm", nullptr, nullptr},
    {398, "skin_temp_overnight", nullptr, nullptr},
    {409, "hsa_wrist_temperature_data", nullptr, nullptr},
};

static_assert(sizeof(kRows) / sizeof(kRows[0]) == 119);

}  // namespace

std::span<const MessageClassEntry> messageClassTable() { return kRows; }

}  // namespace vadavuv::fit
