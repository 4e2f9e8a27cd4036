/*
 * Ties OhrSettingsMessage to a constant field table. Both descriptor() and the constructor use
 * kDescriptor, so the layout seen through the type and through an instance is the same.
 */
#include "vadavuv_fit_codec/src/profile/messages/ohr_settings_message.h"

namespace vadavuv::fit {

namespace ohr_settings_table {

constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "enabled", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{OhrSettingsMessage::kGlobalId, "ohr_settings", kFields};

}  // namespace ohr_settings_table

const MessageDescriptor& OhrSettingsMessage::descriptor() { return ohr_settings_table::kDescriptor; }

OhrSettingsMessage::OhrSettingsMessage(MessageInit init)
    : DataMessage(ohr_settings_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
