/*
 * Serves the records of a file by index from one of two stores: a shared compact block of bytes,
 * or a vector of finished records. Which store is used depends only on whether compact_ is set,
 * and each accessor makes that test first. In compact form, indexing goes through
 * CompactRecords::record, which picks a table by the header byte and, for a data record, decodes a
 * new message. The header, isDefinition and globalId reads stop at the entry and its definition,
 * so they decode no body.
 */
#include "vadavuv_fit_codec/src/fit_record_list.h"

#include <stdexcept>
#include <string>

#include "vadavuv_fit_codec/src/compact_records.h"

namespace vadavuv::fit {

std::shared_ptr<DataMessage> CompactRecords::buildMessage(const DataDefinition& d, const std::uint8_t* body,
                                                          std::uint32_t timestamp) {
  // The layout given to the new message is the one its bytes are read with below, so fields and
  // slots match.
  std::shared_ptr<DataMessage> message = MessageFactory::create(d.entry, MessageInit{d.definition, d.developerFields,
                                                                                     d.layout.get()});
  message->readFromBytes({body, static_cast<std::size_t>(d.definition->definedDataSize())}, *d.layout);
  if (timestamp != kNoTimestamp) message->setCompressedTimestamp(timestamp);
  return message;
}

FitRecord CompactRecords::record(std::size_t index) const {
  const Entry& e = entries[index];
  const RecordHeader header = RecordHeader::fromByte(e.headerByte());
  // The header byte decides which table the entry's index belongs to: definitions here,
  // dataDefinitions below. Definition messages are shared between calls, while data messages are
  // built anew.
  if (header.isDefinition) return FitRecord{header, definitions[e.index()]};
  return FitRecord{header, buildMessage(dataDefinitions[e.index()], body + e.offset, e.timestamp)};
}

FitRecordList::FitRecordList() = default;
FitRecordList::FitRecordList(std::vector<FitRecord> records) : built_(std::move(records)) {}
FitRecordList::FitRecordList(std::shared_ptr<const CompactRecords> compact) : compact_(std::move(compact)) {}
FitRecordList::~FitRecordList() = default;
FitRecordList::FitRecordList(const FitRecordList&) = default;
FitRecordList& FitRecordList::operator=(const FitRecordList&) = default;
FitRecordList::FitRecordList(FitRecordList&&) noexcept = default;
FitRecordList& FitRecordList::operator=(FitRecordList&&) noexcept = default;

std::size_t FitRecordList::size() const { return compact_ ? compact_->entries.size() : built_.size(); }

FitRecord FitRecordList::operator[](std::size_t index) const {
  return compact_ ? compact_->record(index) : built_[index];
}

FitRecord FitRecordList::at(std::size_t index) const {
  // Indexing with [] has no such check. With three records, index 3 throws "record 3 of 3".
  if (index >= size()) {
    throw std::out_of_range("record " + std::to_string(index) + " of " + std::to_string(size()));
  }
  return (*this)[index];
}

RecordHeader FitRecordList::header(std::size_t index) const {
  return compact_ ? RecordHeader::fromByte(compact_->entries[index].headerByte()) : built_[index].header;
}

bool FitRecordList::isDefinition(std::size_t index) const {
  return compact_ ? CompactRecords::isDefinitionHeader(compact_->entries[index].headerByte())
                  : built_[index].isDefinition();
}

int FitRecordList::globalId(std::size_t index) const {
  // A built record may hold no message, which gives -1.
  if (!compact_) return built_[index].message ? built_[index].message->globalId() : -1;
  const CompactRecords::Entry& e = compact_->entries[index];
  if (CompactRecords::isDefinitionHeader(e.headerByte())) return compact_->definitions[e.index()]->globalId();
  return compact_->dataDefinitions[e.index()].definition->globalId();
}

}  // namespace vadavuv::fit
