/*
 * Builds the codec's exception, handing the text to std::runtime_error and moving the argument
 * name into place.
 */
#include "vadavuv_fit_codec/src/fit_error.h"

#include <utility>

namespace vadavuv::fit {

FitError::FitError(FitErrorKind kind, const std::string& message, std::string argumentName)
    : std::runtime_error(message), kind_(kind), argumentName_(std::move(argumentName)) {}

}  // namespace vadavuv::fit
