#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"

namespace vadavuv::fit {

namespace field_description_table {

constexpr FieldDescriptor kFields[] = {
    {0, "developer_data_index", BaseType::UINT8},
    {1, "field_definition_number", BaseType::UINT8},
    {2, "fit_base_type_id", BaseType::UINT8},
    {3, "field_name", BaseType::STRING},
    {4, "array", BaseType::UINT8},
    {5, "components", BaseType::STRING},
    {6, "scale", BaseType::UINT8},
    {7, "offset", BaseType::SINT8},
    {8, "units", BaseType::STRING},
    {9, "bits", BaseType::STRING},
    {10, "accumulate", BaseType::STRING},
    {13, "fit_base_unit_id", BaseType::UINT16},
    {14, "native_mesg_num", BaseType::UINT16},
    {15, "native_field_num", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{FieldDescriptionMessage::kGlobalId, "field_description", kFields};

}  // namespace field_description_table

const MessageDescriptor& FieldDescriptionMessage::descriptor() { return field_description_table::kDescriptor; }

FieldDescriptionMessage::FieldDescriptionMessage(MessageInit init) : DataMessage(field_description_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
