/*
 * Holds a file's header as a value whose numbers are checked once, in the constructor, and have no
 * setters afterwards. Whether a CRC is present decides the header's length, which size() reports
 * and toBytes writes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vadavuv_fit_codec/src/fit.h"

namespace vadavuv::fit {

class FitFileHeader {
 public:
  // FitError(argument "recordsLength" / "crc") outside 0..4294967295 / 0..65535.
  explicit FitFileHeader(std::int64_t recordsLength, std::optional<ProtocolVersion> protocolVersion = std::nullopt,
                         std::optional<ProfileVersion> profileVersion = std::nullopt,
                         std::optional<std::int64_t> crc = std::nullopt);

  // The span must hold exactly the header's own bytes, as decodeHeader demands.
  static FitFileHeader fromBytes(std::span<const std::uint8_t> bytes);

  const ProtocolVersion& protocolVersion() const { return protocolVersion_; }
  const ProfileVersion& profileVersion() const { return profileVersion_; }
  std::uint32_t recordsLength() const { return recordsLength_; }
  std::optional<std::uint16_t> crc() const { return crc_; }
  int size() const { return crc_ ? 14 : 12; }

  std::vector<std::uint8_t> toBytes() const;

 private:
  ProtocolVersion protocolVersion_;
  ProfileVersion profileVersion_;
  std::uint32_t recordsLength_ = 0;
  // Empty means a 12-byte header; a CRC of 0 is still present and makes it 14.
  std::optional<std::uint16_t> crc_;
};

}  // namespace vadavuv::fit
