/*
 * Builds the constant layout bottom up, from selector value to sub-field, field table and
 * descriptor, which descriptor() and the constructor then share.
 */
#include "vadavuv_fit_codec/src/profile/messages/one_d_sensor_calibration_message.h"

namespace vadavuv::fit {

namespace one_d_sensor_calibration_table {

constexpr std::int64_t kBaroCalFactorValues[] = {3};
// The 0 is the number of the deciding field, sensor_type: when it holds 3, calibration_factor is
// also known as baro_cal_factor.
constexpr SubFieldReference kBaroCalFactorRefs[] = {{0, kBaroCalFactorValues}};
constexpr SubField kCalibrationFactorSubFields[] = {
    {"baro_cal_factor", BaseType::UINT32, 1, 0, kBaroCalFactorRefs},
};

// Scale 1 and offset 0 leave calibration_divisor as stored, in counts.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "sensor_type", BaseType::ENUM},
    {1, "calibration_factor", BaseType::UINT32, 1, 0, "", "", kCalibrationFactorSubFields},
    {2, "calibration_divisor", BaseType::UINT32, 1, 0, "counts", "uint32"},
    {3, "level_shift", BaseType::UINT32},
    {4, "offset_cal", BaseType::SINT32},
};

constexpr MessageDescriptor kDescriptor{OneDSensorCalibrationMessage::kGlobalId, "one_d_sensor_calibration", kFields};

}  // namespace one_d_sensor_calibration_table

const MessageDescriptor& OneDSensorCalibrationMessage::descriptor() {
  return one_d_sensor_calibration_table::kDescriptor;
}

OneDSensorCalibrationMessage::OneDSensorCalibrationMessage(MessageInit init)
    : DataMessage(one_d_sensor_calibration_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
