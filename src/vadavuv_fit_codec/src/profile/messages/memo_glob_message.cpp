#include "vadavuv_fit_codec/src/profile/messages/memo_glob_message.h"

namespace vadavuv::fit {

namespace memo_glob_table {

constexpr FieldDescriptor kFields[] = {
    {250, "part_index", BaseType::UINT32},
    {0, "memo", BaseType::BYTE},
    {1, "mesg_num", BaseType::UINT16},
    {2, "parent_index", BaseType::UINT16},
    {3, "field_num", BaseType::UINT8},
    {4, "data", BaseType::UINT8Z},
};

constexpr MessageDescriptor kDescriptor{MemoGlobMessage::kGlobalId, "memo_glob", kFields};

}  // namespace memo_glob_table

const MessageDescriptor& MemoGlobMessage::descriptor() { return memo_glob_table::kDescriptor; }

MemoGlobMessage::MemoGlobMessage(MessageInit init) : DataMessage(memo_glob_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
