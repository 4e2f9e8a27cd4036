/*
 * Holds the layout of chrono_shot_session messages, the totals for a run of shots, and supplies it
 * to both descriptor() and the base constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/chrono_shot_session_message.h"

namespace vadavuv::fit {

namespace chrono_shot_session_table {

// The speeds and the deviation use scale 1000, but grain_weight uses 10: raw 1685 is 168.5 gr,
// while raw 1685 in avg_speed is 1.685 m/s.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "min_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {1, "max_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {2, "avg_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {3, "shot_count", BaseType::UINT16},
    {4, "projectile_type", BaseType::ENUM},
    {5, "grain_weight", BaseType::UINT32, 10, 0, "gr", "uint32"},
    {6, "standard_deviation", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{ChronoShotSessionMessage::kGlobalId, "chrono_shot_session", kFields};

}  // namespace chrono_shot_session_table

const MessageDescriptor& ChronoShotSessionMessage::descriptor() { return chrono_shot_session_table::kDescriptor; }

ChronoShotSessionMessage::ChronoShotSessionMessage(MessageInit init)
    : DataMessage(chrono_shot_session_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
