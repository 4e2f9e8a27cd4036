#include "vadavuv_fit_codec/src/fit_file.h"

#include <cstdio>

#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_file_header.h"

namespace vadavuv::fit {

FitFile FitFile::fromBytes(std::span<const std::uint8_t> bytes) {
  DecodeOptions options;
  options.verifyCrc = false;
  options.warn = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  };
  DecodedFile decoded = decodeFile(bytes, options);
  FitFile file;
  file.records_ = std::move(decoded.records);
  return file;
}

FitFileHeader FitFileHeader::fromBytes(std::span<const std::uint8_t> bytes) {
  const DecodedHeader h = decodeHeader(bytes);
  return FitFileHeader{h.recordsLength, h.crc};
}

}  // namespace vadavuv::fit
