#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// memo_glob (global 145).
class MemoGlobMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 145;
  static const MessageDescriptor& descriptor();

  explicit MemoGlobMessage(MessageInit init = {});
};

}  // namespace vadavuv::fit
