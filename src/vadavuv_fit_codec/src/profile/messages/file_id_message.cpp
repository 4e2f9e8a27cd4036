#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"

#include "vadavuv_fit_codec/src/field_encoder.h"

namespace vadavuv::fit {

namespace file_id_table {

constexpr std::int64_t kFavero[] = {263};
constexpr std::int64_t kGarmin[] = {1, 15, 13, 89};
constexpr SubFieldReference kFaveroRefs[] = {{1, kFavero}};
constexpr SubFieldReference kGarminRefs[] = {{1, kGarmin}};
constexpr SubField kProductSubFields[] = {
    {"favero_product", BaseType::UINT16, 1, 0, kFaveroRefs},
    {"garmin_product", BaseType::UINT16, 1, 0, kGarminRefs},
};

constexpr FieldDescriptor kFields[] = {
    {0, "type", BaseType::ENUM},
    {1, "manufacturer", BaseType::UINT16},
    {2, "product", BaseType::UINT16, 1, 0, "", "", kProductSubFields},
    {3, "serial_number", BaseType::UINT32Z},
    {4, "time_created", BaseType::UINT32, 0.001, -631065600000.0, "ms", "date_time"},
    {5, "number", BaseType::UINT16},
    {8, "product_name", BaseType::STRING},
};

constexpr MessageDescriptor kDescriptor{FileIdMessage::kGlobalId, "file_id", kFields};

}  // namespace file_id_table

const MessageDescriptor& FileIdMessage::descriptor() { return file_id_table::kDescriptor; }

FileIdMessage::FileIdMessage(MessageInit init) : DataMessage(file_id_table::kDescriptor, std::move(init)) {}

void FileIdMessage::setType(std::optional<std::int64_t> value) { setFieldValue(*this, 0, optionalValue(value)); }
void FileIdMessage::setManufacturer(std::optional<std::int64_t> value) { setFieldValue(*this, 1, optionalValue(value)); }
void FileIdMessage::setProduct(std::optional<std::int64_t> value) { setFieldValue(*this, 2, optionalValue(value)); }
void FileIdMessage::setSerialNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 3, optionalValue(value)); }
void FileIdMessage::setTimeCreated(std::optional<std::int64_t> value) { setFieldValue(*this, 4, optionalValue(value)); }
void FileIdMessage::setNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 5, optionalValue(value)); }
void FileIdMessage::setProductName(std::optional<std::string> value) {
  setFieldValue(*this, 8, optionalValue(value));
}

}  // namespace vadavuv::fit
