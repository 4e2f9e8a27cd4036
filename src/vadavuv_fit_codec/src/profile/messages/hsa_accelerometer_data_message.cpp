/*
 * Defines the field table of hsa_accelerometer_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_accelerometer_data_message.h"

namespace vadavuv::fit {

namespace hsa_accelerometer_data_table {

// The axes are signed, and a scale of 1.024 turns raw 1024 into 1000 mG and raw -512 into -500 mG.
// timestamp_ms is a 16-bit field in milliseconds, separate from the full timestamp that
// kTimestampField describes.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sampling_interval", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "accel_x", BaseType::SINT16, 1.024, 0, "mG", "sint16"},
    {3, "accel_y", BaseType::SINT16, 1.024, 0, "mG", "sint16"},
    {4, "accel_z", BaseType::SINT16, 1.024, 0, "mG", "sint16"},
    {5, "timestamp_32k", BaseType::UINT32},
};

constexpr MessageDescriptor kDescriptor{HsaAccelerometerDataMessage::kGlobalId, "hsa_accelerometer_data", kFields};

}  // namespace hsa_accelerometer_data_table

const MessageDescriptor& HsaAccelerometerDataMessage::descriptor() { return hsa_accelerometer_data_table::kDescriptor; }

HsaAccelerometerDataMessage::HsaAccelerometerDataMessage(MessageInit init)
    : DataMessage(hsa_accelerometer_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
