#pragma once

#include <memory>

#include "vadavuv_fit_codec/src/data_message.h"
#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/record_header.h"

namespace vadavuv::fit {

// One record of a file: its header and a definition or data message. The record owns its
// message; the pointer readers below are only asked of a record that is kept (an lvalue), since
// a decoded file hands out records by value.
struct FitRecord {
  RecordHeader header;
  std::shared_ptr<Message> message;

  bool isDefinition() const { return message && message->isDefinition(); }
  // nullptr when the record holds the other kind.
  const DefinitionMessage* definitionMessage() const& {
    return isDefinition() ? static_cast<const DefinitionMessage*>(message.get()) : nullptr;
  }
  const DataMessage* dataMessage() const& {
    return message && !message->isDefinition() ? static_cast<const DataMessage*>(message.get()) : nullptr;
  }
  DataMessage* dataMessage() & {
    return message && !message->isDefinition() ? static_cast<DataMessage*>(message.get()) : nullptr;
  }
  // The data message as class T (for instance FileIdMessage), or nullptr.
  template <class T>
  const T* as() const& {
    return dynamic_cast<const T*>(message.get());
  }
  // The same, sharing ownership of the message.
  template <class T>
  std::shared_ptr<const T> shared() const {
    return std::dynamic_pointer_cast<const T>(message);
  }

  // A pointer into a temporary record would dangle.
  const DefinitionMessage* definitionMessage() const&& = delete;
  const DataMessage* dataMessage() const&& = delete;
  template <class T>
  const T* as() const&& = delete;
};

}  // namespace vadavuv::fit
