#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vadavuv_fit_codec/src/base_type.h"
#include "vadavuv_fit_codec/src/field_definition.h"
#include "vadavuv_fit_codec/src/field_descriptor.h"
#include "vadavuv_fit_codec/src/sub_field.h"
#include "vadavuv_fit_codec/src/value.h"

namespace vadavuv::fit {

// A scale of 1 or an offset of 0, or none: the value needs no conversion.
inline bool isUnitOrAbsent(const std::optional<double>& v, double unit) { return !v || *v == unit; }

// The raw values of one field of one message, with the field's fixed attributes taken from a
// static descriptor. The first slot is held inline: a decoded single-value field allocates
// nothing.
class Field {
 public:
  // `descriptor` must outlive the field (static profile tables; developer fields keep theirs).
  // Fails with FitError(argument) when size is not a multiple of the type's width.
  Field(bool growable, int id, const FieldDescriptor& descriptor, int size);
  Field(bool growable, const FieldDescriptor& descriptor, int size)
      : Field(growable, descriptor.id, descriptor, size) {}
  // A temporary descriptor would leave the field pointing at freed memory.
  Field(bool growable, int id, const FieldDescriptor&& descriptor, int size) = delete;
  Field(bool growable, const FieldDescriptor&& descriptor, int size) = delete;

  // A plain field "field" for a definition entry of a message without a class.
  static Field fromFieldDefinition(const FieldDefinition& definition);
  // Value slots for a size: 1 or 0 for STRING, size / width otherwise (must divide exactly).
  static int getLengthFromSize(BaseType type, int size);

  int id() const { return id_; }
  std::string_view name() const { return descriptor_->name; }
  BaseType type() const { return descriptor_->type; }
  std::optional<double> offset() const { return descriptor_->offset; }
  std::optional<double> scale() const { return descriptor_->scale; }
  std::string_view units() const { return descriptor_->units; }
  std::string_view mainTypeName() const { return descriptor_->mainTypeName; }
  std::span<const SubField> subFields() const { return descriptor_->subFields; }
  const FieldDescriptor& descriptor() const { return *descriptor_; }
  int size() const { return size_; }
  bool growable() const { return growable_; }
  int length() const { return static_cast<int>(length_); }

  // Empty for an index without a slot.
  RawValue encodedValue(int index) const;

  // The decoded first value, or null (no slot, empty slot or the type's invalid raw value).
  Value getValue(const SubField* subField = nullptr) const;
  // Every slot decoded with the field's own scale and offset; invalid values are not filtered.
  std::vector<Value> getValues() const;
  Value decodeValue(const RawValue& raw, const SubField* subField = nullptr) const;
  bool isInvalidRaw(const RawValue& raw) const;

  // The first declared sub-field that applies for the message's fields, or nullptr.
  const SubField* getValidSubField(std::span<const Field> fields) const;

  // Fills the raw values from the field's own size bytes (FitError(range) when fewer are given).
  void readAllFromBytes(std::span<const std::uint8_t> bytes, Endian endian);
  void readStringsFromBytes(std::span<const std::uint8_t> bytes);

  // Stores one raw value, growing a growable (or STRING) field; see the FitError(state) cases.
  void setEncodedValue(int index, RawValue raw);
  int calculateSize() const;
  void clear();
  // Used by the encoder when a message takes a definition.
  void setSize(int size) { size_ = size; }

  Field(const Field& other);
  Field& operator=(const Field& other);
  Field(Field&&) noexcept = default;
  Field& operator=(Field&&) noexcept = default;
  ~Field() = default;

 private:
  // One raw value in 16 bytes; texts live in the extra storage and a slot holds their index.
  struct Slot {
    enum class Kind : std::uint8_t { empty, signedInt, unsignedInt, real, text };
    Kind kind = Kind::empty;
    union {
      std::int64_t i = 0;
      std::uint64_t u;
      double d;
    };
  };
  struct Extra {
    std::vector<Slot> rest;  // slots 1 .. length_-1
    std::vector<std::string> texts;
  };

  Slot& slot(std::size_t index);
  const Slot& slot(std::size_t index) const;
  Extra& extra();
  void resizeSlots(std::size_t count);
  RawValue toRaw(const Slot& s) const;
  void store(Slot& s, RawValue&& raw);
  Slot readSlot(const std::uint8_t* p, Endian endian) const;

  const FieldDescriptor* descriptor_;
  int size_ = 0;
  std::uint32_t length_ = 0;
  std::uint8_t id_ = 0;
  bool growable_ = false;
  Slot first_;
  std::unique_ptr<Extra> extra_;
};

// What a field_description message registers: the meaning of one developer field.
struct DeveloperFieldDescription {
  std::uint8_t developerDataIndex = 0;
  std::uint8_t id = 0;
  std::string name;
  std::string units;
  FieldDescriptor descriptor;  // views into name and units; built by make()

  static std::shared_ptr<const DeveloperFieldDescription> make(std::uint8_t developerDataIndex,
                                                               std::uint8_t id, std::string name,
                                                               BaseType type,
                                                               std::optional<double> scale,
                                                               std::optional<double> offset,
                                                               std::string units);
};

// A field of developer data, identified in a message by (developerDataIndex, id). Always growable.
class DeveloperField : public Field {
 public:
  DeveloperField(std::shared_ptr<const DeveloperFieldDescription> description, int size);

  int developerDataIndex() const { return description_->developerDataIndex; }
  const std::shared_ptr<const DeveloperFieldDescription>& description() const { return description_; }

 private:
  std::shared_ptr<const DeveloperFieldDescription> description_;
};

}  // namespace vadavuv::fit
