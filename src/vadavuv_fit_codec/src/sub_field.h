#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "vadavuv_fit_codec/src/base_type.h"

namespace vadavuv::fit {

class Field;

// One entry of a sub-field's reference map: the field number of a reference field of the same
// message and the values of it that select the sub-field.
struct SubFieldReference {
  std::uint8_t fieldId = 0;
  std::span<const std::int64_t> values;
};

// An alternative reading of a field, chosen by the value of another field. Its type plays no
// part in decoding (raw values are read with the field's own type). Sub-fields have no units.
struct SubField {
  std::string_view name;
  BaseType type = BaseType::UINT8;
  double scale = 1.0;
  double offset = 0.0;
  std::span<const SubFieldReference> referenceMap;

  // True when a reference field of `fields` is present, of non-zero size and holds one of the
  // listed values (decoded with its own scale and offset).
  bool isValid(std::span<const Field> fields) const;
};

}  // namespace vadavuv::fit
