/*
 * Types the sdm_profile message over DataMessage; it has no getters, so values are reached through
 * the base class.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// sdm_profile (global 5).
class SdmProfileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 5;
  static const MessageDescriptor& descriptor();

  explicit SdmProfileMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
