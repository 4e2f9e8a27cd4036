#include "vadavuv_fit_codec/src/generic_message.h"

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

namespace {

constexpr MessageDescriptor kGenericDescriptor{0, "generic", {}};

int globalIdOf(const MessageInit& init) {
  if (!init.definition) throw FitError(FitErrorKind::state, "DefinitionMessage cannot be null.");
  return init.definition->globalId();
}

}  // namespace

const MessageDescriptor& GenericMessage::descriptor() { return kGenericDescriptor; }

GenericMessage::GenericMessage(MessageInit init) : DataMessage(kGenericDescriptor, globalIdOf(init), std::move(init)) {}

}  // namespace vadavuv::fit
