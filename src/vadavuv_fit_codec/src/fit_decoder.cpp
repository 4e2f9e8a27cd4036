#include "vadavuv_fit_codec/src/fit_decoder.h"

#include <array>
#include <cstdio>
#include <string>

#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/message_layout.h"
#include "vadavuv_fit_codec/src/utils/crc.h"
#include "vadavuv_fit_codec/src/utils/utf8.h"

namespace vadavuv::fit {

namespace {

constexpr std::uint16_t kFieldDescriptionGlobalId = 206;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string hex16(std::uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// A definition in force for one local message type, with its layout worked out on first use.
struct LocalDefinition {
  std::shared_ptr<DefinitionMessage> definition;
  const MessageClassEntry* entry = nullptr;
  bool layoutReady = false;
  MessageLayout layout;
};

void registerDescription(const DataMessage& message, DeveloperFieldDescriptions& descriptions) {
  const auto index = toInt64(message.getFieldValue(0)).value_or(0);
  const auto number = toInt64(message.getFieldValue(1)).value_or(0);
  const auto baseType = BaseTypeExtension::fromValue(static_cast<int>(toInt64(message.getFieldValue(2)).value_or(0)));
  const auto name = toText(message.getFieldValue(3)).value_or(std::string());
  const auto scale = toDouble(message.getFieldValue(6));
  const auto offset = toDouble(message.getFieldValue(7));
  const auto units = toText(message.getFieldValue(8)).value_or(std::string());
  const auto di = static_cast<std::uint8_t>(index);
  const auto id = static_cast<std::uint8_t>(number);
  descriptions[{di, id}] = DeveloperFieldDescription::make(di, id, name, baseType, scale, offset, units);
}

[[noreturn]] void undefinedLocal(int localId) {
  throw FitError(FitErrorKind::format, "DefinitionMessage not defined for localId: " + std::to_string(localId));
}

}  // namespace

DecodedHeader decodeHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "FIT header is empty");
  if (bytes[0] != bytes.size()) {
    throw FitError(FitErrorKind::argument,
                   "Size " + std::to_string(bytes[0]) + " does not match bytes length: " + std::to_string(bytes.size()));
  }
  if (bytes.size() < 12) {
    throw FitError(FitErrorKind::range, "FIT header of " + std::to_string(bytes.size()) + " bytes is shorter than 12");
  }
  DecodedHeader h;
  h.headerSize = bytes[0];
  h.protocolMajor = bytes[1] >> 4;
  h.protocolMinor = bytes[1] & 0x0F;
  const int profile = bytes[2] | (bytes[3] << 8);
  h.profileMajor = profile / 100;
  h.profileMinor = profile % 100;
  h.recordsLength = le32(bytes.data() + 4);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data() + 8), 4);
  if (!isValidUtf8(text)) throw FitError(FitErrorKind::format, "FIT header data type is not valid UTF-8");
  h.hasFitText = text == ".FIT";
  if (bytes.size() == 14) h.crc = static_cast<std::uint16_t>(bytes[12] | (bytes[13] << 8));
  return h;
}

DecodedFile decodeFile(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "FIT file is empty");
  const std::size_t headerSize = bytes[0];
  if (headerSize < 12) {
    throw FitError(FitErrorKind::format, "FIT header size " + std::to_string(headerSize) + " is below 12");
  }
  if (bytes.size() < headerSize) {
    throw FitError(FitErrorKind::range, "FIT file of " + std::to_string(bytes.size()) +
                                            " bytes is shorter than its header of " + std::to_string(headerSize));
  }
  DecodedFile file;
  file.header = decodeHeader(bytes.first(headerSize));
  if (!file.header.hasFitText && options.warn) options.warn(".FIT not in header");

  // Records start right after the header, whatever its announced size.
  const std::size_t start = headerSize;
  const std::size_t end = start + file.header.recordsLength;
  if (end + 2 > bytes.size()) {
    throw FitError(FitErrorKind::range, "FIT file is truncated: the header announces " +
                                            std::to_string(file.header.recordsLength) + " bytes of records, " +
                                            std::to_string(bytes.size() - start) +
                                            " bytes follow the header (records and a 2-byte CRC are needed)");
  }

  std::array<LocalDefinition, 16> local;
  DeveloperFieldDescriptions descriptions;
  file.records.reserve(file.header.recordsLength / 16);

  std::size_t offset = start;
  while (offset < end) {
    const RecordHeader header = RecordHeader::fromByte(bytes[offset]);
    const std::span<const std::uint8_t> body = bytes.subspan(offset + 1, end - offset - 1);
    if (header.isDefinition) {
      auto definition = DefinitionMessage::fromBytes(body, header.hasDeveloperFields);
      const std::size_t length = static_cast<std::size_t>(definition->size());
      LocalDefinition& slot = local[static_cast<std::size_t>(header.localId)];
      slot.entry = MessageFactory::find(definition->globalId());
      slot.definition = definition;
      slot.layoutReady = false;
      file.records.push_back(FitRecord{header, std::move(definition)});
      offset += 1 + length;
      continue;
    }
    LocalDefinition& slot = local[static_cast<std::size_t>(header.localId)];
    if (!slot.definition) undefinedLocal(header.localId);
    const auto dataSize = static_cast<std::size_t>(slot.definition->definedDataSize());
    if (dataSize > body.size()) {
      throw FitError(FitErrorKind::range, "Data record at offset " + std::to_string(offset) + " needs " +
                                              std::to_string(dataSize) + " bytes, only " +
                                              std::to_string(body.size()) + " remain in the records");
    }
    if (!slot.layoutReady) {
      const MessageDescriptor* descriptor =
          slot.entry && slot.entry->create && slot.entry->descriptor ? &slot.entry->descriptor() : nullptr;
      slot.layout = MessageLayout::build(descriptor, *slot.definition);
      slot.layoutReady = true;
    }
    MessageInit init{slot.definition, {}, &slot.layout};
    if (!slot.definition->developerFieldDefinitions().empty()) {
      init.developerFields = slot.definition->getDeveloperFields(descriptions);
    }
    std::shared_ptr<DataMessage> message = MessageFactory::create(slot.entry, std::move(init));
    message->readFromBytes(body.first(dataSize), slot.layout);
    if (message->globalId() == kFieldDescriptionGlobalId && slot.entry && slot.entry->create) {
      registerDescription(*message, descriptions);
    }
    file.records.push_back(FitRecord{header, std::move(message)});
    offset += 1 + dataSize;
  }

  file.computedCrc = crc16(bytes.first(end));
  file.storedCrc = static_cast<std::uint16_t>(bytes[end] | (bytes[end + 1] << 8));
  if (options.verifyCrc && file.computedCrc != file.storedCrc) {
    throw FitError(FitErrorKind::crc, "FIT file CRC mismatch: calculated " + hex16(file.computedCrc) + ", stored " +
                                          hex16(file.storedCrc));
  }
  return file;
}

FitRecord decodeRecord(std::span<const std::uint8_t> bytes,
                       const std::vector<std::shared_ptr<DefinitionMessage>>& definitionsByLocalId,
                       const DeveloperFieldDescriptions& developerFields) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "Record is empty");
  const RecordHeader header = RecordHeader::fromByte(bytes[0]);
  const auto body = bytes.subspan(1);
  if (header.isDefinition) return FitRecord{header, DefinitionMessage::fromBytes(body, header.hasDeveloperFields)};
  const auto index = static_cast<std::size_t>(header.localId);
  if (index >= definitionsByLocalId.size() || !definitionsByLocalId[index]) undefinedLocal(header.localId);
  const auto& definition = definitionsByLocalId[index];
  if (body.size() < static_cast<std::size_t>(definition->definedDataSize())) {
    throw FitError(FitErrorKind::range, "Data record needs " + std::to_string(definition->definedDataSize()) +
                                            " bytes, only " + std::to_string(body.size()) + " given");
  }
  auto message = MessageFactory::fromDefinition(definition, definition->getDeveloperFields(developerFields));
  message->readFromBytes(body.first(static_cast<std::size_t>(definition->definedDataSize())));
  return FitRecord{header, std::move(message)};
}

}  // namespace vadavuv::fit
