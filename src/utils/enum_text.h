#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vadavuv {

// The name part of an enum text: the text after its last ".", or the whole text.
QString enumNamePart(const QString& text);

// Index of the first full text that `value` equals, or whose name part equals the name part of
// `value`; -1 when there is none or `value` is empty. Case-sensitive.
int matchEnumText(const QString& value, const QStringList& fullTexts);

// Reads an enum value stored as "Type.name" (or the bare name, or any prefix before the last
// "."): `values` in order, `toText` gives each value's full text.
template <class E, class ToText>
std::optional<E> attemptToParseEnum(const QString& value, const std::vector<E>& values, ToText&& toText,
                                    std::type_identity_t<std::optional<E>> defaultValue = std::nullopt) {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(values.size()));
  for (const E& v : values) texts << toText(v);
  const int index = matchEnumText(value, texts);
  if (index < 0) return defaultValue;
  return values[static_cast<std::size_t>(index)];
}

// The "Type.name" texts of one enum class, declared once next to the enum:
//   inline const EnumTexts<DomainType> kDomainTypeTexts{"DomainType", {{DomainType::sleep, "sleep"}, ...}};
template <class E>
class EnumTexts {
 public:
  EnumTexts(const char* typeName, std::initializer_list<std::pair<E, const char*>> names)
      : typeName_(QString::fromLatin1(typeName)) {
    for (const auto& [value, name] : names) entries_.push_back({value, QString::fromLatin1(name)});
  }

  // "Type.name".
  QString toString(E value) const { return typeName_ + QLatin1Char('.') + name(value); }
  // The bare value name.
  QString name(E value) const {
    for (const auto& e : entries_)
      if (e.first == value) return e.second;
    return {};
  }
  std::optional<E> parse(const QString& text, std::optional<E> defaultValue = std::nullopt) const {
    return attemptToParseEnum(text, values(), [this](E v) { return toString(v); }, defaultValue);
  }
  std::vector<E> values() const {
    std::vector<E> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
  }
  const QString& typeName() const { return typeName_; }

 private:
  QString typeName_;
  std::vector<std::pair<E, QString>> entries_;
};

}  // namespace vadavuv
