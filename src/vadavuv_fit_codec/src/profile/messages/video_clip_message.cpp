/*
 * Describes the video_clip message and connects the table to the class.
 */
#include "vadavuv_fit_codec/src/profile/messages/video_clip_message.h"

namespace vadavuv::fit {

namespace video_clip_table {

// Start and end timestamps have whole-second resolution, with the milliseconds in a field of their
// own: raw 1000000000 gives 1631065600000, and a start_timestamp_ms of 250 is not added in.
// clip_start and clip_end are plain milliseconds without an epoch shift.
constexpr FieldDescriptor kFields[] = {
    {0, "clip_number", BaseType::UINT16},
    {1, "start_timestamp", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {2, "start_timestamp_ms", BaseType::UINT16},
    {3, "end_timestamp", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {4, "end_timestamp_ms", BaseType::UINT16},
    {6, "clip_start", BaseType::UINT32, 1, 0, "ms", "uint32"},
    {7, "clip_end", BaseType::UINT32, 1, 0, "ms", "uint32"},
};

constexpr MessageDescriptor kDescriptor{VideoClipMessage::kGlobalId, "video_clip", kFields};

}  // namespace video_clip_table

const MessageDescriptor& VideoClipMessage::descriptor() { return video_clip_table::kDescriptor; }

VideoClipMessage::VideoClipMessage(MessageInit init) : DataMessage(video_clip_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
