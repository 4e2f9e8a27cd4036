#include "vadavuv_fit_codec/src/message_layout.h"

#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/field.h"

#include <algorithm>

namespace vadavuv::fit {

MessageLayout MessageLayout::build(const MessageDescriptor* descriptor, const DefinitionMessage& definition) {
  MessageLayout layout;
  const auto& entries = definition.fieldDefinitions();
  layout.slots.resize(entries.size());
  if (!descriptor) {
    layout.fields.reserve(entries.size());
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Field::getLengthFromSize(entries[i].type, entries[i].size);
      layout.fields.push_back({nullptr, entries[i]});
      layout.slots[i] = {static_cast<std::int32_t>(i), offset};
      offset += entries[i].size;
    }
    layout.buildEmptyFields();
    return layout;
  }
  // Position of each profile field number among the built fields (fields are few; numbers < 256),
  // and the first definition entry of each number: one pass over the entries rather than a
  // search of them per profile field (a profile lists up to a few hundred).
  std::int16_t indexOfId[256];
  std::int16_t entryOfId[256];
  for (auto& v : indexOfId) v = -1;
  for (auto& v : entryOfId) v = -1;
  for (std::size_t i = entries.size(); i-- > 0;) entryOfId[entries[i].id & 0xFF] = static_cast<std::int16_t>(i);
  layout.fields.reserve(std::min(entries.size(), descriptor->fields.size()));
  for (const FieldDescriptor& d : descriptor->fields) {
    const std::int16_t at = entryOfId[d.id & 0xFF];
    const FieldDefinition* entry = at >= 0 && entries[static_cast<std::size_t>(at)].id == d.id ? &entries[static_cast<std::size_t>(at)] : nullptr;
    if (!entry || indexOfId[d.id] >= 0) continue;
    Field::getLengthFromSize(d.type, entry->size);
    indexOfId[d.id] = static_cast<std::int16_t>(layout.fields.size());
    layout.fields.push_back({&d, *entry});
  }
  std::uint32_t offset = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const FieldDefinition& e = entries[i];
    std::int32_t index = indexOfId[e.id];
    // A repeated field number is read again only when its size matches the field's.
    if (index >= 0 && layout.fields[static_cast<std::size_t>(index)].definition.size != e.size) index = -1;
    layout.slots[i] = {index, offset};
    offset += e.size;
  }
  layout.buildEmptyFields();
  return layout;
}

void MessageLayout::buildEmptyFields() {
  emptyFields.reserve(fields.size());
  for (const FieldSpec& spec : fields) {
    if (spec.descriptor) {
      emptyFields.emplace_back(false, *spec.descriptor, spec.definition.size);
    } else {
      emptyFields.push_back(Field::fromFieldDefinition(spec.definition));
    }
  }
}

}  // namespace vadavuv::fit
