/*
 * Describes the video_title message and gives the table to the DataMessage base.
 */
#include "vadavuv_fit_codec/src/profile/messages/video_title_message.h"

namespace vadavuv::fit {

namespace video_title_table {

// Same layout as video_description; the global id in the descriptor is what tells the two apart.
constexpr FieldDescriptor kFields[] = {
    kMessageIndexField,
    {0, "message_count", BaseType::UINT16},
    {1, "text", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{VideoTitleMessage::kGlobalId, "video_title", kFields};

}  // namespace video_title_table

const MessageDescriptor& VideoTitleMessage::descriptor() { return video_title_table::kDescriptor; }

VideoTitleMessage::VideoTitleMessage(MessageInit init) : DataMessage(video_title_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
