/*
 * Holds the JSON readers and writers, the copies and the hashes of the presentation kinds that
 * have settings, along with the text tables of four enums. Each writer starts from a map that
 * already names its view, because WidgetPresentation::fromMap picks the reader by that name.
 * Readers give a missing setting a fallback or leave it absent, and writers store settings with a
 * fallback in full but leave out absent ones. The objects are plain values: a copy changes only
 * what was given and the original stays as it was.
 */
#include "widget_spec/widget_spec_v2/widget_presentations.h"

#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

namespace vadavuv::ui {
namespace {

// Without "view" the written map could not be read back: WidgetPresentation::fromMap throws when
// it is missing.
Json startMap(WidgetView view) {
  Json out = Json::object();
  out["view"] = enumJson(view);
  return out;
}

// A false flag mixes in 2 rather than nothing, so each flag leaves its mark at its own place. The
// callers must keep passing the flags in a fixed order.
std::size_t flagHash(std::initializer_list<bool> flags) {
  std::size_t h = 0;
  for (bool f : flags) hashMix(h, f ? 1 : 2);
  return h;
}

// The shift by one leaves 0 for "no limit type", which an enumerator of value 0 would otherwise
// share.
std::size_t optHash(const std::optional<LimitType>& t) { return t ? static_cast<std::size_t>(*t) + 1 : 0; }

}  // namespace

// The argument only selects the overload by its type; its value is not used. The table is built on
// the first call and lives until the program ends, so the returned reference stays valid. The
// three functions below work the same way.
const EnumTexts<BasicCalendarViewMode>& enumTexts(BasicCalendarViewMode) {
  using M = BasicCalendarViewMode;
  static const EnumTexts<M> texts{"BasicCalendarViewMode", {{M::month, "month"}, {M::week, "week"}, {M::day, "day"}}};
  return texts;
}

const EnumTexts<ClockFormat>& enumTexts(ClockFormat) {
  static const EnumTexts<ClockFormat> texts{"ClockFormat",
                                            {{ClockFormat::hour12, "hour12"}, {ClockFormat::hour24, "hour24"}}};
  return texts;
}

const EnumTexts<ClockGraphViewMode>& enumTexts(ClockGraphViewMode) {
  using M = ClockGraphViewMode;
  // A mode added to the enum needs a pair here as well, since this table is what links an
  // enumerator to its text.
  static const EnumTexts<M> texts{"ClockGraphViewMode",
                                  {{M::sleepStartTime, "sleepStartTime"},
                                   {M::sleepEndTime, "sleepEndTime"},
                                   {M::sleepStartAndEnd, "sleepStartAndEnd"},
                                   {M::sleepPhases, "sleepPhases"},
                                   {M::deepSleep, "deepSleep"},
                                   {M::remSleep, "remSleep"},
                                   {M::lightSleep, "lightSleep"},
                                   {M::sleepDisruptions, "sleepDisruptions"}}};
  return texts;
}

const EnumTexts<ClockGraphDisplayMode>& enumTexts(ClockGraphDisplayMode) {
  using M = ClockGraphDisplayMode;
  static const EnumTexts<M> texts{"ClockGraphDisplayMode", {{M::circular, "circular"}, {M::linear, "linear"}}};
  return texts;
}

// Gives other code the map of a presentation that has nothing to store but its view, without
// exposing startMap.
Json viewOnlyPresentationMap(WidgetView view) { return startMap(view); }

// Stat card.

StatCardPresentation StatCardPresentation::fromMap(const Json& map) {
  // Checked again although WidgetPresentation::fromMap has done so, because this reader can also
  // be called directly. The other readers below do the same.
  json::requireObject(map, "presentation");
  // The values are given by position, so their order must follow the members: calculation type,
  // then time type.
  return {readEnum(map, "calculationType", CalculationType::sum),
          readEnum(map, "timeType", CalculationTimeType::daily)};
}

Json StatCardPresentation::toMap() const {
  Json out = startMap(view());
  out["calculationType"] = enumJson(calculationType);
  out["timeType"] = enumJson(timeType);
  return out;
}

StatCardPresentation StatCardPresentation::copyWith(std::optional<CalculationType> newCalculationType,
                                                    std::optional<CalculationTimeType> newTimeType) const {
  // A value not given falls back to the current one. Both members are covered, so no copy of the
  // whole object is needed first.
  return {newCalculationType.value_or(calculationType), newTimeType.value_or(timeType)};
}

std::size_t StatCardPresentation::hash() const {
  std::size_t h = static_cast<std::size_t>(calculationType);
  hashMix(h, static_cast<std::size_t>(timeType));
  return h;
}

// Progress bar.

ProgressBarPresentation ProgressBarPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  ProgressBarPresentation p;
  p.target = json::real(map, "target", 0.0);
  // The fallback is an empty optional, so a missing limit type stays unset, while a missing
  // calculation type becomes a sum.
  p.limitType = readEnum(map, "limitType", std::optional<LimitType>());
  p.calculationType = readEnum(map, "calculationType", CalculationType::sum);
  p.circular = json::flag(map, "circular", false);
  return p;
}

Json ProgressBarPresentation::toMap() const {
  Json out = startMap(view());
  // The target is written even when it is the fallback 0.0, so the stored document does not depend
  // on what the reader would assume. Only the limit type can be missing from the result.
  out["target"] = target;
  if (limitType) out["limitType"] = enumJson(*limitType);
  out["calculationType"] = enumJson(calculationType);
  out["circular"] = circular;
  return out;
}

// Only the calculation type and the target can be changed this way; the limit type and the
// circular flag come over from the current object.
ProgressBarPresentation ProgressBarPresentation::copyWith(std::optional<CalculationType> newCalculationType,
                                                          std::optional<double> newTarget) const {
  ProgressBarPresentation p = *this;
  if (newCalculationType) p.calculationType = *newCalculationType;
  if (newTarget) p.target = *newTarget;
  return p;
}

std::size_t ProgressBarPresentation::hash() const {
  // 0.0 and -0.0 compare equal, and std::hash gives equal doubles the same hash, so the target can
  // be hashed directly.
  std::size_t h = std::hash<double>{}(target);
  hashMix(h, optHash(limitType));
  hashMix(h, static_cast<std::size_t>(calculationType));
  hashMix(h, circular ? 1 : 2);
  return h;
}

// Progress calendar.

ProgressCalendarPresentation ProgressCalendarPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  ProgressCalendarPresentation p;
  p.target = json::real(map, "target", 0.0);
  p.limitType = readEnum(map, "limitType", std::optional<LimitType>());
  p.calculationType = readEnum(map, "calculationType", CalculationType::sum);
  // The flags do not share one fallback: weekday labels and target info are shown unless turned
  // off, while the Monday start and the year toggle must be turned on. An empty object therefore
  // gives true for the middle two only.
  p.startOnMonday = json::flag(map, "startOnMonday", false);
  p.showWeekDayLabels = json::flag(map, "showWeekDayLabels", true);
  p.showTargetInfo = json::flag(map, "showTargetInfo", true);
  p.showYearToggle = json::flag(map, "showYearToggle", false);
  p.calendarType = readEnum(map, "calendarType", CalendarType::monthly);
  return p;
}

Json ProgressCalendarPresentation::toMap() const {
  Json out = startMap(view());
  out["target"] = target;
  if (limitType) out["limitType"] = enumJson(*limitType);
  out["calculationType"] = enumJson(calculationType);
  out["startOnMonday"] = startOnMonday;
  out["showWeekDayLabels"] = showWeekDayLabels;
  out["showTargetInfo"] = showTargetInfo;
  out["showYearToggle"] = showYearToggle;
  out["calendarType"] = enumJson(calendarType);
  return out;
}

// The four flags are not looked at here, so a copy keeps them as they are.
ProgressCalendarPresentation ProgressCalendarPresentation::copyWith(const Changes& c) const {
  ProgressCalendarPresentation p = *this;
  if (c.calculationType) p.calculationType = *c.calculationType;
  if (c.calendarType) p.calendarType = *c.calendarType;
  if (c.limitType) p.limitType = *c.limitType;
  if (c.target) p.target = *c.target;
  return p;
}

std::size_t ProgressCalendarPresentation::hash() const {
  std::size_t h = std::hash<double>{}(target);
  hashMix(h, optHash(limitType));
  hashMix(h, static_cast<std::size_t>(calculationType));
  // The flags go in as one combined hash. Exchanging two of them in this list changes the hash of
  // existing objects but not whether equal objects hash alike.
  hashMix(h, flagHash({startOnMonday, showWeekDayLabels, showTargetInfo, showYearToggle}));
  hashMix(h, static_cast<std::size_t>(calendarType));
  return h;
}

// Table.

TablePresentation TablePresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  TablePresentation p;
  p.columns = json::texts(map, "columns");
  // No limit is kept apart from a limit of 0, and the number is taken as it stands, without a
  // range check here.
  p.maxItems = json::optionalInteger(map, "maxItems");
  p.orderBy = json::optionalText(map, "orderBy");
  p.orderType = readEnum(map, "orderType", std::optional<OrderType>());
  p.showTags = json::flag(map, "showTags", true);
  return p;
}

Json TablePresentation::toMap() const {
  Json out = startMap(view());
  out["columns"] = json::strings(columns);
  // Tests presence, not value: a limit of 0 is written, and an absent one leaves no key behind.
  // The same goes for the order settings below.
  if (maxItems) out["maxItems"] = *maxItems;
  if (orderBy) out["orderBy"] = json::str(*orderBy);
  if (orderType) out["orderType"] = enumJson(*orderType);
  out["showTags"] = showTags;
  return out;
}

TablePresentation TablePresentation::copyWith(std::optional<std::vector<QString>> newColumns) const {
  TablePresentation p = *this;
  // A given empty list removes the columns, while no list keeps them. The argument is the
  // function's own copy, so its content can be moved out.
  if (newColumns) p.columns = std::move(*newColumns);
  return p;
}

std::size_t TablePresentation::hash() const {
  std::size_t h = columns.size();
  for (const QString& c : columns) hashMix(h, hashOf(c));
  // An absent limit and a limit of 0 may hash alike. That is allowed, because a hash need not tell
  // unequal tables apart.
  hashMix(h, maxItems ? std::hash<qint64>{}(*maxItems) : 0);
  hashMix(h, orderBy ? hashOf(*orderBy) : 0);
  hashMix(h, orderType ? static_cast<std::size_t>(*orderType) + 1 : 0);
  hashMix(h, showTags ? 1 : 2);
  return h;
}

// Basic calendar.

BasicCalendarPresentation BasicCalendarPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  BasicCalendarPresentation p;
  // Each entry goes through VadavuvVariable::fromMap, so whatever that reader throws for a bad
  // entry ends the reading of the whole calendar.
  p.selectedMetrics = json::objects<VadavuvVariable>(map, "selectedMetrics",
                                                     [](const Json& m) { return VadavuvVariable::fromMap(m); });
  // Planned and completed sessions are both shown unless the document turns them off. To hide one
  // of them, its flag has to be present and false.
  p.showPlannedSessions = json::flag(map, "showPlannedSessions", true);
  p.showCompletedSessions = json::flag(map, "showCompletedSessions", true);
  p.viewMode = readEnum(map, "viewMode", BasicCalendarViewMode::month);
  p.startOnMonday = json::flag(map, "startOnMonday", false);
  p.showWeekDayLabels = json::flag(map, "showWeekDayLabels", true);
  p.calendarType = readEnum(map, "calendarType", CalendarType::monthly);
  return p;
}

Json BasicCalendarPresentation::toMap() const {
  Json out = startMap(view());
  out["selectedMetrics"] = json::maps(selectedMetrics);
  out["showPlannedSessions"] = showPlannedSessions;
  out["showCompletedSessions"] = showCompletedSessions;
  // The view mode and the calendar type are separate settings, each with its own key. A week view
  // with a monthly calendar type is stored and read back as it is.
  out["viewMode"] = enumJson(viewMode);
  out["startOnMonday"] = startOnMonday;
  out["showWeekDayLabels"] = showWeekDayLabels;
  out["calendarType"] = enumJson(calendarType);
  return out;
}

std::size_t BasicCalendarPresentation::hash() const {
  // The count comes first, then the metrics in list order, so a calendar with no metrics still
  // starts from a defined value, 0.
  std::size_t h = selectedMetrics.size();
  for (const VadavuvVariable& v : selectedMetrics) hashMix(h, v.hash());
  hashMix(h, flagHash({showPlannedSessions, showCompletedSessions, startOnMonday, showWeekDayLabels}));
  hashMix(h, static_cast<std::size_t>(viewMode));
  hashMix(h, static_cast<std::size_t>(calendarType));
  return h;
}

// Clock graph.

ClockGraphPresentation ClockGraphPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  ClockGraphPresentation p;
  p.clockFormat = readEnum(map, "clockFormat", ClockFormat::hour24);
  // The view mode is left unset when missing, unlike the clock format and the display mode, which
  // become 24 hours and circular. Code that uses it must handle the empty case.
  p.viewMode = readEnum(map, "viewMode", std::optional<ClockGraphViewMode>());
  p.displayMode = readEnum(map, "displayMode", ClockGraphDisplayMode::circular);
  p.selectedIntegration = json::optionalText(map, "selectedIntegration");
  p.showAverages = json::flag(map, "showAverages", true);
  return p;
}

Json ClockGraphPresentation::toMap() const {
  Json out = startMap(view());
  out["clockFormat"] = enumJson(clockFormat);
  if (viewMode) out["viewMode"] = enumJson(*viewMode);
  out["displayMode"] = enumJson(displayMode);
  if (selectedIntegration) out["selectedIntegration"] = json::str(*selectedIntegration);
  out["showAverages"] = showAverages;
  return out;
}

// The clock format and the averages flag have no part in the changes and are carried over.
ClockGraphPresentation ClockGraphPresentation::copyWith(const Changes& c) const {
  ClockGraphPresentation p = *this;
  if (c.displayMode) p.displayMode = *c.displayMode;
  if (c.selectedIntegration) p.selectedIntegration = *c.selectedIntegration;
  if (c.viewMode) p.viewMode = *c.viewMode;
  return p;
}

std::size_t ClockGraphPresentation::hash() const {
  std::size_t h = static_cast<std::size_t>(clockFormat);
  // Absence takes 0 and the modes move up by one, so an unset mode does not share the hash input
  // of a mode with value 0.
  hashMix(h, viewMode ? static_cast<std::size_t>(*viewMode) + 1 : 0);
  hashMix(h, static_cast<std::size_t>(displayMode));
  hashMix(h, selectedIntegration ? hashOf(*selectedIntegration) : 0);
  hashMix(h, showAverages ? 1 : 2);
  return h;
}

// Session map.

SessionMapPresentation SessionMapPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  SessionMapPresentation p;
  p.useTagsColors = json::flag(map, "useTagsColors", false);
  p.useSessionTypeColors = json::flag(map, "useSessionTypeColors", false);
  // With an empty object, clustering and route similarity are on and both colour options are off.
  // The distance of 100 meters and the minimum of 2 points are the matching fallbacks for the
  // clustering.
  p.useDBScan = json::flag(map, "useDBScan", true);
  p.dbscanEpsilonInMeters = json::real(map, "dbscanEpsilonInMeters", 100.0);
  p.dbscanMinPoints = json::integer(map, "dbscanMinPoints", 2);
  p.useRouteSimilarity = json::flag(map, "useRouteSimilarity", true);
  p.routeStrokeWidth = json::real(map, "routeStrokeWidth", 3.0);
  p.maxItems = json::optionalInteger(map, "maxItems");
  return p;
}

Json SessionMapPresentation::toMap() const {
  Json out = startMap(view());
  out["useTagsColors"] = useTagsColors;
  out["useSessionTypeColors"] = useSessionTypeColors;
  out["useDBScan"] = useDBScan;
  // The clustering numbers are written even when useDBScan is false, so turning it off and on
  // again does not lose them.
  out["dbscanEpsilonInMeters"] = dbscanEpsilonInMeters;
  out["dbscanMinPoints"] = dbscanMinPoints;
  out["useRouteSimilarity"] = useRouteSimilarity;
  out["routeStrokeWidth"] = routeStrokeWidth;
  if (maxItems) out["maxItems"] = *maxItems;
  return out;
}

std::size_t SessionMapPresentation::hash() const {
  // Only the flags are grouped; the numbers follow one by one, each hashed by its own type. The
  // order here need not match that of the members.
  std::size_t h = flagHash({useTagsColors, useSessionTypeColors, useDBScan, useRouteSimilarity});
  hashMix(h, std::hash<double>{}(dbscanEpsilonInMeters));
  hashMix(h, std::hash<qint64>{}(dbscanMinPoints));
  hashMix(h, std::hash<double>{}(routeStrokeWidth));
  hashMix(h, maxItems ? std::hash<qint64>{}(*maxItems) : 0);
  return h;
}

// Training-session samples.

std::vector<QString> TrainingSessionSamplesPresentation::defaultSampleVariables() {
  // Builds a new vector on each call, so a caller may change its copy without affecting later
  // defaults.
  return {QStringLiteral("hr"), QStringLiteral("speed"), QStringLiteral("pace"), QStringLiteral("power")};
}

TrainingSessionSamplesPresentation TrainingSessionSamplesPresentation::fromMap(const Json& map) {
  json::requireObject(map, "presentation");
  TrainingSessionSamplesPresentation p;
  // The defaults stand in for a missing list and are not merged with a given one: ["hr"] reads as
  // that single variable.
  p.sampleVariables = json::texts(map, "sampleVariables", defaultSampleVariables());
  p.showAverages = json::flag(map, "showAverages", false);
  p.showMultipleGraphs = json::flag(map, "showMultipleGraphs", false);
  p.xAxisMode = readEnum(map, "xAxisMode", TrainingSessionSamplesXAxisMode::timeFromStart);
  return p;
}

Json TrainingSessionSamplesPresentation::toMap() const {
  Json out = startMap(view());
  // The list is written even when it equals the defaults, so a stored widget keeps its variables
  // if the default list changes later.
  out["sampleVariables"] = json::strings(sampleVariables);
  out["showAverages"] = showAverages;
  out["showMultipleGraphs"] = showMultipleGraphs;
  out["xAxisMode"] = enumJson(xAxisMode);
  return out;
}

std::size_t TrainingSessionSamplesPresentation::hash() const {
  // The variables are mixed in list order, so the same names in another order count as a different
  // selection.
  std::size_t h = sampleVariables.size();
  for (const QString& v : sampleVariables) hashMix(h, hashOf(v));
  hashMix(h, flagHash({showAverages, showMultipleGraphs}));
  hashMix(h, static_cast<std::size_t>(xAxisMode));
  return h;
}

}  // namespace vadavuv::ui
