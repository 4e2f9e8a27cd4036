#pragma once

#include <cstdint>
#include <vector>

#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/field_definition.h"
#include "vadavuv_fit_codec/src/field_descriptor.h"

namespace vadavuv::fit {

class DefinitionMessage;

// How the data bytes of one definition map onto the fields of one message class. The decoder
// builds it once per definition record and reuses it for every data record of that definition,
// so a data record costs only the reads of the fields it carries.
struct MessageLayout {
  struct FieldSpec {
    const FieldDescriptor* descriptor = nullptr;  // nullptr: plain field of a message without a class
    FieldDefinition definition;                   // number, size and (for plain fields) type
  };
  struct Slot {
    std::int32_t fieldIndex = -1;  // into the message's fields; -1: bytes not kept
    std::uint32_t offset = 0;      // in the data body
  };

  std::vector<FieldSpec> fields;  // the fields to build, in the class's order
  std::vector<Slot> slots;        // one per field definition, in definition order
  // The fields as a message of this layout starts, before its bytes are read: each message
  // copies them rather than building each field (and checking its size) again.
  std::vector<Field> emptyFields;

  // descriptor nullptr: one plain field per definition entry. Fails with the size error when a
  // definition size does not fit a known field's type.
  static MessageLayout build(const MessageDescriptor* descriptor, const DefinitionMessage& definition);

 private:
  void buildEmptyFields();
};

}  // namespace vadavuv::fit
