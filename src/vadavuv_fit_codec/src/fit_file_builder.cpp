#include "vadavuv_fit_codec/src/fit_file_builder.h"

#include "vadavuv_fit_codec/src/message_encoder.h"
#include "vadavuv_fit_codec/src/utils/crc.h"

namespace vadavuv::fit {

void FitFileBuilder::add(std::shared_ptr<DataMessage> message) {
  auto derived = definitionFromDataMessage(*message);
  auto definitionRecord = inForce_ && supports(*inForce_, *derived) ? std::shared_ptr<DefinitionMessage>() : derived;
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

FitFile FitFileBuilder::build() const {
  std::int64_t dataSize = 0;
  for (const FitRecord& record : records_) dataSize += 1 + record.message->size();
  FitFileHeader header(dataSize);
  const auto headerBytes = header.toBytes();
  std::uint16_t crc = crc16(headerBytes);
  for (const FitRecord& record : records_) {
    const std::uint8_t byte = recordHeaderToByte(record.header);
    crc = crc16(std::span<const std::uint8_t>(&byte, 1), crc);
    crc = crc16(messageToBytes(*record.message), crc);
  }
  return FitFile(header, records_, crc);
}

}  // namespace vadavuv::fit
