#pragma once

// A text of any area: the area's table and the row in it. Each area's enum (l10n/texts/*_texts.h)
// turns into one, so code that holds texts of several areas (a table of names, a list of forms to
// read back) holds TextKeys.
#include <QString>

#include <cstddef>

namespace vadavuv::l10n {

struct TextRow {
  const char* key;
  const char* english;
  const char* finnish;
  // What the translator should know of the text; empty when the words say it all.
  const char* note;
};

struct TextTable {
  const char* area;
  const TextRow* rows;
  std::size_t size;
};

// Specialised by each area's header with the area's table.
template <class Area>
struct TextTableOf {};

template <class Area>
concept TextArea = requires { TextTableOf<Area>::table; };

class TextKey {
 public:
  constexpr TextKey() = default;
  template <TextArea Area>
  constexpr TextKey(Area key)  // NOLINT(google-explicit-constructor): every area's key is a text
      : table_(TextTableOf<Area>::table), index_(static_cast<std::size_t>(key)) {}
  constexpr TextKey(const TextTable* table, std::size_t index) : table_(table), index_(index) {}

  constexpr const TextTable* table() const { return table_; }
  constexpr std::size_t index() const { return index_; }
  // Null for a key made by default or past its table.
  constexpr const TextRow* row() const {
    return table_ && index_ < table_->size ? &table_->rows[index_] : nullptr;
  }

  friend constexpr bool operator==(const TextKey&, const TextKey&) = default;

 private:
  const TextTable* table_ = nullptr;
  std::size_t index_ = 0;
};

// The text of `key`, of any area, in the localisation in effect; English before the application
// chose its locale.
QString uiText(TextKey key);

}  // namespace vadavuv::l10n
