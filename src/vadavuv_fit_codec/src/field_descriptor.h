#pragma once

// Static descriptions of FIT profile messages and their fields.
//
// Every profile message is one constexpr table of FieldDescriptor plus one MessageDescriptor;
// nothing is allocated per message or per record for the fields a file does not carry. A decoded
// DataMessage stores a Field (raw values) only for the fields its definition lists and its
// descriptor knows; everything else reads as null.
//
// How to add a message class (see profile/messages/file_id_message.{h,cpp} as the example):
//
//  1. src/vadavuv_fit_codec/src/profile/messages/<name>_message.h declares
//       class RecordMessage final : public DataMessage {
//        public:
//         static constexpr std::uint16_t kGlobalId = 20;
//         static const MessageDescriptor& descriptor();
//         explicit RecordMessage(MessageInit init = {});
//         std::optional<std::int64_t> timestamp() const { return intValue(253); }
//         std::optional<std::int64_t> heartRate() const { return intValue(3); }
//         std::optional<double> speed() const { return realValue(6); }
//       };
//     Getters use the protected helpers of DataMessage (data_message.h): intValue, uint64Value,
//     realValue, textValue, values (array fields, every slot), subFieldIntValue/subFieldRealValue
//     (getters named after a sub-field). They all return null when the field is missing, of size
//     0, holds no value or its invalid raw value, and decode through the valid sub-field.
//  2. <name>_message.cpp defines the field table, in the profile's constructor order (253, then
//     254, then ascending numbers), in a namespace named after the file so that the message
//     files can share unity batches:
//       namespace record_table {
//       constexpr std::int64_t kGarmin[] = {1, 15, 13, 89};
//       constexpr SubFieldReference kGarminRefs[] = {{1, kGarmin}};     // field 1 is 1|15|13|89
//       constexpr SubField kProductSubFields[] = {
//           {"garmin_product", BaseType::UINT16, 1, 0, kGarminRefs}};  // tried in this order
//       constexpr FieldDescriptor kFields[] = {
//           kTimestampField,                                          // shared 253 timestamp
//           {0, "position_lat", BaseType::SINT32, 11930464.711111112, 0, "degrees", "sint32"},
//           {3, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"},
//           {4, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
//           {8, "product_name", BaseType::STRING},                   // scale 1, offset 0, no units
//       };
//       constexpr MessageDescriptor kDescriptor{20, "record", kFields};
//       }  // namespace record_table
//       const MessageDescriptor& RecordMessage::descriptor() { return record_table::kDescriptor; }
//       RecordMessage::RecordMessage(MessageInit init)
//           : DataMessage(record_table::kDescriptor, std::move(init)) {}
//     Use kTimestampField for 253 and kMessageIndexField for 254. A date_time field is
//     {n, "name", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"}. Array fields are
//     plain fields: a field holds size / width values (Field::getValue the first, getValues all).
//     Components are not modelled. Field numbers must be unique within a table.
//  3. In profile/message_table.cpp the row names &createMessage<RecordMessage> and the
//     descriptor; the factory then builds the class for that global number (a number without a
//     row decodes as GenericMessage).
//  4. Test in tests/vadavuv_fit_codec/ (decode through FitFile::fromBytes of bytes you build).
//
// A class that a writer builds gets setters of its own, each through setFieldValue
// (field_encoder.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "vadavuv_fit_codec/src/base_type.h"
#include "vadavuv_fit_codec/src/sub_field.h"

namespace vadavuv::fit {

struct FieldDescriptor {
  std::uint8_t id = 0;
  std::string_view name;
  BaseType type = BaseType::ENUM;
  // Absent only for fields built from a bare definition (name "field") and developer fields
  // without scale or offset; absent reads like 1 and 0.
  std::optional<double> scale = 1.0;
  std::optional<double> offset = 0.0;
  std::string_view units = {};
  std::string_view mainTypeName = {};
  std::span<const SubField> subFields = {};
};

struct MessageDescriptor {
  std::uint16_t globalId = 0;
  std::string_view name;
  std::span<const FieldDescriptor> fields;

  // Position of the field number in `fields`, or -1.
  int indexOf(int fieldId) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].id == fieldId) return static_cast<int>(i);
    }
    return -1;
  }
  const FieldDescriptor* find(int fieldId) const {
    const int i = indexOf(fieldId);
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
  }
};

// 253 "timestamp": FIT seconds since 1989-12-31 read as Unix milliseconds.
inline constexpr FieldDescriptor kTimestampField{253, "timestamp", BaseType::UINT32, 0.001,
                                                 -631065600000.0, "ms", "date_time"};
// 254 "message_index".
inline constexpr FieldDescriptor kMessageIndexField{254, "message_index", BaseType::UINT16, 1.0, 0.0};

// Components of profile fields are not expanded; the type exists only as a name.
struct FieldComponent;

}  // namespace vadavuv::fit
