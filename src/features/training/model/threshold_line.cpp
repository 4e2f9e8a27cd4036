/*
 * Serialises a threshold line and supplies the fixed choices for making one: dash patterns, label
 * presets for a variable and colour swatches. The choices depend on nothing but the arguments.
 */
#include "features/training/model/threshold_line.h"

namespace vadavuv::training {

Json ThresholdLine::toMap() const {
  Json map = Json::object();
  map["id"] = id.toStdString();
  map["label"] = label.toStdString();
  map["value"] = value;
  // rgba() packs the colour as 0xAARRGGBB, so opaque red-channel values exceed a signed 32-bit
  // int; the unsigned type keeps the number positive.
  map["color"] = static_cast<std::uint32_t>(color.rgba());
  map["variable"] = variable.toStdString();
  map["isAlertEnabled"] = isAlertEnabled;
  // Stored by position in the enum: solid 0, dashed 1, dotted 2. Reordering LineStyle would change
  // the meaning of maps already written.
  map["lineStyle"] = static_cast<int>(lineStyle);
  return map;
}

QVector<qreal> dashArray(LineStyle style) {
  switch (style) {
    case LineStyle::dashed: return {5, 5};
    case LineStyle::dotted: return {2, 2};
    case LineStyle::solid: break;
  }
  // Reached for solid, where an empty pattern stands for an unbroken line.
  return {};
}

// The match is exact and case-sensitive, so "HR" gets no presets. A preset carries only texts, no
// value.
std::vector<ThresholdLinePreset> thresholdLinePresets(const QString& variable) {
  if (variable == QLatin1String("hr"))
    return {{QStringLiteral("LT HR"), QStringLiteral("Lactate threshold heart rate")},
            {QStringLiteral("Max HR"), QStringLiteral("Maximum heart rate")},
            {QStringLiteral("Aerobic HR"), QStringLiteral("Aerobic threshold")},
            {QStringLiteral("Recovery HR"), QStringLiteral("Recovery zone upper limit")}};
  if (variable == QLatin1String("power"))
    return {{QStringLiteral("FTP"), QStringLiteral("Functional threshold power")},
            {QStringLiteral("MAP"), QStringLiteral("Maximal aerobic power")},
            {QStringLiteral("Sweet Spot"), QStringLiteral("88-94% FTP zone")}};
  if (variable == QLatin1String("pace"))
    return {{QStringLiteral("Threshold"), QStringLiteral("Threshold pace")},
            {QStringLiteral("Goal Pace"), QStringLiteral("Target race pace")},
            {QStringLiteral("Easy Pace"), QStringLiteral("Easy run pace upper limit")}};
  if (variable == QLatin1String("speed"))
    return {{QStringLiteral("Target Speed"), QStringLiteral("Target speed")},
            {QStringLiteral("Max Speed"), QStringLiteral("Maximum speed")}};
  return {};
}

const std::vector<QColor>& thresholdLineColors() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. fromRgba is used because it keeps the alpha byte, here FF.
  static const std::vector<QColor> colors = {QColor::fromRgba(0xFFEF4444), QColor::fromRgba(0xFFF97316),
                                             QColor::fromRgba(0xFFEAB308), QColor::fromRgba(0xFF22C55E),
                                             QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFF8B5CF6),
                                             QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF06B6D4)};
  return colors;
}

}  // namespace vadavuv::training
