#include "vadavuv_fit_codec/src/profile/messages/max_met_data_message.h"

namespace vadavuv::fit {

namespace max_met_data_table {

constexpr FieldDescriptor kFields[] = {
    {0, "update_time", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {2, "vo2_max", BaseType::UINT16, 10, 0, "mL/kg/min", "uint16"},
    {5, "sport", BaseType::ENUM},
    {6, "sub_sport", BaseType::ENUM},
    {8, "max_met_category", BaseType::ENUM},
    {9, "calibrated_data", BaseType::UINT8},
    {12, "hr_source", BaseType::ENUM},
    {13, "speed_source", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{MaxMetDataMessage::kGlobalId, "max_met_data", kFields};

}  // namespace max_met_data_table

const MessageDescriptor& MaxMetDataMessage::descriptor() { return max_met_data_table::kDescriptor; }

MaxMetDataMessage::MaxMetDataMessage(MessageInit init)
    : DataMessage(max_met_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
