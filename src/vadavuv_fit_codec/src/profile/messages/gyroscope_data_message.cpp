#include "vadavuv_fit_codec/src/profile/messages/gyroscope_data_message.h"

namespace vadavuv::fit {

namespace gyroscope_data_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sample_time_offset", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "gyro_x", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {3, "gyro_y", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {4, "gyro_z", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {5, "calibrated_gyro_x", BaseType::FLOAT32, 1, 0, "deg/s", "float32"},
    {6, "calibrated_gyro_y", BaseType::FLOAT32, 1, 0, "deg/s", "float32"},
    {7, "calibrated_gyro_z", BaseType::FLOAT32, 1, 0, "deg/s", "float32"},
};

constexpr MessageDescriptor kDescriptor{GyroscopeDataMessage::kGlobalId, "gyroscope_data", kFields};

}  // namespace gyroscope_data_table

const MessageDescriptor& GyroscopeDataMessage::descriptor() { return gyroscope_data_table::kDescriptor; }

GyroscopeDataMessage::GyroscopeDataMessage(MessageInit init)
    : DataMessage(gyroscope_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
