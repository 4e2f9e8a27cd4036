/*
 * Defines the field table of hsa_gyroscope_data and hands it to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/hsa_gyroscope_data_message.h"

namespace vadavuv::fit {

namespace hsa_gyroscope_data_table {

// The axes are signed, and raw 1000 / 28.57143 gives about 35 deg/s. timestamp_32k counts 1/32768
// s ticks, so 32768 is one second and the 32-bit count spans about 131072 s, while timestamp_ms
// stays in milliseconds.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sampling_interval", BaseType::UINT16, 1, 0, "1/32768 s", "uint16"},
    {2, "gyro_x", BaseType::SINT16, 28.57143, 0, "deg/s", "sint16"},
    {3, "gyro_y", BaseType::SINT16, 28.57143, 0, "deg/s", "sint16"},
    {4, "gyro_z", BaseType::SINT16, 28.57143, 0, "deg/s", "sint16"},
    {5, "timestamp_32k", BaseType::UINT32, 1, 0, "1/32768 s", "uint32"},
};

constexpr MessageDescriptor kDescriptor{HsaGyroscopeDataMessage::kGlobalId, "hsa_gyroscope_data", kFields};

}  // namespace hsa_gyroscope_data_table

const MessageDescriptor& HsaGyroscopeDataMessage::descriptor() { return hsa_gyroscope_data_table::kDescriptor; }

HsaGyroscopeDataMessage::HsaGyroscopeDataMessage(MessageInit init)
    : DataMessage(hsa_gyroscope_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
