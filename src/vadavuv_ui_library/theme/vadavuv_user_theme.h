#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "utils/result.h"
#include "utils/json.h"

namespace vadavuv::ui {

inline constexpr const char* kDefaultDatePattern = "yyyy-MM-dd";

// A user theme: metric colours and the date pattern every screen writes dates with.
struct VadavuvTheme {
  QString id;
  QString name;
  // Metric name -> ARGB colour, in insertion order.
  std::vector<std::pair<QString, QRgb>> metricColors;
  bool isActive = false;
  std::optional<QString> premadeThemeType;
  QString dateFormat = QString::fromLatin1(kDefaultDatePattern);

  // Missing or null keys take their defaults; a present key of another type fails the read.
  static Result<VadavuvTheme, QString> fromMap(const Json& map);
  Json toMap() const;
  std::string toJson() const;
  VadavuvTheme copyWith(std::optional<QString> newDateFormat) const;

  // Exact key first, else the first key (in map order) the name ends with.
  std::optional<QColor> getColorForMetric(const QString& metricName) const;

  // Colour maps compare as sets of entries, order aside.
  bool operator==(const VadavuvTheme& other) const;
  std::size_t hash() const;
  QString toString() const;
};

}  // namespace vadavuv::ui
