#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// One row of the factory table: a global number, its FIT message name and, once the message has
// a class, how to build it and its descriptor.
struct MessageClassEntry {
  std::uint16_t globalId = 0;
  std::string_view name;
  std::shared_ptr<DataMessage> (*create)(MessageInit&&) = nullptr;
  const MessageDescriptor& (*descriptor)() = nullptr;
};

template <class T>
std::shared_ptr<DataMessage> createMessage(MessageInit&& init) {
  return std::make_shared<T>(std::move(init));
}

}  // namespace vadavuv::fit
