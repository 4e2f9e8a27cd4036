/*
 * Describes the sport message as two enums and a string, and passes that description to
 * DataMessage on construction.
 */
#include "vadavuv_fit_codec/src/profile/messages/sport_message.h"

namespace vadavuv::fit {

namespace sport_table {

// Id 2 is not listed, so name has id 3 but array position 2.
constexpr FieldDescriptor kFields[] = {
    {0, "sport", BaseType::ENUM},
    {1, "sub_sport", BaseType::ENUM},
    {3, "name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{SportMessage::kGlobalId, "sport", kFields};

}  // namespace sport_table

const MessageDescriptor& SportMessage::descriptor() { return sport_table::kDescriptor; }

SportMessage::SportMessage(MessageInit init) : DataMessage(sport_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
