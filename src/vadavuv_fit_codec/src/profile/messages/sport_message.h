/*
 * Declares the sport message as a thin DataMessage subclass that adds an id and a descriptor but
 * no getters.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// sport (global 12).
class SportMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 12;
  static const MessageDescriptor& descriptor();

  explicit SportMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
