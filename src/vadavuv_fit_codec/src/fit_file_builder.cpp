#include "vadavuv_fit_codec/src/fit_file_builder.h"

#include "vadavuv_fit_codec/src/message_encoder.h"
#include "vadavuv_fit_codec/src/utils/crc.h"

namespace vadavuv::fit {

namespace {

// supports(definition, *definitionFromDataMessage(message)) without making the definition, which
// most messages of a file (its records, one after another) do not need. A field or a count past
// what a definition can describe is left to definitionFromDataMessage, which refuses it.
bool carries(const DefinitionMessage& definition, const DataMessage& message) {
  if (definition.globalId() != message.globalId() || definition.endian() != message.endian()) return false;
  const auto& fields = definition.fieldDefinitions();
  std::size_t i = 0;
  for (const Field& f : message.fields()) {
    if (f.size() == 0) continue;
    if (f.size() > 255 || i >= fields.size()) return false;
    const FieldDefinition& d = fields[i++];
    if (d.id != f.id() || d.type != f.type() || d.size < f.size()) return false;
  }
  if (i != fields.size()) return false;
  const auto& developerFields = definition.developerFieldDefinitions();
  i = 0;
  for (const DeveloperField& f : message.developerFields()) {
    if (f.size() == 0) continue;
    if (f.size() > 255 || i >= developerFields.size()) return false;
    const DeveloperFieldDefinition& d = developerFields[i++];
    if (d.id != f.id() || d.size < f.size()) return false;
  }
  return i == developerFields.size();
}

}  // namespace

void FitFileBuilder::add(std::shared_ptr<DataMessage> message) {
  auto definitionRecord = inForce_ && carries(*inForce_, *message) ? std::shared_ptr<DefinitionMessage>()
                                                                   : definitionFromDataMessage(*message);
  // Data bytes always follow the definition in force, also for a message that arrives with a
  // definition of its own.
  std::shared_ptr<DefinitionMessage> next = definitionRecord ? definitionRecord : inForce_;
  if (message->definitionMessage() != next) message->setDefinitionMessage(next);
  if (definitionRecord) {
    records_.push_back(recordFromMessage(definitionRecord));
    inForce_ = definitionRecord;
  }
  records_.push_back(recordFromMessage(std::move(message)));
}

FitFileHeader FitFileBuilder::header() const {
  std::int64_t dataSize = 0;
  for (const FitRecord& record : records_) dataSize += 1 + record.message->size();
  return FitFileHeader(dataSize);
}

std::vector<std::uint8_t> FitFileBuilder::fileBytes() const {
  const FitFileHeader fileHeader = header();
  std::vector<std::uint8_t> out = fileHeader.toBytes();
  out.reserve(out.size() + fileHeader.recordsLength() + 2);
  for (const FitRecord& record : records_) {
    out.push_back(recordHeaderToByte(record.header));
    appendMessageBytes(out, *record.message);
  }
  const std::uint16_t crc = crc16(out);
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  return out;
}

FitFile FitFileBuilder::build() const {
  const auto bytes = fileBytes();
  const auto crc = static_cast<std::uint16_t>(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8);
  return FitFile(header(), records_, crc);
}

}  // namespace vadavuv::fit
