/*
 * Describes the video_frame message, which links a frame number to a time.
 */
#include "vadavuv_fit_codec/src/profile/messages/video_frame_message.h"

namespace vadavuv::fit {

namespace video_frame_table {

// timestamp_ms is a field separate from the common timestamp; with scale 1, raw 40 is 40 ms.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "frame_number", BaseType::UINT32},
};

constexpr MessageDescriptor kDescriptor{VideoFrameMessage::kGlobalId, "video_frame", kFields};

}  // namespace video_frame_table

const MessageDescriptor& VideoFrameMessage::descriptor() { return video_frame_table::kDescriptor; }

VideoFrameMessage::VideoFrameMessage(MessageInit init) : DataMessage(video_frame_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
