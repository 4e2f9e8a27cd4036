#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "vadavuv_fit_codec/src/utils/crc.h"

namespace vadavuv::fit::testing {

using Bytes = std::vector<std::uint8_t>;

// Hand-made FIT files: records are appended as raw bytes, finish() adds header and CRC.
class FitBytes {
 public:
  FitBytes& add(std::initializer_list<int> bytes) {
    for (int b : bytes) records_.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }
  FitBytes& addBytes(const Bytes& bytes) {
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  FitBytes& addText(const std::string& text) {
    records_.insert(records_.end(), text.begin(), text.end());
    return *this;
  }
  // 12-byte header (or 14 with a header CRC of 0xBEEF), records, then the file CRC.
  Bytes finish(bool fourteenByteHeader = false, int crcDelta = 0) const {
    Bytes out;
    out.push_back(fourteenByteHeader ? 14 : 12);
    out.push_back(0x23);
    out.push_back(0x70);
    out.push_back(0x08);
    const auto n = static_cast<std::uint32_t>(records_.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    for (char c : std::string(".FIT")) out.push_back(static_cast<std::uint8_t>(c));
    if (fourteenByteHeader) {
      out.push_back(0xEF);
      out.push_back(0xBE);
    }
    out.insert(out.end(), records_.begin(), records_.end());
    const auto crc = static_cast<std::uint16_t>(crc16(out) + crcDelta);
    out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    out.push_back(static_cast<std::uint8_t>(crc >> 8));
    return out;
  }

 private:
  Bytes records_;
};

}  // namespace vadavuv::fit::testing
