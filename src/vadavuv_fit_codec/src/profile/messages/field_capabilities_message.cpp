#include "vadavuv_fit_codec/src/profile/messages/field_capabilities_message.h"

namespace vadavuv::fit {

namespace field_capabilities_table {

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "file", BaseType::ENUM},
    {1, "mesg_num", BaseType::UINT16},
    {2, "field_num", BaseType::UINT8},
    {3, "count", BaseType::UINT16},
};

constexpr MessageDescriptor kDescriptor{FieldCapabilitiesMessage::kGlobalId, "field_capabilities", kFields};

}  // namespace field_capabilities_table

const MessageDescriptor& FieldCapabilitiesMessage::descriptor() { return field_capabilities_table::kDescriptor; }

FieldCapabilitiesMessage::FieldCapabilitiesMessage(MessageInit init)
    : DataMessage(field_capabilities_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
