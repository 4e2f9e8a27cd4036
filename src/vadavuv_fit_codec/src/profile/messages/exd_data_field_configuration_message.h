#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// exd_data_field_configuration (global 201).
class ExdDataFieldConfigurationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 201;
  static const MessageDescriptor& descriptor();

  explicit ExdDataFieldConfigurationMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
