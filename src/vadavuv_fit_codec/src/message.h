#pragma once

#include <cstdint>

#include "vadavuv_fit_codec/src/base_type.h"

namespace vadavuv::fit {

// Base of definition and data messages. The local message type lives in the record header, so
// localId is always 0 here.
class Message {
 public:
  virtual ~Message() = default;

  int localId() const { return 0; }
  int globalId() const { return globalId_; }
  Endian endian() const { return endian_; }
  // Body length in bytes.
  virtual int size() const = 0;
  virtual bool isDefinition() const = 0;

 protected:
  // FitError(range, argument "globalId") outside 0..65535.
  Message(int globalId, Endian endian);
  Message(const Message&) = default;
  Message& operator=(const Message&) = default;

  std::uint16_t globalId_ = 0;
  Endian endian_ = Endian::little;
};

}  // namespace vadavuv::fit
