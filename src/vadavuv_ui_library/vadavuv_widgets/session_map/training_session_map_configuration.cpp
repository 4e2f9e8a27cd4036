#include "vadavuv_ui_library/vadavuv_widgets/session_map/training_session_map_configuration.h"

#include <QStringList>

#include <functional>

namespace vadavuv::ui {

TrainingSessionMapConfiguration TrainingSessionMapConfiguration::copyWith(std::optional<bool> tags,
                                                                          std::optional<bool> types) const {
  TrainingSessionMapConfiguration c = *this;
  if (tags) c.useTagsColors = *tags;
  if (types) c.useSessionTypeColors = *types;
  return c;
}

Json TrainingSessionMapConfiguration::toMap() const {
  Json m = Json::object();
  m["useTagsColors"] = useTagsColors;
  m["useSessionTypeColors"] = useSessionTypeColors;
  m["useDBScan"] = useDBScan;
  m["dbscanEpsilonInMeters"] = dbscanEpsilonInMeters;
  m["dbscanMinPoints"] = dbscanMinPoints;
  m["useRouteSimilarity"] = useRouteSimilarity;
  m["routeStrokeWidth"] = routeStrokeWidth;
  m["maxItems"] = maxItems ? Json(*maxItems) : Json(nullptr);
  return m;
}

QString TrainingSessionMapConfiguration::toString() const {
  auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
  auto r = [](double v) {
    QString s = QString::number(v, 'g', 17);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'))) s += QStringLiteral(".0");
    return s;
  };
  const QStringList parts{
      QStringLiteral("useTagsColors: ") + b(useTagsColors),
      QStringLiteral("useSessionTypeColors: ") + b(useSessionTypeColors),
      QStringLiteral("useDBScan: ") + b(useDBScan),
      QStringLiteral("dbscanEpsilonInMeters: ") + r(dbscanEpsilonInMeters),
      QStringLiteral("dbscanMinPoints: ") + QString::number(dbscanMinPoints),
      QStringLiteral("useRouteSimilarity: ") + b(useRouteSimilarity),
      QStringLiteral("routeStrokeWidth: ") + r(routeStrokeWidth),
      QStringLiteral("maxItems: ") + (maxItems ? QString::number(*maxItems) : QStringLiteral("null")),
  };
  return QStringLiteral("TrainingSessionMapConfiguration(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

std::size_t TrainingSessionMapConfiguration::hash() const {
  std::size_t h = 0;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<bool>{}(useTagsColors));
  mix(std::hash<bool>{}(useSessionTypeColors));
  mix(std::hash<bool>{}(useDBScan));
  mix(std::hash<double>{}(dbscanEpsilonInMeters));
  mix(std::hash<qint64>{}(dbscanMinPoints));
  mix(std::hash<bool>{}(useRouteSimilarity));
  mix(std::hash<double>{}(routeStrokeWidth));
  mix(maxItems ? std::hash<qint64>{}(*maxItems) : 0x51ULL);
  return h;
}

}  // namespace vadavuv::ui
