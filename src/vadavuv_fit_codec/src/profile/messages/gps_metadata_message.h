#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// gps_metadata (global 160): 9 fields. Getters give null for a missing, empty or invalid field.
class GpsMetadataMessage : public DataMessage {
 public:
  static constexpr std::uint16_t kGlobalId = 160;
  static const MessageDescriptor& descriptor();

  explicit GpsMetadataMessage(MessageInit init = {});

  std::optional<std::int64_t> timestamp() const { return intValue(253); }
  std::optional<std::int64_t> timestampMs() const { return intValue(0); }
  std::optional<double> positionLat() const { return realValue(1); }
  std::optional<double> positionLong() const { return realValue(2); }
  std::optional<double> enhancedAltitude() const { return realValue(3); }
  std::optional<double> enhancedSpeed() const { return realValue(4); }
  std::optional<double> heading() const { return realValue(5); }
  std::optional<std::int64_t> utcTimestamp() const { return intValue(6); }
  std::optional<double> velocity() const { return realValue(7); }
};

}  // namespace vadavuv::fit
