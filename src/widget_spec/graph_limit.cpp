/*
 * Converts one limit line between JSON and the GraphLimit struct, and gives it hashing and log
 * text. fromMap reads through the shared json field readers, so an absent or null key takes the
 * default given there, while a key of the wrong type throws. toMap writes the same four keys back,
 * and toJson dumps that map.
 */
#include "widget_spec/graph_limit.h"

#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

namespace vadavuv::ui {

const EnumTexts<LimitType>& enumTexts(LimitType) {
  static const EnumTexts<LimitType> texts{"LimitType",
                                          {{LimitType::moreThan, "moreThan"}, {LimitType::lessThan, "lessThan"}}};
  return texts;
}

// Pads to eight hex digits so the alpha byte stays visible: 0x00000001 gives "Color(0x00000001)".
QString colorText(QRgb color) {
  return QStringLiteral("Color(0x%1)").arg(static_cast<uint>(color), 8, 16, QLatin1Char('0'));
}

GraphLimit GraphLimit::fromMap(const Json& map) {
  json::requireObject(map, "limit");
  GraphLimit l;
  l.value = json::real(map, "value", 0.0);
  l.color = json::color(map, "color", 0xFF000000);
  l.type = readEnum(map, "type", LimitType::moreThan);
  l.id = json::text(map, "id");
  return l;
}

Json GraphLimit::toMap() const {
  Json out = Json::object();
  out["value"] = value;
  // Written unsigned, so opaque black goes out as 4278190080 and not as a negative number.
  out["color"] = static_cast<std::uint32_t>(color);
  out["type"] = enumJson(type);
  out["id"] = json::str(id);
  return out;
}

QString GraphLimit::toJson() const { return QString::fromStdString(toMap().dump()); }

GraphLimit GraphLimit::copyWith(std::optional<double> newValue, std::optional<QRgb> newColor,
                                std::optional<LimitType> newType) const {
  GraphLimit l = *this;
  if (newValue) l.value = *newValue;
  if (newColor) l.color = *newColor;
  if (newType) l.type = *newType;
  return l;
}

// Mixes the same four fields that the defaulted operator== compares, so equal limits hash alike; a
// new field belongs here too.
std::size_t GraphLimit::hash() const {
  std::size_t h = hashOf(id);
  hashMix(h, std::hash<double>{}(value));
  hashMix(h, color);
  hashMix(h, static_cast<std::size_t>(type));
  return h;
}

QString GraphLimit::toString() const {
  return QStringLiteral("GraphLimit(value: %1, color: %2, type: %3)")
      .arg(jsonValueText(Json(value)), colorText(color), enumText(type));
}

}  // namespace vadavuv::ui
