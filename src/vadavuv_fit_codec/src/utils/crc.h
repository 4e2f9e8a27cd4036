#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vadavuv::fit {

// The FIT CRC-16 (CRC-16/ARC: reflected polynomial 0xA001, no final XOR), continued over more
// bytes; the first call passes 0.
std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

}  // namespace vadavuv::fit
