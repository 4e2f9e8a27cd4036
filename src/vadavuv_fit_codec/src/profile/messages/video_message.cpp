/*
 * Describes the video message as two strings and a duration, and hands the table to DataMessage.
 */
#include "vadavuv_fit_codec/src/profile/messages/video_message.h"

namespace vadavuv::fit {

namespace video_table {

// The duration stays in milliseconds, so raw 90000 is 90000 ms, not 90 s.
constexpr FieldDescriptor kFields[] = {
    {0, "url", BaseType::STRING},
    {1, "hosting_provider", BaseType::STRING},
    {2, "duration", BaseType::UINT32, 1, 0, "ms", "uint32"},
};

constexpr MessageDescriptor kDescriptor{VideoMessage::kGlobalId, "video", kFields};

}  // namespace video_table

const MessageDescriptor& VideoMessage::descriptor() { return video_table::kDescriptor; }

VideoMessage::VideoMessage(MessageInit init) : DataMessage(video_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
