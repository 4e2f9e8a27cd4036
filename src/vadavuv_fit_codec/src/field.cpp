/*
 * Holds the raw values of a message field and converts between record bytes, stored slots and
 * decoded values. Reading fills slots with raw numbers or text, and scale, offset and
 * invalid-value rules are applied only when a value is asked for, so the stored data stays as it
 * was encoded. The first slot is inline, while further slots and all strings sit in a lazily
 * created block that slots address by index. Writing goes through the same slots and keeps the
 * byte size in step. Sub-field selection looks at the decoded values of sibling fields in the same
 * message.
 */
#include "vadavuv_fit_codec/src/field.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/utils/utf8.h"

namespace vadavuv::fit {

namespace {

// The absent scale and offset make decodeValue return raw values unchanged. The id 0 is a
// placeholder, as the field keeps its real id itself.
constexpr FieldDescriptor plain(BaseType type) { return {0, "field", type, std::nullopt, std::nullopt}; }

// Attributes of fields built from a bare definition entry, one per base type.
constexpr std::array<FieldDescriptor, 17> kPlainDescriptors = {
    plain(BaseType::ENUM),    plain(BaseType::SINT8),   plain(BaseType::UINT8),
    plain(BaseType::SINT16),  plain(BaseType::UINT16),  plain(BaseType::SINT32),
    plain(BaseType::UINT32),  plain(BaseType::STRING),  plain(BaseType::FLOAT32),
    plain(BaseType::FLOAT64), plain(BaseType::UINT8Z),  plain(BaseType::UINT16Z),
    plain(BaseType::UINT32Z), plain(BaseType::BYTE),    plain(BaseType::SINT64),
    plain(BaseType::UINT64),  plain(BaseType::UINT64Z)};

// Returns a reference into the static table, which meets the rule that a descriptor outlives its
// fields. A type not found falls back to the ENUM entry.
const FieldDescriptor& plainDescriptor(BaseType type) {
  for (const auto& d : kPlainDescriptors) {
    if (d.type == type) return d;
  }
  return kPlainDescriptors[0];
}

// Assembles the value byte by byte, so neither host byte order nor alignment matters. Bytes 0x34,
// 0x12 give 0x1234 in little endian, where the loop starts at the last byte, and 0x3412 in big
// endian.
std::uint64_t readUnsigned(const std::uint8_t* p, int width, Endian endian) {
  std::uint64_t v = 0;
  if (endian == Endian::little) {
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  } else {
    for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
  }
  return v;
}

double roundHalfAwayFromZero(double x) { return std::round(x); }

}  // namespace

Field::Field(bool growable, int id, const FieldDescriptor& descriptor, int size)
    : descriptor_(&descriptor),
      size_(size),
      id_(static_cast<std::uint8_t>(id)),
      growable_(growable) {
  resizeSlots(static_cast<std::size_t>(getLengthFromSize(descriptor.type, size)));
}

Field Field::fromFieldDefinition(const FieldDefinition& definition) {
  return Field(false, definition.id, plainDescriptor(definition.type), definition.size);
}

// A UINT16 field of 6 bytes has 3 slots, and one of 5 bytes throws. For STRING the result is only
// a starting count, because reading sets it anew from the NULs found.
int Field::getLengthFromSize(BaseType type, int size) {
  if (type == BaseType::STRING) return size > 0 ? 1 : 0;
  const int width = BaseTypeExtension::width(type);
  if (size < 0 || size % width != 0) {
    throw FitError(FitErrorKind::argument, "Size is not a multiple of type: size: " + std::to_string(size) +
                                               ", type: " + BaseTypeExtension::toString(type));
  }
  return size / width;
}

// The extra block is cloned so that the two fields share no storage. Slots refer to texts by
// index, not by pointer, so they stay correct in the copy.
Field::Field(const Field& other)
    : descriptor_(other.descriptor_),
      size_(other.size_),
      length_(other.length_),
      id_(other.id_),
      growable_(other.growable_),
      first_(other.first_),
      extra_(other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr) {}

Field& Field::operator=(const Field& other) {
  // Copies first and then moves, so an allocation failure during the copy leaves this field
  // unchanged.
  if (this != &other) *this = Field(other);
  return *this;
}

// No bounds check here: callers must keep index below length_. An index above 0 also needs the
// extra block, which resizeSlots and setEncodedValue create before raising the count past 1.
Field::Slot& Field::slot(std::size_t index) { return index == 0 ? first_ : extra_->rest[index - 1]; }
const Field::Slot& Field::slot(std::size_t index) const { return index == 0 ? first_ : extra_->rest[index - 1]; }

Field::Extra& Field::extra() {
  if (!extra_) extra_ = std::make_unique<Extra>();
  return *extra_;
}

// Discards every stored value, even when the count stays the same; growth that must keep values is
// done in setEncodedValue instead. An existing extra block is emptied, not freed.
void Field::resizeSlots(std::size_t count) {
  length_ = static_cast<std::uint32_t>(count);
  first_ = Slot{};
  if (extra_) {
    extra_->rest.clear();
    extra_->texts.clear();
  }
  if (count > 1) extra().rest.resize(count - 1);
}

RawValue Field::toRaw(const Slot& s) const {
  switch (s.kind) {
    case Slot::Kind::empty: return std::monostate{};
    case Slot::Kind::signedInt: return s.i;
    case Slot::Kind::unsignedInt: return s.u;
    case Slot::Kind::real: return s.d;
    case Slot::Kind::text: return extra_->texts[static_cast<std::size_t>(s.i)];
  }
  return std::monostate{};
}

void Field::store(Slot& s, RawValue&& raw) {
  if (auto* text = std::get_if<std::string>(&raw)) {
    Extra& e = extra();
    // A slot that already holds text reuses its string position. Strings are not erased when a
    // slot changes kind, since that would shift the indexes held by other slots.
    if (s.kind == Slot::Kind::text) {
      e.texts[static_cast<std::size_t>(s.i)] = std::move(*text);
    } else {
      e.texts.push_back(std::move(*text));
      s.kind = Slot::Kind::text;
      s.i = static_cast<std::int64_t>(e.texts.size() - 1);
    }
    return;
  }
  if (const auto* i = std::get_if<std::int64_t>(&raw)) {
    s.kind = Slot::Kind::signedInt;
    s.i = *i;
  } else if (const auto* u = std::get_if<std::uint64_t>(&raw)) {
    s.kind = Slot::Kind::unsignedInt;
    s.u = *u;
  } else if (const auto* d = std::get_if<double>(&raw)) {
    s.kind = Slot::Kind::real;
    s.d = *d;
  } else {
    s.kind = Slot::Kind::empty;
    s.i = 0;
  }
}

RawValue Field::encodedValue(int index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= length_) return std::monostate{};
  return toRaw(slot(static_cast<std::size_t>(index)));
}

bool Field::isInvalidRaw(const RawValue& raw) const {
  switch (type()) {
    case BaseType::STRING:
      return false;
    // The invalid float pattern is a NaN, which never compares equal to itself, so the bits are
    // compared. FLOAT32 values are stored as doubles and must be narrowed back first.
    case BaseType::FLOAT32: {
      const auto* d = std::get_if<double>(&raw);
      return d && std::bit_cast<std::uint32_t>(static_cast<float>(*d)) == 0xFFFFFFFFu;
    }
    case BaseType::FLOAT64: {
      const auto* d = std::get_if<double>(&raw);
      return d && std::bit_cast<std::uint64_t>(*d) == ~std::uint64_t{0};
    }
    default:
      // The comparison covers the variant's alternative as well as the number, so the integer kind
      // chosen in readSlot matters here.
      return raw == BaseTypeExtension::invalidRawValue(type());
  }
}

// Looks at the first slot only and tests for the invalid value before scaling, because afterwards
// it would look like an ordinary number.
Value Field::getValue(const SubField* subField) const {
  if (length_ == 0) return std::monostate{};
  const RawValue raw = toRaw(first_);
  if (isInvalidRaw(raw)) return std::monostate{};
  return decodeValue(raw, subField);
}

std::vector<Value> Field::getValues() const {
  std::vector<Value> out;
  out.reserve(length_);
  for (std::size_t i = 0; i < length_; ++i) out.push_back(decodeValue(toRaw(slot(i)), nullptr));
  return out;
}

Value Field::decodeValue(const RawValue& raw, const SubField* subField) const {
  if (isNull(raw) || isText(raw)) return raw;
  // A sub-field replaces both scale and offset; the two sources are not mixed.
  const std::optional<double> scale = subField ? std::optional<double>(subField->scale) : descriptor_->scale;
  const std::optional<double> offset = subField ? std::optional<double>(subField->offset) : descriptor_->offset;
  // Unscaled values keep their integer type, which also keeps 64-bit integers beyond 2^53 exact.
  if (isUnitOrAbsent(scale, 1.0) && isUnitOrAbsent(offset, 0.0)) return raw;
  // Null and text have returned above, so the conversion has a number to work on. Raw 1000 with
  // scale 0.001 and offset -631065600000 becomes 1000000 + 631065600000 = 631066600000.
  const double value = *toDouble(raw) / scale.value_or(1.0) - offset.value_or(0.0);
  if (descriptor_->mainTypeName == "date_time") {
    const double rounded = roundHalfAwayFromZero(value);
    // Converting a double outside the int64 range is undefined, so the limit stays just below the
    // maximum of about 9.22e18, and anything beyond it reads as null.
    if (std::isfinite(rounded) && std::fabs(rounded) < 9.2e18) return static_cast<std::int64_t>(rounded);
    return std::monostate{};
  }
  return value;
}

// Table order decides when several sub-fields match. With nullptr the caller decodes using the
// field's own scale and offset.
const SubField* Field::getValidSubField(std::span<const Field> fields) const {
  for (const SubField& sub : descriptor_->subFields) {
    if (sub.isValid(fields)) return &sub;
  }
  return nullptr;
}

void Field::readAllFromBytes(std::span<const std::uint8_t> bytes, Endian endian) {
  if (bytes.size() < static_cast<std::size_t>(size_)) {
    throw FitError(FitErrorKind::range, "Field " + std::string(name()) + " needs " + std::to_string(size_) +
                                            " bytes, only " + std::to_string(bytes.size()) + " left");
  }
  // Callers may pass the rest of the record; cutting it to size_ keeps string scanning out of the
  // following fields.
  bytes = bytes.first(static_cast<std::size_t>(size_));
  if (type() == BaseType::STRING) {
    readStringsFromBytes(bytes);
    return;
  }
  const auto width = static_cast<std::size_t>(BaseTypeExtension::width(type()));
  // Slot i starts at byte i * width, so slot 2 of a UINT16 field reads bytes 4 and 5.
  for (std::size_t i = 0; i < length_; ++i) slot(i) = readSlot(bytes.data() + i * width, endian);
}

// The bytes "ab", NUL, "c", NUL, "d" give "ab" and "c". Adjacent NULs give empty strings, and
// bytes without any NUL leave the field with no slots.
void Field::readStringsFromBytes(std::span<const std::uint8_t> bytes) {
  // Pieces end at every NUL; the piece after the last NUL is dropped.
  const auto count = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), std::uint8_t{0}));
  resizeSlots(count);
  if (count == 0) return;
  std::vector<std::string>& texts = extra().texts;
  texts.reserve(count);
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  std::size_t start = 0, piece = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) continue;
    Slot& s = slot(piece++);
    s.kind = Slot::Kind::text;
    s.i = static_cast<std::int64_t>(texts.size());
    texts.push_back(sanitizeUtf8(std::string_view(data + start, i - start)));
    start = i + 1;
  }
}

// Casting to the narrow signed type first extends the sign: SINT8 byte 0xFE becomes -2, not 254.
// Only 64-bit unsigned types need the unsigned slot, as narrower ones fit in int64.
Field::Slot Field::readSlot(const std::uint8_t* p, Endian endian) const {
  const BaseType t = type();
  const std::uint64_t u = readUnsigned(p, BaseTypeExtension::width(t), endian);
  Slot s;
  s.kind = Slot::Kind::signedInt;
  switch (t) {
    case BaseType::SINT8: s.i = static_cast<std::int8_t>(u); break;
    case BaseType::SINT16: s.i = static_cast<std::int16_t>(u); break;
    case BaseType::SINT32: s.i = static_cast<std::int32_t>(u); break;
    case BaseType::SINT64: s.i = static_cast<std::int64_t>(u); break;
    case BaseType::UINT64: case BaseType::UINT64Z: s.kind = Slot::Kind::unsignedInt; s.u = u; break;
    case BaseType::FLOAT32:
      s.kind = Slot::Kind::real;
      s.d = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(u)));
      break;
    case BaseType::FLOAT64: s.kind = Slot::Kind::real; s.d = std::bit_cast<double>(u); break;
    default: s.i = static_cast<std::int64_t>(u); break;
  }
  return s;
}

// A negative index is ignored. Writing past the end fills the gap with empty slots, so index 2 on
// an empty growable UINT16 field makes 3 slots and a size of 6.
void Field::setEncodedValue(int index, RawValue raw) {
  if (index < 0) return;
  const auto target = static_cast<std::uint32_t>(index);
  bool appended = false;
  if (target >= length_) {
    if (!growable_ && type() != BaseType::STRING) {
      throw FitError(FitErrorKind::state, "Field is not growable.");
    }
    // Appending keeps the values already stored.
    while (length_ <= target) {
      // The first slot is inline, so going from length 0 to 1 adds nothing to rest.
      if (length_ > 0) extra().rest.emplace_back();
      ++length_;
    }
    appended = true;
  }
  store(slot(target), std::move(raw));
  // Overwriting a number cannot change the byte size, but replacing a string can. The size only
  // grows here; a shorter string leaves it as it was.
  if (appended || type() == BaseType::STRING) {
    const int needed = calculateSize();
    if (size_ >= needed) return;
    if (growable_) {
      size_ = needed;
    } else {
      throw FitError(FitErrorKind::state, "Size exceeds fixed field size of " + std::to_string(size_) +
                                              " bytes. Consider making field growable.");
    }
  }
}

int Field::calculateSize() const {
  if (type() == BaseType::STRING) {
    int total = 0;
    for (std::size_t i = 0; i < length_; ++i) {
      const Slot& s = slot(i);
      // Each text takes one more byte for its NUL, so "ab" and "" need 4 bytes. Empty slots add
      // nothing for strings, whereas for numbers they count at full width.
      if (s.kind == Slot::Kind::text) total += static_cast<int>(extra_->texts[static_cast<std::size_t>(s.i)].size()) + 1;
    }
    return total;
  }
  return static_cast<int>(length_) * BaseTypeExtension::width(type());
}

void Field::clear() {
  size_ = 0;
  resizeSlots(0);
}

// One match in any reference is enough. A reference whose field is absent, of size 0 or null is
// passed over and the next one is tried.
bool SubField::isValid(std::span<const Field> fields) const {
  for (const SubFieldReference& ref : referenceMap) {
    const Field* reference = nullptr;
    for (const Field& f : fields) {
      if (f.id() == ref.fieldId) {
        reference = &f;
        break;
      }
    }
    if (!reference || reference->size() == 0) continue;
    const Value v = reference->getValue();
    if (isNull(v)) continue;
    for (std::int64_t wanted : ref.values) {
      if (const auto i = toInt64(v); i && isInteger(v) && *i == wanted) return true;
      // A scaled reference field decodes to a double, which must equal the wanted number exactly:
      // 20.0 matches 20, 20.5 does not.
      if (const auto* d = std::get_if<double>(&v); d && *d == static_cast<double>(wanted)) return true;
    }
  }
  return false;
}

std::shared_ptr<const DeveloperFieldDescription> DeveloperFieldDescription::make(
    std::uint8_t developerDataIndex, std::uint8_t id, std::string name, BaseType type,
    std::optional<double> scale, std::optional<double> offset, std::string units) {
  auto d = std::make_shared<DeveloperFieldDescription>();
  d->developerDataIndex = developerDataIndex;
  d->id = id;
  d->name = std::move(name);
  d->units = std::move(units);
  // Must come after name and units are stored, because the descriptor views those strings. The
  // views stay tied to this object, so share it by pointer; a copied struct would still view the
  // original's strings.
  d->descriptor = FieldDescriptor{id, d->name, type, scale, offset, d->units, {}, {}};
  return d;
}

// The base is built before description_, so the parameter still holds its pointer when read there
// and is moved from only afterwards. Holding the shared pointer keeps the descriptor alive as long
// as the field.
DeveloperField::DeveloperField(std::shared_ptr<const DeveloperFieldDescription> description, int size)
    : Field(true, description->id, description->descriptor, size), description_(std::move(description)) {}

}  // namespace vadavuv::fit
