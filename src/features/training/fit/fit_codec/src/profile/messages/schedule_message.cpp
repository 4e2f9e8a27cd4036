/*
 * Writes the fields of a schedule message, each setter passing its field number and the wrapped
 * optional to setFieldValue.
 */
#include "features/training/fit/fit_codec/src/profile/messages/schedule_message.h"

#include "features/training/fit/fit_codec/src/field_encoder.h"

namespace vadavuv::fit::codec {

void ScheduleMessage::setManufacturer(std::optional<std::int64_t> value) {
  setFieldValue(*this, 0, optionalValue(value));
}
void ScheduleMessage::setProduct(std::optional<std::int64_t> value) { setFieldValue(*this, 1, optionalValue(value)); }
void ScheduleMessage::setSerialNumber(std::optional<std::int64_t> value) {
  setFieldValue(*this, 2, optionalValue(value));
}
// The same value sits under number 4 in file_id, so numbers can't be carried over between message
// types.
void ScheduleMessage::setTimeCreated(std::optional<std::int64_t> value) {
  setFieldValue(*this, 3, optionalValue(value));
}
// Field numbers jump from 3 to 5 here.
void ScheduleMessage::setType(std::optional<std::int64_t> value) { setFieldValue(*this, 5, optionalValue(value)); }
void ScheduleMessage::setScheduledTime(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}

}  // namespace vadavuv::fit::codec
