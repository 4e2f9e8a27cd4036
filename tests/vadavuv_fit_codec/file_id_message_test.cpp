/*
 * Decodes hand-built file_id messages and checks what the typed accessors return for present,
 * invalid and absent fields. fileId puts together a definition and one matching data record,
 * finish turns them into the bytes to decode, and onlyFileId fetches the message from the decoded
 * file. The manufacturer decides which product accessor answers.
 */
#include <gtest/gtest.h>

#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "support/fit_bytes.h"

namespace vadavuv::fit {
namespace {

using testing::FitBytes;

// file_id with type, manufacturer, product, serial, time_created and (optionally) product_name.
FitBytes fileId(int manufacturer, int product, std::uint32_t serial, std::uint32_t timeCreated, bool withName) {
  FitBytes b;
  // The field count has to agree with the entries that follow, so it rises from 5 to 6 together
  // with the extra entry for the name.
  b.add({0x40, 0, 0, 0, 0, withName ? 6 : 5, 0, 1, 0x00, 1, 2, 0x84, 2, 2, 0x84, 3, 4, 0x8C, 4, 4, 0x86});
  if (withName) b.add({8, 4, 0x07});
  // Values follow the order of the definition, low byte first: product 4315 is written as 0xDB,
  // 0x10.
  b.add({0x00, 4, manufacturer & 0xFF, manufacturer >> 8, product & 0xFF, product >> 8});
  b.add({static_cast<int>(serial & 0xFF), static_cast<int>((serial >> 8) & 0xFF), static_cast<int>((serial >> 16) & 0xFF),
         static_cast<int>(serial >> 24)});
  b.add({static_cast<int>(timeCreated & 0xFF), static_cast<int>((timeCreated >> 8) & 0xFF),
         static_cast<int>((timeCreated >> 16) & 0xFF), static_cast<int>(timeCreated >> 24)});
  // Three letters and the closing NUL fill the 4 bytes that the definition declares for the name.
  if (withName) b.addText(std::string("abc") + '\0');
  return b;
}

// Record 0 is the definition, so the message is record 1. Sharing ownership keeps it usable for as
// long as the caller holds the pointer.
std::shared_ptr<const FileIdMessage> onlyFileId(const FitFile& file) {
  auto m = file.records().at(1).shared<FileIdMessage>();
  EXPECT_NE(m, nullptr);
  return m;
}

TEST(FitFileIdMessage, AccessorsReadTheFields) {
  const FitFile file = FitFile::fromBytesIgnoringCrc(fileId(1, 4315, 1234567, 1000000000, true).finish());
  ASSERT_EQ(file.records().size(), 2u);
  const auto fileIdMessage = onlyFileId(file);
  const FileIdMessage& m = *fileIdMessage;
  EXPECT_EQ(m.name(), "file_id");
  EXPECT_EQ(m.type(), 4);
  EXPECT_EQ(m.manufacturer(), 1);
  EXPECT_EQ(m.product(), 4315);
  EXPECT_EQ(m.garminProduct(), 4315);
  EXPECT_EQ(m.faveroProduct(), std::nullopt);
  EXPECT_EQ(m.serialNumber(), 1234567);
  EXPECT_EQ(m.timeCreated(), 1631065600000);
  EXPECT_EQ(m.productName(), "abc");
  EXPECT_EQ(m.number(), std::nullopt);  // not in the definition
  // A field left out of the definition has no Field object at all, so callers of getField must
  // test for null.
  EXPECT_EQ(m.getField(5), nullptr);
}

TEST(FitFileIdMessage, InvalidAndMissingValuesReadAsNothing) {
  // Serial number 0 and time 0xFFFFFFFF are the invalid values of their types. Manufacturer 263
  // moves the product from the Garmin accessor to the Favero one.
  const FitFile file = FitFile::fromBytesIgnoringCrc(fileId(263, 4315, 0, 0xFFFFFFFF, false).finish());
  const auto fileIdMessage = onlyFileId(file);
  const FileIdMessage& m = *fileIdMessage;
  EXPECT_EQ(m.serialNumber(), std::nullopt);
  EXPECT_EQ(m.timeCreated(), std::nullopt);
  EXPECT_EQ(m.productName(), std::nullopt);
  EXPECT_EQ(m.product(), 4315);
  EXPECT_EQ(m.faveroProduct(), 4315);
  EXPECT_EQ(m.garminProduct(), std::nullopt);
}

TEST(FitFileIdMessage, TimeCreatedZeroIsTheFitEpoch) {
  const FitFile file = FitFile::fromBytesIgnoringCrc(fileId(123, 1, 5, 0, false).finish());
  EXPECT_EQ(onlyFileId(file)->timeCreated(), 631065600000);
  // Manufacturer 123 does not select the Garmin accessor, although a product is stored.
  EXPECT_EQ(onlyFileId(file)->garminProduct(), std::nullopt);
}

}  // namespace
}  // namespace vadavuv::fit
