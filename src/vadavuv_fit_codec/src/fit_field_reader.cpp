#include "vadavuv_fit_codec/src/fit_field_reader.h"

#include <optional>

#include "vadavuv_fit_codec/src/compact_records.h"
#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/fit_record_list.h"

namespace vadavuv::fit {

// How the records of one definition give the fields asked for.
struct FitFieldReader::Plan {
  bool ofClass = false;     // its records are messages of the class
  bool viaMessage = false;  // read through the built message (sub-fields, no class layout)
  Endian endian = Endian::little;
  struct Read {
    std::optional<Field> field;  // holds the last value read; none: the definition lacks it
    std::uint32_t offset = 0;    // in the data body
  };
  std::vector<Read> reads;  // one per field id
  // A compressed-timestamp record of a definition without 253 gets it from the header, as its
  // message would (DataMessage::setCompressedTimestamp).
  int timestampRead = -1;
  std::optional<Field> compressedTimestamp;
};

FitFieldReader::FitFieldReader(const FitRecordList& records, int globalId, std::vector<int> fieldIds)
    : records_(records), globalId_(globalId), fieldIds_(std::move(fieldIds)) {}

FitFieldReader::~FitFieldReader() = default;

FitFieldReader::Plan& FitFieldReader::planFor(std::size_t dataDefinition) {
  if (plans_.size() <= dataDefinition) plans_.resize(dataDefinition + 1);
  std::unique_ptr<Plan>& slot = plans_[dataDefinition];
  if (slot) return *slot;
  slot = std::make_unique<Plan>();
  Plan& plan = *slot;
  const CompactRecords::DataDefinition& d = records_.compact_->dataDefinitions[dataDefinition];
  plan.ofClass = d.definition->globalId() == globalId_ && d.entry && d.entry->create;
  if (!plan.ofClass) return plan;
  if (!d.entry->descriptor || !d.layout) {
    plan.viaMessage = true;
    return plan;
  }
  const MessageDescriptor& descriptor = d.entry->descriptor();
  const MessageLayout& layout = *d.layout;
  plan.endian = d.definition->endian();
  plan.reads.resize(fieldIds_.size());
  for (std::size_t k = 0; k < fieldIds_.size(); ++k) {
    const int id = fieldIds_[k];
    const FieldDescriptor* own = descriptor.find(id);
    if (own && !own->subFields.empty()) {
      plan.viaMessage = true;
      return plan;
    }
    std::int32_t index = -1;
    for (std::size_t f = 0; f < layout.fields.size(); ++f)
      if (layout.fields[f].descriptor && layout.fields[f].descriptor->id == id) index = static_cast<std::int32_t>(f);
    if (index < 0) {
      if (id == kTimestampField.id && (!own || BaseTypeExtension::width(own->type) == 4)) {
        plan.timestampRead = static_cast<int>(k);
        plan.compressedTimestamp.emplace(false, own ? *own : kTimestampField, 4);
      }
      continue;
    }
    const MessageLayout::FieldSpec& spec = layout.fields[static_cast<std::size_t>(index)];
    Plan::Read& read = plan.reads[k];
    read.field.emplace(false, *spec.descriptor, spec.definition.size);
    // A repeated field number read again: the last reading stays.
    for (const MessageLayout::Slot& s : layout.slots)
      if (s.fieldIndex == index) read.offset = s.offset;
  }
  return plan;
}

bool FitFieldReader::read(std::size_t index, std::span<Value> out) {
  const CompactRecords* compact = records_.compact_.get();
  if (!compact) {
    const FitRecord record = records_[index];
    const DataMessage* message = record.dataMessage();
    if (!message || message->globalId() != globalId_) return false;
    for (std::size_t k = 0; k < fieldIds_.size(); ++k) out[k] = message->getFieldValue(fieldIds_[k]);
    return true;
  }
  const CompactRecords::Entry& e = compact->entries[index];
  if (CompactRecords::isDefinitionHeader(e.headerByte())) return false;
  Plan& plan = planFor(e.index());
  if (!plan.ofClass) return false;
  const std::uint8_t* body = compact->bytes.data() + e.offset;
  if (plan.viaMessage) {
    const auto message = CompactRecords::buildMessage(compact->dataDefinitions[e.index()], body, e.timestamp);
    for (std::size_t k = 0; k < fieldIds_.size(); ++k) out[k] = message->getFieldValue(fieldIds_[k]);
    return true;
  }
  for (std::size_t k = 0; k < fieldIds_.size(); ++k) {
    Plan::Read& read = plan.reads[k];
    if (!read.field || read.field->size() == 0) {
      out[k] = std::monostate{};
      continue;
    }
    read.field->readAllFromBytes({body + read.offset, static_cast<std::size_t>(read.field->size())}, plan.endian);
    out[k] = read.field->getValue();
  }
  if (plan.timestampRead >= 0 && e.timestamp != CompactRecords::kNoTimestamp) {
    plan.compressedTimestamp->setEncodedValue(0, std::int64_t{e.timestamp});
    out[static_cast<std::size_t>(plan.timestampRead)] = plan.compressedTimestamp->getValue();
  }
  return true;
}

}  // namespace vadavuv::fit
