/*
 * Holds the constant description of a tank_summary message, used by both descriptor() and the
 * constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/tank_summary_message.h"

namespace vadavuv::fit {

namespace tank_summary_table {

// Pressures are stored in hundredths of a bar, so raw 20050 is 200.5 bar. FIT reserves 0 as the
// invalid value of a UINT32Z, so a sensor of 0 means not set.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "sensor", BaseType::UINT32Z},
    {1, "start_pressure", BaseType::UINT16, 100, 0, "bar", "uint16"},
    {2, "end_pressure", BaseType::UINT16, 100, 0, "bar", "uint16"},
    {3, "volume_used", BaseType::UINT32, 100, 0, "L", "uint32"},
};

constexpr MessageDescriptor kDescriptor{TankSummaryMessage::kGlobalId, "tank_summary", kFields};

}  // namespace tank_summary_table

const MessageDescriptor& TankSummaryMessage::descriptor() { return tank_summary_table::kDescriptor; }

TankSummaryMessage::TankSummaryMessage(MessageInit init)
    : DataMessage(tank_summary_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
