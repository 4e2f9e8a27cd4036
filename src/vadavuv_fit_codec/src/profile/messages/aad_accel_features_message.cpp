/*
 * Defines the field table for aad_accel_features and binds it to the message class. The
 * constructor hands the descriptor and the caller's init to DataMessage, and descriptor() exposes
 * that same object without an instance.
 */
#include "vadavuv_fit_codec/src/profile/messages/aad_accel_features_message.h"

namespace vadavuv::fit {

namespace aad_accel_features_table {

// The 25 is a FIT scale, so a raw time_above_threshold of 50 means 50 / 25 = 2 s.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "time", BaseType::UINT16, 1, 0, "s", "uint16"},
    {1, "energy_total", BaseType::UINT32},
    {2, "zero_cross_cnt", BaseType::UINT16},
    {3, "instance", BaseType::UINT8},
    {4, "time_above_threshold", BaseType::UINT16, 25, 0, "s", "uint16"},
};

constexpr MessageDescriptor kDescriptor{AadAccelFeaturesMessage::kGlobalId, "aad_accel_features", kFields};

}  // namespace aad_accel_features_table

const MessageDescriptor& AadAccelFeaturesMessage::descriptor() { return aad_accel_features_table::kDescriptor; }

AadAccelFeaturesMessage::AadAccelFeaturesMessage(MessageInit init)
    : DataMessage(aad_accel_features_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
