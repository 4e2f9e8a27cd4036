/*
 * Declares the user_profile message as a DataMessage subclass without named getters; its fields
 * are listed in the .cpp table.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// user_profile (global 3).
class UserProfileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 3;
  static const MessageDescriptor& descriptor();

  explicit UserProfileMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
