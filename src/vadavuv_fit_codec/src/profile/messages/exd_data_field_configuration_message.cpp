#include "vadavuv_fit_codec/src/profile/messages/exd_data_field_configuration_message.h"

namespace vadavuv::fit {

namespace exd_data_field_configuration_table {

constexpr FieldDescriptor kFields[] = {
    {0, "screen_index", BaseType::UINT8},
    {1, "concept_field", BaseType::BYTE},
    {2, "field_id", BaseType::UINT8},
    {3, "concept_count", BaseType::UINT8},
    {4, "display_type", BaseType::ENUM},
    {5, "title", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{
    ExdDataFieldConfigurationMessage::kGlobalId, "exd_data_field_configuration", kFields};

}  // namespace exd_data_field_configuration_table

const MessageDescriptor& ExdDataFieldConfigurationMessage::descriptor() {
  return exd_data_field_configuration_table::kDescriptor;
}

ExdDataFieldConfigurationMessage::ExdDataFieldConfigurationMessage(MessageInit init)
    : DataMessage(exd_data_field_configuration_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
