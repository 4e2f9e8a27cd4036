#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"

#include <QRgb>
#include <QString>

#include <optional>

namespace vadavuv::ui {

enum class LimitType { moreThan, lessThan };
const EnumTexts<LimitType>& enumTexts(LimitType);

// Text form of an ARGB colour for logs: "Color(0xff2196f3)".
QString colorText(QRgb color);

// One horizontal limit line of a series.
struct GraphLimit {
  QString id{};
  double value = 0.0;
  QRgb color = 0xFF000000;
  LimitType type = LimitType::moreThan;

  static GraphLimit fromMap(const Json& map);
  Json toMap() const;
  QString toJson() const;

  // The id always stays.
  GraphLimit copyWith(std::optional<double> newValue = std::nullopt, std::optional<QRgb> newColor = std::nullopt,
                      std::optional<LimitType> newType = std::nullopt) const;

  bool operator==(const GraphLimit& other) const = default;
  std::size_t hash() const;
  QString toString() const;
};

}  // namespace vadavuv::ui
