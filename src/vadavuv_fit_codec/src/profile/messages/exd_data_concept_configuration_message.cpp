#include "vadavuv_fit_codec/src/profile/messages/exd_data_concept_configuration_message.h"

namespace vadavuv::fit {

namespace exd_data_concept_configuration_table {

constexpr FieldDescriptor kFields[] = {
    {0, "screen_index", BaseType::UINT8},
    {1, "concept_field", BaseType::BYTE},
    {2, "field_id", BaseType::UINT8},
    {3, "concept_index", BaseType::UINT8},
    {4, "data_page", BaseType::UINT8},
    {5, "concept_key", BaseType::UINT8},
    {6, "scaling", BaseType::UINT8},
    {8, "data_units", BaseType::ENUM},
    {9, "qualifier", BaseType::ENUM},
    {10, "descriptor", BaseType::ENUM},
    {11, "is_signed", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{
    ExdDataConceptConfigurationMessage::kGlobalId, "exd_data_concept_configuration", kFields};

}  // namespace exd_data_concept_configuration_table

const MessageDescriptor& ExdDataConceptConfigurationMessage::descriptor() {
  return exd_data_concept_configuration_table::kDescriptor;
}

ExdDataConceptConfigurationMessage::ExdDataConceptConfigurationMessage(MessageInit init)
    : DataMessage(exd_data_concept_configuration_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
