#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vadavuv_fit_codec/src/fit_record.h"

namespace vadavuv::fit {

// The parts of a file header both codec copies read.
struct DecodedHeader {
  int headerSize = 0;
  int protocolMajor = 0;
  int protocolMinor = 0;
  int profileMajor = 0;
  int profileMinor = 0;
  std::uint32_t recordsLength = 0;
  std::optional<std::uint16_t> crc;  // 14-byte headers only; kept, never checked
  bool hasFitText = true;            // bytes 8..11 are ".FIT"
};

// Reads the header from exactly its own bytes (FitError(argument) when the size byte differs,
// FitError(format) when bytes 8..11 are not UTF-8).
DecodedHeader decodeHeader(std::span<const std::uint8_t> bytes);

struct DecodedFile {
  DecodedHeader header;
  std::vector<FitRecord> records;
  std::uint16_t storedCrc = 0;
  std::uint16_t computedCrc = 0;
};

struct DecodeOptions {
  bool verifyCrc = true;
  // Called once for a header whose data type text is not ".FIT".
  std::function<void(std::string_view)> warn;
};

// Decodes a whole file. Every size is checked before it is used; any fault throws FitError and
// nothing partial is returned.
DecodedFile decodeFile(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

// One record starting at its header byte, with the definitions in force (for the record's own
// decoding without a whole file; the decoder has its own faster path).
FitRecord decodeRecord(std::span<const std::uint8_t> bytes,
                       const std::vector<std::shared_ptr<DefinitionMessage>>& definitionsByLocalId,
                       const DeveloperFieldDescriptions& developerFields);

}  // namespace vadavuv::fit
