/*
 * Defines the camera_event fields and binds them to the message class through one shared
 * descriptor.
 */
#include "vadavuv_fit_codec/src/profile/messages/camera_event_message.h"

namespace vadavuv::fit {

namespace camera_event_table {

// camera_file_uuid is text, so it can't be read as a number like the enum fields beside it.
constexpr FieldDescriptor kFields[] = {
    kTimestampField,
    {0, "timestamp_ms", BaseType::UINT16, 1, 0, "ms", "uint16"},
    {1, "camera_event_type", BaseType::ENUM},
    {2, "camera_file_uuid", BaseType::STRING},
    {3, "camera_orientation", BaseType::ENUM},
};

constexpr MessageDescriptor kDescriptor{CameraEventMessage::kGlobalId, "camera_event", kFields};

}  // namespace camera_event_table

const MessageDescriptor& CameraEventMessage::descriptor() { return camera_event_table::kDescriptor; }

// Taking init by value and moving it on avoids a second copy.
CameraEventMessage::CameraEventMessage(MessageInit init)
    : DataMessage(camera_event_table::kDescriptor, std::move(init)) {}

}  // namespace vadavuv::fit
