/*
 * Checks the path from messages to file bytes and back: encoding of values, the builder's choice
 * of definitions, file header, CRC and decoding. Messages are filled by setters, added to a
 * FitFileBuilder in file order, built into a FitFile and serialized, and the tests compare either
 * exact bytes or the messages decoded from them. Failures are mostly compared by their full text,
 * taken with errorOf, so a change of wording breaks these tests. The last tests cover header
 * ranges and the lookup of profile enums by number.
 */
#include <gtest/gtest.h>

#include <limits>

#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/message_encoder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "vadavuv_fit_codec/src/profile/profile_type.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"
#include "vadavuv_fit_codec/src/utils/crc.h"

namespace vadavuv::fit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that characters and hex numbers can stand in one list without casts.
Bytes bytesOf(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Catches FitError and nothing else, so another kind of exception escapes and fails the test. "no
// error" is returned when run completes.
std::string errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const FitError& e) {
    return e.what();
  }
  return "no error";
}

TEST(FitCodecGolden, EmptyBuilder) {
  const Bytes bytes = FitFileBuilder().build().toBytes();
  // A file without records is a 12-byte header and the CRC, low byte first: 0x0F, 0xED stands for
  // 0xED0F.
  EXPECT_EQ(bytes, bytesOf({0x0C, 0x23, 0x70, 0x08, 0, 0, 0, 0, '.', 'F', 'I', 'T', 0x0F, 0xED}));
}

TEST(FitCodecGolden, FileIdWithType) {
  auto m = std::make_shared<FileIdMessage>();
  m->setType(5);
  FitFileBuilder builder;
  builder.add(m);
  const FitFile file = builder.build();
  // The same CRC closes the bytes below as 0x96, 0x72. The header gives the record length as 0x0B,
  // the 11 bytes between header and CRC.
  EXPECT_EQ(file.crc(), 0x7296);
  EXPECT_EQ(file.toBytes(), bytesOf({0x0C, 0x23, 0x70, 0x08, 0x0B, 0, 0, 0, '.', 'F', 'I', 'T', 0x40, 0, 0, 0, 0, 1, 0,
                                     1, 0, 0x00, 0x05, 0x96, 0x72}));
}

TEST(FitCodecRoundTrip, BuiltFilesDecodeToTheSameMessages) {
  FitFileBuilder builder;
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_shared<FileIdMessage>();
    // The texts take 11, 3 and 11 bytes with their closing NUL, so the first definition has room
    // for all three. The setters are called out of profile order on purpose, for the check of the
    // field ids further down.
    m->setProductName(i == 1 ? "ab" : "Forerunner");
    m->setTimeCreated(1631065600000 + i * 1000);
    m->setManufacturer(1);
    m->setProduct(4315);
    // Three billion is more than a signed 32-bit integer can hold, so a narrowing on the way would
    // show up here.
    m->setSerialNumber(3000000000LL + i);
    m->setType(4);
    builder.add(m);
  }
  const Bytes bytes = builder.build().toBytes();
  const FitFile decoded = FitFile::fromBytes(bytes);
  // The second (shorter name) shares the first definition; the third fits it as well.
  ASSERT_EQ(decoded.records().size(), 4u);
  EXPECT_TRUE(decoded.records()[0].isDefinition());
  const std::vector<std::optional<std::string>> names = {"Forerunner", "ab", "Forerunner"};
  for (int i = 0; i < 3; ++i) {
    // Record 0 is the shared definition, which puts message i at i + 1.
    const auto m = decoded.records()[static_cast<std::size_t>(i + 1)].shared<fit::FileIdMessage>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type(), 4);
    EXPECT_EQ(m->manufacturer(), 1);
    EXPECT_EQ(m->garminProduct(), 4315);
    EXPECT_EQ(m->serialNumber(), 3000000000LL + i);
    EXPECT_EQ(m->timeCreated(), 1631065600000 + i * 1000);
    // "ab" sits in an 11-byte field, and the unused bytes after it must not become part of the
    // text.
    EXPECT_EQ(m->productName(), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(m->number(), std::nullopt);
  }
  // Field order in the definition is the profile's, not the order of the setters.
  const fit::FitRecord definition = decoded.records()[0];
  const auto& defs = definition.definitionMessage()->fieldDefinitions();
  std::vector<int> ids;
  for (const auto& d : defs) ids.push_back(d.id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 8}));
  // Decoded files write back byte for byte.
  EXPECT_EQ(decoded.toBytes(), bytes);
}

TEST(FitCodecBuilder, LongerTextNeedsANewDefinition) {
  FitFileBuilder builder;
  // The first text needs 3 bytes and the second 7, which is more than the definition in force
  // declares. The file then holds definition, message, definition, message.
  for (const char* name : {"ab", "abcdef"}) {
    auto m = std::make_shared<FileIdMessage>();
    m->setProductName(name);
    builder.add(m);
  }
  const FitFile file = builder.build();
  ASSERT_EQ(file.records().size(), 4u);
  EXPECT_TRUE(file.records()[2].isDefinition());
  const FitFile decoded = FitFile::fromBytes(file.toBytes());
  EXPECT_EQ(decoded.records()[3].shared<fit::FileIdMessage>()->productName(), "abcdef");
}

// A shorter text, or the same fields again, go under the definition in force; fewer fields, or
// a field in another place, get a definition of their own. The file's bytes are its records' own
// bytes one after another under the header, with the CRC of them all.
TEST(FitCodecBuilder, ADefinitionIsWrittenOnlyWhereTheOneInForceCannotCarryTheMessage) {
  struct Step {
    const char* name;  // null: none
    int type;          // -1: none
    bool definition;
  };
  // The fourth step drops the name and so needs a new definition, and the fifth reuses it with
  // another type. The sixth has a name but no type, and the last has both, so neither can use the
  // definition before it.
  const Step steps[] = {{"abcdef", 4, true}, {"ab", 4, false}, {"abcdef", 5, false}, {nullptr, 4, true},
                        {nullptr, 6, false}, {"abc", -1, true}, {"abcdefg", 4, true}};
  FitFileBuilder builder;
  for (const Step& step : steps) {
    auto m = std::make_shared<FileIdMessage>();
    if (step.type >= 0) m->setType(step.type);
    if (step.name) m->setProductName(step.name);
    builder.add(m);
  }
  std::vector<bool> definitions;
  for (const FitRecord& record : builder.records()) definitions.push_back(record.isDefinition());
  std::vector<bool> expected;
  for (const Step& step : steps) {
    // A definition goes directly before the message that needs it. Seven messages and four
    // definitions make eleven records.
    if (step.definition) expected.push_back(true);
    expected.push_back(false);
  }
  EXPECT_EQ(definitions, expected);

  const FitFile file = builder.build();
  Bytes records;
  for (const FitRecord& record : file.records()) {
    // The file is put together here by hand, record header first and then the message body, to
    // have something to hold against the builder's own output.
    records.push_back(recordHeaderToByte(record.header));
    const Bytes body = messageToBytes(*record.message);
    records.insert(records.end(), body.begin(), body.end());
  }
  // The header stores the byte length of the records, so they have to be serialized before it can
  // be made.
  Bytes whole = FitFileHeader(static_cast<std::int64_t>(records.size())).toBytes();
  whole.insert(whole.end(), records.begin(), records.end());
  // The CRC covers header and records and is appended low byte first. It has to be computed before
  // its own two bytes are added.
  const std::uint16_t crc = crc16(whole);
  whole.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  whole.push_back(static_cast<std::uint8_t>(crc >> 8));
  EXPECT_EQ(file.crc(), crc);
  EXPECT_EQ(file.toBytes(), whole);
  // fileBytes must give the same bytes as building the file and serializing it.
  EXPECT_EQ(builder.fileBytes(), whole);
  const FitFile decoded = FitFile::fromBytes(whole);
  ASSERT_EQ(decoded.records().size(), expected.size());
  EXPECT_EQ(decoded.records()[decoded.records().size() - 1].shared<fit::FileIdMessage>()->productName(), "abcdefg");
  // Records 0 and 1 are the first definition and its message, so record 2 is "ab", written under a
  // definition made for a longer text.
  EXPECT_EQ(decoded.records()[2].shared<fit::FileIdMessage>()->productName(), "ab");
}

TEST(FitCodecBuilder, TextsAreCutAtACharacterBoundary) {
  auto m = std::make_shared<FileIdMessage>();
  std::string text = std::string(253, 'a') + "\xC3\xA4" + "tail";  // ä straddles byte 254
  m->setProductName(text);
  // A field holds at most 255 bytes, which leaves 254 for text before the NUL. Cutting there would
  // split the two-byte character, so it is dropped whole: 253 letters + NUL = 254.
  EXPECT_EQ(m->getField(8)->size(), 254);
  FitFileBuilder builder;
  builder.add(m);
  const FitFile decoded = FitFile::fromBytes(builder.build().toBytes());
  EXPECT_EQ(decoded.records()[1].shared<fit::FileIdMessage>()->productName(), std::string(253, 'a'));

  auto exact = std::make_shared<FileIdMessage>();
  // 252 letters and the two-byte character fill the 254 bytes exactly, so nothing is cut and the
  // size with the NUL is 255.
  exact->setProductName(std::string(252, 'b') + "\xC3\xA4");
  EXPECT_EQ(exact->getField(8)->size(), 255);
}

constexpr FieldDescriptor kScaledFields[] = {
    kTimestampField,
    {1, "scaled", BaseType::SINT16, 2, 0, "u", "sint16"},
    {2, "big", BaseType::UINT64},
    {3, "small", BaseType::SINT64},
    {4, "ratio", BaseType::FLOAT32, 10, 0, "r", "float32"},
    {5, "counts", BaseType::UINT16},
};
constexpr MessageDescriptor kScaled{0xFF00, "scaled_test", kScaledFields};

// Ties the descriptor above to DataMessage, so that scales and 64-bit types can be tested without
// a profile message. Left empty, init gives a message to fill; with a definition it gives one
// ready to read bytes.
class ScaledMessage : public DataMessage {
 public:
  explicit ScaledMessage(MessageInit init = {}) : DataMessage(kScaled, std::move(init)) {}
};

TEST(FitCodecEncoding, ScaleRoundingAndWideIntegers) {
  ScaledMessage m;
  // 1.25 * 2 = 2.5 is rounded to 3, and the negative value below to -3, so halves go away from
  // zero.
  setFieldValue(m, 1, 1.25);
  EXPECT_EQ(m.getField(1)->encodedValue(0), RawValue(std::int64_t{3}));
  setFieldValue(m, 1, -1.25);
  EXPECT_EQ(m.getField(1)->encodedValue(0), RawValue(std::int64_t{-3}));
  // One second after the FIT epoch, which is stored as raw 1.
  setFieldValue(m, 253, std::int64_t{631065601000});
  EXPECT_EQ(m.getField(253)->encodedValue(0), RawValue(std::int64_t{1}));
  // The maximum itself is the invalid value of UINT64, so the largest usable number is one less.
  setFieldValue(m, 2, std::numeric_limits<std::uint64_t>::max() - 1);
  setFieldValue(m, 3, std::numeric_limits<std::int64_t>::min());
  setFieldValue(m, 4, 0.25);
  // Float fields are scaled but not rounded: 0.25 * 10 stays 2.5.
  EXPECT_EQ(m.getField(4)->encodedValue(0), RawValue(2.5));
  EXPECT_EQ(errorOf([&] { setFieldValue(m, 99, std::int64_t{1}); }), "Message scaled_test has no field 99");

  const Bytes body = dataMessageToBytes(m);
  auto definition = definitionFromDataMessage(m);
  // The definition derived from m tells the new message which fields the bytes hold and how large
  // they are, so both must come from the same state of m.
  ScaledMessage decoded(MessageInit{definition, {}, nullptr});
  decoded.readFromBytes(body);
  EXPECT_EQ(decoded.getFieldValue(2), Value(std::numeric_limits<std::uint64_t>::max() - 1));
  EXPECT_EQ(decoded.getFieldValue(3), Value(std::numeric_limits<std::int64_t>::min()));
  // The rounding is lasting: -1.25 was stored as -3 and comes back as -3 / 2 = -1.5.
  EXPECT_EQ(decoded.getFieldValue(1), Value(-1.5));
  EXPECT_EQ(decoded.getFieldValue(253), Value(std::int64_t{631065601000}));
  EXPECT_EQ(decoded.getFieldValue(4), Value(0.25));

  ScaledMessage wrong;
  // Storing a fraction in an integer field raises no error yet. It is refused when the message is
  // written.
  setFieldValue(wrong, 2, 1.5);
  EXPECT_EQ(errorOf([&] { dataMessageToBytes(wrong); }), "Field big needs a 64-bit integer value");
}

TEST(FitCodecEncoding, GapsAndMissingFieldsFailToWrite) {
  ScaledMessage m;
  // Writing slot 2 first leaves slots 0 and 1 empty, and an empty slot has no bytes to write.
  m.fieldForWriting(5)->setEncodedValue(2, std::int64_t{7});
  EXPECT_EQ(errorOf([&] { dataMessageToBytes(m); }), "Invalid argument: encodedValue");

  auto withDefinition = std::make_shared<FileIdMessage>();
  withDefinition->setType(1);
  // This definition also lists field 1, which the message never received. Writing must fail, since
  // leaving the field out would shift the bytes that follow it.
  withDefinition->setDefinitionMessage(
      std::make_shared<DefinitionMessage>(0, Endian::little, std::vector<FieldDefinition>{{0, 1, BaseType::ENUM}, {1, 2, BaseType::UINT16}}));
  EXPECT_EQ(errorOf([&] { dataMessageToBytes(*withDefinition); }), "Field for id: 1 is not valid.");

  // The stored CRC 0x1234 is 4660, while a header for zero records gives 0xED0F, which is 60687.
  // toBytes compares the two before it returns.
  FitFile tampered(FitFileHeader(0), {}, 0x1234);
  EXPECT_EQ(errorOf([&] { tampered.toBytes(); }), "Calculated crc (60687) != defined crc (4660)");
}

TEST(FitCodecDecoding, CrcMismatchIsAnError) {
  auto m = std::make_shared<FileIdMessage>();
  m->setType(5);
  FitFileBuilder builder;
  builder.add(m);
  Bytes bytes = builder.build().toBytes();
  // The last two bytes are the CRC, so the third from the end is the type value. Changing it from
  // 5 to 6 leaves the stored CRC at 0x7296, which no longer fits.
  bytes[bytes.size() - 3] = 6;
  try {
    FitFile::fromBytes(bytes);
    FAIL();
  } catch (const FitError& e) {
    EXPECT_EQ(e.kind(), FitErrorKind::crc);
    EXPECT_NE(std::string(e.what()).find("stored 0x7296"), std::string::npos) << e.what();
  }
}

TEST(FitCodecDecoding, HeaderWithItsOwnCrcIsKept) {
  Bytes bytes = bytesOf({14, 0x20, 0x34, 0x08, 0, 0, 0, 0, '.', 'F', 'I', 'T', 0x34, 0x12});
  // The file CRC covers the whole 14-byte header, including the header's own CRC in its last two
  // bytes.
  const std::uint16_t crc = crc16(bytes);
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  const FitFile file = FitFile::fromBytes(bytes);
  // The header's CRC comes back just as it was read, which the byte-for-byte comparison below
  // depends on.
  EXPECT_EQ(file.header().crc(), 0x1234);
  EXPECT_EQ(file.header().protocolVersion(), (ProtocolVersion{2, 0}));
  // The profile version is stored low byte first as 0x0834 = 2100, that is 21.00 in hundredths.
  EXPECT_EQ(file.header().profileVersion().toString(), "21.0");
  EXPECT_EQ(file.toBytes(), bytes);
}

TEST(FitCodecEncoding, DeveloperFieldsRoundTrip) {
  // Describes developer field 7 of developer index 0. A decoder learns the type and name of such a
  // field from this message, so it has to come earlier in the file than the message that uses it.
  auto description = std::make_shared<fit::FieldDescriptionMessage>();
  setFieldValue(*description, 0, std::int64_t{0});
  setFieldValue(*description, 1, std::int64_t{7});
  setFieldValue(*description, 2, std::int64_t{0x84});
  setFieldValue(*description, 3, std::string("watts2"));
  setFieldValue(*description, 8, std::string("W"));
  auto m = std::make_shared<FileIdMessage>();
  m->setType(4);
  m->addDeveloperField(DeveloperField(DeveloperFieldDescription::make(0, 7, "watts2", BaseType::UINT16, std::nullopt,
                                                                      std::nullopt, "W"),
                                      0));
  // The field was added with size 0 and receives its content here, through the mutable accessor.
  setValue(*m->getMutableDeveloperField(0, 7), std::int64_t{321});
  FitFileBuilder builder;
  builder.add(description);
  builder.add(m);
  const FitFile built = builder.build();
  // The two messages have different definitions, so record 2 is the second definition. Its header
  // is 0x40 for a definition plus 0x20 for developer fields.
  EXPECT_EQ(recordHeaderToByte(built.records()[2].header), 0x60);
  const FitFile decoded = FitFile::fromBytes(built.toBytes());
  const auto back = decoded.records()[3].shared<fit::FileIdMessage>();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->getDeveloperField(0, 7), nullptr);
  EXPECT_EQ(back->getDeveloperField(0, 7)->getValue(), Value(std::int64_t{321}));
  // The data record holds no names, so this one can only come from the decoded description.
  EXPECT_EQ(back->getDeveloperField(0, 7)->name(), "watts2");
}

TEST(FitCodecHeader, Ranges) {
  // The length is a 32-bit field and the CRC a 16-bit one. The arguments are wider, so a value
  // that does not fit is reported and not cut off.
  EXPECT_EQ(errorOf([] { FitFileHeader(-1); }), "recordsLength: -1 not in range [0,4294967295]");
  EXPECT_EQ(errorOf([] { FitFileHeader(4294967296LL); }), "recordsLength: 4294967296 not in range [0,4294967295]");
  EXPECT_EQ(errorOf([] { FitFileHeader(0, std::nullopt, std::nullopt, 65536); }), "crc: 65536 not in range [0,65535]");
  // Without a CRC of its own the header takes 12 bytes, as opposed to 14 with one.
  EXPECT_EQ(FitFileHeader(0).size(), 12);
}

TEST(FitProfileTypes, Lookups) {
  EXPECT_EQ(FileTypeExt::fromValue(4), FileType::activity);
  EXPECT_EQ(FileTypeExt::fromValue(254), FileType::mfgRangeMax);
  // An unlisted file type throws, whereas the manufacturer and product lookups below answer with
  // unknown. Callers must handle the two differently.
  for (int bad : {8, 0, 255, 248, -1}) EXPECT_THROW(FileTypeExt::fromValue(bad), FitError) << bad;
  EXPECT_EQ(ManufacturerExt::fromValue(1), Manufacturer::garmin);
  EXPECT_EQ(ManufacturerExt::fromValue(123), Manufacturer::polarElectro);
  EXPECT_EQ(ManufacturerExt::fromValue(5759), Manufacturer::actigraphcorp);
  EXPECT_EQ(ManufacturerExt::fromValue(256), Manufacturer::unknown);
  EXPECT_EQ(ManufacturerExt::toString(Manufacturer::polarElectro), "Manufacturer.polarElectro");
  EXPECT_EQ(GarminProductExt::fromValue(65534), GarminProduct::connect);
  EXPECT_EQ(GarminProductExt::toString(GarminProductExt::fromValue(4315)), "GarminProduct.fr965");
  EXPECT_EQ(GarminProductExt::fromValue(-1), GarminProduct::unknown);
  EXPECT_EQ(GarminProductExt::fromValue(0), GarminProduct::unknown);
  EXPECT_EQ(GarminProductExt::toString(GarminProduct::unknown), "GarminProduct.unknown");
}

}  // namespace
}  // namespace vadavuv::fit
