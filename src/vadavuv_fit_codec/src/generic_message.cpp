/*
 * Builds messages for global numbers without a class, taking the number from the definition, which
 * must be present.
 */
#include "vadavuv_fit_codec/src/generic_message.h"

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

namespace {

constexpr MessageDescriptor kGenericDescriptor{0, "generic", {}};

// Checked before the init is handed on (argument order is unspecified).
MessageInit checked(MessageInit&& init) {
  if (!init.definition) throw FitError(FitErrorKind::state, "DefinitionMessage cannot be null.");
  return std::move(init);
}

}  // namespace

const MessageDescriptor& GenericMessage::descriptor() { return kGenericDescriptor; }

GenericMessage::GenericMessage(MessageInit init) : GenericMessage(checked(std::move(init)), 0) {}

// The unnamed int only tells this overload from the public one. The definition is copied, not
// moved, because the same argument list also reads its globalId.
GenericMessage::GenericMessage(MessageInit&& init, int)
    : DataMessage(kGenericDescriptor, init.definition->globalId(), MessageInit{init.definition, std::move(init.developerFields), init.layout}) {}

}  // namespace vadavuv::fit
