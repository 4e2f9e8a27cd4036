/*
 * Holds the protocol and profile versions as major and minor numbers, with their conversions to
 * and from header bytes.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vadavuv::fit {

struct ProtocolVersion {
  int major = 2;
  int minor = 3;

  static ProtocolVersion fromBytes(std::span<const std::uint8_t> bytes);  // one byte
  // Major takes the high four bits and minor the low four, so 2.3 gives 0x23; a part above 15
  // loses its upper bits.
  std::uint8_t toByte() const { return static_cast<std::uint8_t>(((major & 0xF) << 4) | (minor & 0xF)); }
  bool operator==(const ProtocolVersion&) const = default;
};

struct ProfileVersion {
  int major = 21;
  int minor = 60;

  static ProfileVersion fromBytes(std::span<const std::uint8_t> bytes);  // two bytes, little-endian
  std::array<std::uint8_t, 2> toBytes() const;
  std::string toString() const;  // "21.60"
  bool operator==(const ProfileVersion&) const = default;
};

struct Fit {
  static constexpr ProtocolVersion protocolVersion{2, 3};
  static constexpr ProfileVersion profileVersion{21, 60};
};

}  // namespace vadavuv::fit
