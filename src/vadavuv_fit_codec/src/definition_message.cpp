/*
 * Turns the bytes of a definition record into an immutable description of how later data messages
 * are laid out, and answers lookups against it. Decoding first checks that the bytes are there,
 * then reads the entries, and the constructor derives the totals once. Data messages share the
 * result through a shared pointer, and developer entries become usable fields only when matched
 * with descriptions collected elsewhere.
 */
#include "vadavuv_fit_codec/src/definition_message.h"

#include <string>

#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {

// The id arrives as an int so that it can be checked before it is narrowed; 65536 would otherwise
// wrap to 0.
Message::Message(int globalId, Endian endian) : endian_(endian) {
  if (globalId < 0 || globalId > 65535) {
    throw FitError(FitErrorKind::range,
                   "globalId: " + std::to_string(globalId) + " not in range [0,65535]", "globalId");
  }
  globalId_ = static_cast<std::uint16_t>(globalId);
}

// The developer flag tests the member, not the parameter, which has already been moved from; this
// relies on developerFieldDefinitions_ being declared before carriesDeveloperData_.
DefinitionMessage::DefinitionMessage(int globalId, Endian endian, std::vector<FieldDefinition> fieldDefinitions,
                                     std::vector<DeveloperFieldDefinition> developerFieldDefinitions,
                                     bool carriesDeveloperData)
    : Message(globalId, endian),
      fieldDefinitions_(std::move(fieldDefinitions)),
      developerFieldDefinitions_(std::move(developerFieldDefinitions)),
      carriesDeveloperData_(carriesDeveloperData || !developerFieldDefinitions_.empty()) {
  for (const auto& f : fieldDefinitions_) definedDataSize_ += f.size;
  for (const auto& f : developerFieldDefinitions_) definedDataSize_ += f.size;
}

std::shared_ptr<DefinitionMessage> DefinitionMessage::fromBytes(std::span<const std::uint8_t> body,
                                                                bool hasDeveloperFields) {
  const auto need = [&](std::size_t bytes, const char* what) {
    if (body.size() < bytes) {
      throw FitError(FitErrorKind::range, std::string("Definition message is truncated: ") + what + " needs " +
                                              std::to_string(bytes) + " bytes, only " +
                                              std::to_string(body.size()) + " left");
    }
  };
  // Sizes are checked in stages because each count must be read before the next length is known.
  // With 2 fields and 1 developer field the checks ask for 5, 11, 12 and 15 bytes.
  need(5, "the fixed part");
  const Endian endian = body[1] == 0 ? Endian::little : Endian::big;
  // The id's own byte order depends on body[1]: bytes 20, 0 give 20 when little endian and 5120
  // when big endian.
  const int globalId = endian == Endian::little ? (body[2] | (body[3] << 8)) : ((body[2] << 8) | body[3]);
  const std::size_t n = body[4];
  need(5 + 3 * n, "the field definitions");
  std::vector<FieldDefinition> fields;
  fields.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = body.data() + 5 + 3 * i;
    fields.push_back(FieldDefinition{p[0], p[1], BaseTypeExtension::fromValue(p[2])});
  }
  std::vector<DeveloperFieldDefinition> developerFields;
  if (hasDeveloperFields) {
    need(6 + 3 * n, "the developer field count");
    const std::size_t m = body[5 + 3 * n];
    need(6 + 3 * n + 3 * m, "the developer field definitions");
    developerFields.reserve(m);
    for (std::size_t i = 0; i < m; ++i) {
      const std::uint8_t* p = body.data() + 6 + 3 * n + 3 * i;
      developerFields.push_back(DeveloperFieldDefinition{p[0], p[1], p[2]});
    }
  }
  return std::make_shared<DefinitionMessage>(globalId, endian, std::move(fields), std::move(developerFields),
                                             hasDeveloperFields);
}

// With duplicate ids the first entry wins. The pointer refers into this definition and is valid
// only while it lives.
const FieldDefinition* DefinitionMessage::getFieldDefinition(int id) const {
  for (const auto& f : fieldDefinitions_) {
    if (f.id == id) return &f;
  }
  return nullptr;
}

const DeveloperFieldDefinition* DefinitionMessage::getDeveloperFieldDefinition(int developerDataIndex, int id) const {
  for (const auto& f : developerFieldDefinitions_) {
    if (f.developerDataIndex == developerDataIndex && f.id == id) return &f;
  }
  return nullptr;
}

std::vector<DeveloperField> DefinitionMessage::getDeveloperFields(const DeveloperFieldDescriptions& descriptions) const {
  std::vector<DeveloperField> out;
  out.reserve(developerFieldDefinitions_.size());
  for (const auto& d : developerFieldDefinitions_) {
    // Both numbers form the key, since two developer data indexes may use the same field id.
    const auto it = descriptions.find({d.developerDataIndex, d.id});
    if (it == descriptions.end()) continue;
    out.emplace_back(it->second, d.size);
  }
  return out;
}

// A carried developer section costs its count byte even with no entries: 2 fields take 11 bytes,
// 12 with an empty section, 15 with one entry.
int DefinitionMessage::size() const {
  int s = 5 + 3 * static_cast<int>(fieldDefinitions_.size());
  if (carriesDeveloperData_) s += 1 + 3 * static_cast<int>(developerFieldDefinitions_.size());
  return s;
}

}  // namespace vadavuv::fit
