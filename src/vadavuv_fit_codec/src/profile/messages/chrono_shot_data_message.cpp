/*
 * Describes how one chrono_shot_data record is laid out and binds that table to its class.
 */
#include "vadavuv_fit_codec/src/profile/messages/chrono_shot_data_message.h"

namespace vadavuv::fit {

namespace chrono_shot_data_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "shot_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {1, "shot_num", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{ChronoShotDataMessage::kGlobalId, "chrono_shot_data", kFields};

}  // namespace chrono_shot_data_table

const MessageDescriptor& ChronoShotDataMessage::descriptor() { return chrono_shot_data_table::kDescriptor; }

ChronoShotDataMessage::ChronoShotDataMessage(MessageInit init)
    : DataMessage(chrono_shot_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
