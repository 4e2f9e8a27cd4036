/*
 * Supplies the accelerometer_data field table and ties it to its class through the base
 * constructor and the static descriptor(). The table carries the same three axes in three forms:
 * unsigned raw counts, float g and signed 16-bit mG.
 */
#include "vadavuv_fit_codec/src/profile/messages/accelerometer_data_message.h"

namespace vadavuv::fit {

namespace accelerometer_data_table {

// Units differ between the calibrated groups: 1 g is 1.0 in fields 5 to 7 but 1000 in fields 8 to
// 10. The raw counts are unsigned, so they can't be read as signed acceleration.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sample_time_offset", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "accel_x", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {3, "accel_y", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {4, "accel_z", BaseType::UINT16, 1, 0, "counts", "uint16"},
    {5, "calibrated_accel_x", BaseType::FLOAT32, 1, 0, "g", "float32"},
    {6, "calibrated_accel_y", BaseType::FLOAT32, 1, 0, "g", "float32"},
    {7, "calibrated_accel_z", BaseType::FLOAT32, 1, 0, "g", "float32"},
    {8, "compressed_calibrated_accel_x", BaseType::SINT16, 1, 0, "mG", "sint16"},
    {9, "compressed_calibrated_accel_y", BaseType::SINT16, 1, 0, "mG", "sint16"},
    {10, "compressed_calibrated_accel_z", BaseType::SINT16, 1, 0, "mG", "sint16"},
};

constexpr MessageDescriptor kDescriptor{AccelerometerDataMessage::kGlobalId, "accelerometer_data", kFields};

}  // namespace accelerometer_data_table

const MessageDescriptor& AccelerometerDataMessage::descriptor() { return accelerometer_data_table::kDescriptor; }

AccelerometerDataMessage::AccelerometerDataMessage(MessageInit init)
    : DataMessage(accelerometer_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
