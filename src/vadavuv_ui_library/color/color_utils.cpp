/*
 * Maps sport, metric and variable names to colours, and sports to icons, and converts colours to
 * and from text. Sports share one table of families, so colour and icon come from the same match;
 * metrics match on a word of their dotted key and training variables on the exact name. Each
 * lookup has a fixed fallback. Other text can get a colour from a hash, so equal text gives an
 * equal colour.
 */
#include "vadavuv_ui_library/color/color_utils.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace vadavuv::ui {
namespace {

struct SportFamily {
  std::initializer_list<const char*> names;
  // Written as 0xAARRGGBB, the layout QColor::fromRgba reads.
  quint32 color;
  LucideIcon icon;
};

const std::array<SportFamily, 8>& sportFamilies() {
  static const std::array<SportFamily, 8> families = {{
      {{"running", "run", "trail_running", "track_running"}, 0xFF1E88E5, LucideIcon::footprints},
      {{"cycling", "bike", "biking", "mountain_biking", "indoor_cycling"}, 0xFF43A047,
       LucideIcon::bike},
      {{"swimming", "swim", "open_water_swimming"}, 0xFF00ACC1, LucideIcon::waves},
      {{"walking", "walk", "hiking"}, 0xFFFB8C00, LucideIcon::mountain},
      {{"strength", "weight", "gym", "functional_fitness"}, 0xFFE53935, LucideIcon::dumbbell},
      {{"yoga", "pilates"}, 0xFFD81B60, LucideIcon::flower},
      // Skiing and climbing share the walking glyph.
      {{"skiing", "ski", "cross_country_skiing"}, 0xFF8E24AA, LucideIcon::mountain},
      {{"climbing", "climb"}, 0xFF6D4C41, LucideIcon::mountain},
  }};
  return families;
}

// The whole name must match, ignoring case: "Trail_Running" is found, "trail running" is not. The
// result points into the static table, so it stays valid.
const SportFamily* familyOf(const QString& sportName) {
  const QString lower = sportName.toLower();
  for (const SportFamily& family : sportFamilies()) {
    for (const char* name : family.names) {
      if (lower == QLatin1String(name)) return &family;
    }
  }
  return nullptr;
}

// The domain word of a metric key: the first part of a one- or two-part name, else the second.
QString domainWordOfMetric(const QString& metricName) {
  // Both "sleep.score" and "user.sleep.score" give "sleep". Splitting an empty key still yields
  // one empty part, so first() has something to return.
  const QStringList parts = metricName.split('.');
  return parts.size() <= 2 ? parts.first() : parts.at(1);
}

std::optional<quint32> parseHexDigits(QStringView digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  quint32 value = 0;
  for (QChar ch : digits) {
    int d;
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = (value << 4) | quint32(d);
  }
  // Six digits carry no alpha, so the colour is made opaque: "1E88E5" becomes 0xFF1E88E5.
  if (digits.size() == 6) value |= 0xFF000000u;
  return value;
}

// FNV-1a over the UTF-8 text: stable across runs and platforms.
quint32 stableHash(const QString& text) {
  quint32 h = 2166136261u;
  for (char c : text.toUtf8()) {
    // The cast matters because char is signed on some platforms, and sign extension would change
    // the hash there.
    h ^= quint8(c);
    h *= 16777619u;
  }
  return h;
}

}  // namespace

QColor getSportColor(const QString& sportName) {
  const SportFamily* family = familyOf(sportName);
  return QColor::fromRgba(family ? family->color : 0xFF757575u);
}

LucideIcon getSportIcon(const QString& sportName) {
  const SportFamily* family = familyOf(sportName);
  return family ? family->icon : LucideIcon::activity;
}

QColor getColorForVariable(const QString& metricName, Brightness brightness) {
  struct Rule {
    const char* word;
    quint32 light;
    quint32 dark;
  };
  static const Rule rules[] = {
      {"sleep", 0xFF0097A7, 0xFF18FFFF},         {"training", 0xFFE53935, 0xFFEF9A9A},
      {"activity", 0xFFF57C00, 0xFFFFFF00},      {"stress", 0xFF388E3C, 0xFF69F0AE},
      {"sensing", 0xFF7B1FA2, 0xFFE040FB},       {"continuous_hr", 0xFFFB8C00, 0xFFFFAB40},
  };
  const bool dark = brightness == Brightness::dark;
  const QString word = domainWordOfMetric(metricName);
  for (const Rule& rule : rules) {
    // The word only has to contain the rule's text, and the first rule in table order wins:
    // "sleep_stress" takes the sleep colour.
    if (word.contains(QLatin1String(rule.word))) return QColor::fromRgba(dark ? rule.dark : rule.light);
  }
  return QColor::fromRgba(dark ? 0xFFFFFFFFu : 0xFF000000u);
}

QColor getTrainingVariableColor(const QString& variableName) {
  static const std::pair<const char*, quint32> colors[] = {
      {"hr", 0xFFD32F2F},       {"speed", 0xFF1976D2},    {"pace", 0xFF7B1FA2},
      {"power", 0xFFE91E63},    {"cadence", 0xFF1565C0},  {"distance", 0xFF8E24AA},
      {"altitude", 0xFF455A64},
  };
  for (const auto& [name, color] : colors) {
    if (variableName == QLatin1String(name)) return QColor::fromRgba(color);
  }
  return QColor::fromRgba(0xFF616161u);
}

QColor generateSeededColor(const QString& text) {
  const quint32 h = stableHash(text) & 0x7FFFFFFFu;  // absolute value of a signed hash
  const double hue = double(h % 360);
  // Saturation stays within 0.70 to 0.89 and lightness within 0.50 to 0.64. A hash of 725 gives
  // hue 5, saturation 0.75 and lightness 0.55.
  const double saturation = 0.70 + double(h % 20) / 100.0;
  const double lightness = 0.50 + double(h % 15) / 100.0;
  return QColor::fromHslF(float(hue / 360.0), float(saturation), float(lightness), 1.0f).toRgb();
}

// Values with the same string form share a colour, so the number 5 and the text "5" match.
QColor generateSeededColor(const QVariant& value) { return generateSeededColor(value.toString()); }

std::optional<QColor> parseColor(const QString& input) {
  if (input.isEmpty()) return std::nullopt;
  const QString text = input.trimmed();
  std::optional<quint32> value;
  if (text.startsWith('#')) {
    value = parseHexDigits(QStringView(text).mid(1));
  } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    value = parseHexDigits(QStringView(text).mid(2));
  } else if (text.size() == 6 || text.size() == 8) {
    // Tested before the decimal form, so "123456" is read as hex digits, while "1234567" is read
    // as a decimal number.
    value = parseHexDigits(text);
  } else {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    // Keeps the low 32 bits, so a negative number works as a signed ARGB value: -1 becomes
    // 0xFFFFFFFF, opaque white.
    value = quint32(quint64(n) & 0xFFFFFFFFu);
  }
  if (!value) return std::nullopt;
  return QColor::fromRgba(*value);
}

QString colorToHex(const QColor& color) {
  // Each channel is padded to two digits, so 5 is written as "05". Alpha is dropped, so a
  // translucent colour comes back opaque from parseColor.
  return QStringLiteral("#%1%2%3")
      .arg(color.red(), 2, 16, QChar('0'))
      .arg(color.green(), 2, 16, QChar('0'))
      .arg(color.blue(), 2, 16, QChar('0'));
}

}  // namespace vadavuv::ui
