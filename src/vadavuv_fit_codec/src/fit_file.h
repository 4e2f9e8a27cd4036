#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "vadavuv_fit_codec/src/fit_record_list.h"

namespace vadavuv::fit {

// A decoded file of the decode-only package: only its records, in file order. A stored CRC that
// differs from the computed one is not an error here.
class FitFile {
 public:
  // Throws FitError for any fault; prints ".FIT not in header" on standard output for a header
  // with another data type text and goes on.
  static FitFile fromBytes(std::span<const std::uint8_t> bytes);

  const FitRecordList& records() const { return records_; }

 private:
  FitRecordList records_;
};

}  // namespace vadavuv::fit
