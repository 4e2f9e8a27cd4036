/*
 * Describes the watchface_settings message, where the mode decides how the layout is read; the
 * tables build on each other up to the descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/watchface_settings_message.h"

namespace vadavuv::fit {

namespace watchface_settings_table {

constexpr std::int64_t kDigitalLayoutValues[] = {0};
// The reference points at field 0, the mode. Mode 0 selects digital_layout and mode 1
// analog_layout, both read as ENUM; with another mode no subfield matches and the BYTE field
// layout applies.
constexpr SubFieldReference kDigitalLayoutRefs[] = {{0, kDigitalLayoutValues}};
constexpr std::int64_t kAnalogLayoutValues[] = {1};
constexpr SubFieldReference kAnalogLayoutRefs[] = {{0, kAnalogLayoutValues}};
constexpr SubField kLayoutSubFields[] = {
    {"digital_layout", BaseType::ENUM, 1, 0, kDigitalLayoutRefs},
    {"analog_layout", BaseType::ENUM, 1, 0, kAnalogLayoutRefs},
};

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "mode", BaseType::ENUM},
    {1, "layout", BaseType::BYTE, 1, 0, "", "", kLayoutSubFields},
};

constexpr MessageDescriptor kDescriptor{WatchfaceSettingsMessage::kGlobalId, "watchface_settings", kFields};

}  // namespace watchface_settings_table

const MessageDescriptor& WatchfaceSettingsMessage::descriptor() { return watchface_settings_table::kDescriptor; }

WatchfaceSettingsMessage::WatchfaceSettingsMessage(MessageInit init)
    : DataMessage(watchface_settings_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
