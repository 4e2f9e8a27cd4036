/*
 * Turns messages into the bytes of a FIT file, and derives the definitions and record headers
 * those bytes need. A data message with a definition is written slot by slot in the definition's
 * order; without one, its non-empty fields follow in list order, which is also what
 * definitionFromDataMessage describes. The append functions do the work on a shared buffer, and
 * the ToBytes functions wrap them with a vector of their own. The record header byte is made
 * separately and is not part of any message body.
 */
#include "vadavuv_fit_codec/src/message_encoder.h"

#include <string>

#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

// A compressed header has two bits for the local type and five for the time offset, so larger
// values are masked: local type 2 with offset 5 gives 0x80 | 0x40 | 0x05 = 0xC5. The definition
// flags are not looked at in that form. A normal header has four bits for the local type; a
// definition with developer fields and local type 0 gives 0x60.
std::uint8_t recordHeaderToByte(const RecordHeader& header) {
  if (header.isTimeCompressed) {
    return static_cast<std::uint8_t>(0x80 | ((header.localId & 0x3) << 5) | (header.timeOffsetSeconds & 0x1F));
  }
  std::uint8_t byte = static_cast<std::uint8_t>(header.localId & 0x0F);
  if (header.isDefinition) {
    byte |= 0x40;
    if (header.hasDeveloperFields) byte |= 0x20;
  }
  return byte;
}

RecordHeader recordHeaderFromMessage(const Message& message) {
  const auto* definition = dynamic_cast<const DefinitionMessage*>(&message);
  // The developer flag uses the same carriesDeveloperData test that decides whether
  // appendDefinitionBytes writes the developer section. The two must agree, or a reader would
  // expect a section that is not there, or miss one that is.
  return RecordHeader::make(false, definition != nullptr, definition && definition->carriesDeveloperData(), 0);
}

FitRecord recordFromMessage(std::shared_ptr<Message> message) {
  // The header is taken first because the next line moves the message away. The message must not
  // be null, as it is dereferenced here.
  const RecordHeader header = recordHeaderFromMessage(*message);
  return FitRecord{header, std::move(message)};
}

std::vector<std::uint8_t> definitionToBytes(const DefinitionMessage& d) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(d.size()));
  appendDefinitionBytes(out, d);
  return out;
}

void appendDefinitionBytes(std::vector<std::uint8_t>& out, const DefinitionMessage& d) {
  // A reserved zero byte comes first, then the byte order flag, which also governs the global
  // number that follows. Number 20 is written as 14 00 in little endian and 00 14 in big endian.
  out.push_back(0);
  out.push_back(d.endian() == Endian::little ? 0 : 1);
  const auto g = static_cast<std::uint16_t>(d.globalId());
  if (d.endian() == Endian::little) {
    out.push_back(static_cast<std::uint8_t>(g & 0xFF));
    out.push_back(static_cast<std::uint8_t>(g >> 8));
  } else {
    out.push_back(static_cast<std::uint8_t>(g >> 8));
    out.push_back(static_cast<std::uint8_t>(g & 0xFF));
  }
  // The count takes a single byte, so the list must not exceed 255 entries;
  // definitionFromDataMessage keeps to that limit.
  out.push_back(static_cast<std::uint8_t>(d.fieldDefinitions().size()));
  for (const auto& f : d.fieldDefinitions()) {
    out.push_back(f.id);
    out.push_back(f.size);
    out.push_back(static_cast<std::uint8_t>(BaseTypeExtension::number(f.type)));
  }
  if (d.carriesDeveloperData()) {
    out.push_back(static_cast<std::uint8_t>(d.developerFieldDefinitions().size()));
    for (const auto& f : d.developerFieldDefinitions()) {
      out.push_back(f.id);
      out.push_back(f.size);
      out.push_back(f.developerDataIndex);
    }
  }
}

std::vector<std::uint8_t> dataMessageToBytes(const DataMessage& message) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(message.size()));
  appendDataMessageBytes(out, message);
  return out;
}

void appendDataMessageBytes(std::vector<std::uint8_t>& out, const DataMessage& message) {
  const auto& definition = message.definitionMessage();
  // With no definition there are no slots to fill, so each field is written at its own size and
  // empty ones leave no bytes.
  if (!definition) {
    for (const Field& f : message.fields()) {
      if (f.size() > 0) appendFieldBytes(out, f, message.endian(), static_cast<std::size_t>(f.size()));
    }
    for (const DeveloperField& f : message.developerFields()) {
      if (f.size() > 0) appendFieldBytes(out, f, message.endian(), static_cast<std::size_t>(f.size()));
    }
    return;
  }
  for (const FieldDefinition& entry : definition->fieldDefinitions()) {
    const Field* field = message.getField(entry.id);
    if (!field) {
      // A number the class does know must have a field to write, so its absence is an error rather
      // than a filled slot.
      if (message.descriptor().find(entry.id)) {
        throw FitError(FitErrorKind::format, "Field for id: " + std::to_string(entry.id) + " is not valid.");
      }
      // A number the class does not know: its bytes were not kept, so the slot is written as
      // invalid values to stay aligned with the definition.
      out.insert(out.end(), entry.size, 0xFF);
      continue;
    }
    if (field->size() == 0) {
      throw FitError(FitErrorKind::format, "Field for id: " + std::to_string(entry.id) + " is not valid.");
    }
    // The width comes from the definition entry, not from the field, because supports accepts
    // entries wider than the data needs.
    appendFieldBytes(out, *field, message.endian(), entry.size);
  }
  for (const DeveloperFieldDefinition& entry : definition->developerFieldDefinitions()) {
    const DeveloperField* field = message.getDeveloperField(entry.developerDataIndex, entry.id);
    // The key is for the error texts: index 0 and field 3 read "0:3".
    const std::string key = std::to_string(entry.developerDataIndex) + ":" + std::to_string(entry.id);
    if (!field) throw FitError(FitErrorKind::format, "Developer field for id: " + key + " not found.");
    if (field->size() == 0) throw FitError(FitErrorKind::format, "Developer field for id: " + key + " is not valid.");
    appendFieldBytes(out, *field, message.endian(), entry.size);
  }
}

std::vector<std::uint8_t> messageToBytes(const Message& message) {
  if (const auto* d = dynamic_cast<const DefinitionMessage*>(&message)) return definitionToBytes(*d);
  // Whatever is not a definition is taken to be a DataMessage without a check, so a third kind of
  // Message would need its own branch here and in appendMessageBytes.
  return dataMessageToBytes(static_cast<const DataMessage&>(message));
}

void appendMessageBytes(std::vector<std::uint8_t>& out, const Message& message) {
  if (message.isDefinition()) {
    appendDefinitionBytes(out, static_cast<const DefinitionMessage&>(message));
  } else {
    appendDataMessageBytes(out, static_cast<const DataMessage&>(message));
  }
}

std::shared_ptr<DefinitionMessage> definitionFromDataMessage(const DataMessage& message) {
  // This always throws, so the narrowing casts after each call see sizes of 255 at most. Without
  // it, a field of 256 bytes would be described as size 0.
  const auto tooLarge = [&message](std::string_view field, int size) {
    throw FitError(FitErrorKind::range, "Field " + std::string(field) + " of message " + std::string(message.name()) +
                                            " is " + std::to_string(size) +
                                            " bytes; a definition describes at most 255");
  };
  std::vector<FieldDefinition> fields;
  for (const Field& f : message.fields()) {
    if (f.size() == 0) continue;
    if (f.size() > 255) tooLarge(f.name(), f.size());
    fields.push_back({static_cast<std::uint8_t>(f.id()), static_cast<std::uint8_t>(f.size()), f.type()});
  }
  std::vector<DeveloperFieldDefinition> developerFields;
  for (const DeveloperField& f : message.developerFields()) {
    if (f.size() == 0) continue;
    if (f.size() > 255) tooLarge(f.name(), f.size());
    developerFields.push_back({static_cast<std::uint8_t>(f.id()), static_cast<std::uint8_t>(f.size()),
                               static_cast<std::uint8_t>(f.developerDataIndex())});
  }
  // Counted after empty fields were skipped, so only fields that take up bytes use the limit.
  if (fields.size() > 255 || developerFields.size() > 255) {
    throw FitError(FitErrorKind::range, "Message " + std::string(message.name()) + " has more than 255 fields");
  }
  return std::make_shared<DefinitionMessage>(message.globalId(), message.endian(), std::move(fields),
                                             std::move(developerFields));
}

// The test is not symmetric: entries must agree in number and order, but those of d may be wider.
// A 20-byte string slot supports 12 bytes of data, while a 12-byte slot does not support 20.
bool supports(const DefinitionMessage& d, const DefinitionMessage& other) {
  if (d.globalId() != other.globalId() || d.endian() != other.endian()) return false;
  const auto& a = d.fieldDefinitions();
  const auto& b = other.fieldDefinitions();
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].type != b[i].type || a[i].size < b[i].size) return false;
  }
  const auto& da = d.developerFieldDefinitions();
  const auto& db = other.developerFieldDefinitions();
  if (da.size() != db.size()) return false;
  for (std::size_t i = 0; i < da.size(); ++i) {
    if (da[i].id != db[i].id || da[i].size < db[i].size) return false;
  }
  return true;
}

}  // namespace vadavuv::fit
