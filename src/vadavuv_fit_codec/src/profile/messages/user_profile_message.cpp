/*
 * Describes the user_profile message: body data, heart rate limits and display settings. The table
 * is wrapped in a descriptor that descriptor() returns and the constructor passes to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/user_profile_message.h"

namespace vadavuv::fit {

namespace user_profile_table {

// Height is stored in centimetres in one byte, so raw 180 is 1.8 m and the largest valid raw
// value, 254, is 2.54 m. Weight is in tenths of a kilogram: raw 705 is 70.5 kg. A raw step length
// of 800 is 0.8 m. The ids have gaps, such as 15, 19 and 20, so they can't serve as array indexes.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "friendly_name", BaseType::STRING},
    {1, "gender", BaseType::ENUM},
    {2, "age", BaseType::UINT8, 1, 0, "years", "uint8"},
    {3, "height", BaseType::UINT8, 100, 0, "m", "uint8"},
    {4, "weight", BaseType::UINT16, 10, 0, "kg", "uint16"},
    {5, "language", BaseType::ENUM},
    {6, "elev_setting", BaseType::ENUM},
    {7, "weight_setting", BaseType::ENUM},
    {8, "resting_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {9, "default_max_running_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {10, "default_max_biking_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {11, "default_max_heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
    {12, "hr_setting", BaseType::ENUM},
    {13, "speed_setting", BaseType::ENUM},
    {14, "dist_setting", BaseType::ENUM},
    {16, "power_setting", BaseType::ENUM},
    {17, "activity_class", BaseType::ENUM},
    {18, "position_setting", BaseType::ENUM},
    {21, "temperature_setting", BaseType::ENUM},
    {22, "local_id", BaseType::UINT16},
    {23, "global_id", BaseType::BYTE},
    {28, "wake_time", BaseType::UINT32},
    {29, "sleep_time", BaseType::UINT32},
    {30, "height_setting", BaseType::ENUM},
    {31, "user_running_step_length", BaseType::UINT16, 1000, 0, "m", "uint16"},
    {32, "user_walking_step_length", BaseType::UINT16, 1000, 0, "m", "uint16"},
    {47, "depth_setting", BaseType::ENUM},
    {49, "dive_count", BaseType::UINT32},
};

// A constexpr object with static storage, so it is ready before dynamic initialization starts.
constexpr MessageDescriptor kDescriptor{UserProfileMessage::kGlobalId, "user_profile", kFields};

}  // namespace user_profile_table

const MessageDescriptor& UserProfileMessage::descriptor() { return user_profile_table::kDescriptor; }

UserProfileMessage::UserProfileMessage(MessageInit init)
    : DataMessage(user_profile_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
