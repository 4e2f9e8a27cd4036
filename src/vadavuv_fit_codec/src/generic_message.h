#pragma once

#include "vadavuv_fit_codec/src/data_message.h"

namespace vadavuv::fit {

// A message whose global number has no class: name "generic", the definition's global number,
// one plain field "field" per definition entry. It needs a definition.
class GenericMessage final : public DataMessage {
 public:
  explicit GenericMessage(MessageInit init);
  static const MessageDescriptor& descriptor();

 private:
  GenericMessage(MessageInit&& init, int);
};

}  // namespace vadavuv::fit
