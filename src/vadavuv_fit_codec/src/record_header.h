#pragma once

#include <cstdint>

namespace vadavuv::fit {

// The one-byte header of a record.
struct RecordHeader {
  bool isTimeCompressed = false;
  bool isDefinition = false;
  bool hasDeveloperFields = false;
  int localId = 0;            // 0..15, or 0..3 when time-compressed
  int timeOffsetSeconds = 0;  // 0..31, only when time-compressed

  // FitError(argument "localId") when localId is out of range; offsets keep their low 5 bits.
  static RecordHeader make(bool isTimeCompressed, bool isDefinition, bool hasDeveloperFields, int localId,
                           int timeOffsetSeconds = 0);
  static RecordHeader fromByte(std::uint8_t byte) {
    RecordHeader h;
    if (byte & 0x80) {
      h.isTimeCompressed = true;
      h.localId = (byte >> 5) & 0x3;
      h.timeOffsetSeconds = byte & 0x1F;
    } else {
      h.isDefinition = (byte & 0x40) != 0;
      h.hasDeveloperFields = (byte & 0x20) != 0;
      h.localId = byte & 0x0F;
    }
    return h;
  }
};

}  // namespace vadavuv::fit
