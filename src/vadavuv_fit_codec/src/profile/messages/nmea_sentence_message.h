#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// nmea_sentence (global 177).
class NmeaSentenceMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 177;
  static const MessageDescriptor& descriptor();

  explicit NmeaSentenceMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
