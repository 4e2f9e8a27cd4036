#include "vadavuv_fit_codec/src/profile/messages/goal_message.h"

namespace vadavuv::fit {

namespace goal_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "sport", BaseType::ENUM},
    {1, "sub_sport", BaseType::ENUM},
    {2, "start_date", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {3, "end_date", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {4, "type", BaseType::ENUM},
    {5, "value", BaseType::UINT32},
    {6, "repeat", BaseType::UINT8},
    {7, "target_value", BaseType::UINT32},
    {8, "recurrence", BaseType::ENUM},
    {9, "recurrence_value", BaseType::UINT16},
    {10, "enabled", BaseType::UINT8},
    {11, "source", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{GoalMessage::kGlobalId, "goal", kFields};

}  // namespace goal_table

const MessageDescriptor& GoalMessage::descriptor() { return goal_table::kDescriptor; }

GoalMessage::GoalMessage(MessageInit init) : DataMessage(goal_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
