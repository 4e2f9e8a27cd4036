#include "vadavuv_fit_codec/src/profile/messages/file_capabilities_message.h"

namespace vadavuv::fit {

namespace file_capabilities_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "type", BaseType::ENUM},
    {1, "flags", BaseType::UINT8Z},
    {2, "directory", BaseType::STRING},
    {3, "max_count", BaseType::UINT16},
    {4, "max_size", BaseType::UINT32, 1, 0, "bytes", "uint32"},
};

constexpr MessageDescriptor kDescriptor{FileCapabilitiesMessage::kGlobalId, "file_capabilities", kFields};

}  // namespace file_capabilities_table

const MessageDescriptor& FileCapabilitiesMessage::descriptor() { return file_capabilities_table::kDescriptor; }

FileCapabilitiesMessage::FileCapabilitiesMessage(MessageInit init)
    : DataMessage(file_capabilities_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
