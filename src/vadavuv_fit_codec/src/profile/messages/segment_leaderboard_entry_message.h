/*
 * Declares the message type for global number 149, leaving storage and field lookup to
 * DataMessage.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// segment_leaderboard_entry (global 149).
class SegmentLeaderboardEntryMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 149;
  static const MessageDescriptor& descriptor();

  explicit SegmentLeaderboardEntryMessage(MessageInit init = {});

  // Reads by field number 1, which must match "type" in the field table.
  std::optional<std::int64_t> type() const { return intValue(1); }
};

}  // namespace vadavuv::fit
