/*
 * Defines the barometer_data fields and makes them available through the class's descriptor and
 * base constructor.
 */
#include "vadavuv_fit_codec/src/profile/messages/barometer_data_message.h"

namespace vadavuv::fit {

namespace barometer_data_table {

// Scale 1 and offset 0 leave values as stored: raw 101325 is 101325 Pa, which needs the 32-bit
// type because UINT16 stops at 65535.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sample_time_offset", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "baro_pres", BaseType::UINT32, 1, 0, "Pa", "uint32"},
};

constexpr MessageDescriptor kDescriptor{BarometerDataMessage::kGlobalId, "barometer_data", kFields};

}  // namespace barometer_data_table

const MessageDescriptor& BarometerDataMessage::descriptor() { return barometer_data_table::kDescriptor; }

BarometerDataMessage::BarometerDataMessage(MessageInit init)
    : DataMessage(barometer_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
