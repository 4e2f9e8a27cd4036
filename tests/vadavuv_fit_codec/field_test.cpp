/*
 * Checks how a single FIT field turns raw bytes into values and stores raw values, without going
 * through a file. Most tests build a Field from a base type and a size in bytes, feed it bytes
 * with read, and compare getValue, which gives the first slot or null, with getValues, which gives
 * the slots as they are. Profile descriptors are added where scale, offset or sub-fields matter.
 * Sub-field selection also takes the list of the message's fields, because the choice depends on a
 * neighbour's value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "vadavuv_fit_codec/src/field.h"
#include "vadavuv_fit_codec/src/fit_error.h"

namespace vadavuv::fit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Makes a field known by its definition alone, with no scale and no sub-fields. It has a fixed
// size, so the number of slots is size divided by the width of the type and cannot grow.
Field plainField(BaseType type, int size) { return Field::fromFieldDefinition({1, static_cast<std::uint8_t>(size), type}); }

// Each call replaces the field's former content, which lets a test read several byte patterns into
// one field.
void read(Field& f, const Bytes& bytes, Endian endian = Endian::little) { f.readAllFromBytes(bytes, endian); }

TEST(FitBaseType, NumbersWidthsAndTextForms) {
  EXPECT_EQ(BaseTypeExtension::fromValue(0x84), BaseType::UINT16);
  EXPECT_EQ(BaseTypeExtension::fromValue(0x90), BaseType::UINT64Z);
  EXPECT_EQ(BaseTypeExtension::width(BaseType::FLOAT64), 8);
  EXPECT_EQ(BaseTypeExtension::toString(BaseType::UINT16), "BaseType.UINT16");
  // -1 and 256 do not fit a byte. Narrowed first, 256 would turn into 0 and pass as a valid type,
  // so the check has to be made on the full int.
  for (int bad : {0x03, 0x91, 0xFF, -1, 256}) {
    try {
      BaseTypeExtension::fromValue(bad);
      // ADD_FAILURE does not leave the test, so the remaining numbers are still tried.
      ADD_FAILURE() << bad;
    } catch (const FitError& e) {
      EXPECT_EQ(e.kind(), FitErrorKind::argument);
      EXPECT_EQ(e.argumentName(), "value");
      EXPECT_NE(std::string(e.what()).find("Not a valid base type"), std::string::npos);
    }
  }
}

TEST(FitField, SlotsFollowTheSize) {
  Field f = plainField(BaseType::UINT8, 3);
  EXPECT_EQ(f.length(), 3);
  // 0xFF is the invalid value of UINT8. In a later slot it does not affect getValue, and getValues
  // hands it out as 255.
  read(f, {7, 0xFF, 9});
  EXPECT_EQ(f.getValue(), Value(std::int64_t{7}));
  EXPECT_EQ(f.getValues(), (std::vector<Value>{std::int64_t{7}, std::int64_t{255}, std::int64_t{9}}));

  Field empty = plainField(BaseType::UINT8, 0);
  EXPECT_EQ(empty.length(), 0);
  EXPECT_TRUE(isNull(empty.getValue()));

  try {
    // Three bytes cannot be split into two-byte slots, so the construction itself must throw.
    plainField(BaseType::UINT16, 3);
    FAIL();
  } catch (const FitError& e) {
    EXPECT_STREQ(e.what(), "Size is not a multiple of type: size: 3, type: BaseType.UINT16");
  }
}

TEST(FitField, TextsSplitAtNul) {
  struct Case {
    std::string bytes;
    std::vector<Value> values;
  };
  // A NUL ends a text, so "abc" followed by seven NULs gives "abc" and six empty texts. Bytes
  // without a NUL give no text, and a byte that is not valid UTF-8 becomes U+FFFD. The lengths are
  // passed explicitly because a plain literal would stop at its first NUL.
  const std::vector<Case> cases = {
      {std::string("abc\0", 4), {std::string("abc")}},
      {std::string("abc\0\0\0\0\0\0\0", 10), {std::string("abc"), "", "", "", "", "", ""}},
      {std::string("a\0b\0", 4), {std::string("a"), std::string("b")}},
      {std::string("abcdefghij"), {}},
      {std::string("\xFF\x41\0", 3), {std::string("\xEF\xBF\xBD" "A")}},
  };
  for (const Case& c : cases) {
    Field f = plainField(BaseType::STRING, static_cast<int>(c.bytes.size()));
    read(f, Bytes(c.bytes.begin(), c.bytes.end()));
    EXPECT_EQ(f.getValues(), c.values) << c.bytes;
    EXPECT_EQ(f.getValue(), c.values.empty() ? Value() : c.values.front());
  }
}

TEST(FitField, ScaleOffsetAndInvalidValues) {
  Field ts(false, kTimestampField, 4);
  read(ts, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_TRUE(isNull(ts.getValue()));
  // Zero is a valid time: it is the start of the FIT epoch, 631065600000 in Unix ms.
  read(ts, {0, 0, 0, 0});
  EXPECT_EQ(ts.getValue(), Value(std::int64_t{631065600000}));
  // decodeValue converts the raw value it is given and not the field's content: 1000000000 s *
  // 1000 + 631065600000.
  EXPECT_EQ(ts.decodeValue(std::int64_t{1000000000}), Value(std::int64_t{1631065600000}));

  constexpr FieldDescriptor altitude{2, "altitude", BaseType::UINT16, 5, 500, "m", "uint16"};
  Field alt(false, altitude, 2);
  // 2500 / 5 - 500 = 0, as a double. A field with scale 1 and offset 0, like the heart rate below,
  // keeps its integer type.
  EXPECT_EQ(alt.decodeValue(std::int64_t{2500}), Value(0.0));
  constexpr FieldDescriptor heartRate{3, "heart_rate", BaseType::UINT8, 1, 0, "bpm", "uint8"};
  Field hr(false, heartRate, 1);
  read(hr, {72});
  EXPECT_EQ(hr.getValue(), Value(std::int64_t{72}));

  Field f32 = plainField(BaseType::FLOAT32, 4);
  // All bits set is a NaN, which is unequal even to itself, so this invalid value cannot be
  // recognised by a plain comparison of floats.
  read(f32, {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_TRUE(isNull(f32.getValue()));
  float one5 = 1.5f;
  Bytes b(4);
  std::memcpy(b.data(), &one5, 4);
  read(f32, b);
  EXPECT_EQ(f32.getValue(), Value(1.5));
  Field f64 = plainField(BaseType::FLOAT64, 8);
  read(f64, Bytes(8, 0xFF));
  EXPECT_TRUE(isNull(f64.getValue()));
}

TEST(FitField, IntegersKeepSignAndAllBits) {
  Field s16 = plainField(BaseType::SINT16, 2);
  read(s16, {0xFE, 0xFF});
  EXPECT_EQ(s16.getValue(), Value(std::int64_t{-2}));
  Field u32 = plainField(BaseType::UINT32, 4);
  read(u32, {0xFE, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(u32.getValue(), Value(std::int64_t{0xFFFFFFFE}));
  Field u64 = plainField(BaseType::UINT64, 8);
  read(u64, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  // One below the invalid value, and too big for a signed 64-bit integer, so the result is held as
  // std::uint64_t.
  EXPECT_EQ(u64.getValue(), Value(std::uint64_t{0xFFFFFFFFFFFFFFFEULL}));
  read(u64, Bytes(8, 0xFF));
  EXPECT_TRUE(isNull(u64.getValue()));
  Field s64 = plainField(BaseType::SINT64, 8);
  // The smallest number is a legal SINT64 value and must not be read as null.
  read(s64, {0, 0, 0, 0, 0, 0, 0, 0x80});
  EXPECT_EQ(s64.getValue(), Value(std::numeric_limits<std::int64_t>::min()));
  // For the types ending in Z the invalid value is zero and not all bits set.
  Field z = plainField(BaseType::UINT32Z, 4);
  read(z, {0, 0, 0, 0});
  EXPECT_TRUE(isNull(z.getValue()));
}

TEST(FitField, ByteOrderFollowsTheMessage) {
  Field f = plainField(BaseType::UINT16, 2);
  read(f, {0x01, 0x02}, Endian::big);
  EXPECT_EQ(f.getValue(), Value(std::int64_t{258}));
  read(f, {0x01, 0x02}, Endian::little);
  EXPECT_EQ(f.getValue(), Value(std::int64_t{513}));
}

TEST(FitField, GetValuesKeepsInvalidSlots) {
  Field f = plainField(BaseType::UINT16, 4);
  read(f, {1, 0, 0xFF, 0xFF});
  // The second slot holds the invalid value of UINT16 and comes back as 65535, so callers of
  // getValues must filter such slots themselves.
  EXPECT_EQ(f.getValues(), (std::vector<Value>{std::int64_t{1}, std::int64_t{0xFFFF}}));
}

constexpr std::int64_t kOne[] = {1};
constexpr std::int64_t kOneOrTwo[] = {1, 2};
constexpr SubFieldReference kRefOne[] = {{5, kOne}};
constexpr SubFieldReference kRefOneOrTwo[] = {{5, kOneOrTwo}};
// Both sub-fields depend on field 5, and value 1 is accepted by both, so the order of declaration
// decides. The scales differ, which makes a wrong choice visible in the value.
constexpr SubField kSubs[] = {{"first", BaseType::UINT16, 10, 0, kRefOne}, {"second", BaseType::UINT16, 100, 0, kRefOneOrTwo}};
constexpr FieldDescriptor kMain{3, "main", BaseType::UINT16, 1, 0, "", "", kSubs};
constexpr FieldDescriptor kSelector{5, "selector", BaseType::ENUM};

TEST(FitSubField, SelectionFollowsTheReferenceField) {
  struct Case {
    const char* what;
    int selectorSize;
    int selectorRaw;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {"both match: the first declared", 1, 1, "first"},
      {"only the second", 1, 2, "second"},
      {"no value matches", 1, 3, nullptr},
      {"invalid reference", 1, 0xFF, nullptr},
      {"reference of size 0", 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<Field> fields;
    fields.emplace_back(false, kMain, 2);
    fields.emplace_back(false, kSelector, c.selectorSize);
    fields[0].readAllFromBytes(Bytes{100, 0}, Endian::little);
    // A selector of size 0 has no slot to fill, so nothing is read into it.
    if (c.selectorSize) fields[1].readAllFromBytes(Bytes{static_cast<std::uint8_t>(c.selectorRaw)}, Endian::little);
    const SubField* sub = fields[0].getValidSubField(fields);
    if (!c.chosen) {
      EXPECT_EQ(sub, nullptr) << c.what;
      // With no sub-field chosen, the main field's own scale of 1 applies and raw 100 stays the
      // integer 100.
      EXPECT_EQ(fields[0].getValue(sub), Value(std::int64_t{100})) << c.what;
    } else {
      ASSERT_NE(sub, nullptr) << c.what;
      EXPECT_EQ(sub->name, c.chosen) << c.what;
    }
  }
  // The selector can also be absent from the message altogether, which has to count as no match.
  std::vector<Field> missing;
  missing.emplace_back(false, kMain, 2);
  EXPECT_EQ(missing[0].getValidSubField(missing), nullptr);
}

TEST(FitField, StoringRawValues) {
  Field fixed = plainField(BaseType::UINT8, 1);
  fixed.setEncodedValue(0, std::int64_t{4});
  EXPECT_EQ(fixed.getValue(), Value(std::int64_t{4}));
  try {
    // The field has one slot, so index 1 would need a second one, and a fixed field refuses it.
    fixed.setEncodedValue(1, std::int64_t{5});
    FAIL();
  } catch (const FitError& e) {
    EXPECT_STREQ(e.what(), "Field is not growable.");
  }
  fixed.setEncodedValue(-1, std::int64_t{9});  // ignored
  EXPECT_EQ(fixed.length(), 1);

  constexpr FieldDescriptor name{8, "name", BaseType::STRING};
  Field text(false, name, 4);
  try {
    text.setEncodedValue(0, std::string("abcdef"));
    FAIL();
  } catch (const FitError& e) {
    EXPECT_STREQ(e.what(), "Size exceeds fixed field size of 4 bytes. Consider making field growable.");
  }

  constexpr FieldDescriptor n{1, "n", BaseType::UINT16};
  Field growable(true, n, 0);
  // Writing slot 2 of an empty growable field creates slots 0 to 2, which take 3 * 2 = 6 bytes.
  // The two that were skipped stay null.
  growable.setEncodedValue(2, std::int64_t{7});
  EXPECT_EQ(growable.length(), 3);
  EXPECT_EQ(growable.size(), 6);
  EXPECT_TRUE(isNull(growable.encodedValue(0)));
  growable.clear();
  EXPECT_EQ(growable.size(), 0);
  EXPECT_EQ(growable.length(), 0);
}

}  // namespace
}  // namespace vadavuv::fit
