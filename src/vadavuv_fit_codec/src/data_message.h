#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/field_descriptor.h"
#include "vadavuv_fit_codec/src/message.h"
#include "vadavuv_fit_codec/src/value.h"

namespace vadavuv::fit {

struct MessageLayout;

// What a message class is built from: the definition it is read with (none for a message built
// for writing), its developer fields and, from the decoder, the layout of that definition.
struct MessageInit {
  std::shared_ptr<const DefinitionMessage> definition;
  std::vector<DeveloperField> developerFields;
  const MessageLayout* layout = nullptr;
};

// A FIT data message. It stores fields only for the profile fields its definition lists (or, for
// a message built for writing, those set so far), in the profile's order; every other profile
// field reads as null and getField gives nullptr for it.
class DataMessage : public Message {
 public:
  DataMessage(const MessageDescriptor& descriptor, MessageInit init);
  ~DataMessage() override;
  DataMessage(const DataMessage&) = default;
  DataMessage& operator=(const DataMessage&) = default;

  std::string_view name() const { return descriptor_->name; }
  const MessageDescriptor& descriptor() const { return *descriptor_; }
  const std::shared_ptr<const DefinitionMessage>& definitionMessage() const { return definition_; }
  std::span<const Field> fields() const { return fields_; }
  std::span<const DeveloperField> developerFields() const { return developerFields_; }

  const Field* getField(int id) const;
  const DeveloperField* getDeveloperField(int developerDataIndex, int id) const;
  // A field's value read through its valid sub-field; null when missing, empty or invalid.
  Value getFieldValue(int id) const;

  // Fills the fields from a data body laid out by the definition.
  void readFromBytes(std::span<const std::uint8_t> body);
  // The decoder's path: the layout must be the one this message was built with.
  void readFromBytes(std::span<const std::uint8_t> body, const MessageLayout& layout);

  int size() const override;
  bool isDefinition() const override { return false; }

  // For the encoder: the field of a profile number, created (growable when the message has no
  // definition, size 0) in profile order when absent; nullptr for numbers the class lacks.
  Field* fieldForWriting(int id);
  Field* getMutableField(int id);
  DeveloperField* getMutableDeveloperField(int developerDataIndex, int id);
  void addDeveloperField(DeveloperField field);
  // Stores the definition and resizes every field to it (0 where it lacks the number).
  void setDefinitionMessage(std::shared_ptr<const DefinitionMessage> definition);
  // The decoder's: a compressed-timestamp record whose definition lacks field 253 gets it, with
  // the time (FIT seconds) rebuilt from the header's offset.
  void setCompressedTimestamp(std::uint32_t fitSeconds);

 protected:
  DataMessage(const MessageDescriptor& descriptor, int globalId, MessageInit init);

  // Getter helpers for message classes (see field_descriptor.h).
  std::optional<std::int64_t> intValue(int id) const { return toInt64(getFieldValue(id)); }
  std::optional<std::uint64_t> uint64Value(int id) const { return toUInt64(getFieldValue(id)); }
  std::optional<double> realValue(int id) const { return toDouble(getFieldValue(id)); }
  std::optional<std::string> textValue(int id) const { return toText(getFieldValue(id)); }
  std::vector<Value> values(int id) const;
  // Null unless the named sub-field applies; then the field read with that sub-field.
  Value subFieldValue(int id, std::string_view subFieldName) const;
  std::optional<std::int64_t> subFieldIntValue(int id, std::string_view subFieldName) const {
    return toInt64(subFieldValue(id, subFieldName));
  }
  std::optional<double> subFieldRealValue(int id, std::string_view subFieldName) const {
    return toDouble(subFieldValue(id, subFieldName));
  }

 private:
  void buildFields(const MessageLayout& layout);
  void readDeveloperFields(std::span<const std::uint8_t> body, std::size_t offset);

  const MessageDescriptor* descriptor_;
  std::shared_ptr<const DefinitionMessage> definition_;
  std::vector<Field> fields_;
  std::vector<DeveloperField> developerFields_;
};

}  // namespace vadavuv::fit
