#include "vadavuv_fit_codec/src/profile/messages/weight_scale_message.h"

namespace vadavuv::fit {

namespace weight_scale_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "weight", BaseType::UINT16, 100, 0, "kg", "weight"},
    {1, "percent_fat", BaseType::UINT16, 100, 0, "%", "uint16"},
    {2, "percent_hydration", BaseType::UINT16, 100, 0, "%", "uint16"},
    {3, "visceral_fat_mass", BaseType::UINT16, 100, 0, "kg", "uint16"},
    {4, "bone_mass", BaseType::UINT16, 100, 0, "kg", "uint16"},
    {5, "muscle_mass", BaseType::UINT16, 100, 0, "kg", "uint16"},
    {7, "basal_met", BaseType::UINT16, 4, 0, "kcal/day", "uint16"},
    {8, "physique_rating", BaseType::UINT8},
    {9, "active_met", BaseType::UINT16, 4, 0, "kcal/day", "uint16"},
    {10, "metabolic_age", BaseType::UINT8, 1, 0, "years", "uint8"},
    {11, "visceral_fat_rating", BaseType::UINT8},
    {12, "user_profile_index", BaseType::UINT16},
    {13, "bmi", BaseType::UINT16, 10, 0, "kg/m^2", "uint16"},
};

constexpr MessageDescriptor kDescriptor{WeightScaleMessage::kGlobalId, "weight_scale", kFields};

}  // namespace weight_scale_table

const MessageDescriptor& WeightScaleMessage::descriptor() { return weight_scale_table::kDescriptor; }

WeightScaleMessage::WeightScaleMessage(MessageInit init)
    : DataMessage(weight_scale_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
