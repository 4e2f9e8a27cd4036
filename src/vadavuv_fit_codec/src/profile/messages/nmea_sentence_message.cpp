#include "vadavuv_fit_codec/src/profile/messages/nmea_sentence_message.h"

namespace vadavuv::fit {

namespace nmea_sentence_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "sentence", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{NmeaSentenceMessage::kGlobalId, "nmea_sentence", kFields};

}  // namespace nmea_sentence_table

const MessageDescriptor& NmeaSentenceMessage::descriptor() { return nmea_sentence_table::kDescriptor; }

NmeaSentenceMessage::NmeaSentenceMessage(MessageInit init)
    : DataMessage(nmea_sentence_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
