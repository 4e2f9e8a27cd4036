#pragma once

#include "utils/json.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vadavuv::planning {

class RecordDocument;

// One value of the record being read, a view into the reader's buffer that is valid while the
// record's callback runs. It answers the questions the records' `fromMap` ask of a JSON value,
// so a file of planning records becomes records without a tree of the whole file.
class RecordValue {
 public:
  RecordValue() = default;
  RecordValue(const RecordDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}

  // False for a value that is not there (a key that `find` did not find).
  explicit operator bool() const { return doc_ != nullptr; }
  const RecordValue* operator->() const { return this; }
  const RecordValue& operator*() const { return *this; }

  bool is_null() const;
  bool is_boolean() const;
  bool is_number() const;
  bool is_number_integer() const;
  bool is_string() const;
  bool is_array() const;
  bool is_object() const;

  bool boolean() const;
  double real() const;
  std::int64_t integer() const;
  std::string_view text() const;
  // Items of an array, members of an object (repeated keys included).
  std::size_t size() const;
  // The member of that key, the later one of a repeated key; none when there is none.
  RecordValue find(std::string_view key) const;

  class Iterator {
   public:
    Iterator(const RecordDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    RecordValue operator*() const { return {doc_, index_}; }
    Iterator& operator++();
    bool operator!=(const Iterator& o) const { return index_ != o.index_; }

   private:
    const RecordDocument* doc_;
    std::uint32_t index_;
  };
  Iterator begin() const;
  Iterator end() const;

  // The same value as the JSON library's (for the rare parts read by code of other domains).
  Json toJson() const;

 private:
  const RecordDocument* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

// The nodes of one record, reused from record to record.
class RecordDocument {
 public:
  enum class Kind : std::uint8_t { null, boolean, integer, unsignedInteger, real, text, array, object };
  struct Node {
    Kind kind = Kind::null;
    bool flag = false;
    std::uint32_t keyOffset = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
    std::uint32_t end = 0;    // one past the node's last descendant
    std::uint32_t count = 0;  // direct children
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;
  };
  std::vector<Node> nodes;
  std::string chars;
  std::string_view key(const Node& n) const { return {chars.data() + n.keyOffset, n.keyLength}; }
  std::string_view text(const Node& n) const { return {chars.data() + n.textOffset, n.textLength}; }
};

struct RecordArrayOutcome {
  enum class Kind { read, syntax, tooDeep, tooLarge, notAList } kind = Kind::read;
  std::size_t position = 0;  // where a syntax error stopped the parser (from 1)
};

// Reads a JSON array and hands each item to `onItem` as soon as it is complete. The whole text
// is always checked, so a syntax error after the items still wins; nesting deeper than
// `maxDepth` stops the parser before a deep value exists, and an item of more than
// `maxValuesPerItem` values (each key's value, each list item) before its values take more memory.
RecordArrayOutcome readRecordArray(std::string_view text, std::size_t maxDepth, std::size_t maxValuesPerItem,
                                   const std::function<void(const RecordValue&)>& onItem);

}  // namespace vadavuv::planning
