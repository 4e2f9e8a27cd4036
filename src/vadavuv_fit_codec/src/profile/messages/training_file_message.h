/*
 * Declares the training_file message with getters for its type and timestamp; the manufacturer and
 * product, which must be read together, have no named getter.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// training_file (global 72).
class TrainingFileMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 72;
  static const MessageDescriptor& descriptor();

  explicit TrainingFileMessage(MessageInit init = {});

  std::optional<std::int64_t> type() const { return intValue(0); }
  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
