#include "vadavuv_fit_codec/src/fit_decoder.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vadavuv_fit_codec/src/compact_records.h"
#include "vadavuv_fit_codec/src/fit_error.h"
#include "vadavuv_fit_codec/src/message_factory.h"
#include "vadavuv_fit_codec/src/message_layout.h"
#include "vadavuv_fit_codec/src/utils/crc.h"
#include "vadavuv_fit_codec/src/utils/utf8.h"

namespace vadavuv::fit {

namespace {

constexpr std::uint16_t kFieldDescriptionGlobalId = 206;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string hex16(std::uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04X", v);
  return buf;
}

// A definition of the file, with what its data records need. The file keeps each distinct
// definition once; a local message type points at the one in force.
struct LocalDefinition {
  const DefinitionMessage* definition = nullptr;  // held by the file's list of definitions
  const MessageClassEntry* entry = nullptr;
  std::shared_ptr<const MessageLayout> layout;
  // Index of the data definition its records use, -1 until the first one; renewed when the
  // developer field descriptions change under a definition with developer fields.
  int dataDefinition = -1;
  std::uint64_t descriptionsVersion = 0;
  int timestampOffset = -1;  // body offset of a 4-byte field 253, -1 without one
  bool listsTimestamp = false;
  std::string_view bytes;  // the definition record's body, while the file is read; empty with developer fields
  bool readChecked = false;  // a record of this definition has been read once (here or in an earlier file)
  int bound = -1;  // index into kFitMessageBounds for a bounded message, -1 otherwise
};

int boundOf(int globalId) {
  for (std::size_t i = 0; i < std::size(kFitMessageBounds); ++i)
    if (kFitMessageBounds[i].globalId == globalId) return static_cast<int>(i);
  return -1;
}

// The definitions this process has read, by their bytes (those without developer fields, whose
// reading depends on nothing else), with their layouts once data records needed them: a device
// writes the same definitions into every file, so each definition is parsed, its layout built and
// reading with it checked once, and every file of that device shares them (they are never changed).
class KnownDefinitions {
 public:
  struct Known {
    std::shared_ptr<DefinitionMessage> definition;
    std::shared_ptr<const MessageLayout> layout;  // null until a data record was read with it
    bool readChecked = false;
  };
  std::optional<Known> find(std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    const auto it = known_.find(bytes);
    if (it == known_.end()) return std::nullopt;
    return it->second;
  }
  void keep(std::string_view bytes, Known known) {
    const std::lock_guard lock(mutex_);
    const auto it = known_.find(bytes);
    if (it != known_.end()) {
      it->second = std::move(known);
      return;
    }
    // Bounded: files of many devices and versions start it over rather than grow it.
    if (known_.size() >= kMostKept) known_.clear();
    known_.emplace(std::string(bytes), std::move(known));
  }
  static KnownDefinitions& instance() {
    static KnownDefinitions definitions;
    return definitions;
  }

 private:
  // Looked up by a view of the file's bytes, without a copy of them.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  static constexpr std::size_t kMostKept = 2048;
  std::mutex mutex_;
  std::unordered_map<std::string, Known, Hash, std::equal_to<>> known_;
};

std::uint32_t readU32(const std::uint8_t* p, Endian endian) {
  return endian == Endian::little ? le32(p)
                                  : (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
                                        (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void noteTimestampField(LocalDefinition& slot) {
  slot.timestampOffset = -1;
  slot.listsTimestamp = false;
  int offset = 0;
  for (const FieldDefinition& f : slot.definition->fieldDefinitions()) {
    if (f.id == kTimestampField.id && !slot.listsTimestamp) {
      slot.listsTimestamp = true;
      if (f.size == 4) slot.timestampOffset = offset;
    }
    offset += f.size;
  }
}

// The FIT protocol's compressed timestamp: the 5-bit offset replaces the low five bits of the last
// timestamp, rolling over into the next 32 s when it is below them.
std::uint32_t compressedTimestamp(std::uint32_t last, int offset) {
  const auto low = static_cast<std::uint32_t>(offset & 0x1F);
  std::uint32_t t = (last & ~std::uint32_t{0x1F}) + low;
  if (low < (last & 0x1F)) t += 0x20;
  return t;
}

void registerDescription(const DataMessage& message, DeveloperFieldDescriptions& descriptions) {
  const auto index = toInt64(message.getFieldValue(0)).value_or(0);
  const auto number = toInt64(message.getFieldValue(1)).value_or(0);
  const auto baseType = BaseTypeExtension::fromValue(static_cast<int>(toInt64(message.getFieldValue(2)).value_or(0)));
  const auto name = toText(message.getFieldValue(3)).value_or(std::string());
  const auto scale = toDouble(message.getFieldValue(6));
  const auto offset = toDouble(message.getFieldValue(7));
  const auto units = toText(message.getFieldValue(8)).value_or(std::string());
  const auto di = static_cast<std::uint8_t>(index);
  const auto id = static_cast<std::uint8_t>(number);
  descriptions[{di, id}] = DeveloperFieldDescription::make(di, id, name, baseType, scale, offset, units);
}

// The bytes of a definition record's body, or an empty view when they run past the records (the
// definition's own reading then raises the error).
std::string_view definitionBodyBytes(std::span<const std::uint8_t> body, bool hasDeveloperFields) {
  if (body.size() < 5) return {};
  std::size_t length = 5 + 3 * std::size_t{body[4]};
  if (hasDeveloperFields) {
    if (body.size() <= length) return {};
    length += 1 + 3 * std::size_t{body[length]};
  }
  if (body.size() < length) return {};
  return {reinterpret_cast<const char*>(body.data()), length};
}

[[noreturn]] void undefinedLocal(int localId) {
  throw FitError(FitErrorKind::format, "DefinitionMessage not defined for localId: " + std::to_string(localId));
}

}  // namespace

DecodedHeader decodeHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "FIT header is empty");
  if (bytes[0] != bytes.size()) {
    throw FitError(FitErrorKind::argument,
                   "Size " + std::to_string(bytes[0]) + " does not match bytes length: " + std::to_string(bytes.size()));
  }
  if (bytes.size() < 12) {
    throw FitError(FitErrorKind::range, "FIT header of " + std::to_string(bytes.size()) + " bytes is shorter than 12");
  }
  DecodedHeader h;
  h.headerSize = bytes[0];
  h.protocolMajor = bytes[1] >> 4;
  h.protocolMinor = bytes[1] & 0x0F;
  const int profile = bytes[2] | (bytes[3] << 8);
  h.profileMajor = profile / 100;
  h.profileMinor = profile % 100;
  h.recordsLength = le32(bytes.data() + 4);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data() + 8), 4);
  if (!isValidUtf8(text)) throw FitError(FitErrorKind::format, "FIT header data type is not valid UTF-8");
  h.hasFitText = text == ".FIT";
  if (bytes.size() == 14) h.crc = static_cast<std::uint16_t>(bytes[12] | (bytes[13] << 8));
  return h;
}

namespace {

// The header's size, checked against the file before the header is read.
std::size_t checkedHeaderSize(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  if (bytes.empty()) throw FitError(FitErrorKind::range, "FIT file is empty");
  if (bytes.size() > options.maxFileBytes) {
    throw FitError(FitErrorKind::range, "FIT file of " + std::to_string(bytes.size()) + " bytes is larger than the " +
                                            std::to_string(options.maxFileBytes) +
                                            " bytes any recording reaches; it is not read");
  }
  const std::size_t headerSize = bytes[0];
  if (headerSize < 12) {
    throw FitError(FitErrorKind::format, "FIT header size " + std::to_string(headerSize) + " is below 12");
  }
  if (bytes.size() < headerSize) {
    throw FitError(FitErrorKind::range, "FIT file of " + std::to_string(bytes.size()) +
                                            " bytes is shorter than its header of " + std::to_string(headerSize));
  }
  return headerSize;
}

// One pass over a file's records into their compact form, holding what one record leaves for
// the next: the definitions in force, the developer field descriptions, the last timestamp.
class RecordsReader {
 public:
  RecordsReader(std::span<const std::uint8_t> bytes, std::size_t start, std::size_t end, const DecodeOptions& options)
      : bytes_(bytes), start_(start), end_(end), options_(options), compact_(std::make_shared<CompactRecords>()) {
    if (options.recordsInPlace) {
      compact_->body = bytes.data() + start;
    } else {
      compact_->bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                             bytes.begin() + static_cast<std::ptrdiff_t>(end));
      compact_->body = compact_->bytes.data();
    }
    // Room for a small file's records at once (no record is below 8 bytes but hostile ones); a
    // large file grows it, not reserving more than its records need.
    compact_->entries.reserve(std::min<std::size_t>((end - start) / 8 + 8, 4096));
    inForce_.fill(-1);
    // A device file defines some tens of messages: room for them without regrowing.
    constexpr std::size_t kUsualDefinitions = 128;
    defined_.reserve(kUsualDefinitions);
    compact_->definitions.reserve(kUsualDefinitions);
    compact_->dataDefinitions.reserve(kUsualDefinitions);
    seenByDefinition_.reserve(kUsualDefinitions);
  }

  std::shared_ptr<CompactRecords> readAll() {
    std::size_t offset = start_;
    while (offset < end_) {
      if (compact_->entries.size() >= options_.maxRecords) {
        throw FitError(FitErrorKind::range, "FIT file has more than " + std::to_string(options_.maxRecords) +
                                                " records, more than any recording holds; it is not read");
      }
      const std::uint8_t headerByte = bytes_[offset];
      const RecordHeader header = RecordHeader::fromByte(headerByte);
      const std::span<const std::uint8_t> body = bytes_.subspan(offset + 1, end_ - offset - 1);
      if (compact_->entries.size() == compact_->entries.capacity()) reserveForTheRest(offset);
      CompactRecords::Entry entry;
      entry.offset = static_cast<std::uint32_t>(offset + 1 - start_);
      const std::size_t length = header.isDefinition ? readDefinition(headerByte, header, body, entry)
                                                     : readData(offset, headerByte, header, body, entry);
      offset += 1 + length;
    }
    // A guess off by more than an eighth is given back; a closer one is not worth the copy.
    if (compact_->entries.capacity() - compact_->entries.size() > compact_->entries.size() / 8)
      compact_->entries.shrink_to_fit();
    compact_->definitions.shrink_to_fit();
    compact_->dataDefinitions.shrink_to_fit();
    return std::move(compact_);
  }

 private:
  // Full at `offset`: room for the rest of the file at the records' size so far, and an eighth
  // more, so that a long recording's entries are moved once rather than through every doubling
  // (each move a copy into fresh pages). Never less than doubling would give.
  void reserveForTheRest(std::size_t offset) {
    auto& entries = compact_->entries;
    const std::size_t read = offset - start_;
    std::size_t wanted = entries.size() * 2;
    if (read > 0 && !entries.empty()) {
      const double perRecord = static_cast<double>(read) / static_cast<double>(entries.size());
      const double rest = static_cast<double>(end_ - offset) / perRecord;
      wanted = std::max(wanted, entries.size() + static_cast<std::size_t>(rest * 1.125) + 16);
    }
    entries.reserve(std::min(wanted, options_.maxRecords + 1));
  }

  // Each reader returns the length of the record's body.
  std::size_t readDefinition(std::uint8_t headerByte, const RecordHeader& header, std::span<const std::uint8_t> body,
                             CompactRecords::Entry entry) {
    int& current = inForce_[static_cast<std::size_t>(header.localId)];
    const std::string_view definitionBytes = definitionBodyBytes(body, header.hasDeveloperFields);
    const bool plain = !header.hasDeveloperFields && !definitionBytes.empty();
    // The same definition again for the same local type (writers repeat it) changes nothing.
    if (!(plain && current >= 0 && defined_[static_cast<std::size_t>(current)].bytes == definitionBytes))
      current = definitionIndex(header, body, definitionBytes, plain);
    const std::size_t length = static_cast<std::size_t>(defined_[static_cast<std::size_t>(current)].definition->size());
    entry.headerAndIndex = (std::uint32_t{headerByte} << 24) | static_cast<std::uint32_t>(current);
    compact_->entries.push_back(entry);
    return length;
  }

  // A writer with one local type repeats its definitions whenever the message changes: a
  // definition seen before takes the earlier one's layout and data definition instead of
  // building them again. One without developer fields is known to the process by its bytes, and
  // the file's own repeats of it by that definition; one with developer fields by its bytes in
  // this file.
  int definitionIndex(const RecordHeader& header, std::span<const std::uint8_t> body, std::string_view definitionBytes,
                      bool plain) {
    std::optional<KnownDefinitions::Known> known;
    if (plain) known = KnownDefinitions::instance().find(definitionBytes);
    if (known) {
      const auto it = seenByDefinition_.find(known->definition.get());
      if (it != seenByDefinition_.end()) return it->second;
    } else if (header.hasDeveloperFields && !definitionBytes.empty()) {
      const auto it = seenWithDeveloperFields_.find(definitionBytes);
      if (it != seenWithDeveloperFields_.end()) return it->second;
    }
    if (compact_->definitions.size() > CompactRecords::kMaxIndex) {
      throw FitError(FitErrorKind::range, "FIT file has too many definitions; it is not read");
    }
    LocalDefinition d;
    std::shared_ptr<DefinitionMessage> definition;
    if (plain) d.bytes = definitionBytes;
    if (known) {
      definition = std::move(known->definition);
      d.layout = std::move(known->layout);
      d.readChecked = known->readChecked;
    } else {
      definition = DefinitionMessage::fromBytes(body, header.hasDeveloperFields);
      if (plain) KnownDefinitions::instance().keep(d.bytes, {definition, nullptr, false});
    }
    d.definition = definition.get();
    d.entry = MessageFactory::find(definition->globalId());
    d.bound = boundOf(definition->globalId());
    noteTimestampField(d);
    const int index = static_cast<int>(defined_.size());
    if (plain) {
      seenByDefinition_.emplace(d.definition, index);
    } else if (!definitionBytes.empty()) {
      seenWithDeveloperFields_.emplace(definitionBytes, index);
    }
    compact_->definitions.push_back(std::move(definition));
    defined_.push_back(std::move(d));
    return index;
  }

  std::size_t readData(std::size_t offset, std::uint8_t headerByte, const RecordHeader& header,
                       std::span<const std::uint8_t> body, CompactRecords::Entry entry) {
    const int current = inForce_[static_cast<std::size_t>(header.localId)];
    if (current < 0) undefinedLocal(header.localId);
    LocalDefinition& slot = defined_[static_cast<std::size_t>(current)];
    const DefinitionMessage& definition = *slot.definition;
    const auto dataSize = static_cast<std::size_t>(definition.definedDataSize());
    if (dataSize > body.size()) {
      throw FitError(FitErrorKind::range, "Data record at offset " + std::to_string(offset) + " needs " +
                                              std::to_string(dataSize) + " bytes, only " +
                                              std::to_string(body.size()) + " remain in the records");
    }
    if (slot.bound >= 0) countBounded(static_cast<std::size_t>(slot.bound));
    const auto& shared = compact_->definitions[static_cast<std::size_t>(current)];
    if (!slot.layout) {
      const MessageDescriptor* descriptor =
          slot.entry && slot.entry->create && slot.entry->descriptor ? &slot.entry->descriptor() : nullptr;
      slot.layout = std::make_shared<const MessageLayout>(MessageLayout::build(descriptor, definition));
      if (!slot.bytes.empty()) KnownDefinitions::instance().keep(slot.bytes, {shared, slot.layout, false});
    }
    const bool isDescription = definition.globalId() == kFieldDescriptionGlobalId && slot.entry && slot.entry->create;
    const std::uint32_t timestamp = recordTimestamp(slot, header, body);
    if (slot.dataDefinition < 0 || (definition.hasDeveloperFields() && slot.descriptionsVersion != descriptionsVersion_))
      addDataDefinition(slot, shared, body, timestamp, isDescription);
    if (isDescription) {
      const auto message = CompactRecords::buildMessage(
          compact_->dataDefinitions[static_cast<std::size_t>(slot.dataDefinition)], body.data(), timestamp);
      registerDescription(*message, descriptions_);
      ++descriptionsVersion_;
    }
    entry.headerAndIndex = (std::uint32_t{headerByte} << 24) | static_cast<std::uint32_t>(slot.dataDefinition);
    entry.timestamp = timestamp;
    compact_->entries.push_back(entry);
    return dataSize;
  }

  void countBounded(std::size_t bound) {
    const FitMessageBound& b = kFitMessageBounds[bound];
    if (++boundedCounts_[bound] > b.max) {
      throw FitError(FitErrorKind::range, "FIT file has more than " + std::to_string(b.max) + " " + b.name +
                                              ", more than any recording holds; it is not read");
    }
  }

  // A record's own timestamp field is kept as the last one; a compressed header's time counts on
  // from it.
  std::uint32_t recordTimestamp(const LocalDefinition& slot, const RecordHeader& header,
                                std::span<const std::uint8_t> body) {
    std::uint32_t timestamp = CompactRecords::kNoTimestamp;
    if (slot.timestampOffset >= 0) {
      const std::uint32_t t = readU32(body.data() + slot.timestampOffset, slot.definition->endian());
      if (t != 0xFFFFFFFF) lastTimestamp_ = t;
    } else if (header.isTimeCompressed && !slot.listsTimestamp && lastTimestamp_) {
      timestamp = compressedTimestamp(*lastTimestamp_, header.timeOffsetSeconds);
      lastTimestamp_ = timestamp;
    }
    return timestamp;
  }

  // The data definition a definition's records use, made at its first record and again when
  // the developer field descriptions changed under it.
  void addDataDefinition(LocalDefinition& slot, const std::shared_ptr<DefinitionMessage>& shared,
                         std::span<const std::uint8_t> body, std::uint32_t timestamp, bool isDescription) {
    if (compact_->dataDefinitions.size() > CompactRecords::kMaxIndex) {
      throw FitError(FitErrorKind::range, "FIT file has too many definitions; it is not read");
    }
    CompactRecords::DataDefinition d;
    d.definition = shared;
    d.entry = slot.entry;
    d.layout = slot.layout;
    if (slot.definition->hasDeveloperFields()) d.developerFields = slot.definition->getDeveloperFields(descriptions_);
    slot.dataDefinition = static_cast<int>(compact_->dataDefinitions.size());
    slot.descriptionsVersion = descriptionsVersion_;
    compact_->dataDefinitions.push_back(std::move(d));
    // Reading fails, if at all, for the definition and not for the values: one read checks every
    // record of this definition. Descriptions are read in full to register them.
    if (!isDescription && !slot.readChecked) {
      CompactRecords::buildMessage(compact_->dataDefinitions.back(), body.data(), timestamp);
      if (!slot.bytes.empty()) {
        slot.readChecked = true;
        KnownDefinitions::instance().keep(slot.bytes, {shared, slot.layout, true});
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t start_;
  std::size_t end_;
  const DecodeOptions& options_;
  std::shared_ptr<CompactRecords> compact_;
  // The file's distinct definitions (index as in compact_->definitions) and the one in force for
  // each local type.
  std::vector<LocalDefinition> defined_;
  std::array<int, 16> inForce_;
  std::unordered_map<const DefinitionMessage*, int> seenByDefinition_;
  std::unordered_map<std::string_view, int> seenWithDeveloperFields_;
  DeveloperFieldDescriptions descriptions_;
  std::uint64_t descriptionsVersion_ = 0;
  std::optional<std::uint32_t> lastTimestamp_;
  std::array<std::size_t, std::size(kFitMessageBounds)> boundedCounts_{};
};

}  // namespace

DecodedFile decodeFile(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
  const std::size_t headerSize = checkedHeaderSize(bytes, options);
  DecodedFile file;
  file.header = decodeHeader(bytes.first(headerSize));
  if (!file.header.hasFitText && options.warn) options.warn(".FIT not in header");

  // Records start right after the header, whatever its announced size.
  const std::size_t start = headerSize;
  const std::size_t end = start + file.header.recordsLength;
  if (end + 2 > bytes.size()) {
    throw FitError(FitErrorKind::range, "FIT file is truncated: the header announces " +
                                            std::to_string(file.header.recordsLength) + " bytes of records, " +
                                            std::to_string(bytes.size() - start) +
                                            " bytes follow the header (records and a 2-byte CRC are needed)");
  }
  file.records = FitRecordList(RecordsReader(bytes, start, end, options).readAll());

  file.storedCrc = static_cast<std::uint16_t>(bytes[end] | (bytes[end + 1] << 8));
  if (options.verifyCrc) {
    file.computedCrc = crc16(bytes.first(end));
    checkFileCrc(file.computedCrc, file.storedCrc);
  }
  return file;
}

std::uint16_t fileContentCrc(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes[0] < 12 || bytes.size() < bytes[0]) return 0;
  const std::size_t end = std::size_t{bytes[0]} + le32(bytes.data() + 4);
  if (end + 2 > bytes.size()) return 0;
  return crc16(bytes.first(end));
}

void checkFileCrc(std::uint16_t computed, std::uint16_t stored) {
  if (computed != stored) {
    throw FitError(FitErrorKind::crc,
                   "FIT file CRC mismatch: calculated " + hex16(computed) + ", stored " + hex16(stored));
  }
}

}  // namespace vadavuv::fit
