#include "vadavuv_fit_codec/src/profile/messages/gps_metadata_message.h"

namespace vadavuv::fit {

namespace gps_metadata_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {2, "position_long", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
    {3, "enhanced_altitude", BaseType::UINT32, 5, 500, "m", "uint32"},
    {4, "enhanced_speed", BaseType::UINT32, 1000, 0, "m/s", "uint32"},
    {5, "heading", BaseType::UINT16, 100, 0, "degrees", "uint16"},
    {6, "utc_timestamp", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {7, "velocity", BaseType::SINT16, 100, 0, "m/s", "sint16"},
};

constexpr MessageDescriptor kDescriptor{GpsMetadataMessage::kGlobalId, "gps_metadata", kFields};

}  // namespace gps_metadata_table

const MessageDescriptor& GpsMetadataMessage::descriptor() { return gps_metadata_table::kDescriptor; }

GpsMetadataMessage::GpsMetadataMessage(MessageInit init) : DataMessage(gps_metadata_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
