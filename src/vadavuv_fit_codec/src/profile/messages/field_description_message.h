#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// field_description (global 206): the meaning of one developer field.
class FieldDescriptionMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 206;
  static const MessageDescriptor& descriptor();

  explicit FieldDescriptionMessage(MessageInit init = {});

  std::optional<std::int64_t> developerDataIndex() const { return intValue(0); }
  std::optional<std::int64_t> fieldDefinitionNumber() const { return intValue(1); }
  std::optional<std::int64_t> fitBaseTypeId() const { return intValue(2); }
  std::optional<std::string> fieldName() const { return textValue(3); }
  std::optional<double> scale() const { return realValue(6); }
  std::optional<double> offset() const { return realValue(7); }
  std::optional<std::string> units() const { return textValue(8); }
};

}  // namespace vadavuv::fit
