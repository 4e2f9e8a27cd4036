#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"

#include "features/training/fit/fit_codec/src/field_encoder.h"

namespace vadavuv::fit::codec {

namespace {

Value toValue(const std::optional<std::int64_t>& v) { return v ? Value(*v) : Value(); }

}  // namespace

void FileIdMessage::setType(std::optional<std::int64_t> value) { setFieldValue(*this, 0, toValue(value)); }
void FileIdMessage::setManufacturer(std::optional<std::int64_t> value) { setFieldValue(*this, 1, toValue(value)); }
void FileIdMessage::setProduct(std::optional<std::int64_t> value) { setFieldValue(*this, 2, toValue(value)); }
void FileIdMessage::setSerialNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 3, toValue(value)); }
void FileIdMessage::setTimeCreated(std::optional<std::int64_t> value) { setFieldValue(*this, 4, toValue(value)); }
void FileIdMessage::setNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 5, toValue(value)); }
void FileIdMessage::setProductName(std::optional<std::string> value) {
  setFieldValue(*this, 8, value ? Value(*value) : Value());
}

}  // namespace vadavuv::fit::codec
