#include "vadavuv_fit_codec/src/profile/messages/file_creator_message.h"

namespace vadavuv::fit {

namespace file_creator_table {

constexpr FieldDescriptor kFields[] = {
    {0, "software_version", BaseType::UINT16},
    {1, "hardware_version", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{FileCreatorMessage::kGlobalId, "file_creator", kFields};

}  // namespace file_creator_table

const MessageDescriptor& FileCreatorMessage::descriptor() { return file_creator_table::kDescriptor; }

FileCreatorMessage::FileCreatorMessage(MessageInit init)
    : DataMessage(file_creator_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
