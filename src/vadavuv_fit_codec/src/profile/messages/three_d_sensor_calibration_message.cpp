/*
 * Describes the three_d_sensor_calibration message, in which the meaning of one field depends on
 * another. The constants are built bottom up, from values through references, subfields and fields
 * to the descriptor, because each initializer names earlier ones.
 */
#include "vadavuv_fit_codec/src/profile/messages/three_d_sensor_calibration_message.h"

namespace vadavuv::fit {

namespace three_d_sensor_calibration_table {

constexpr std::int64_t kAccelCalFactorValues[] = {0};
// A reference pairs a field id with the values that select a subfield. When sensor_type (field 0)
// is 0, the factor is accel_cal_factor; when it is 1, gyro_cal_factor. For another sensor type
// neither matches and it stays calibration_factor.
constexpr SubFieldReference kAccelCalFactorRefs[] = {{0, kAccelCalFactorValues}};
constexpr std::int64_t kGyroCalFactorValues[] = {1};
constexpr SubFieldReference kGyroCalFactorRefs[] = {{0, kGyroCalFactorValues}};
constexpr SubField kCalibrationFactorSubFields[] = {
    {"accel_cal_factor", BaseType::UINT32, 1, 0, kAccelCalFactorRefs},
    {"gyro_cal_factor", BaseType::UINT32, 1, 0, kGyroCalFactorRefs},
};

// With scale 65535, a raw matrix element of 65535 is 1.0 and -65535 is -1.0.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "sensor_type", BaseType::ENUM},
    {1, "calibration_factor", BaseType::UINT32, 1, 0, "", "", kCalibrationFactorSubFields},
    {2, "calibration_divisor", BaseType::UINT32, 1, 0, "counts", "uint32"},
    {3, "level_shift", BaseType::UINT32},
    {4, "offset_cal", BaseType::SINT32},
    {5, "orientation_matrix", BaseType::SINT32, 65535, 0},
};

constexpr MessageDescriptor kDescriptor{
    ThreeDSensorCalibrationMessage::kGlobalId, "three_d_sensor_calibration", kFields};

}  // namespace three_d_sensor_calibration_table

const MessageDescriptor& ThreeDSensorCalibrationMessage::descriptor() {
  return three_d_sensor_calibration_table::kDescriptor;
}

ThreeDSensorCalibrationMessage::ThreeDSensorCalibrationMessage(MessageInit init)
    : DataMessage(three_d_sensor_calibration_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
