#include "vadavuv_fit_codec/src/utils/crc.h"

#include <array>

namespace vadavuv::fit {

namespace {

// Four bits at a time: entry i is the CRC of nibble i pushed through the polynomial.
constexpr std::array<std::uint16_t, 16> makeNibbleTable() {
  std::array<std::uint16_t, 16> table{};
  for (std::uint16_t i = 0; i < 16; ++i) {
    std::uint16_t c = i;
    for (int bit = 0; bit < 4; ++bit) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
    table[i] = c;
  }
  return table;
}

constexpr auto kTable = makeNibbleTable();
static_assert(kTable[1] == 0xCC01 && kTable[15] == 0x4400);

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
  for (std::uint8_t byte : bytes) {
    std::uint16_t tmp = kTable[crc & 0xF];
    crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ kTable[byte & 0xF]);
    tmp = kTable[crc & 0xF];
    crc = static_cast<std::uint16_t>(((crc >> 4) & 0x0FFF) ^ tmp ^ kTable[(byte >> 4) & 0xF]);
  }
  return crc;
}

}  // namespace vadavuv::fit
