/*
 * Supplies the schedule layout and the setters that fill a message before it is written. A setter
 * wraps its optional with optionalValue and passes it to setFieldValue under a fixed field number,
 * which must match a row of kFields.
 */
#include "vadavuv_fit_codec/src/profile/messages/schedule_message.h"

#include "vadavuv_fit_codec/src/field_encoder.h"

namespace vadavuv::fit {

namespace schedule_table {

// The two selector lists share no value, so one manufacturer picks at most one product sub-field:
// 263 the first, 13 the second, 2 neither.
constexpr std::int64_t kFaveroProductValues[] = {263};
constexpr SubFieldReference kFaveroProductRefs[] = {{0, kFaveroProductValues}};
constexpr std::int64_t kGarminProductValues[] = {1, 15, 13, 89};
constexpr SubFieldReference kGarminProductRefs[] = {{0, kGarminProductValues}};
constexpr SubField kProductSubFields[] = {
    {"favero_product", BaseType::UINT16, 1, 0, kFaveroProductRefs},
    {"garmin_product", BaseType::UINT16, 1, 0, kGarminProductRefs},
};

// A value is stored / scale - offset: for time_created, 1000000000 / 0.001 + 631065600000 =
// 1631065600000 ms.
constexpr FieldDescriptor kFields[] = {
    {0, "manufacturer", BaseType::UINT16},
    {1, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
    {2, "serial_number", BaseType::UINT32Z},
    {3, "time_created", BaseType::UINT32, 0.001, -631065600000, "ms", "date_time"},
    {4, "completed", BaseType::UINT8},
    {5, "type", BaseType::ENUM},
    {6, "scheduled_time", BaseType::UINT32},
};

constexpr MessageDescriptor kDescriptor{ScheduleMessage::kGlobalId, "schedule", kFields};

}  // namespace schedule_table

const MessageDescriptor& ScheduleMessage::descriptor() { return schedule_table::kDescriptor; }

ScheduleMessage::ScheduleMessage(MessageInit init) : DataMessage(schedule_table::kDescriptor, std::move(init)) {}

void ScheduleMessage::setManufacturer(std::optional<std::int64_t> value) {
  setFieldValue(*this, 0, optionalValue(value));
}
void ScheduleMessage::setProduct(std::optional<std::int64_t> value) { setFieldValue(*this, 1, optionalValue(value)); }
void ScheduleMessage::setSerialNumber(std::optional<std::int64_t> value) {
  setFieldValue(*this, 2, optionalValue(value));
}
// The scale and offset of row 3 relate these milliseconds to the stored seconds.
void ScheduleMessage::setTimeCreated(std::optional<std::int64_t> value) {
  setFieldValue(*this, 3, optionalValue(value));
}
void ScheduleMessage::setType(std::optional<std::int64_t> value) { setFieldValue(*this, 5, optionalValue(value)); }
// Row 6 is a plain UINT32, and Unix milliseconds would not fit in it.
void ScheduleMessage::setScheduledTime(std::optional<std::int64_t> value) {
  setFieldValue(*this, 6, optionalValue(value));
}

}  // namespace vadavuv::fit
