#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// file_id (global 0): what the file is and which device made it.
class FileIdMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 0;
  static const MessageDescriptor& descriptor();

  explicit FileIdMessage(MessageInit init = {});

  std::optional<std::int64_t> type() const { return intValue(0); }
  std::optional<std::int64_t> manufacturer() const { return intValue(1); }
  // Read through garmin_product or favero_product when the manufacturer selects one.
  std::optional<std::int64_t> product() const { return intValue(2); }
  std::optional<std::int64_t> faveroProduct() const { return subFieldIntValue(2, "favero_product"); }
  std::optional<std::int64_t> garminProduct() const { return subFieldIntValue(2, "garmin_product"); }
  std::optional<std::int64_t> serialNumber() const { return intValue(3); }
  // Unix milliseconds.
  std::optional<std::int64_t> timeCreated() const { return intValue(4); }
  std::optional<std::int64_t> number() const { return intValue(5); }
  std::optional<std::string> productName() const { return textValue(8); }

  // Setters for the writers; a null value clears the field.
  void setType(std::optional<std::int64_t> value);
  void setManufacturer(std::optional<std::int64_t> value);
  void setProduct(std::optional<std::int64_t> value);
  void setSerialNumber(std::optional<std::int64_t> value);
  // Unix milliseconds.
  void setTimeCreated(std::optional<std::int64_t> value);
  void setNumber(std::optional<std::int64_t> value);
  void setProductName(std::optional<std::string> value);
};

}  // namespace vadavuv::fit
