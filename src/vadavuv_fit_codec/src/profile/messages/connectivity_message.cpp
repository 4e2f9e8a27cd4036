/*
 * Defines the connectivity message layout, a set of per-feature settings plus a name, and connects
 * it to the class through descriptor() and the constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/connectivity_message.h"

namespace vadavuv::fit {

namespace connectivity_table {

// The enabled flags are stored as UINT8 numbers, not as a separate boolean type; name is the one
// text field. The first number in each row is the field's key in the FIT data, so renumbering a
// row would attach its name to different data.
constexpr FieldDescriptor kFields[] = {
    {0, "bluetooth_enabled", BaseType::UINT8},
    {1, "bluetooth_le_enabled", BaseType::UINT8},
    {2, "ant_enabled", BaseType::UINT8},
    {3, "name", BaseType::STRING},
    {4, "live_tracking_enabled", BaseType::UINT8},
    {5, "weather_conditions_enabled", BaseType::UINT8},
    {6, "weather_alerts_enabled", BaseType::UINT8},
    {7, "auto_activity_upload_enabled", BaseType::UINT8},
    {8, "course_download_enabled", BaseType::UINT8},
    {9, "workout_download_enabled", BaseType::UINT8},
    {10, "gps_ephemeris_download_enabled", BaseType::UINT8},
    {11, "incident_detection_enabled", BaseType::UINT8},
    {12, "grouptrack_enabled", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{ConnectivityMessage::kGlobalId, "connectivity", kFields};

}  // namespace connectivity_table

const MessageDescriptor& ConnectivityMessage::descriptor() { return connectivity_table::kDescriptor; }

ConnectivityMessage::ConnectivityMessage(MessageInit init)
    : DataMessage(connectivity_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
