/*
 * Declares the ant_tx message; the global number is what tells it apart from ant_rx on the wire.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// ant_tx (global 81).
class AntTxMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 81;
  static const MessageDescriptor& descriptor();

  explicit AntTxMessage(MessageInit init = {});

  // Unix milliseconds.
  std::optional<std::int64_t> timestamp() const { return intValue(253); }
};

}  // namespace vadavuv::fit
