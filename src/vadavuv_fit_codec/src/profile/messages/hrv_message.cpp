#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"

namespace vadavuv::fit {

namespace {

constexpr FieldDescriptor kFields[] = {
    {0, "time", BaseType::UINT16, 1000, 0, "s", "uint16"},
};

constexpr MessageDescriptor kDescriptor{HrvMessage::kGlobalId, "hrv", kFields};

}  // namespace

const MessageDescriptor& HrvMessage::descriptor() { return kDescriptor; }

HrvMessage::HrvMessage(MessageInit init) : DataMessage(kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
