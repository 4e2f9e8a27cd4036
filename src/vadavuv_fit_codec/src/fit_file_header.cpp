/*
 * Converts a file header between its bytes and its fields. fromBytes leaves the parsing to
 * decodeHeader and passes the parts through the constructor, which checks the ranges; toBytes
 * writes the fields in file order. An absent CRC shortens the result from 14 bytes to 12.
 */
#include "vadavuv_fit_codec/src/fit_file_header.h"

#include <string>

#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

ProtocolVersion ProtocolVersion::fromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "Protocol version needs 1 byte");
  // The high four bits are the major number and the low four the minor: 0x21 gives 2 and 1.
  return {bytes[0] >> 4, bytes[0] & 0xF};
}

ProfileVersion ProfileVersion::fromBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) throw FitError(FitErrorKind::range, "Profile version needs 2 bytes");
  // Low byte first, with the major number in the hundreds: bytes 54 08 make 0x0854 = 2132, which
  // splits into 21 and 32.
  const int v = bytes[0] | (bytes[1] << 8);
  return {v / 100, v % 100};
}

// Undoes fromBytes as long as minor is below 100; a larger one would carry into the major number.
std::array<std::uint8_t, 2> ProfileVersion::toBytes() const {
  const int v = major * 100 + minor;
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
}

std::string ProfileVersion::toString() const {
  std::string minorText = std::to_string(minor);
  return std::to_string(major) + "." + minorText;
}

FitFileHeader::FitFileHeader(std::int64_t recordsLength, std::optional<ProtocolVersion> protocolVersion,
                             std::optional<ProfileVersion> profileVersion, std::optional<std::int64_t> crc)
    : protocolVersion_(protocolVersion.value_or(Fit::protocolVersion)),
      profileVersion_(profileVersion.value_or(Fit::profileVersion)) {
  // The parameter is wider than the stored field so that a bad length is refused here instead of
  // wrapping in the cast below.
  if (recordsLength < 0 || recordsLength > 4294967295LL) {
    throw FitError(FitErrorKind::argument,
                   "recordsLength: " + std::to_string(recordsLength) + " not in range [0,4294967295]", "recordsLength");
  }
  recordsLength_ = static_cast<std::uint32_t>(recordsLength);
  if (crc) {
    if (*crc < 0 || *crc > 65535) {
      throw FitError(FitErrorKind::argument, "crc: " + std::to_string(*crc) + " not in range [0,65535]", "crc");
    }
    crc_ = static_cast<std::uint16_t>(*crc);
  }
}

FitFileHeader FitFileHeader::fromBytes(std::span<const std::uint8_t> bytes) {
  const DecodedHeader h = decodeHeader(bytes);
  std::optional<std::int64_t> crc;
  if (h.crc) crc = *h.crc;
  return FitFileHeader(h.recordsLength, ProtocolVersion{h.protocolMajor, h.protocolMinor},
                       ProfileVersion{h.profileMajor, h.profileMinor}, crc);
}

std::vector<std::uint8_t> FitFileHeader::toBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(14);
  // size() depends on crc_, so this byte agrees with whether the CRC is appended at the end.
  out.push_back(static_cast<std::uint8_t>(size()));
  out.push_back(protocolVersion_.toByte());
  const auto profile = profileVersion_.toBytes();
  out.insert(out.end(), profile.begin(), profile.end());
  // Four bytes, lowest first: a length of 1000 (0x3E8) is written as E8 03 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(recordsLength_ >> (8 * i)));
  for (char c : {'.', 'F', 'I', 'T'}) out.push_back(static_cast<std::uint8_t>(c));
  if (crc_) {
    out.push_back(static_cast<std::uint8_t>(*crc_ & 0xFF));
    out.push_back(static_cast<std::uint8_t>(*crc_ >> 8));
  }
  return out;
}

}  // namespace vadavuv::fit
