#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// exd_data_concept_configuration (global 202).
class ExdDataConceptConfigurationMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 202;
  static const MessageDescriptor& descriptor();

  explicit ExdDataConceptConfigurationMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
