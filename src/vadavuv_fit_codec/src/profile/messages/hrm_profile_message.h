/*
 * Declares hrm_profile as a DataMessage that adds an id, a descriptor and a constructor, but no
 * getters of its own.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// hrm_profile (global 4).
class HrmProfileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 4;
  static const MessageDescriptor& descriptor();

  explicit HrmProfileMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
