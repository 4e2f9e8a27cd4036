/*
 * Builds a record header from separate values, checking the local id and clearing what the chosen
 * kind of header can't carry: a time-compressed one has no definition or developer flags, any
 * other has no time offset.
 */
#include "vadavuv_fit_codec/src/record_header.h"

#include <string>

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

RecordHeader RecordHeader::make(bool isTimeCompressed, bool isDefinition, bool hasDeveloperFields, int localId,
                                int timeOffsetSeconds) {
  const int maxLocal = isTimeCompressed ? 3 : 15;
  if (localId < 0 || localId > maxLocal) {
    throw FitError(FitErrorKind::argument,
                   "localId: " + std::to_string(localId) + " not in range [0," + std::to_string(maxLocal) + "]",
                   "localId");
  }
  RecordHeader h;
  h.isTimeCompressed = isTimeCompressed;
  h.isDefinition = !isTimeCompressed && isDefinition;
  h.hasDeveloperFields = !isTimeCompressed && hasDeveloperFields;
  h.localId = localId;
  // An offset of 37 wraps to 5, within the 0..31 that fromByte reads back.
  h.timeOffsetSeconds = isTimeCompressed ? (timeOffsetSeconds & 0x1F) : 0;
  return h;
}

}  // namespace vadavuv::fit
