#pragma once

#include <exception>
#include <stdexcept>

#include "utils/json.h"
#include "utils/provider_json_values.h"

namespace vadavuv {

// Whether the error is about the record's own content, so trying it again cannot store it: a
// refused value (JsonValueError), an invalid argument or a JSON access of the wrong kind. Store
// and transport errors are not.
inline bool isUnstorableContent(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const JsonValueError&) {
    return true;
  } catch (const std::invalid_argument&) {
    return true;
  } catch (const Json::exception&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace vadavuv
