#include "vadavuv_fit_codec/src/profile/messages/met_zone_message.h"

namespace vadavuv::fit {

namespace met_zone_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {1, "high_bpm", BaseType::UINT8},
    {2, "calories", BaseType::UINT16, 10, 0, "kcal / min", "uint16"},
    {3, "fat_calories", BaseType::UINT8, 10, 0, "kcal / min", "uint8"},
};

constexpr MessageDescriptor kDescriptor{MetZoneMessage::kGlobalId, "met_zone", kFields};

}  // namespace met_zone_table

const MessageDescriptor& MetZoneMessage::descriptor() { return met_zone_table::kDescriptor; }

MetZoneMessage::MetZoneMessage(MessageInit init) : DataMessage(met_zone_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
