#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"

namespace vadavuv::fit::codec {

// file_id as the writer builds it: the shared class plus setters (a null value clears the field).
class FileIdMessage : public fit::FileIdMessage {
 public:
  explicit FileIdMessage(MessageInit init = {}) : fit::FileIdMessage(std::move(init)) {}

  void setType(std::optional<std::int64_t> value);
  void setManufacturer(std::optional<std::int64_t> value);
  void setProduct(std::optional<std::int64_t> value);
  void setSerialNumber(std::optional<std::int64_t> value);
  // Unix milliseconds.
  void setTimeCreated(std::optional<std::int64_t> value);
  void setNumber(std::optional<std::int64_t> value);
  void setProductName(std::optional<std::string> value);
};

}  // namespace vadavuv::fit::codec
