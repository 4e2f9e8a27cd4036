#include "vadavuv_fit_codec/src/profile/messages/magnetometer_data_message.h"

namespace vadavuv::fit {

namespace magnetometer_data_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sample_time_offset", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "mag_x", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {3, "mag_y", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {4, "mag_z", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {5, "calibrated_mag_x", BaseType::FLOAT32, 1, 0, "G", "float32"},
    {6, "calibrated_mag_y", BaseType::FLOAT32, 1, 0, "G", "float32"},
    {7, "calibrated_mag_z", BaseType::FLOAT32, 1, 0, "G", "float32"},
};

constexpr MessageDescriptor kDescriptor{MagnetometerDataMessage::kGlobalId, "magnetometer_data", kFields};

}  // namespace magnetometer_data_table

const MessageDescriptor& MagnetometerDataMessage::descriptor() { return magnetometer_data_table::kDescriptor; }

MagnetometerDataMessage::MagnetometerDataMessage(MessageInit init)
    : DataMessage(magnetometer_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
