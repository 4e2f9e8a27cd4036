/*
 * Holds one FIT data message: its fields are laid out from a definition, filled from the record's
 * bytes and then looked up by id. The definition has to be in place before reading. Reading either
 * walks the definition entry by entry or follows a prepared layout, and both ways end with the
 * developer fields, which come after the ordinary ones. A message without a definition starts with
 * no ordinary fields and gains them as they are written.
 */
#include "vadavuv_fit_codec/src/data_message.h"

#include <string>

#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/message_layout.h"

namespace vadavuv::fit {

namespace {

Endian endianOf(const MessageInit& init) { return init.definition ? init.definition->endian() : Endian::little; }

}  // namespace

DataMessage::DataMessage(const MessageDescriptor& descriptor, MessageInit init)
    : DataMessage(descriptor, descriptor.globalId, std::move(init)) {}

// The base class is initialised first, so endianOf(init) still sees the definition before it is
// moved into definition_.
DataMessage::DataMessage(const MessageDescriptor& descriptor, int globalId, MessageInit init)
    : Message(globalId, endianOf(init)),
      descriptor_(&descriptor),
      definition_(std::move(init.definition)),
      developerFields_(std::move(init.developerFields)) {
  if (!definition_) return;
  const MessageDescriptor* classDescriptor = descriptor.fields.empty() ? nullptr : &descriptor;
  // A prepared layout saves building one for this message. Its empty fields are copied, so
  // messages sharing the layout do not share values.
  if (init.layout) {
    buildFields(*init.layout);
  } else {
    fields_ = MessageLayout::build(classDescriptor, *definition_).emptyFields;
  }
}

DataMessage::~DataMessage() = default;

void DataMessage::buildFields(const MessageLayout& layout) { fields_ = layout.emptyFields; }

// Fields are searched in order, so the first one wins if an id occurs twice.
const Field* DataMessage::getField(int id) const {
  for (const Field& f : fields_) {
    if (f.id() == id) return &f;
  }
  return nullptr;
}

Field* DataMessage::getMutableField(int id) { return const_cast<Field*>(std::as_const(*this).getField(id)); }

// A field id is distinct only within its developer data index, so both must match.
const DeveloperField* DataMessage::getDeveloperField(int developerDataIndex, int id) const {
  for (const DeveloperField& f : developerFields_) {
    if (f.developerDataIndex() == developerDataIndex && f.id() == id) return &f;
  }
  return nullptr;
}

DeveloperField* DataMessage::getMutableDeveloperField(int developerDataIndex, int id) {
  return const_cast<DeveloperField*>(std::as_const(*this).getDeveloperField(developerDataIndex, id));
}

void DataMessage::addDeveloperField(DeveloperField field) { developerFields_.push_back(std::move(field)); }

Value DataMessage::getFieldValue(int id) const {
  const Field* field = getField(id);
  // Size zero means the message carries no data for this field, so it reads as empty.
  if (!field || field->size() == 0) return std::monostate{};
  // Which sub-field applies depends on the values of other fields, so the whole list is passed and
  // the result can change as those are written.
  return field->getValue(field->getValidSubField(fields_));
}

std::vector<Value> DataMessage::values(int id) const {
  const Field* field = getField(id);
  if (!field || field->size() == 0) return {};
  return field->getValues();
}

Value DataMessage::subFieldValue(int id, std::string_view subFieldName) const {
  const Field* field = getField(id);
  if (!field || field->size() == 0) return std::monostate{};
  for (const SubField& sub : field->subFields()) {
    // A sub-field that does not apply at present gives an empty value, not the main field's value.
    if (sub.name == subFieldName) return sub.isValid(fields_) ? field->getValue(&sub) : Value{};
  }
  return std::monostate{};
}

void DataMessage::readFromBytes(std::span<const std::uint8_t> body) {
  if (!definition_) throw FitError(FitErrorKind::state, "DefinitionMessage cannot be null.");
  std::size_t position = 0;
  for (const FieldDefinition& entry : definition_->fieldDefinitions()) {
    Field* field = getMutableField(entry.id);
    if (field && field->size() == 0) {
      throw FitError(FitErrorKind::format, "Field " + std::string(field->name()) + " is empty");
    }
    // A field that is unknown, or whose size differs from the definition's, is not read.
    if (field && field->size() == entry.size) {
      if (position + entry.size > body.size()) {
        throw FitError(FitErrorKind::range, "Data message " + std::string(name()) + " is truncated");
      }
      field->readAllFromBytes(body.subspan(position, entry.size), endian());
    }
    // Advance even past skipped entries: with sizes 1, 4 and 2, the third field starts at byte 5
    // whether or not the second was read.
    position += entry.size;
  }
  readDeveloperFields(body, position);
}

void DataMessage::readFromBytes(std::span<const std::uint8_t> body, const MessageLayout& layout) {
  if (!definition_) throw FitError(FitErrorKind::state, "DefinitionMessage cannot be null.");
  // The length is checked before any field is read, because subspan() does no bounds check. The
  // overload without a layout may have filled earlier fields by the time it throws.
  if (body.size() < static_cast<std::size_t>(definition_->definedDataSize())) {
    throw FitError(FitErrorKind::range, "Data message " + std::string(name()) + " needs " +
                                            std::to_string(definition_->definedDataSize()) + " bytes, only " +
                                            std::to_string(body.size()) + " left");
  }
  // Slots index straight into fields_, so the layout must be the one the fields were built from
  // and no field may have been inserted since. A negative index marks an entry without a field; as
  // slots carry their own offsets, it can simply be skipped.
  for (const MessageLayout::Slot& slot : layout.slots) {
    if (slot.fieldIndex < 0) continue;
    Field& field = fields_[static_cast<std::size_t>(slot.fieldIndex)];
    if (field.size() == 0) throw FitError(FitErrorKind::format, "Field " + std::string(field.name()) + " is empty");
    field.readAllFromBytes(body.subspan(slot.offset, static_cast<std::size_t>(field.size())), endian());
  }
  // Developer data starts after all the ordinary fields, including skipped ones: sizes 4, 2 and 1
  // put it at byte 7.
  std::size_t position = 0;
  for (const auto& e : definition_->fieldDefinitions()) position += e.size;
  readDeveloperFields(body, position);
}

void DataMessage::readDeveloperFields(std::span<const std::uint8_t> body, std::size_t position) {
  for (const DeveloperFieldDefinition& entry : definition_->developerFieldDefinitions()) {
    DeveloperField* field = getMutableDeveloperField(entry.developerDataIndex, entry.id);
    // Unlike an unknown ordinary field, a developer field without a description is an error.
    if (!field) {
      throw FitError(FitErrorKind::format, "Developer Field id: " + std::to_string(entry.developerDataIndex) + ":" +
                                               std::to_string(entry.id) + " is not defined for message " +
                                               std::string(name()) + ":" + std::to_string(globalId()));
    }
    if (field->size() == 0) {
      throw FitError(FitErrorKind::format, "Developer Field " + std::string(field->name()) + " is empty");
    }
    // Checked even for an entry that is then skipped over a size mismatch, so position never
    // passes the end of the body.
    if (position + entry.size > body.size()) {
      throw FitError(FitErrorKind::range, "Data message " + std::string(name()) + " is truncated");
    }
    if (field->size() == entry.size) field->readAllFromBytes(body.subspan(position, entry.size), endian());
    position += entry.size;
  }
}

// Counts field data only, without a record header; fields of size zero add nothing.
int DataMessage::size() const {
  int total = 0;
  for (const Field& f : fields_) total += f.size();
  for (const DeveloperField& f : developerFields_) total += f.size();
  return total;
}

// Returns null for an id that is neither present nor in the profile. An insertion can move the
// stored fields, so Field pointers obtained earlier must not be used afterwards.
Field* DataMessage::fieldForWriting(int id) {
  if (Field* existing = getMutableField(id)) return existing;
  const int profileIndex = descriptor_->indexOf(id);
  if (profileIndex < 0) return nullptr;
  // Keep the profile's order: insert before the first field that comes later in it.
  auto it = fields_.begin();
  while (it != fields_.end() && descriptor_->indexOf(it->id()) < profileIndex) ++it;
  // With profile order 5, 2, 7 and fields 5 and 7 present, field 2 goes between them. The new
  // field starts with size zero.
  const auto& fd = descriptor_->fields[static_cast<std::size_t>(profileIndex)];
  it = fields_.insert(it, Field(!definition_, fd, 0));
  return &*it;
}

void DataMessage::setCompressedTimestamp(std::uint32_t fitSeconds) {
  // A timestamp field already in the message takes precedence over the rebuilt one.
  if (getField(kTimestampField.id)) return;
  const FieldDescriptor* own = descriptor_->find(kTimestampField.id);
  // A class whose own timestamp is not four bytes wide cannot hold FIT seconds, so none is added.
  if (own && BaseTypeExtension::width(own->type) != 4) return;
  const int profileIndex = descriptor_->indexOf(kTimestampField.id);
  auto it = fields_.end();
  if (own) {
    // The class's own order: before the first field that comes later in its profile.
    it = fields_.begin();
    while (it != fields_.end() && descriptor_->indexOf(it->id()) < profileIndex) ++it;
  }
  // A class without a timestamp of its own gets the common one at the end of its fields.
  it = fields_.insert(it, Field(false, own ? *own : kTimestampField, 4));
  it->setEncodedValue(0, std::int64_t{fitSeconds});
}

void DataMessage::setDefinitionMessage(std::shared_ptr<const DefinitionMessage> definition) {
  definition_ = std::move(definition);
  // Clearing the definition leaves the byte order and field sizes as they were.
  if (!definition_) return;
  endian_ = definition_->endian();
  for (Field& f : fields_) {
    const FieldDefinition* entry = definition_->getFieldDefinition(f.id());
    // A field the new definition does not list gets size zero and so reads as empty. Fields listed
    // only in the definition are not added.
    f.setSize(entry ? entry->size : 0);
  }
  for (DeveloperField& f : developerFields_) {
    const DeveloperFieldDefinition* entry = definition_->getDeveloperFieldDefinition(f.developerDataIndex(), f.id());
    f.setSize(entry ? entry->size : 0);
  }
}

}  // namespace vadavuv::fit
