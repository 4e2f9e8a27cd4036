/*
 * Picks the class for a global number from the profile table and builds the message, falling back
 * to GenericMessage when there is no row or the row has no class. Both ways of building end in
 * create, so the fallback is decided in one place.
 */
#include "vadavuv_fit_codec/src/message_factory.h"

#include <algorithm>

#include "vadavuv_fit_codec/src/generic_message.h"
#include "vadavuv_fit_codec/src/profile/message_table.h"

namespace vadavuv::fit {

std::span<const MessageClassEntry> MessageFactory::table() { return messageClassTable(); }

const MessageClassEntry* MessageFactory::find(int globalId) {
  const auto rows = messageClassTable();
  // The binary search needs the rows sorted by global number. For a missing number it stops at the
  // next higher row, hence the equality test below.
  const auto it = std::lower_bound(rows.begin(), rows.end(), globalId,
                                   [](const MessageClassEntry& e, int id) { return e.globalId < id; });
  if (it == rows.end() || it->globalId != globalId) return nullptr;
  return &*it;
}

const MessageDescriptor* MessageFactory::descriptorFor(int globalId) {
  const MessageClassEntry* entry = find(globalId);
  return entry && entry->create && entry->descriptor ? &entry->descriptor() : nullptr;
}

std::shared_ptr<DataMessage> MessageFactory::create(const MessageClassEntry* entry, MessageInit&& init) {
  if (entry && entry->create) return entry->create(std::move(init));
  return std::make_shared<GenericMessage>(std::move(init));
}

std::shared_ptr<DataMessage> MessageFactory::fromDefinition(std::shared_ptr<const DefinitionMessage> definition,
                                                            std::vector<DeveloperField> developerFields) {
  // The row is looked up before the definition is moved into the init. A null definition gives no
  // row and reaches GenericMessage, which throws.
  const MessageClassEntry* entry = definition ? find(definition->globalId()) : nullptr;
  return create(entry, MessageInit{std::move(definition), std::move(developerFields), nullptr});
}

}  // namespace vadavuv::fit
