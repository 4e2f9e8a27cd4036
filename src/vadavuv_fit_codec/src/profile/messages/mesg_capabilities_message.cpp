#include "vadavuv_fit_codec/src/profile/messages/mesg_capabilities_message.h"

namespace vadavuv::fit {

namespace mesg_capabilities_table {

constexpr std::int64_t kNumPerFileValues[] = {0};
constexpr SubFieldReference kNumPerFileRefs[] = {{2, kNumPerFileValues}};
constexpr std::int64_t kMaxPerFileValues[] = {1};
constexpr SubFieldReference kMaxPerFileRefs[] = {{2, kMaxPerFileValues}};
constexpr std::int64_t kMaxPerFileTypeValues[] = {2};
constexpr SubFieldReference kMaxPerFileTypeRefs[] = {{2, kMaxPerFileTypeValues}};
constexpr SubField kCountSubFields[] = {
    {"num_per_file", BaseType::UINT16, 1, 0, kNumPerFileRefs},
    {"max_per_file", BaseType::UINT16, 1, 0, kMaxPerFileRefs},
    {"max_per_file_type", BaseType::UINT16, 1, 0, kMaxPerFileTypeRefs},
};

constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "file", BaseType::ENUM},
    {1, "mesg_num", BaseType::UINT16},
    {2, "count_type", BaseType::ENUM},
    {3, "count", BaseType::UINT16, 1, 0, "", "", kCountSubFields},
};

constexpr MessageDescriptor kDescriptor{MesgCapabilitiesMessage::kGlobalId, "mesg_capabilities", kFields};

}  // namespace mesg_capabilities_table

const MessageDescriptor& MesgCapabilitiesMessage::descriptor() { return mesg_capabilities_table::kDescriptor; }

MesgCapabilitiesMessage::MesgCapabilitiesMessage(MessageInit init)
    : DataMessage(mesg_capabilities_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
