/*
 * Turns bytes into a FitFile and back. The three factories differ only in the options they hand to
 * decoded, which runs decodeFile, rebuilds the header from its decoded parts and moves the records
 * into the result. toBytes goes the other way: header, each record's header byte and message, then
 * the CRC.
 */
#include "vadavuv_fit_codec/src/fit_file.h"

#include <QString>

#include <cstdio>

#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/message_encoder.h"
#include "vadavuv_fit_codec/src/utils/crc.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::fit {

namespace {

void logWarning(std::string_view text) {
  getLogger().warning(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void printWarning(std::string_view text) {
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

FitFile decoded(std::span<const std::uint8_t> bytes, DecodeOptions options) {
  DecodedFile file = decodeFile(bytes, options);
  const DecodedHeader& h = file.header;
  std::optional<std::int64_t> headerCrc;
  // Widened to the type the FitFileHeader constructor takes; a header without a CRC stays without
  // one.
  if (h.crc) headerCrc = *h.crc;
  FitFileHeader header(h.recordsLength, ProtocolVersion{h.protocolMajor, h.protocolMinor},
                       ProfileVersion{h.profileMajor, h.profileMinor}, headerCrc);
  return FitFile(std::move(header), std::move(file.records), file.storedCrc);
}

DecodeOptions optionsOf(bool verifyCrc, bool recordsInPlace, std::function<void(std::string_view)> warn) {
  DecodeOptions options;
  options.verifyCrc = verifyCrc;
  options.recordsInPlace = recordsInPlace;
  options.warn = std::move(warn);
  return options;
}

}  // namespace

FitFile FitFile::fromBytes(std::span<const std::uint8_t> bytes) { return decoded(bytes, optionsOf(true, false, logWarning)); }

FitFile FitFile::overBytesWithoutCrc(std::span<const std::uint8_t> bytes) {
  return decoded(bytes, optionsOf(false, true, logWarning));
}

FitFile FitFile::fromBytesIgnoringCrc(std::span<const std::uint8_t> bytes) {
  return decoded(bytes, optionsOf(false, false, printWarning));
}

std::vector<std::uint8_t> FitFile::toBytes() const {
  std::vector<std::uint8_t> out = header_.toBytes();
  for (const FitRecord& record : records_) {
    out.push_back(recordHeaderToByte(record.header));
    appendMessageBytes(out, *record.message);
  }
  // out holds the header and records but not yet the CRC bytes, so this must come before they are
  // appended.
  const std::uint16_t computed = crc16(out);
  if (crc_ != 0 && crc_ != computed) {
    throw FitError(FitErrorKind::crc, "Calculated crc (" + std::to_string(computed) + ") != defined crc (" +
                                          std::to_string(crc_) + ")");
  }
  const std::uint16_t written = crc_ != 0 ? crc_ : computed;
  // The low byte goes first: 0x1234 is written as 34 12.
  out.push_back(static_cast<std::uint8_t>(written & 0xFF));
  out.push_back(static_cast<std::uint8_t>(written >> 8));
  return out;
}

}  // namespace vadavuv::fit
