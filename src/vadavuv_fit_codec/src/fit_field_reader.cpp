/*
 * Reads chosen fields of data records from their bytes by following a plan that is made once per
 * data definition and kept in plans_. read and readReals look up the record's entry, turn
 * definition records away, get the plan from planFor and take the route it names: a built message,
 * a Field that decodes the bytes or, in readReals, plain integer decoding. The Field objects
 * inside a plan are overwritten by each record read through them, so two threads must not use one
 * reader at the same time.
 */
#include "vadavuv_fit_codec/src/fit_field_reader.h"

#include <cmath>
#include <optional>
#include <stdexcept>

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
    // Integer types up to 32 bits decode here without a field (Field::getValue's steps).
    bool direct = false;
    BaseType type = BaseType::UINT8;
    int width = 1;
    // The raw number that stands for no value; readReals leaves the mask bit clear when it meets
    // it.
    std::int64_t invalid = 0;
    bool unit = true;  // no scale or offset to apply
    double scale = 1.0, offset_ = 0.0;
    bool dateTime = false;
  };
  std::vector<Read> reads;  // one per field id
  // The fields the definition has, split for readReals: those decoded here (by their place
  // among the field ids) and the others, read through their fields.
  std::vector<std::uint32_t> directReads, fieldReads;
  // A compressed-timestamp record of a definition without 253 gets it from the header, as its
  // message would (DataMessage::setCompressedTimestamp).
  int timestampRead = -1;
  // Present exactly when timestampRead is not negative; refilled for each record that has a
  // timestamp in its entry.
  std::optional<Field> compressedTimestamp;
};

FitFieldReader::FitFieldReader(const FitRecordList& records, int globalId, std::vector<int> fieldIds)
    : records_(records), globalId_(globalId), fieldIds_(std::move(fieldIds)) {
  // readReals returns one mask bit per field id, and shifting a 64-bit one by 64 or more places is
  // undefined.
  if (fieldIds_.size() > 64) throw std::invalid_argument("FitFieldReader reads at most 64 fields");
}

// Defined here because std::unique_ptr<Plan> needs the complete Plan to delete it, and the header
// only declares that type.
FitFieldReader::~FitFieldReader() = default;

// Makes a plan on first use and returns the stored one afterwards. Growing plans_ moves the
// pointers but not the plans, so a Plan& obtained earlier stays valid. After an early return,
// reads may be empty or half filled, so callers test ofClass and viaMessage before they index it.
FitFieldReader::Plan& FitFieldReader::planFor(std::size_t dataDefinition) {
  if (plans_.size() <= dataDefinition) plans_.resize(dataDefinition + 1);
  std::unique_ptr<Plan>& slot = plans_[dataDefinition];
  if (slot) return *slot;
  slot = std::make_unique<Plan>();
  Plan& plan = *slot;
  const CompactRecords::DataDefinition& d = records_.compact_->dataDefinitions[dataDefinition];
  // The global id alone is not enough: without an entry that can create the message, the records
  // count as not of the class.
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
    // One requested field with sub-fields moves the whole definition to the message route, and the
    // reads filled so far go unused.
    if (own && !own->subFields.empty()) {
      plan.viaMessage = true;
      return plan;
    }
    // A position in layout.fields, not a field number; -1 means that the definition lacks the
    // field.
    std::int32_t index = -1;
    for (std::size_t f = 0; f < layout.fields.size(); ++f)
      if (layout.fields[f].descriptor && layout.fields[f].descriptor->id == id) index = static_cast<std::int32_t>(f);
    if (index < 0) {
      // reads[k] stays without a field here, since the value comes from the record's entry and not
      // from its body. A class that declares the field itself must give it a four-byte type, the
      // size the field is made with.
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
    const FieldDescriptor& fd = *spec.descriptor;
    const RawValue invalid = BaseTypeExtension::invalidRawValue(fd.type);
    const int width = BaseTypeExtension::width(fd.type);
    // Direct decoding needs an integer of at most four bytes whose invalid marker is an integer
    // too. Floats, strings and wider types keep going through their Field.
    if (spec.definition.size > 0 && width <= 4 && fd.type != BaseType::FLOAT32 && fd.type != BaseType::STRING &&
        std::holds_alternative<std::int64_t>(invalid)) {
      read.direct = true;
      read.type = fd.type;
      read.width = width;
      read.invalid = std::get<std::int64_t>(invalid);
      // A missing scale counts as 1 and a missing offset as 0, so plain integers skip the
      // division.
      read.unit = (!fd.scale || *fd.scale == 1.0) && (!fd.offset || *fd.offset == 0.0);
      read.scale = fd.scale.value_or(1.0);
      read.offset_ = fd.offset.value_or(0.0);
      read.dateTime = fd.mainTypeName == "date_time";
    }
  }
  for (std::size_t k = 0; k < plan.reads.size(); ++k) {
    const Plan::Read& read = plan.reads[k];
    // A field that is lacking or has no bytes joins neither list, so its mask bit stays clear
    // unless the timestamp step sets it.
    if (!read.field || read.field->size() == 0) continue;
    (read.direct ? plan.directReads : plan.fieldReads).push_back(static_cast<std::uint32_t>(k));
  }
  return plan;
}

bool FitFieldReader::read(std::size_t index, std::span<Value> out) {
  const CompactRecords* compact = records_.compact_.get();
  if (!compact) {
    // Kept in a local because the record owns the message that the pointer below refers to.
    const FitRecord record = records_[index];
    const DataMessage* message = record.dataMessage();
    if (!message || message->globalId() != globalId_) return false;
    for (std::size_t k = 0; k < fieldIds_.size(); ++k) out[k] = message->getFieldValue(fieldIds_[k]);
    return true;
  }
  const CompactRecords::Entry& e = compact->entries[index];
  // Definition records have entries as well; they must leave before e.index() is taken as a data
  // definition.
  if (CompactRecords::isDefinitionHeader(e.headerByte())) return false;
  Plan& plan = planFor(e.index());
  if (!plan.ofClass) return false;
  const std::uint8_t* body = compact->body + e.offset;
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
    // Two offsets add up: e.offset finds the record's data in the shared body, and read.offset
    // finds the field within it.
    read.field->readAllFromBytes({body + read.offset, static_cast<std::size_t>(read.field->size())}, plan.endian);
    out[k] = read.field->getValue();
  }
  // This has to follow the loop, which has just written null to the same place. With kNoTimestamp
  // that null stays.
  if (plan.timestampRead >= 0 && e.timestamp != CompactRecords::kNoTimestamp) {
    plan.compressedTimestamp->setEncodedValue(0, std::int64_t{e.timestamp});
    out[static_cast<std::size_t>(plan.timestampRead)] = plan.compressedTimestamp->getValue();
  }
  return true;
}

namespace {

// Gathers the bytes from most to least significant, then narrows by type so that signed values get
// their sign. Little-endian bytes FE FF become 0xFFFE, which is -2 as SINT16 and 65534 as an
// unsigned 16-bit type.
std::int64_t rawInteger(const std::uint8_t* p, int width, Endian endian, BaseType type) {
  std::uint64_t u = 0;
  if (endian == Endian::little) {
    for (int i = width - 1; i >= 0; --i) u = (u << 8) | p[i];
  } else {
    for (int i = 0; i < width; ++i) u = (u << 8) | p[i];
  }
  switch (type) {
    case BaseType::SINT8: return static_cast<std::int8_t>(u);
    case BaseType::SINT16: return static_cast<std::int16_t>(u);
    case BaseType::SINT32: return static_cast<std::int32_t>(u);
    default: return static_cast<std::int64_t>(u);
  }
}

}  // namespace

// out[k] is written only together with bit k, so elements without a value keep what the caller had
// there. With three field ids of which the first and last have values, the mask is 1 | 4 = 5. A
// mask of 0 still means a record of the class, unlike nullopt.
std::optional<std::uint64_t> FitFieldReader::readReals(std::size_t index, std::span<double> out) {
  const CompactRecords* compact = records_.compact_.get();
  // The slower route, with a vector of values per call, for lists without compact records and
  // definitions read through messages.
  const auto viaValues = [&]() -> std::optional<std::uint64_t> {
    std::vector<Value> values(fieldIds_.size());
    if (!read(index, values)) return std::nullopt;
    std::uint64_t mask = 0;
    for (std::size_t k = 0; k < values.size(); ++k)
      if (const auto d = toDouble(values[k])) {
        out[k] = *d;
        // The one is widened before the shift, since k can reach 63 and an int is too narrow for
        // that.
        mask |= std::uint64_t{1} << k;
      }
    return mask;
  };
  if (!compact) return viaValues();
  const CompactRecords::Entry& e = compact->entries[index];
  if (CompactRecords::isDefinitionHeader(e.headerByte())) return std::nullopt;
  Plan& plan = planFor(e.index());
  if (!plan.ofClass) return std::nullopt;
  if (plan.viaMessage) return viaValues();
  const std::uint8_t* body = compact->body + e.offset;
  std::uint64_t mask = 0;
  for (const std::uint32_t k : plan.directReads) {
    const Plan::Read& read = plan.reads[k];
    // Takes just read.width bytes, so an array field gives its first element.
    const std::int64_t raw = rawInteger(body + read.offset, read.width, plan.endian, read.type);
    if (raw == read.invalid) continue;
    double value = static_cast<double>(raw);
    if (!read.unit) {
      // The scale divides before the offset is subtracted: raw 3000 with scale 5 and offset 500
      // gives 3000 / 5 - 500 = 100.
      value = value / read.scale - read.offset_;
      if (read.dateTime) {
        const double rounded = std::round(value);
        // Converting a double outside the range of std::int64_t, which ends near 9.22e18, is
        // undefined, so such a result counts as no value.
        if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) continue;
        value = static_cast<double>(static_cast<std::int64_t>(rounded));
      }
    }
    out[k] = value;
    mask |= std::uint64_t{1} << k;
  }
  for (const std::uint32_t k : plan.fieldReads) {
    Plan::Read& read = plan.reads[k];
    read.field->readAllFromBytes({body + read.offset, static_cast<std::size_t>(read.field->size())}, plan.endian);
    // A text has no real value, so its bit stays clear.
    if (const auto d = toDouble(read.field->getValue())) {
      out[k] = *d;
      mask |= std::uint64_t{1} << k;
    }
  }
  // The field at timestampRead is in neither list, so this cannot replace a value read from the
  // body.
  if (plan.timestampRead >= 0 && e.timestamp != CompactRecords::kNoTimestamp) {
    plan.compressedTimestamp->setEncodedValue(0, std::int64_t{e.timestamp});
    const std::size_t k = static_cast<std::size_t>(plan.timestampRead);
    if (const auto d = toDouble(plan.compressedTimestamp->getValue())) {
      out[k] = *d;
      mask |= std::uint64_t{1} << k;
    }
  }
  return mask;
}

}  // namespace vadavuv::fit
