#include "vadavuv_fit_codec/src/profile/messages/obdii_data_message.h"

namespace vadavuv::fit {

namespace obdii_data_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "time_offset", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {2, "pid", BaseType::BYTE},
    {3, "raw_data", BaseType::BYTE},
    {4, "pid_data_size", BaseType::UINT8},
    {5, "system_time", BaseType::UINT32},
    {6, "start_timestamp", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {7, "start_timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
};

constexpr MessageDescriptor kDescriptor{ObdiiDataMessage::kGlobalId, "obdii_data", kFields};

}  // namespace obdii_data_table

const MessageDescriptor& ObdiiDataMessage::descriptor() { return obdii_data_table::kDescriptor; }

ObdiiDataMessage::ObdiiDataMessage(MessageInit init) : DataMessage(obdii_data_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
