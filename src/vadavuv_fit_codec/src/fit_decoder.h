#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "vadavuv_fit_codec/src/fit_record.h"
#include "vadavuv_fit_codec/src/fit_record_list.h"

namespace vadavuv::fit {

// The parts of a file header a decoded file keeps.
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
  FitRecordList records;
  std::uint16_t storedCrc = 0;
  std::uint16_t computedCrc = 0;  // computed only when the options verify it (0 otherwise)
};

// Files past these limits are refused with a clear error before they can exhaust memory. No
// recording comes near them: a 10-hour ride at 1 Hz is about 1 MB and 36 000 records, and
// 4 000 000 records are 46 days at 1 Hz.
inline constexpr std::size_t kMaxFitFileBytes = 64u * 1024 * 1024;
inline constexpr std::size_t kMaxFitRecords = 4'000'000;

// Per-file bounds of the messages that each become a row of their own once mapped (a lap, a
// length, a session), checked as the records are read: each costs far more than a record, and
// no recording comes near them (a 24-hour track race of 400 m laps has 750).
struct FitMessageBound {
  std::uint16_t globalId;
  std::size_t max;
  const char* name;
};
inline constexpr FitMessageBound kFitMessageBounds[] = {
    {18, 1'000, "sessions"}, {19, 10'000, "laps"}, {101, 10'000, "lengths"}, {142, 10'000, "segment laps"},
    {312, 10'000, "splits"}};

struct DecodeOptions {
  // Without it the file's CRC is not computed at all: a reader that accepts any CRC pays nothing.
  bool verifyCrc = true;
  std::size_t maxFileBytes = kMaxFitFileBytes;
  std::size_t maxRecords = kMaxFitRecords;
  // The records read the decoded bytes where they are instead of a copy of them: the caller
  // keeps the bytes, unchanged, for as long as the records (and any copy of their list) live.
  bool recordsInPlace = false;
  // Called once for a header whose data type text is not ".FIT".
  std::function<void(std::string_view)> warn;
};

// Decodes a whole file. Every size is checked before it is used; any fault throws FitError and
// nothing partial is returned. The records are kept compact (see FitRecordList). A data record
// with a compressed-timestamp header whose definition lacks field 253 gets its timestamp rebuilt
// from the last full timestamp and the header's 5-bit offset; without an earlier timestamp it has
// none.
DecodedFile decodeFile(std::span<const std::uint8_t> bytes, const DecodeOptions& options);

// The CRC decodeFile computes for a file, over its header and records; 0 for a file whose sizes
// do not hold (decoding refuses it). For a caller that decodes without verifyCrc and computes it
// beside the decoding.
std::uint16_t fileContentCrc(std::span<const std::uint8_t> bytes);
// The FitError(crc) decodeFile raises when the computed and the stored CRC differ.
void checkFileCrc(std::uint16_t computed, std::uint16_t stored);

}  // namespace vadavuv::fit
