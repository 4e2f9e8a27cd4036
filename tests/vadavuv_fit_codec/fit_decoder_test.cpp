/*
 * Builds tiny FIT files byte by byte, decodes them and checks the header, the records and the
 * errors that come back. Most tests chain define() and add() on a FitBytes, close it with finish()
 * and pass the result to decode(), which asks for the CRC check. A definition is a record too and
 * takes an index, so the first data record after a single definition is records[1]. Damaged inputs
 * come from one table, corruptCases(), which two tests run through. The last tests cover the
 * reading that ignores the CRC, the header parser and the limits on ids.
 */
#include <gtest/gtest.h>

#include "vadavuv_fit_codec/src/fit_decoder.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_file_header.h"
#include "vadavuv_fit_codec/src/generic_message.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "support/fit_bytes.h"

namespace vadavuv::fit {
namespace {

using testing::Bytes;
using testing::FitBytes;

// The CRC check is set explicitly, so the tests don't rest on the default in DecodeOptions: a file
// must end in a matching checksum to get through.
DecodedFile decode(const Bytes& bytes, bool verifyCrc = true) {
  DecodeOptions options;
  options.verifyCrc = verifyCrc;
  return decodeFile(bytes, options);
}

// Definition for local type `local` of global `global`, one field (number, size, type).
FitBytes& define(FitBytes& b, int local, int global, std::initializer_list<int> fields) {
  // 0x40 marks a definition and the low four bits carry the local type, so `local` must stay
  // within 0 to 15 or it would spill into the flags. Architecture 0 means little-endian, hence the
  // low byte of `global` first: 410 (0x19A) becomes 0x9A, 0x01. The field count comes from whole
  // triples, so a list of six numbers announces two fields.
  b.add({0x40 | local, 0, 0, global & 0xFF, global >> 8, static_cast<int>(fields.size() / 3)});
  b.add(fields);
  return b;
}

TEST(FitDecoder, EmptyFilesAndHeaders) {
  const DecodedFile twelve = decode(FitBytes().finish());
  EXPECT_TRUE(twelve.records.empty());
  EXPECT_EQ(twelve.header.headerSize, 12);
  EXPECT_FALSE(twelve.header.crc.has_value());
  EXPECT_EQ(twelve.header.profileMajor, 21);
  EXPECT_EQ(twelve.header.profileMinor, 60);

  FitBytes b;
  // Type 4 is the single data byte; with its definition it makes the two records expected below.
  define(b, 0, 0, {0, 1, 0x00}).add({0x00, 4});
  const DecodedFile fourteen = decode(b.finish(true));
  EXPECT_EQ(fourteen.header.crc, 0xBEEF);  // kept, not checked
  ASSERT_EQ(fourteen.records.size(), 2u);
  EXPECT_EQ(fourteen.records[1].shared<FileIdMessage>()->type(), 4);
}

// Both definitions use local type 0, and the data record must follow the second. Read by the
// first, 0x7B would become the type; read by the second, 0x7B 0x00 is manufacturer 123 and the
// type, no longer listed, is null.
TEST(FitDecoder, LaterDefinitionReplacesEarlier) {
  FitBytes b;
  define(b, 0, 0, {0, 1, 0x00});
  define(b, 0, 0, {1, 2, 0x84}).add({0x00, 0x7B, 0x00});
  const DecodedFile f = decode(b.finish());
  const auto m = f.records[2].shared<FileIdMessage>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->manufacturer(), 123);
  EXPECT_EQ(m->type(), std::nullopt);
}

TEST(FitDecoder, CompressedTimestampHeader) {
  // 0xA5 is 1010 0101: the top bit marks a compressed header, the next two bits (01) give local
  // type 1 and the low five (00101) an offset of 5 s.
  const RecordHeader h = RecordHeader::fromByte(0xA5);
  EXPECT_TRUE(h.isTimeCompressed);
  EXPECT_FALSE(h.isDefinition);
  EXPECT_EQ(h.localId, 1);
  EXPECT_EQ(h.timeOffsetSeconds, 5);

  FitBytes b;
  define(b, 1, 0, {0, 1, 0x00}).add({0xA5, 6});
  const DecodedFile f = decode(b.finish());
  EXPECT_EQ(f.records[1].shared<FileIdMessage>()->type(), 6);
  EXPECT_EQ(f.records[1].header.timeOffsetSeconds, 5);
}

// Records with a compressed-timestamp header and no field 253 get their time from the last full
// timestamp and the header's 5-bit offset, rolling over every 32 s; they once all read as null.
TEST(FitDecoder, CompressedTimestampsAreRebuilt) {
  // 1000000030 is 0x3B9ACA1E, written low byte first in the records below; its low five bits,
  // 0x1E, are 30.
  const std::int64_t t = 1000000030;  // FIT seconds; the low five bits are 30
  // FIT seconds count from the end of 1989; adding 631065600 moves them to the Unix epoch, and the
  // factor 1000 gives the milliseconds that timestamp() returns.
  const auto ms = [](std::int64_t fitSeconds) { return (fitSeconds + 631065600LL) * 1000; };
  FitBytes b;
  define(b, 0, 20, {253, 4, 0x86, 3, 1, 0x02}).add({0x00, 0x1E, 0xCA, 0x9A, 0x3B, 100});
  define(b, 1, 20, {3, 1, 0x02});
  // 0xA0 is the compressed flag plus local type 1, whose definition has no field 253. The step
  // forward is the offset minus the low five bits of the last time, modulo 32: here 31 - 30 = 1,
  // and for the next record (2 - 31) mod 32 = 3, from t + 1 to t + 4.
  b.add({0xA0 | 31, 101});  // offset 31: t + 1
  b.add({0xA0 | 2, 102});   // 2 is below 31: rolls over to t + 4
  b.add({0xA0 | 2, 103});   // the same instant again
  // 0x80 selects local type 0, which lists field 253. The offset 9 would have given t + 11 from t
  // + 4, so t + 10 shows that the record's own field wins and becomes the new base.
  b.add({0x80 | 9, 0x28, 0xCA, 0x9A, 0x3B, 104});  // compressed but with its own field 253: t + 10
  b.add({0xA0 | 12, 105});  // from t + 10 (low bits 8): t + 14
  const DecodedFile f = decode(b.finish());
  ASSERT_EQ(f.records.size(), 8u);
  // Indexes 0 and 2 are the definitions, so they are left out.
  const std::vector<std::pair<std::size_t, std::int64_t>> expected = {
      {1, t}, {3, t + 1}, {4, t + 4}, {5, t + 4}, {6, t + 10}, {7, t + 14}};
  for (const auto& [index, seconds] : expected) {
    const auto m = f.records[index].shared<RecordMessage>();
    ASSERT_NE(m, nullptr) << index;
    EXPECT_EQ(m->timestamp(), ms(seconds)) << index;
  }
  // The header keeps its own fields; the heart rates are untouched.
  EXPECT_TRUE(f.records.header(3).isTimeCompressed);
  EXPECT_EQ(f.records.header(3).localId, 1);
  EXPECT_EQ(f.records.header(3).timeOffsetSeconds, 31);
  EXPECT_EQ(f.records[4].shared<RecordMessage>()->heartRate(), 102);
  const auto rebuilt = f.records[3].shared<RecordMessage>();
  EXPECT_EQ(rebuilt->getField(253)->name(), "timestamp");
  EXPECT_EQ(rebuilt->fields().front().id(), 253);  // in the class's field order
}

// With no full timestamp before it, an offset of 3 has nothing to be added to: the time stays
// null, while the heart rate is still read.
TEST(FitDecoder, CompressedTimestampWithoutEarlierTimestampStaysEmpty) {
  FitBytes b;
  define(b, 1, 20, {3, 1, 0x02}).add({0xA3, 101});
  const DecodedFile f = decode(b.finish());
  EXPECT_EQ(f.records[1].shared<RecordMessage>()->timestamp(), std::nullopt);
  EXPECT_EQ(f.records[1].shared<RecordMessage>()->heartRate(), 101);
}

TEST(FitDecoder, DeveloperFlagWithoutDeveloperFields) {
  FitBytes b;
  // 0x60 adds the developer flag to the definition bit, so a developer field count follows the
  // fields even when it is 0. Left unread, that byte would be taken for the next record's header.
  // The size of 9 is 5 fixed bytes, 3 for the field and 1 for this count, without the record
  // header.
  b.add({0x60, 0, 0, 0, 0, 1, 0, 1, 0x00, 0}).add({0x00, 9});
  const DecodedFile f = decode(b.finish());
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0].shared<DefinitionMessage>()->size(), 9);
  EXPECT_EQ(f.records[1].shared<FileIdMessage>()->type(), 9);
}

TEST(FitDecoder, BigEndianDefinition) {
  FitBytes b;
  // Architecture 1 applies to the global id as well as the values: 0x00 0x14 is 20, and 0x01 0x02
  // is 258, where little-endian order would give 513.
  b.add({0x40, 0, 1, 0x00, 0x14, 1, 7, 2, 0x84}).add({0x00, 0x01, 0x02});
  const DecodedFile f = decode(b.finish());
  const auto m = f.records[1].shared<DataMessage>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->globalId(), 20);
  EXPECT_EQ(m->endian(), Endian::big);
  ASSERT_NE(m->getField(7), nullptr);
  EXPECT_EQ(m->getField(7)->getValue(), Value(std::int64_t{258}));
}

TEST(FitDecoder, UnknownFieldsAreSkipped) {
  FitBytes b;
  // The unknown field comes first, so its 3 bytes must still be stepped over: otherwise type would
  // read 0xAA instead of 4. The message drops the field, but the definition keeps it.
  define(b, 0, 0, {99, 3, 0x0D, 0, 1, 0x00, 1, 2, 0x84}).add({0x00, 0xAA, 0xBB, 0xCC, 4, 1, 0});
  const DecodedFile f = decode(b.finish());
  const auto m = f.records[1].shared<FileIdMessage>();
  EXPECT_EQ(m->type(), 4);
  EXPECT_EQ(m->manufacturer(), 1);
  EXPECT_EQ(m->getField(99), nullptr);
  EXPECT_EQ(m->fields().size(), 2u);
  EXPECT_EQ(f.records[0].shared<DefinitionMessage>()->getFieldDefinition(99)->size, 3);
}

TEST(FitDecoder, MessagesWithoutClassAreGeneric) {
  for (int global : {105, 410, 65000}) {
    FitBytes b;
    // Field 3 is listed twice on purpose: a generic message keeps both readings, in the order of
    // the definition.
    define(b, 0, global, {3, 1, 0x02, 3, 1, 0x02}).add({0x00, 1, 2});
    const DecodedFile f = decode(b.finish());
    const auto m = f.records[1].shared<DataMessage>();
    ASSERT_NE(m, nullptr);
    EXPECT_NE(dynamic_cast<const GenericMessage*>(m.get()), nullptr) << global;
    EXPECT_EQ(m->name(), "generic");
    EXPECT_EQ(m->globalId(), global);
    ASSERT_EQ(m->fields().size(), 2u);
    EXPECT_EQ(m->fields()[0].name(), "field");
    EXPECT_EQ(m->fields()[1].getValue(), Value(std::int64_t{2}));
  }
}

TEST(FitDecoder, DeveloperFieldsNeedTheirDescription) {
  // field_description: index 0, number 1, base type uint16, name "power2", scale 2, units "W".
  FitBytes b;
  define(b, 1, 206, {0, 1, 0x02, 1, 1, 0x02, 2, 1, 0x02, 3, 7, 0x07, 6, 1, 0x02, 8, 2, 0x07});
  // The explicit lengths keep the closing NUL, which a std::string made from the bare literal
  // would lose; the definition announces 7 and 2 bytes for these texts.
  b.add({0x01, 0, 1, 0x84}).addText(std::string("power2\0", 7)).add({2}).addText(std::string("W\0", 2));
  // After the one ordinary field comes one developer field: number 1, 2 bytes, developer index 0.
  // Its raw value 0x00C8 is 200, which the described scale of 2 turns into 100.0.
  b.add({0x60, 0, 0, 0, 0, 1, 0, 1, 0x00, 1, 1, 2, 0});
  b.add({0x00, 4, 0xC8, 0x00});
  const DecodedFile f = decode(b.finish());
  const auto m = f.records[3].shared<DataMessage>();
  ASSERT_NE(m, nullptr);
  const DeveloperField* dev = m->getDeveloperField(0, 1);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(dev->name(), "power2");
  EXPECT_EQ(dev->units(), "W");
  EXPECT_EQ(dev->getValue(), Value(100.0));

  FitBytes missing;
  // The same definition and data without the description: decoding itself must fail, before any
  // field is asked for.
  missing.add({0x60, 0, 0, 0, 0, 1, 0, 1, 0x00, 1, 1, 2, 0}).add({0x00, 4, 0xC8, 0x00});
  try {
    decode(missing.finish());
    FAIL();
  } catch (const FitError& e) {
    EXPECT_STREQ(e.what(), "Developer Field id: 0:1 is not defined for message file_id:0");
  }
}

// One damaged file with the error kind it must raise; `what` only labels a failing case.
struct CorruptCase {
  const char* what;
  Bytes bytes;
  FitErrorKind kind;
  const char* text;  // part of the message
};

// Works on its own copy, so one good file can serve several cases; `at` must lie inside it.
Bytes withByte(Bytes b, std::size_t at, std::uint8_t v) {
  b[at] = v;
  return b;
}

// `n` must not exceed the size, because the unsigned subtraction would wrap to a huge length.
Bytes cut(Bytes b, std::size_t n) {
  b.resize(b.size() - n);
  return b;
}

// The layout is relied on by offset elsewhere: 12 header bytes, a 12-byte definition, a 4-byte
// data record and 2 CRC bytes, 30 in all.
Bytes goodFile() {
  FitBytes b;
  define(b, 0, 0, {0, 1, 0x00, 1, 2, 0x84}).add({0x00, 4, 1, 0});
  return b.finish();
}

// Files closed with finish() carry their damage in the records, while those cut or altered from
// goodFile() are damaged after the checksum was written.
std::vector<CorruptCase> corruptCases() {
  FitBytes dataFirst;
  dataFirst.add({0x00, 1});
  FitBytes otherLocal;
  define(otherLocal, 0, 0, {0, 1, 0x00}).add({0x05, 1});
  FitBytes badBaseType;
  define(badBaseType, 0, 0, {0, 1, 0x55});
  FitBytes badSize;
  define(badSize, 0, 0, {1, 3, 0x84}).add({0x00, 1, 2, 3});
  FitBytes emptyField;
  define(emptyField, 0, 0, {1, 0, 0x84}).add({0x00});
  FitBytes shortDefinition;
  shortDefinition.add({0x40, 0, 0, 0, 0, 5, 0, 1});
  FitBytes shortData;
  define(shortData, 0, 0, {1, 2, 0x84}).add({0x00, 1});
  FitBytes shortDeveloperDefinition;
  shortDeveloperDefinition.add({0x60, 0, 0, 0, 0, 0, 4, 1, 1});
  const Bytes good = goodFile();
  // The offsets refer to goodFile(): byte 4 is the low byte of the data size, so 200 claims far
  // more than the 16 bytes present; byte 9 is the F of the header text; byte 21 is the second
  // field's number in the definition, and changing it leaves all lengths intact, so the checksum
  // has to catch it.
  return {
      {"empty input", {}, FitErrorKind::range, "empty"},
      {"header size below 12", {5, 0x23, 0x70, 0x08, 0, 0, 0, 0}, FitErrorKind::format, "header size 5"},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 8), FitErrorKind::range, "shorter than its header"},
      {"data size beyond the file", withByte(good, 4, 200), FitErrorKind::range, "truncated"},
      {"no CRC bytes", cut(good, 2), FitErrorKind::range, "truncated"},
      {"header text not UTF-8", withByte(good, 9, 0xFF), FitErrorKind::format, "UTF-8"},
      {"data record first", dataFirst.finish(), FitErrorKind::format, "DefinitionMessage not defined for localId: 0"},
      {"undefined local type", otherLocal.finish(), FitErrorKind::format, "DefinitionMessage not defined for localId: 5"},
      {"unknown base type", badBaseType.finish(), FitErrorKind::argument, "Not a valid base type"},
      {"size not a multiple of the type", badSize.finish(), FitErrorKind::argument, "Size is not a multiple of type: size: 3"},
      {"listed field of size 0", emptyField.finish(), FitErrorKind::format, "Field manufacturer is empty"},
      {"definition cut short", shortDefinition.finish(), FitErrorKind::range, "Definition message is truncated"},
      {"developer definitions cut short", shortDeveloperDefinition.finish(), FitErrorKind::range, "truncated"},
      {"data record cut short", shortData.finish(), FitErrorKind::range, "needs 2 bytes"},
      {"one changed value byte", withByte(good, 21, 5), FitErrorKind::crc, "CRC mismatch: calculated 0x"},
  };
}

TEST(FitDecoder, CorruptInputsFailWithClearErrors) {
  for (const CorruptCase& c : corruptCases()) {
    try {
      decode(c.bytes);
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const FitError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Definitions a process has read before keep their layout and read check: a second reading of
// the same files gives the same records, and a definition that failed fails again.
TEST(FitDecoder, DefinitionsMetInEarlierFilesReadTheSame) {
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    for (const CorruptCase& c : corruptCases()) {
      try {
        decode(c.bytes);
        ADD_FAILURE() << c.what << ": decoded";
      } catch (const FitError& e) {
        EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
      }
    }
    FitBytes b;
    define(b, 0, 0, {0, 1, 0x00, 1, 2, 0x84}).add({0x00, 4, 1, 0});
    // The same two fields in the opposite order: a layout reused from the definition above would
    // read 0x7B as the type and mix up the values.
    define(b, 1, 0, {1, 2, 0x84, 0, 1, 0x00}).add({0x01, 0x7B, 0x00, 6});
    const DecodedFile f = decode(b.finish());
    ASSERT_EQ(f.records.size(), 4u);
    const auto first = f.records[1].shared<FileIdMessage>();
    const auto second = f.records[3].shared<FileIdMessage>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->type(), 4);
    EXPECT_EQ(first->manufacturer(), 1);
    EXPECT_EQ(second->type(), 6);
    EXPECT_EQ(second->manufacturer(), 123);
  }
}

TEST(FitDecodeOnlyFile, IgnoresCrcMismatchButNeedsTheCrcBytes) {
  const Bytes good = goodFile();
  Bytes wrongCrc = good;
  // XOR with a nonzero value changes the byte whatever the checksum was.
  wrongCrc.back() ^= 0x5A;
  EXPECT_EQ(FitFile::fromBytesIgnoringCrc(wrongCrc).records().size(), 2u);
  EXPECT_THROW(FitFile::fromBytesIgnoringCrc(cut(good, 2)), FitError);
  EXPECT_THROW(decode(wrongCrc), FitError);
}

TEST(FitDecodeOnlyFile, OtherHeaderTextIsOnlyAWarning) {
  Bytes lower = goodFile();
  lower[9] = 'f';
  lower[10] = 'i';
  lower[11] = 't';
  ::testing::internal::CaptureStdout();
  // Decoding has to run between the start and the end of the capture, and the exact comparison
  // also rules out a second warning.
  const FitFile f = FitFile::fromBytesIgnoringCrc(lower);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), ".FIT not in header\n");
  EXPECT_EQ(f.records().size(), 2u);
  const FitFileHeader h = FitFileHeader::fromBytes(Bytes(lower.begin(), lower.begin() + 12));
  EXPECT_EQ(h.recordsLength(), 16u);
  EXPECT_FALSE(h.crc().has_value());
  try {
    // The first byte still says 12, and the parser wants exactly that many bytes, so one extra is
    // refused rather than ignored.
    FitFileHeader::fromBytes(Bytes(lower.begin(), lower.begin() + 13));
    FAIL();
  } catch (const FitError& e) {
    EXPECT_STREQ(e.what(), "Size 12 does not match bytes length: 13");
  }
}

TEST(FitMessage, RangeChecks) {
  EXPECT_THROW(DefinitionMessage(65536, Endian::little, {}), FitError);
  try {
    // A compressed-timestamp header has two bits for the local type, so 4 is one too many; an
    // ordinary header has four bits and accepts 15, as checked below.
    RecordHeader::make(true, false, false, 4);
    FAIL();
  } catch (const FitError& e) {
    EXPECT_EQ(e.argumentName(), "localId");
  }
  EXPECT_EQ(RecordHeader::make(false, true, false, 15).localId, 15);
}

}  // namespace
}  // namespace vadavuv::fit
