#include "vadavuv_fit_codec/src/profile/messages/exd_screen_configuration_message.h"

namespace vadavuv::fit {

namespace exd_screen_configuration_table {

constexpr FieldDescriptor kFields[] = {
    {0, "screen_index", BaseType::UINT8},
    {1, "field_count", BaseType::UINT8},
    {2, "layout", BaseType::ENUM},
    {3, "screen_enabled", BaseType::UINT8},
};

constexpr MessageDescriptor kDescriptor{ExdScreenConfigurationMessage::kGlobalId, "exd_screen_configuration", kFields};

}  // namespace exd_screen_configuration_table

const MessageDescriptor& ExdScreenConfigurationMessage::descriptor() {
  return exd_screen_configuration_table::kDescriptor;
}

ExdScreenConfigurationMessage::ExdScreenConfigurationMessage(MessageInit init)
    : DataMessage(exd_screen_configuration_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
