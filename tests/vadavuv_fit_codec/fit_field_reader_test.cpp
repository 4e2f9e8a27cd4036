#include <gtest/gtest.h>

#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_field_reader.h"
#include "support/fit_bytes.h"

namespace vadavuv::fit {
namespace {

using testing::FitBytes;

FitBytes& defineRecord(FitBytes& b, int header, int architecture, int globalFirstByte, int globalSecondByte,
                       std::initializer_list<int> fields) {
  b.add({header, 0, architecture, globalFirstByte, globalSecondByte, static_cast<int>(fields.size() / 3)});
  b.add(fields);
  return b;
}

// The reader gives each record the values its message gives, field by field: plain, scaled,
// invalid and missing fields, a field number listed twice (the last reading stays), big-endian
// records, compressed timestamps rebuilt for a definition without 253, records of another
// message and definitions (not read); as values and as reals.
TEST(FitFieldReader, ReadsWhatTheMessagesGive) {
  FitBytes b;
  // Record: timestamp, heart rate, altitude (scaled), power, heart rate again.
  defineRecord(b, 0x40, 0, 20, 0, {253, 4, 0x86, 3, 1, 0x02, 2, 2, 0x84, 7, 2, 0x84, 3, 1, 0x02});
  b.add({0x00, 0x1E, 0xCA, 0x9A, 0x3B, 100, 0xC4, 0x09, 0xC8, 0x00, 101});
  b.add({0x00, 0x1F, 0xCA, 0x9A, 0x3B, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0xFF});  // invalid altitude, hr
  // Big-endian record without timestamp: speed (scaled) and distance.
  defineRecord(b, 0x41, 1, 0, 20, {6, 2, 0x84, 5, 4, 0x86});
  b.add({0xA0 | 3, 0x0B, 0xB8, 0x00, 0x00, 0x03, 0xE8});  // compressed: 3 s past the low bits
  b.add({0x01, 0x0F, 0xA0, 0x00, 0x00, 0x07, 0xD0});
  // An event message between the records.
  defineRecord(b, 0x42, 0, 21, 0, {0, 1, 0x00});
  b.add({0x02, 8});
  const DecodedFile f = decodeFile(b.finish(), DecodeOptions{});

  const std::vector<int> ids = {253, 3, 2, 7, 6, 5, 78};
  FitFieldReader reader(f.records, 20, ids);
  std::vector<Value> values(ids.size());
  std::vector<double> reals(ids.size());
  int read = 0;
  for (std::size_t i = 0; i < f.records.size(); ++i) {
    const FitRecord record = f.records[i];
    const DataMessage* message = record.dataMessage();
    const bool isRecord = message && message->globalId() == 20;
    ASSERT_EQ(reader.read(i, values), isRecord) << i;
    const auto present = reader.readReals(i, reals);
    ASSERT_EQ(present.has_value(), isRecord) << i;
    if (!isRecord) continue;
    ++read;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const Value expected = message->getFieldValue(ids[k]);
      EXPECT_EQ(values[k], expected) << "record " << i << " field " << ids[k];
      const auto real = toDouble(expected);
      ASSERT_EQ(((*present >> k) & 1U) != 0, real.has_value()) << "record " << i << " field " << ids[k];
      if (real) {
        EXPECT_EQ(reals[k], *real) << "record " << i << " field " << ids[k];
      }
    }
  }
  EXPECT_EQ(read, 4);
  // Spot checks of what was compared.
  ASSERT_TRUE(reader.read(1, values));
  EXPECT_EQ(values[1], Value(std::int64_t{101}));
  EXPECT_EQ(values[2], Value(2500.0 / 5 - 500));
  ASSERT_TRUE(reader.read(4, values));
  EXPECT_FALSE(isNull(values[0]));
  EXPECT_EQ(values[4], Value(3.0));
  EXPECT_TRUE(isNull(values[1]));
}


// Records read in place give what a copy of the bytes gives, field by field, and read the
// caller's bytes themselves: a byte changed after the decoding shows in place, not in the copy.
TEST(FitFieldReader, RecordsReadInPlaceGiveTheCopysValuesFromTheCallersBytes) {
  FitBytes b;
  defineRecord(b, 0x40, 0, 20, 0, {253, 4, 0x86, 3, 1, 0x02, 2, 2, 0x84, 7, 2, 0x84});
  for (int i = 0; i < 50; ++i) b.add({0x00, 0x1E + i, 0xCA, 0x9A, 0x3B, 100 + i, 0xC4, 0x09, 0xC8, i});
  defineRecord(b, 0x41, 1, 0, 20, {6, 2, 0x84, 5, 4, 0x86});
  b.add({0xA0 | 3, 0x0B, 0xB8, 0x00, 0x00, 0x03, 0xE8});
  std::vector<std::uint8_t> bytes = b.finish();
  DecodeOptions inPlace;
  inPlace.recordsInPlace = true;
  const DecodedFile copied = decodeFile(bytes, DecodeOptions{});
  const DecodedFile over = decodeFile(bytes, inPlace);
  ASSERT_EQ(over.records.size(), copied.records.size());

  const std::vector<int> ids = {253, 3, 2, 7, 6, 5};
  FitFieldReader fromCopy(copied.records, 20, ids);
  FitFieldReader fromPlace(over.records, 20, ids);
  std::vector<Value> a(ids.size()), c(ids.size());
  for (std::size_t i = 0; i < copied.records.size(); ++i) {
    ASSERT_EQ(fromPlace.read(i, c), fromCopy.read(i, a)) << i;
    EXPECT_EQ(c, a) << "record " << i;
    const FitRecord x = copied.records[i], y = over.records[i];
    ASSERT_EQ(x.dataMessage() != nullptr, y.dataMessage() != nullptr) << i;
    if (x.dataMessage()) {
      for (int id : ids) EXPECT_EQ(y.dataMessage()->getFieldValue(id), x.dataMessage()->getFieldValue(id)) << i;
    }
  }

  // The first record's heart rate: its header, the 3-byte definition's fixed part and fields,
  // its record header and timestamp come before it.
  const std::size_t heartRate = std::size_t{bytes[0]} + 1 + 5 + 4 * 3 + 1 + 4;
  ASSERT_EQ(bytes[heartRate], 100);
  bytes[heartRate] = 150;
  ASSERT_TRUE(fromPlace.read(1, c));
  ASSERT_TRUE(fromCopy.read(1, a));
  EXPECT_EQ(c[1], Value(std::int64_t{150}));
  EXPECT_EQ(a[1], Value(std::int64_t{100}));
}

}  // namespace
}  // namespace vadavuv::fit
