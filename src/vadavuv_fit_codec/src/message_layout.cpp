#include "vadavuv_fit_codec/src/message_layout.h"

#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/field.h"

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
    return layout;
  }
  // Position of each profile field number among the built fields (fields are few; numbers < 256).
  std::int16_t indexOfId[256];
  for (auto& v : indexOfId) v = -1;
  for (const FieldDescriptor& d : descriptor->fields) {
    const FieldDefinition* entry = definition.getFieldDefinition(d.id);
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
  return layout;
}

}  // namespace vadavuv::fit
