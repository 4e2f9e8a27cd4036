#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vadavuv::fit {

// The header as the decode-only package keeps it: the data size and the header CRC.
struct FitFileHeader {
  std::uint32_t recordsLength = 0;
  std::optional<std::uint16_t> crc;  // absent for a 12-byte header

  static FitFileHeader fromBytes(std::span<const std::uint8_t> bytes);
};

}  // namespace vadavuv::fit
