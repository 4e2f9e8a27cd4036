/*
 * Turns a widget's calendar presentation into the flat settings a calendar is drawn from, and
 * gives those settings their map, copy, hash and text forms. Both fromSpec functions ask the spec
 * for the one presentation type they understand and return default settings when it holds another.
 * A caller therefore cannot tell such a mismatch from a presentation that happens to hold the
 * defaults.
 */
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

namespace vadavuv::ui {
namespace {

const char* boolWord(bool b) { return b ? "true" : "false"; }

}  // namespace

BasicCalendarConfiguration BasicCalendarConfiguration::fromSpec(const VadavuvWidgetSpecV2& spec) {
  const auto* p = spec.presentation.as<BasicCalendarPresentation>();
  if (!p) return {};
  // The values are matched to the struct's fields by position. Several neighbours are bool, so
  // reordering the fields in the header without changing this list would still compile and swap
  // their meaning.
  return {p->selectedMetrics, p->showPlannedSessions, p->showCompletedSessions, p->viewMode,
          p->startOnMonday,   p->showWeekDayLabels,   p->calendarType};
}

Json BasicCalendarConfiguration::toMap() const {
  Json out = Json::object();
  out["selectedMetrics"] = json::maps(selectedMetrics);
  out["showPlannedSessions"] = showPlannedSessions;
  out["showCompletedSessions"] = showCompletedSessions;
  out["viewMode"] = enumJson(viewMode);
  out["startOnMonday"] = startOnMonday;
  out["showWeekDayLabels"] = showWeekDayLabels;
  out["calendarType"] = enumJson(calendarType);
  return out;
}

// Unset changes keep the current value. A set but empty selectedMetrics clears the list, which
// differs from leaving it unset. showWeekDayLabels and calendarType have no entry in Changes and
// carry over.
BasicCalendarConfiguration BasicCalendarConfiguration::copyWith(const Changes& c) const {
  BasicCalendarConfiguration b = *this;
  if (c.selectedMetrics) b.selectedMetrics = *c.selectedMetrics;
  if (c.showPlannedSessions) b.showPlannedSessions = *c.showPlannedSessions;
  if (c.showCompletedSessions) b.showCompletedSessions = *c.showCompletedSessions;
  if (c.viewMode) b.viewMode = *c.viewMode;
  if (c.startOnMonday) b.startOnMonday = *c.startOnMonday;
  return b;
}

std::size_t BasicCalendarConfiguration::hash() const {
  std::size_t h = selectedMetrics.size();
  // Metrics are mixed in list order, in line with the defaulted ==, for which the same metrics in
  // another order are a different value.
  for (const VadavuvVariable& v : selectedMetrics) hashMix(h, v.hash());
  for (bool f : {showPlannedSessions, showCompletedSessions, startOnMonday, showWeekDayLabels}) hashMix(h, f ? 1 : 2);
  hashMix(h, static_cast<std::size_t>(viewMode));
  hashMix(h, static_cast<std::size_t>(calendarType));
  return h;
}

QString BasicCalendarConfiguration::toString() const {
  // Only the number of metrics is printed, so configurations with different metrics can give the
  // same text.
  return QStringLiteral("BasicCalendarConfiguration(selectedMetrics: %1, showPlannedSessions: %2, "
                        "showCompletedSessions: %3, viewMode: %4, startOnMonday: %5, showWeekDayLabels: %6, "
                        "calendarType: %7)")
      .arg(QString::number(selectedMetrics.size()), QLatin1String(boolWord(showPlannedSessions)),
           QLatin1String(boolWord(showCompletedSessions)), enumText(viewMode), QLatin1String(boolWord(startOnMonday)),
           QLatin1String(boolWord(showWeekDayLabels)), enumText(calendarType));
}

ProgressCalendarConfiguration ProgressCalendarConfiguration::fromSpec(const VadavuvWidgetSpecV2& spec) {
  const auto* p = spec.presentation.as<ProgressCalendarPresentation>();
  if (!p) return {};
  // Starts from the defaults and assigns by name. metric is not assigned and stays empty, and the
  // presentation's calculationType becomes type.
  ProgressCalendarConfiguration c;
  c.target = p->target;
  // An absent limit type replaces the default lessThan, so the result may have no limit type,
  // whereas the mismatch result above has lessThan.
  c.limitType = p->limitType;
  c.type = p->calculationType;
  c.startOnMonday = p->startOnMonday;
  c.showWeekDayLabels = p->showWeekDayLabels;
  c.showTargetInfo = p->showTargetInfo;
  c.showYearToggle = p->showYearToggle;
  c.calendarType = p->calendarType;
  return c;
}

Json ProgressCalendarConfiguration::toMap() const {
  Json out = Json::object();
  out["target"] = target;
  out["metric"] = json::str(metric);
  out["limitType"] = enumJson(limitType);
  out["type"] = enumJson(type);
  out["startOnMonday"] = startOnMonday;
  out["showWeekDayLabels"] = showWeekDayLabels;
  out["showTargetInfo"] = showTargetInfo;
  out["showYearToggle"] = showYearToggle;
  out["calendarType"] = enumJson(calendarType);
  return out;
}

QString ProgressCalendarConfiguration::toJson() const { return QString::fromStdString(toMap().dump()); }

ProgressCalendarConfiguration ProgressCalendarConfiguration::copyWith(std::optional<bool> newShowYearToggle) const {
  ProgressCalendarConfiguration c = *this;
  if (newShowYearToggle) c.showYearToggle = *newShowYearToggle;
  return c;
}

std::size_t ProgressCalendarConfiguration::hash() const {
  std::size_t h = std::hash<double>{}(target);
  hashMix(h, hashOf(metric));
  // The + 1 keeps the enumerator with value 0 apart from an absent limit type: they contribute 1
  // and 0.
  hashMix(h, limitType ? static_cast<std::size_t>(*limitType) + 1 : 0);
  hashMix(h, static_cast<std::size_t>(type));
  for (bool f : {startOnMonday, showWeekDayLabels, showTargetInfo, showYearToggle}) hashMix(h, f ? 1 : 2);
  hashMix(h, static_cast<std::size_t>(calendarType));
  return h;
}

QString ProgressCalendarConfiguration::toString() const {
  // The four bool settings are not printed, so equal texts do not prove equal configurations.
  return QStringLiteral("ProgressCalendarConfiguration(target: %1, metric: %2, limitType: %3, type: %4, "
                        "calendarType: %5)")
      .arg(jsonValueText(Json(target)), metric, limitType ? enumText(*limitType) : QStringLiteral("null"),
           enumText(type), enumText(calendarType));
}

}  // namespace vadavuv::ui
