#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// file_creator (global 49).
class FileCreatorMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 49;
  static const MessageDescriptor& descriptor();

  explicit FileCreatorMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
