/*
 * Describes the video_description message, a piece of text with an index and a count, and passes
 * the table to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/video_description_message.h"

namespace vadavuv::fit {

namespace video_description_table {

// message_count and text carry no scale or unit, so there is nothing to convert.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "message_count", BaseType::UINT16},
    {1, "text", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{VideoDescriptionMessage::kGlobalId, "video_description", kFields};

}  // namespace video_description_table

const MessageDescriptor& VideoDescriptionMessage::descriptor() { return video_description_table::kDescriptor; }

VideoDescriptionMessage::VideoDescriptionMessage(MessageInit init)
    : DataMessage(video_description_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
