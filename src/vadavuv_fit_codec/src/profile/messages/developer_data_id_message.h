/*
 * Declares the developer_data_id message type; the ids and version in its table have no getters
 * here.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// developer_data_id (global 207).
class DeveloperDataIdMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 207;
  static const MessageDescriptor& descriptor();

  explicit DeveloperDataIdMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
