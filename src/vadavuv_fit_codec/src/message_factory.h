#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vadavuv_fit_codec/src/data_message.h"
#include "vadavuv_fit_codec/src/message_class_entry.h"

namespace vadavuv::fit {

class MessageFactory {
 public:
  // The class of the definition's global number built from the definition, or a GenericMessage.
  static std::shared_ptr<DataMessage> fromDefinition(std::shared_ptr<const DefinitionMessage> definition,
                                                     std::vector<DeveloperField> developerFields = {});
  // The decoder's path, with the definition's layout for this class already worked out.
  static std::shared_ptr<DataMessage> create(const MessageClassEntry* entry, MessageInit&& init);
  // The table row of a global number; nullptr when the profile table has no such message.
  static const MessageClassEntry* find(int globalId);
  // The descriptor of a message class, nullptr for numbers without a class (decoded generically).
  static const MessageDescriptor* descriptorFor(int globalId);
  // All 119 rows, by global number.
  static std::span<const MessageClassEntry> table();
};

}  // namespace vadavuv::fit
