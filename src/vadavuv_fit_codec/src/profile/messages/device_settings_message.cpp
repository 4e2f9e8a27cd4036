/*
 * Defines the layout of device_settings messages, covering clock, display, sync and alert options,
 * and passes it to the class. The fields are independent rows without sub-fields.
 */
#include "vadavuv_fit_codec/src/profile/messages/device_settings_message.h"

namespace vadavuv::fit {

namespace device_settings_table {

// Time fields differ in form. time_zone_offset counts signed quarter hours, so raw 22 is 5.5 hr
// and raw -14 is -3.5 hr; time_offset is in whole seconds; clock_time is a date, where raw 0 maps
// to 631065600000 Unix milliseconds, the FIT epoch. The gaps between field numbers are harmless,
// since rows are identified by number.
constexpr FieldDescriptor kFields[] = {
    {0, "active_time_zone", BaseType::UINT8},
    {1, "utc_offset", BaseType::UINT32},
    {2, "time_offset", BaseType::UINT32, 1, 0, "s", "uint32"},
    {4, "time_mode", BaseType::ENUM},
    {5, "time_zone_offset", BaseType::SINT8, 4, 0, "hr", "sint8"},
    {12, "backlight_mode", BaseType::ENUM},
    {36, "activity_tracker_enabled", BaseType::UINT8},
    {39, "clock_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {40, "pages_enabled", BaseType::UINT16},
    {46, "move_alert_enabled", BaseType::UINT8},
    {47, "date_mode", BaseType::ENUM},
    {55, "display_orientation", BaseType::ENUM},
    {56, "mounting_side", BaseType::ENUM},
    {57, "default_page", BaseType::UINT16},
    {58, "autosync_min_steps", BaseType::UINT16, 1, 0, "steps", "uint16"},
    {59, "autosync_min_time", BaseType::UINT16, 1, 0, "minutes", "uint16"},
    {80, "lactate_threshold_autodetect_enabled", BaseType::UINT8},
    {86, "ble_auto_upload_enabled", BaseType::UINT8},
    {89, "auto_sync_frequency", BaseType::ENUM},
    {90, "auto_activity_detect", BaseType::UINT32},
    {94, "number_of_screens", BaseType::UINT8},
    {95, "smart_notification_display_orientation", BaseType::ENUM},
    {134, "tap_interface", BaseType::ENUM},
    {174, "tap_sensitivity", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{DeviceSettingsMessage::kGlobalId, "device_settings", kFields};

}  // namespace device_settings_table

const MessageDescriptor& DeviceSettingsMessage::descriptor() { return device_settings_table::kDescriptor; }

DeviceSettingsMessage::DeviceSettingsMessage(MessageInit init)
    : DataMessage(device_settings_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
