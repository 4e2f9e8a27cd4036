#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vadavuv_fit_codec/src/fit_file_header.h"
#include "vadavuv_fit_codec/src/fit_record_list.h"

namespace vadavuv::fit {

// A whole FIT file: its header, its records in file order and its CRC.
class FitFile {
 public:
  FitFile(FitFileHeader header, FitRecordList records, std::uint16_t crc)
      : header_(std::move(header)), records_(std::move(records)), crc_(crc) {}

  // Decodes a complete file with its CRC verified; throws FitError (the CRC error states both
  // values in hexadecimal). A header whose data type is not ".FIT" is logged and decoding goes on.
  static FitFile fromBytes(std::span<const std::uint8_t> bytes);
  // The same without computing the CRC, for a caller that computes it beside the decoding
  // (fileContentCrc) and checks it against crc() (checkFileCrc), its records read from `bytes`
  // where they are, without a copy: `bytes` must stay as they are for as long as the file (or a
  // copy of its record list) lives.
  static FitFile overBytesWithoutCrc(std::span<const std::uint8_t> bytes);
  // The account exports' wellness files: a stored CRC that differs from the computed one is not
  // an error, and a header with another data type text prints ".FIT not in header" on standard
  // output instead of the log. Any other fault throws FitError.
  static FitFile fromBytesIgnoringCrc(std::span<const std::uint8_t> bytes);

  const FitFileHeader& header() const { return header_; }
  const FitRecordList& records() const { return records_; }
  std::uint16_t crc() const { return crc_; }

  // Header, records and CRC. FitError(crc) when a non-zero stored CRC differs from the content's;
  // a stored 0 writes the content's CRC.
  std::vector<std::uint8_t> toBytes() const;

 private:
  FitFileHeader header_;
  FitRecordList records_;
  std::uint16_t crc_ = 0;
};

}  // namespace vadavuv::fit
