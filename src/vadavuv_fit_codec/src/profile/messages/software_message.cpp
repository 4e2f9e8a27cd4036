/*
 * Defines the software field table and its shared descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/software_message.h"

namespace vadavuv::fit {

namespace software_table {

// The version is stored as an integer in hundredths: raw 1234 reads as 12.34, so 5.1 is stored as
// 510.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {3, "version", BaseType::UINT16, 100, 0},
    {5, "part_number", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{SoftwareMessage::kGlobalId, "software", kFields};

}  // namespace software_table

const MessageDescriptor& SoftwareMessage::descriptor() { return software_table::kDescriptor; }

SoftwareMessage::SoftwareMessage(MessageInit init) : DataMessage(software_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
