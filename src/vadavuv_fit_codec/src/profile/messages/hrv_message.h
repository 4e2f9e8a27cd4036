#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hrv (global 78): 1 fields. Getters give null for a missing, empty or invalid field.
class HrvMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 78;
  static const MessageDescriptor& descriptor();

  explicit HrvMessage(MessageInit init = {});

  std::optional<double> time() const { return realValue(0); }
};

}  // namespace vadavuv::fit
