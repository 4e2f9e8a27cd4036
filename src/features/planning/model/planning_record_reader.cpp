/*
 * Turns the text of a JSON array into one flat list of nodes per item and hands each item to a
 * callback while the parser is still running. RecordArrayHandler receives the parser's events,
 * appends nodes in document order, calls onItem_ when an item closes and then empties its buffers
 * for the next. RecordValue is an index into that list and walks it through each node's end, which
 * skips a whole subtree in one step. readRecordArray runs the parser and turns the handler's flags
 * into one outcome.
 */
#include "features/planning/model/planning_record_reader.h"

namespace vadavuv::planning {

namespace {

using Kind = RecordDocument::Kind;

// The parser's events into the nodes of one item at a time. The root array itself is never
// stored; an item is handed on when its last node is closed.
class RecordArrayHandler {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  RecordArrayHandler(std::size_t maxDepth, std::size_t maxValues, const std::function<void(const RecordValue&)>& onItem)
      : maxDepth_(maxDepth), maxValues_(maxValues), onItem_(onItem) {}

  bool null() { return scalar(Kind::null); }
  bool boolean(bool value) {
    if (auto* n = scalarNode(Kind::boolean)) n->flag = value;
    return finishScalar();
  }
  bool number_integer(number_integer_t value) {
    if (auto* n = scalarNode(Kind::integer)) n->integer = value;
    return finishScalar();
  }
  bool number_unsigned(number_unsigned_t value) {
    if (auto* n = scalarNode(Kind::unsignedInteger)) n->unsignedInteger = value;
    return finishScalar();
  }
  bool number_float(number_float_t value, const string_t&) {
    if (auto* n = scalarNode(Kind::real)) n->real = value;
    return finishScalar();
  }
  bool string(string_t& value) {
    if (auto* n = scalarNode(Kind::text)) {
      // The offset is taken before the append. For {"id":"a7"} chars becomes ida7, with the key at
      // 0 and the text at 2, each 2 long.
      n->textOffset = static_cast<std::uint32_t>(doc_.chars.size());
      n->textLength = static_cast<std::uint32_t>(value.size());
      doc_.chars.append(value);
    }
    return finishScalar();
  }
  bool binary(binary_t&) { return scalar(Kind::null); }
  bool start_object(std::size_t) { return open(Kind::object); }
  bool start_array(std::size_t) { return open(Kind::array); }
  bool key(string_t& value) {
    if (building()) {
      keyOffset_ = static_cast<std::uint32_t>(doc_.chars.size());
      keyLength_ = static_cast<std::uint32_t>(value.size());
      doc_.chars.append(value);
    }
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    errorPosition_ = position;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool tooLarge() const { return tooLarge_; }
  bool rootIsArray() const { return rootIsArray_; }
  std::size_t errorPosition() const { return errorPosition_; }

 private:
  // Inside an item of a root array (the root itself is depth 1).
  bool building() const { return rootIsArray_ && depth_ >= 1; }

  RecordDocument::Node* add(Kind kind) {
    if (depth_ == 0) {
      // The root: only an array holds records.
      rootIsArray_ = kind == Kind::array;
      return nullptr;
    }
    if (!building()) return nullptr;
    RecordDocument::Node node;
    node.kind = kind;
    node.keyOffset = keyOffset_;
    node.keyLength = keyLength_;
    // Cleared once used, so a list item, which has no key event, does not inherit the key before
    // it.
    keyOffset_ = keyLength_ = 0;
    // Goes through the index and not a pointer, because push_back may move the nodes; the pointer
    // returned below is likewise good only until the next add.
    if (!open_.empty()) ++doc_.nodes[open_.back()].count;
    doc_.nodes.push_back(node);
    return &doc_.nodes.back();
  }

  // An item with more values than the bound stops the parser before its nodes take more memory.
  bool full() {
    // The item's own node counts too: with a bound of 3, an object may hold two plain values and a
    // third stops the parser.
    if (building() && doc_.nodes.size() >= maxValues_) tooLarge_ = true;
    return tooLarge_;
  }

  RecordDocument::Node* scalarNode(Kind kind) { return full() ? nullptr : add(kind); }

  bool finishScalar() {
    if (tooLarge_) return false;
    if (building()) {
      doc_.nodes.back().end = static_cast<std::uint32_t>(doc_.nodes.size());
      if (open_.empty()) emit();
    }
    return true;
  }

  bool scalar(Kind kind) {
    scalarNode(kind);
    return finishScalar();
  }

  bool open(Kind kind) {
    // The root counts: with maxDepth_ at 2 an object in the root array opens, but a list inside
    // that object is refused.
    if (depth_ >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    if (full()) return false;
    // Must be read before depth_ grows. For the root array it is still false, so nothing goes on
    // open_ and nodes.size() - 1 is not taken of an empty list.
    const bool item = building();
    add(kind);
    if (item) open_.push_back(static_cast<std::uint32_t>(doc_.nodes.size() - 1));
    ++depth_;
    return true;
  }

  bool close() {
    --depth_;
    if (!open_.empty()) {
      // For {"a":[1,2],"b":3} the nodes are the object, the list, 1, 2 and 3; the list at index 1
      // gets end 4 and the object gets end 5.
      doc_.nodes[open_.back()].end = static_cast<std::uint32_t>(doc_.nodes.size());
      open_.pop_back();
      if (open_.empty()) emit();
    }
    return true;
  }

  void emit() {
    // The item is always node 0. Clearing afterwards restarts the offsets and the value count for
    // the next item, so a view kept from the callback no longer holds.
    onItem_(RecordValue(&doc_, 0));
    doc_.nodes.clear();
    doc_.chars.clear();
  }

  std::size_t maxDepth_;
  std::size_t maxValues_;
  bool tooLarge_ = false;
  const std::function<void(const RecordValue&)>& onItem_;
  RecordDocument doc_;
  // Indexes of the current item's open containers, outermost first. The root is not in it, so an
  // empty list after a scalar or a popped container means that the item is complete.
  std::vector<std::uint32_t> open_;
  std::size_t depth_ = 0;
  std::uint32_t keyOffset_ = 0;
  std::uint32_t keyLength_ = 0;
  bool rootIsArray_ = false;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
};

}  // namespace

// These queries use doc_ unchecked, so a value from find must be tested before it is asked
// anything.
bool RecordValue::is_null() const { return doc_->nodes[index_].kind == Kind::null; }
bool RecordValue::is_boolean() const { return doc_->nodes[index_].kind == Kind::boolean; }
bool RecordValue::is_number() const {
  const Kind k = doc_->nodes[index_].kind;
  return k == Kind::integer || k == Kind::unsignedInteger || k == Kind::real;
}
// The parser reports 5 as unsigned and -5 as signed, so both kinds are integers here; 5.0 is a
// real and is not.
bool RecordValue::is_number_integer() const {
  const Kind k = doc_->nodes[index_].kind;
  return k == Kind::integer || k == Kind::unsignedInteger;
}
bool RecordValue::is_string() const { return doc_->nodes[index_].kind == Kind::text; }
bool RecordValue::is_array() const { return doc_->nodes[index_].kind == Kind::array; }
bool RecordValue::is_object() const { return doc_->nodes[index_].kind == Kind::object; }

bool RecordValue::boolean() const { return doc_->nodes[index_].flag; }

double RecordValue::real() const {
  const auto& n = doc_->nodes[index_];
  switch (n.kind) {
    case Kind::integer: return static_cast<double>(n.integer);
    case Kind::unsignedInteger: return static_cast<double>(n.unsignedInteger);
    default: return n.real;
  }
}

std::int64_t RecordValue::integer() const {
  const auto& n = doc_->nodes[index_];
  switch (n.kind) {
    case Kind::unsignedInteger: return static_cast<std::int64_t>(n.unsignedInteger);
    // Drops the fraction toward zero: 2.9 gives 2.
    case Kind::real: return static_cast<std::int64_t>(n.real);
    default: return n.integer;
  }
}

std::string_view RecordValue::text() const { return doc_->text(doc_->nodes[index_]); }

std::size_t RecordValue::size() const {
  const auto& n = doc_->nodes[index_];
  return n.kind == Kind::array || n.kind == Kind::object ? n.count : (n.kind == Kind::null ? 0 : 1);
}

RecordValue RecordValue::find(std::string_view key) const {
  if (!is_object()) return {};
  RecordValue found;
  // Steps over direct members only, and goes on after a match so that the last of repeated keys
  // wins.
  for (std::uint32_t i = index_ + 1; i < doc_->nodes[index_].end; i = doc_->nodes[i].end)
    if (doc_->key(doc_->nodes[i]) == key) found = RecordValue(doc_, i);
  return found;
}

RecordValue::Iterator& RecordValue::Iterator::operator++() {
  index_ = doc_->nodes[index_].end;
  return *this;
}

RecordValue::Iterator RecordValue::begin() const {
  const auto& n = doc_->nodes[index_];
  // A plain value has no children, so its range is empty, like that of an empty list, where index_
  // + 1 equals end.
  if (n.kind != Kind::array && n.kind != Kind::object) return end();
  return {doc_, index_ + 1};
}

RecordValue::Iterator RecordValue::end() const { return {doc_, doc_->nodes[index_].end}; }

Json RecordValue::toJson() const {
  const auto& n = doc_->nodes[index_];
  switch (n.kind) {
    case Kind::null: return Json();
    case Kind::boolean: return Json(n.flag);
    case Kind::integer: return Json(n.integer);
    case Kind::unsignedInteger: return Json(n.unsignedInteger);
    case Kind::real: return Json(n.real);
    case Kind::text: return Json(std::string(text()));
    case Kind::array: {
      Json out = Json::array();
      for (const RecordValue item : *this) out.push_back(item.toJson());
      return out;
    }
    case Kind::object: {
      // A repeated key keeps its first place and takes the later value, as the reader of whole
      // documents does.
      Json out = Json::object();
      for (std::uint32_t i = index_ + 1; i < n.end; i = doc_->nodes[i].end)
        out[std::string(doc_->key(doc_->nodes[i]))] = RecordValue(doc_, i).toJson();
      return out;
    }
  }
  return Json();
}

RecordArrayOutcome readRecordArray(std::string_view text, std::size_t maxDepth, std::size_t maxValuesPerItem,
                                   const std::function<void(const RecordValue&)>& onItem) {
  RecordArrayHandler handler(maxDepth, maxValuesPerItem, onItem);
  const bool ok = Json::sax_parse(text.begin(), text.end(), &handler);
  RecordArrayOutcome out;
  // The bounds come first because they also make sax_parse return false, but without an error
  // position. Broken syntax is reported as such whatever the root is. Items completed before a
  // stop have already reached onItem.
  if (handler.tooDeep()) {
    out.kind = RecordArrayOutcome::Kind::tooDeep;
  } else if (handler.tooLarge()) {
    out.kind = RecordArrayOutcome::Kind::tooLarge;
  } else if (!ok) {
    out.kind = RecordArrayOutcome::Kind::syntax;
    out.position = handler.errorPosition();
  } else if (!handler.rootIsArray()) {
    out.kind = RecordArrayOutcome::Kind::notAList;
  }
  return out;
}

}  // namespace vadavuv::planning
