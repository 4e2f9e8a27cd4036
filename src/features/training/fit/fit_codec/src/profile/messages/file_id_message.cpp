/*
 * Writes the fields of a file_id message by number: each setter wraps its optional value with
 * optionalValue and hands it to setFieldValue together with the field's number. That number alone
 * picks the field written, so it must match the one the reading side uses.
 */
#include "features/training/fit/fit_codec/src/profile/messages/file_id_message.h"

#include "features/training/fit/fit_codec/src/field_encoder.h"

namespace vadavuv::fit::codec {

void FileIdMessage::setType(std::optional<std::int64_t> value) { setFieldValue(*this, 0, optionalValue(value)); }
void FileIdMessage::setManufacturer(std::optional<std::int64_t> value) { setFieldValue(*this, 1, optionalValue(value)); }
void FileIdMessage::setProduct(std::optional<std::int64_t> value) { setFieldValue(*this, 2, optionalValue(value)); }
void FileIdMessage::setSerialNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 3, optionalValue(value)); }
void FileIdMessage::setTimeCreated(std::optional<std::int64_t> value) { setFieldValue(*this, 4, optionalValue(value)); }
void FileIdMessage::setNumber(std::optional<std::int64_t> value) { setFieldValue(*this, 5, optionalValue(value)); }
// Product name is field 8, not the next number after 5.
void FileIdMessage::setProductName(std::optional<std::string> value) {
  setFieldValue(*this, 8, optionalValue(value));
}

}  // namespace vadavuv::fit::codec
