#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vadavuv_fit_codec/src/data_message.h"
#include "vadavuv_fit_codec/src/definition_message.h"
#include "vadavuv_fit_codec/src/fit_record.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/message_layout.h"

namespace vadavuv::fit {

// The decoded form of a file's records: the record bytes once, a 12-byte entry per record, and
// the definitions. A data record's message is built from its bytes when it is asked for.
struct CompactRecords {
  // A definition as data records were read with it: its class, layout and the developer fields
  // described when the records were read.
  struct DataDefinition {
    std::shared_ptr<const DefinitionMessage> definition;
    const MessageClassEntry* entry = nullptr;
    std::shared_ptr<const MessageLayout> layout;
    std::vector<DeveloperField> developerFields;
  };
  struct Entry {
    std::uint32_t offset = 0;  // the record's body from `body`
    std::uint32_t headerAndIndex = 0;  // header byte in the top 8 bits; index into definitions or dataDefinitions
    std::uint32_t timestamp = kNoTimestamp;  // FIT seconds rebuilt for a compressed-timestamp record

    std::uint8_t headerByte() const { return static_cast<std::uint8_t>(headerAndIndex >> 24); }
    std::uint32_t index() const { return headerAndIndex & 0xFFFFFF; }
  };
  static constexpr std::uint32_t kNoTimestamp = 0xFFFFFFFF;
  static constexpr std::uint32_t kMaxIndex = 0xFFFFFF;

  CompactRecords() = default;
  // `body` may point into `bytes`.
  CompactRecords(const CompactRecords&) = delete;
  CompactRecords& operator=(const CompactRecords&) = delete;

  // The record bytes: `bytes`, or the decoded bytes themselves where the caller keeps them.
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* body = nullptr;
  std::vector<Entry> entries;
  std::vector<std::shared_ptr<DefinitionMessage>> definitions;  // each distinct definition of the file once
  std::vector<DataDefinition> dataDefinitions;

  static bool isDefinitionHeader(std::uint8_t byte) { return (byte & 0xC0) == 0x40; }
  // A data record's message as its class, read from its bytes.
  static std::shared_ptr<DataMessage> buildMessage(const DataDefinition& definition, const std::uint8_t* body,
                                                   std::uint32_t timestamp);
  FitRecord record(std::size_t index) const;
};

}  // namespace vadavuv::fit
