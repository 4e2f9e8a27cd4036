// Large and hostile files: the decoded form stays compact, and files past the stated limits are
// refused with a clear error instead of exhausting memory.
#include <gtest/gtest.h>

#include "support/live_heap.h"
#include "support/fit_bytes.h"
#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"

namespace vadavuv::fit {
namespace {

using testing::Bytes;
using test::liveHeapBytes;

// One definition of a record message, then `count` data records of `body` each.
Bytes recordsFile(std::size_t count, std::initializer_list<int> fields, const std::vector<std::uint8_t>& body) {
  testing::FitBytes b;
  b.add({0x40, 0, 0, 20, 0, static_cast<int>(fields.size() / 3)}).add(fields);
  Bytes records;
  records.reserve(count * (body.size() + 1));
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(0x00);
    records.insert(records.end(), body.begin(), body.end());
  }
  b.addBytes(records);
  return b.finish();
}

// A 1 Hz recording: timestamp, position, altitude, heart rate, cadence, distance, speed, power.
Bytes activityRecords(std::size_t count) {
  return recordsFile(count,
                     {253, 4, 0x86, 0, 4, 0x85, 1, 4, 0x85, 2, 2, 0x84, 3, 1, 0x02, 4, 1, 0x02, 5, 4, 0x86, 6, 2,
                      0x84, 7, 2, 0x84},
                     {0x1E, 0xCA, 0x9A, 0x3B, 1, 2, 3, 4, 5, 6, 7, 8, 0x10, 0x27, 140, 88, 0x40, 0x42, 0x0F, 0x00,
                      0xB8, 0x0B, 0xFA, 0x00});
}

std::string errorOf(const Bytes& bytes, const DecodeOptions& options = {}) {
  try {
    decodeFile(bytes, options);
  } catch (const FitError& e) {
    return e.what();
  }
  return "no error";
}

TEST(FitDecoderMemory, DecodedFormStaysCloseToTheFileSize) {
  const struct {
    const char* name;
    Bytes bytes;
    double maxRatio;  // live heap of the decoded file over the file's size
  } cases[] = {
      {"1 Hz records", activityRecords(100'000), 2.0},
      // 1-byte records are the worst case: a few bytes of index per record.
      {"1-byte records", recordsFile(1'000'000, {}, {}), 16.0},
  };
  for (const auto& c : cases) {
    const std::int64_t before = liveHeapBytes();
    const FitFile file = FitFile::fromBytesIgnoringCrc(c.bytes);
    const double ratio = static_cast<double>(liveHeapBytes() - before) / static_cast<double>(c.bytes.size());
    EXPECT_LE(ratio, c.maxRatio) << c.name;
    EXPECT_GT(file.records().size(), 100'000u) << c.name;
  }
}

TEST(FitDecoderMemory, RecordsAreBuiltOnDemandWithTheirValues) {
  const Bytes bytes = activityRecords(3);
  const FitFile file = FitFile::fromBytesIgnoringCrc(bytes);
  ASSERT_EQ(file.records().size(), 4u);
  EXPECT_TRUE(file.records().isDefinition(0));
  EXPECT_EQ(file.records().globalId(3), RecordMessage::kGlobalId);
  const FitRecord record = file.records()[3];
  const auto* m = record.as<RecordMessage>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->heartRate(), 140);
  EXPECT_EQ(m->timestamp(), (1000000030LL + 631065600LL) * 1000);
  EXPECT_DOUBLE_EQ(*m->speed(), 3.0);
  EXPECT_THROW(file.records().at(4), std::out_of_range);
  std::size_t n = 0;
  for (const FitRecord& r : file.records()) n += r.isDefinition() ? 0 : 1;
  EXPECT_EQ(n, 3u);
}

TEST(FitDecoderLimits, FilesPastTheLimitsAreRefused) {
  Bytes huge(kMaxFitFileBytes + 1, 0);
  huge[0] = 12;
  EXPECT_NE(errorOf(huge).find("larger than the 67108864 bytes any recording reaches"), std::string::npos)
      << errorOf(huge);
  // A definition and 4 000 000 one-byte records: one record past the limit.
  const Bytes many = recordsFile(kMaxFitRecords, {}, {});
  EXPECT_NE(errorOf(many).find("more than 4000000 records"), std::string::npos) << errorOf(many);
  EXPECT_THROW(FitFile::fromBytesIgnoringCrc(many), FitError);

  DecodeOptions small;
  small.maxRecords = 10;
  EXPECT_EQ(errorOf(recordsFile(9, {}, {}), small), "no error");
  EXPECT_NE(errorOf(recordsFile(10, {}, {}), small).find("more than 10 records"), std::string::npos);
}

// A definition of the message `globalId` (one 1-byte field) under local types 0 and 1, then
// `count` of its data records alternating between them, as a writer repeating its definitions does.
Bytes messagesFile(int globalId, std::size_t count) {
  testing::FitBytes b;
  for (int local = 0; local < 2; ++local) {
    b.add({0x40 | local, 0, 0, globalId & 0xFF, globalId >> 8, 1}).add({254, 2, 0x84});
  }
  Bytes records;
  records.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    records.push_back(static_cast<std::uint8_t>(i % 2));
    records.push_back(static_cast<std::uint8_t>(i & 0xFF));
    records.push_back(static_cast<std::uint8_t>((i >> 8) & 0xFF));
  }
  b.addBytes(records);
  return b.finish();
}

// Laps, lengths and sessions each become a row once mapped: a file of more than any recording
// holds is refused while its records are read, in words that name what there is too much of.
TEST(FitDecoderLimits, PerFileMessageCountsAreBoundedAndNamed) {
  const struct {
    int globalId;
    std::size_t max;
    const char* words;
  } cases[] = {
      {18, 1'000, "more than 1000 sessions"},     {19, 10'000, "more than 10000 laps"},
      {101, 10'000, "more than 10000 lengths"},   {142, 10'000, "more than 10000 segment laps"},
      {312, 10'000, "more than 10000 splits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(errorOf(messagesFile(c.globalId, c.max)), "no error");
    const std::string past = errorOf(messagesFile(c.globalId, c.max + 1));
    EXPECT_NE(past.find(c.words), std::string::npos) << past;
  }
  // Other messages are bounded by the records' count alone.
  EXPECT_EQ(errorOf(messagesFile(21, 50'000)), "no error");
}

}  // namespace
}  // namespace vadavuv::fit
