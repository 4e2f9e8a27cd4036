/*
 * Writes the clock graph's configuration and data records as JSON maps and as short texts, and
 * answers a few questions about them. The maps share three small helpers, so enum names, strings
 * and times are written in one way throughout. Colours go out as plain numbers. The records are
 * only read here, and colour and label can be had from mixed data without knowing its kind.
 */
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"

namespace vadavuv::ui {
namespace {

template <class E>
std::string nameOf(E value) {
  return enumTexts(value).name(value).toStdString();
}

// toStdString encodes as UTF-8, so labels outside ASCII keep their characters.
Json text(const QString& s) { return Json(s.toStdString()); }
Json date(const QDateTime& t) { return text(clockGraphDateText(t)); }

}  // namespace

// The time is converted to local time and its zone is then lost from the text. A reader has to
// assume the same zone, and in the hour repeated when clocks go back two instants can give equal
// texts.
QString clockGraphDateText(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Unset options are written as null instead of being left out, so the map has the same keys for
// every configuration.
Json ClockGraphConfiguration::toMap() const {
  Json f = Json::array();
  for (const auto& filter : filters) f.push_back(filter.toMap());
  return Json{{"id", text(id)},
              {"clockFormat", nameOf(clockFormat)},
              {"filters", f},
              {"showNumbers", showNumbers},
              {"showTicks", showTicks},
              {"showLabels", showLabels},
              {"viewMode", viewMode ? Json(nameOf(*viewMode)) : Json(nullptr)},
              {"customColors", nullptr},
              {"displayMode", nameOf(displayMode)},
              {"selectedIntegration", selectedIntegration ? text(*selectedIntegration) : Json(nullptr)},
              {"showAverages", showAverages}};
}

QString ClockGraphConfiguration::toJson() const { return QString::fromStdString(toMap().dump()); }

QString ClockGraphConfiguration::toString() const {
  QStringList f;
  for (const auto& filter : filters) f << filter.toString();
  // One arg call with all four texts replaces the markers in a single pass, so a "%2" inside the
  // id or a filter stays as it is.
  return QStringLiteral("ClockGraphConfiguration(id: %1, clockFormat: %2, filters: [%3], displayMode: %4)")
      .arg(id, QString::fromStdString(nameOf(clockFormat)), f.join(QStringLiteral(", ")),
           QString::fromStdString(nameOf(displayMode)));
}

bool ClockGraphConfiguration::operator==(const ClockGraphConfiguration& o) const {
  // Equal sizes have to be settled first, as the loop below indexes both lists by the same i. The
  // order of filters counts: the same filters in another order make the configurations unequal.
  if (filters.size() != o.filters.size()) return false;
  for (std::size_t i = 0; i < filters.size(); ++i) {
    if (filters[i].toString() != o.filters[i].toString()) return false;
  }
  return id == o.id && clockFormat == o.clockFormat && viewMode == o.viewMode && displayMode == o.displayMode &&
         selectedIntegration == o.selectedIntegration && showAverages == o.showAverages;
}

// The "type" entry tells the kinds apart in a mixed list. The other graph records write one too,
// each with its own word.
Json ClockGraphPoint::toMap() const {
  return Json{{"type", "point"}, {"time", date(time)}, {"color", color}, {"label", text(label)}};
}
QString ClockGraphPoint::toString() const {
  return QStringLiteral("ClockGraphPoint(time: %1, label: %2)").arg(clockGraphDateText(time), label);
}

Json ClockGraphRange::toMap() const {
  return Json{{"type", "range"},
              {"time", date(time)},
              {"endTime", date(endTime)},
              {"wrapsAround", wrapsAround},
              {"intensity", intensity ? Json(*intensity) : Json(nullptr)},
              {"color", color},
              {"label", text(label)}};
}
QString ClockGraphRange::toString() const {
  return QStringLiteral("ClockGraphRange(start: %1, end: %2, label: %3, wrapsAround: %4)")
      .arg(clockGraphDateText(time), clockGraphDateText(endTime), label,
           wrapsAround ? QStringLiteral("true") : QStringLiteral("false"));
}

Json ClockGraphCluster::toMap() const {
  return Json{{"type", "cluster"},     {"time", date(time)},   {"minTime", date(minTime)},
              {"maxTime", date(maxTime)}, {"intensity", intensity}, {"count", count},
              {"variable", text(variable)}, {"color", color},   {"label", text(label)}};
}
QString ClockGraphCluster::toString() const {
  // The three dates go in together and the variable last, so no later arg call can mistake a
  // marker inside the variable for its own.
  return QStringLiteral("ClockGraphCluster(avg: %1, min: %2, max: %3, intensity: %4, count: %5, variable: %6)")
      .arg(clockGraphDateText(time), clockGraphDateText(minTime), clockGraphDateText(maxTime))
      .arg(intensity)
      .arg(count)
      .arg(variable);
}

Json KDESample::toMap() const { return Json{{"time", date(time)}, {"density", density}}; }
QString KDESample::toString() const {
  return QStringLiteral("KDESample(time: %1, density: %2)").arg(clockGraphDateText(time)).arg(density);
}

Json ClockGraphKDECurve::toMap() const {
  Json s = Json::array();
  // Samples are nested in order as bare time and density pairs, without a "type" of their own,
  // since they appear only inside a curve.
  for (const auto& sample : samples) s.push_back(sample.toMap());
  return Json{{"type", "kde"},       {"variable", text(variable)}, {"samples", s},
              {"maxDensity", maxDensity}, {"color", color},           {"label", text(label)}};
}
QString ClockGraphKDECurve::toString() const {
  return QStringLiteral("ClockGraphKDECurve(variable: %1, samples: %2, maxDensity: %3)")
      .arg(variable)
      .arg(samples.size())
      .arg(maxDensity);
}

Json ClockGraphAverageIndicator::toMap() const {
  return Json{{"type", "average"}, {"time", date(time)}, {"variable", text(variable)}, {"color", color},
              {"label", text(label)}};
}
QString ClockGraphAverageIndicator::toString() const {
  return QStringLiteral("ClockGraphAverageIndicator(time: %1, variable: %2, label: %3)")
      .arg(clockGraphDateText(time), variable, label);
}

Json ClockGraphLegendItem::toMap() const {
  return Json{{"variable", text(variable)}, {"color", color}, {"averageTime", text(averageTime)}};
}
QString ClockGraphLegendItem::toString() const {
  return QStringLiteral("LegendItem(variable: %1, color: %2, averageTime: %3)").arg(variable).arg(color).arg(averageTime);
}

// The generic lambda has to compile for each alternative of the variant, so a kind added to
// ClockGraphData needs a `color` and a `label` member.
quint32 clockGraphColor(const ClockGraphData& item) {
  return std::visit([](const auto& d) { return d.color; }, item);
}
const QString& clockGraphLabel(const ClockGraphData& item) {
  // The written return type matters: without it the lambda would return a copy, and this function
  // a reference to a dead temporary. The reference lives as long as `item` is neither changed nor
  // destroyed.
  return std::visit([](const auto& d) -> const QString& { return d.label; }, item);
}

QStringList getRequiredVariablesForViewMode(std::optional<ClockGraphViewMode> viewMode) {
  if (!viewMode) return {};
  switch (*viewMode) {
    case ClockGraphViewMode::sleepStartTime:
      return {QStringLiteral("sleep.start_time")};
    case ClockGraphViewMode::sleepEndTime:
      return {QStringLiteral("sleep.end_time")};
    case ClockGraphViewMode::sleepStartAndEnd:
      return {QStringLiteral("sleep.start_time"), QStringLiteral("sleep.end_time")};
    // Modes not named above need all three metrics. A mode added to the enum also lands here
    // without a compiler warning.
    default:
      return {QStringLiteral("sleep.start_time"), QStringLiteral("sleep.end_time"), QStringLiteral("sleep.sleep_phase")};
  }
}

}  // namespace vadavuv::ui
