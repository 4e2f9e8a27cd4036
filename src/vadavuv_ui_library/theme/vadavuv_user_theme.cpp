/*
 * Converts a theme to and from JSON, compares and hashes it, and looks up metric colours. Reading
 * checks the type of each known key and stops at the first wrong one, giving a message instead of
 * a half-filled theme. `toMap` writes the same keys that `fromMap` reads, so a key added to one
 * belongs in the other, and a new field also in `operator==` and `hash`.
 */
#include "vadavuv_ui_library/theme/vadavuv_user_theme.h"

#include <QHash>

#include <functional>

namespace vadavuv::ui {
namespace {

// Thrown by the reading helpers and turned into a `Failure` inside `fromMap`, so it does not reach
// callers.
struct ReadError {
  QString message;
};

// `contains` is tested first because indexing a const JSON object needs a key that exists.
bool absent(const Json& map, const char* key) {
  return !map.contains(key) || map[key].is_null();
}

QString readText(const Json& map, const char* key, const QString& fallback) {
  if (absent(map, key)) return fallback;
  if (!map[key].is_string()) throw ReadError{QStringLiteral("\"%1\" is not a text").arg(key)};
  return QString::fromStdString(map[key].get<std::string>());
}

std::size_t qHashText(const QString& s) { return qHash(s); }

}  // namespace

Result<VadavuvTheme, QString> VadavuvTheme::fromMap(const Json& map) {
  if (!map.is_object()) return Failure{QStringLiteral("theme is not an object")};
  try {
    VadavuvTheme t;
    t.id = readText(map, "id", QString());
    t.name = readText(map, "name", QString());
    if (!absent(map, "metricColors")) {
      const Json& colors = map["metricColors"];
      if (!colors.is_object()) throw ReadError{QStringLiteral("\"metricColors\" is not a map")};
      for (const auto& [key, value] : colors.items()) {
        if (!value.is_number_integer()) {
          throw ReadError{QStringLiteral("colour of \"%1\" is not an integer")
                              .arg(QString::fromStdString(key))};
        }
        // Keeps the low 32 bits, so signed and unsigned spellings of a colour agree: -65536 and
        // 4294901760 both become 0xFFFF0000, opaque red. `toMap` writes the unsigned form.
        const auto argb = QRgb(quint64(value.get<std::int64_t>()) & 0xFFFFFFFFu);
        t.metricColors.emplace_back(QString::fromStdString(key), argb);
      }
    }
    if (!absent(map, "isActive")) {
      if (!map["isActive"].is_boolean()) throw ReadError{QStringLiteral("\"isActive\" is not a truth value")};
      t.isActive = map["isActive"].get<bool>();
    }
    // Without the key the optional stays unset, which is distinct from an empty text. `toMap`
    // writes null for that case, and null counts as absent here, so the state survives a round
    // trip.
    if (!absent(map, "premadeThemeType")) t.premadeThemeType = readText(map, "premadeThemeType", {});
    t.dateFormat = readText(map, "dateFormat", QString::fromLatin1(kDefaultDatePattern));
    return Success{std::move(t)};
  } catch (const ReadError& e) {
    return Failure{e.message};
  }
}

Json VadavuvTheme::toMap() const {
  Json colors = Json::object();
  for (const auto& [key, argb] : metricColors) colors[key.toStdString()] = std::int64_t(argb);
  Json map = Json::object();
  map["id"] = id.toStdString();
  map["name"] = name.toStdString();
  map["metricColors"] = std::move(colors);
  map["isActive"] = isActive;
  map["premadeThemeType"] = premadeThemeType ? Json(premadeThemeType->toStdString()) : Json(nullptr);
  map["dateFormat"] = dateFormat.toStdString();
  return map;
}

std::string VadavuvTheme::toJson() const { return toMap().dump(); }

VadavuvTheme VadavuvTheme::copyWith(std::optional<QString> newDateFormat) const {
  VadavuvTheme t = *this;
  if (newDateFormat) t.dateFormat = *newDateFormat;
  return t;
}

std::optional<QColor> VadavuvTheme::getColorForMetric(const QString& metricName) const {
  for (const auto& [key, argb] : metricColors) {
    if (key == metricName) return QColor::fromRgba(argb);
  }
  // A separate pass, so that an exact key late in the list still beats a suffix early in it. With
  // only the key "Steps", the name "Daily Steps" gets its colour; the comparison is
  // case-sensitive. An empty key is a suffix of every name and would match whatever reaches it.
  for (const auto& [key, argb] : metricColors) {
    if (metricName.endsWith(key)) return QColor::fromRgba(argb);
  }
  return std::nullopt;
}

bool VadavuvTheme::operator==(const VadavuvTheme& other) const {
  if (id != other.id || name != other.name || isActive != other.isActive ||
      premadeThemeType != other.premadeThemeType || dateFormat != other.dateFormat ||
      metricColors.size() != other.metricColors.size()) {
    return false;
  }
  // The sizes are equal by now, so with no key repeated, finding each entry of this theme in the
  // other is enough; the reverse check is not needed.
  for (const auto& [key, argb] : metricColors) {
    bool found = false;
    for (const auto& [otherKey, otherArgb] : other.metricColors) {
      if (otherKey == key) {
        found = otherArgb == argb;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// Colour entries are combined with XOR, which ignores their order, because `operator==` ignores it
// too. An unset `premadeThemeType` contributes 0.
std::size_t VadavuvTheme::hash() const {
  std::size_t colors = 0;
  for (const auto& [key, argb] : metricColors) colors ^= qHashText(key) ^ std::hash<quint32>{}(argb);
  return qHashText(id) ^ qHashText(name) ^ colors ^ std::hash<bool>{}(isActive) ^
         (premadeThemeType ? qHashText(*premadeThemeType) : 0) ^ qHashText(dateFormat);
}

QString VadavuvTheme::toString() const {
  return QStringLiteral(
             "VadavuvTheme(id: %1, name: %2, metricColors: %3 entries, isActive: %4, "
             "premadeThemeType: %5, dateFormat: %6)")
      .arg(id, name)
      .arg(metricColors.size())
      .arg(isActive ? "true" : "false", premadeThemeType.value_or(QStringLiteral("null")),
           dateFormat);
}

}  // namespace vadavuv::ui
