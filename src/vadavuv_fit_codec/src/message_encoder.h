#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vadavuv_fit_codec/src/data_message.h"
#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/fit_record.h"

namespace vadavuv::fit {

std::uint8_t recordHeaderToByte(const RecordHeader& header);
// Local type 0, the definition flag for a definition, the developer flag when it has developer
// field definitions.
RecordHeader recordHeaderFromMessage(const Message& message);
FitRecord recordFromMessage(std::shared_ptr<Message> message);

std::vector<std::uint8_t> definitionToBytes(const DefinitionMessage& definition);
// The data bytes in the order of the message's definition (or of its fields without one).
std::vector<std::uint8_t> dataMessageToBytes(const DataMessage& message);
std::vector<std::uint8_t> messageToBytes(const Message& message);
// The same bytes appended to `out`, so that a file's messages are written into one buffer.
void appendDefinitionBytes(std::vector<std::uint8_t>& out, const DefinitionMessage& definition);
void appendDataMessageBytes(std::vector<std::uint8_t>& out, const DataMessage& message);
void appendMessageBytes(std::vector<std::uint8_t>& out, const Message& message);

// The definition a message needs: every field and developer field of non-zero size, in list
// order. FitError(range) for a field over 255 bytes or more than 255 fields.
std::shared_ptr<DefinitionMessage> definitionFromDataMessage(const DataMessage& message);
// Whether `definition` can carry data laid out for `other`.
bool supports(const DefinitionMessage& definition, const DefinitionMessage& other);

}  // namespace vadavuv::fit
