/*
 * Describes how a non-chart widget is shown, as plain value structs that go to and from JSON.
 * Settings come in through fromMap(), are changed by building a new value, and go out through
 * toMap(); none of these alters an existing object. Each struct names its WidgetView through a
 * static view(), so code handling them as a group can tell the kind from the type alone. Equality
 * compares members, and hash() has to agree with it. The kinds without settings share one template
 * and one map-building function.
 */
#pragma once

#include "utils/enum_text.h"
#include "utils/json.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"

#include <QString>

#include <optional>
#include <vector>

// The presentations other than the chart. Each reads missing or null keys as its defaults and
// throws JsonTypeError on a wrong JSON type; "view" is always the first key written.
namespace vadavuv::ui {

enum class BasicCalendarViewMode { month, week, day };
enum class ClockFormat { hour12, hour24 };
enum class ClockGraphViewMode {
  sleepStartTime,
  sleepEndTime,
  sleepStartAndEnd,
  sleepPhases,
  deepSleep,
  remSleep,
  lightSleep,
  sleepDisruptions,
};
enum class ClockGraphDisplayMode { circular, linear };
// The argument's enum type picks the overload. The result is a reference, so a call does not copy
// the table.
const EnumTexts<BasicCalendarViewMode>& enumTexts(BasicCalendarViewMode);
const EnumTexts<ClockFormat>& enumTexts(ClockFormat);
const EnumTexts<ClockGraphViewMode>& enumTexts(ClockGraphViewMode);
const EnumTexts<ClockGraphDisplayMode>& enumTexts(ClockGraphDisplayMode);

struct StatCardPresentation {
  CalculationType calculationType = CalculationType::sum;
  CalculationTimeType timeType = CalculationTimeType::daily;

  static constexpr WidgetView view() { return WidgetView::statCard; }
  static StatCardPresentation fromMap(const Json& map);
  Json toMap() const;
  // The first parameter has no default, so a caller with only a new time type writes
  // copyWith(std::nullopt, CalculationTimeType::daily).
  StatCardPresentation copyWith(std::optional<CalculationType> newCalculationType,
                                std::optional<CalculationTimeType> newTimeType = std::nullopt) const;
  // The defaulted comparison picks up a newly added member by itself. hash(), fromMap() and
  // toMap() are separate functions and do not, so extend them along with the struct.
  bool operator==(const StatCardPresentation&) const = default;
  std::size_t hash() const;
};

struct ProgressBarPresentation {
  // Compared as a double: 0.0 and -0.0 are equal, so they must hash alike, and a NaN target would
  // make a value unequal even to itself.
  double target = 0.0;
  std::optional<LimitType> limitType{};
  CalculationType calculationType = CalculationType::sum;
  bool circular = false;

  static constexpr WidgetView view() { return WidgetView::progressBar; }
  static ProgressBarPresentation fromMap(const Json& map);
  Json toMap() const;
  ProgressBarPresentation copyWith(std::optional<CalculationType> newCalculationType,
                                   std::optional<double> newTarget = std::nullopt) const;
  bool operator==(const ProgressBarPresentation&) const = default;
  std::size_t hash() const;
};

struct ProgressCalendarPresentation {
  double target = 0.0;
  std::optional<LimitType> limitType{};
  CalculationType calculationType = CalculationType::sum;
  bool startOnMonday = false;
  bool showWeekDayLabels = true;
  bool showTargetInfo = true;
  bool showYearToggle = false;
  CalendarType calendarType = CalendarType::monthly;

  // Named fields let a caller set one change and leave the rest. Designated initializers must
  // follow the declaration order, so moving a field can break callers. An explicit std::nullopt
  // looks the same as an untouched field, so a Changes value cannot ask for limitType to be
  // emptied.
  struct Changes {
    std::optional<CalculationType> calculationType = std::nullopt;
    std::optional<CalendarType> calendarType = std::nullopt;
    std::optional<LimitType> limitType = std::nullopt;
    std::optional<double> target = std::nullopt;
  };

  static constexpr WidgetView view() { return WidgetView::progressCalendar; }
  static ProgressCalendarPresentation fromMap(const Json& map);
  Json toMap() const;
  ProgressCalendarPresentation copyWith(const Changes& changes) const;
  bool operator==(const ProgressCalendarPresentation&) const = default;
  std::size_t hash() const;
};

struct TablePresentation {
  std::vector<QString> columns{};  // metric names, in order
  // Unset and 0 are different values here, and they compare as unequal.
  std::optional<qint64> maxItems{};
  std::optional<QString> orderBy{};
  std::optional<OrderType> orderType{};
  bool showTags = true;

  static constexpr WidgetView view() { return WidgetView::table; }
  static TablePresentation fromMap(const Json& map);
  Json toMap() const;
  // An empty list inside the optional is not the same as std::nullopt, so a caller can pass "no
  // columns" as a value of its own.
  TablePresentation copyWith(std::optional<std::vector<QString>> newColumns) const;
  bool operator==(const TablePresentation&) const = default;
  std::size_t hash() const;
};

struct BasicCalendarPresentation {
  std::vector<VadavuvVariable> selectedMetrics{};
  bool showPlannedSessions = true;
  bool showCompletedSessions = true;
  BasicCalendarViewMode viewMode = BasicCalendarViewMode::month;
  bool startOnMonday = false;
  bool showWeekDayLabels = true;
  CalendarType calendarType = CalendarType::monthly;

  static constexpr WidgetView view() { return WidgetView::basicCalendar; }
  static BasicCalendarPresentation fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const BasicCalendarPresentation&) const = default;
  std::size_t hash() const;
};

struct ClockGraphPresentation {
  ClockFormat clockFormat = ClockFormat::hour24;
  // Has no preset mode, unlike displayMode, so code reading it must handle the unset case.
  std::optional<ClockGraphViewMode> viewMode{};
  ClockGraphDisplayMode displayMode = ClockGraphDisplayMode::circular;
  std::optional<QString> selectedIntegration{};
  bool showAverages = true;

  struct Changes {
    std::optional<ClockGraphDisplayMode> displayMode = std::nullopt;
    std::optional<QString> selectedIntegration = std::nullopt;
    std::optional<ClockGraphViewMode> viewMode = std::nullopt;
  };

  static constexpr WidgetView view() { return WidgetView::clockGraph; }
  static ClockGraphPresentation fromMap(const Json& map);
  Json toMap() const;
  ClockGraphPresentation copyWith(const Changes& changes) const;
  bool operator==(const ClockGraphPresentation&) const = default;
  std::size_t hash() const;
};

struct SessionMapPresentation {
  bool useTagsColors = false;
  bool useSessionTypeColors = false;
  bool useDBScan = true;
  // In DBSCAN, points within epsilon of each other are neighbours, and a point with at least
  // minPoints in its neighbourhood, itself included, starts a cluster. With 100 metres and 2, two
  // points 80 metres apart form a cluster, while a lone point does not.
  double dbscanEpsilonInMeters = 100.0;
  qint64 dbscanMinPoints = 2;
  bool useRouteSimilarity = true;
  double routeStrokeWidth = 3.0;
  std::optional<qint64> maxItems{};

  static constexpr WidgetView view() { return WidgetView::sessionMap; }
  static SessionMapPresentation fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const SessionMapPresentation&) const = default;
  std::size_t hash() const;
};

struct TrainingSessionSamplesPresentation {
  // The initializer runs for each default-constructed object, which gets its own vector. A new
  // value therefore starts with the default list, and an empty list has to be assigned.
  std::vector<QString> sampleVariables = defaultSampleVariables();
  bool showAverages = false;
  bool showMultipleGraphs = false;
  TrainingSessionSamplesXAxisMode xAxisMode = TrainingSessionSamplesXAxisMode::timeFromStart;

  static std::vector<QString> defaultSampleVariables();
  static constexpr WidgetView view() { return WidgetView::trainingSessionSamples; }
  static TrainingSessionSamplesPresentation fromMap(const Json& map);
  Json toMap() const;
  bool operator==(const TrainingSessionSamplesPresentation&) const = default;
  std::size_t hash() const;
};

// The kinds that hold nothing but their view; all values of one kind are equal.
template <WidgetView V>
struct ViewOnlyPresentation {
  static constexpr WidgetView view() { return V; }
  Json toMap() const;
  bool operator==(const ViewOnlyPresentation&) const { return true; }
  // Constant for a kind, as equal values must hash alike. A view whose enum value is 3 gives 3 +
  // 81 = 84. Reordering WidgetView can change the result, so it is no good as a stored key.
  std::size_t hash() const { return static_cast<std::size_t>(V) + 0x51; }
};
using TrainingSessionTemplatePresentation = ViewOnlyPresentation<WidgetView::trainingSessionTemplate>;
using RecentTrainingPresentation = ViewOnlyPresentation<WidgetView::recentTraining>;
using RecentSleepPresentation = ViewOnlyPresentation<WidgetView::recentSleep>;
using NotePresentation = ViewOnlyPresentation<WidgetView::note>;
using MarkdownPresentation = ViewOnlyPresentation<WidgetView::markdown>;
using PerformanceManagementPresentation = ViewOnlyPresentation<WidgetView::performanceManagement>;
using ReadinessPresentation = ViewOnlyPresentation<WidgetView::readiness>;

// Must stay declared above the template body below: the type of V does not depend on the template,
// so the compiler looks this name up where the body is written.
Json viewOnlyPresentationMap(WidgetView view);
template <WidgetView V>
Json ViewOnlyPresentation<V>::toMap() const {
  return viewOnlyPresentationMap(V);
}

}  // namespace vadavuv::ui
