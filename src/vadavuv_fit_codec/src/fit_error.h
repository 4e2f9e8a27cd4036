#pragma once

#include <stdexcept>
#include <string>

namespace vadavuv::fit {

// What went wrong while reading or writing FIT data. Every failure of the codec is a FitError;
// decoding untrusted bytes never fails any other way.
enum class FitErrorKind {
  range,     // fewer bytes than something needs, or a number out of its range
  argument,  // a bad argument (base type number, field size, local id ...)
  format,    // malformed structure (bad definition, bad header text, missing definition)
  state,     // an operation the object's state does not allow (growing a fixed field ...)
  type,      // a value of the wrong form for a field
  crc,       // file CRC mismatch
};

class FitError : public std::runtime_error {
 public:
  FitError(FitErrorKind kind, const std::string& message, std::string argumentName = {});

  FitErrorKind kind() const { return kind_; }
  // The offending argument's name, when the error is about one ("globalId", "localId" ...).
  const std::string& argumentName() const { return argumentName_; }

 private:
  FitErrorKind kind_;
  std::string argumentName_;
};

}  // namespace vadavuv::fit
