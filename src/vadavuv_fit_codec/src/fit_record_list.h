#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "vadavuv_fit_codec/src/fit_record.h"

namespace vadavuv::fit {

struct CompactRecords;
class FitFieldReader;

// The records of a file, in file order. A decoded file keeps its records compact (the record
// bytes once, and a few bytes per record) and builds a record's message each time it is asked
// for: the FitRecord returned owns its message, so keep the record (not a pointer into a
// temporary one) for as long as its message is used. Records built for writing are held as given.
class FitRecordList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = FitRecord;
    using difference_type = std::ptrdiff_t;
    using reference = FitRecord;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const FitRecordList* list, std::size_t index) : list_(list), index_(index) {}
    FitRecord operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }
    std::size_t index() const { return index_; }

   private:
    const FitRecordList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  FitRecordList();
  // Records already built (the encoder's).
  FitRecordList(std::vector<FitRecord> records);  // NOLINT: a list of built records is a list
  explicit FitRecordList(std::shared_ptr<const CompactRecords> compact);
  ~FitRecordList();
  FitRecordList(const FitRecordList&);
  FitRecordList& operator=(const FitRecordList&);
  FitRecordList(FitRecordList&&) noexcept;
  FitRecordList& operator=(FitRecordList&&) noexcept;

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  FitRecord operator[](std::size_t index) const;
  // std::out_of_range past the end.
  FitRecord at(std::size_t index) const;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Cheap reads that build no message.
  RecordHeader header(std::size_t index) const;
  bool isDefinition(std::size_t index) const;
  // The global message number of the record's message.
  int globalId(std::size_t index) const;

 private:
  friend class FitFieldReader;  // reads fields from the compact bytes
  std::shared_ptr<const CompactRecords> compact_;
  std::vector<FitRecord> built_;
};

}  // namespace vadavuv::fit
