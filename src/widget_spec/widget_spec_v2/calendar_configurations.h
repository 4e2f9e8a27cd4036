#pragma once

#include "utils/json.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/vadavuv_variable.h"
#include "widget_spec/widget_enums.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

struct VadavuvWidgetSpecV2;

// What the basic calendar draws: the seven fields of its presentation.
struct BasicCalendarConfiguration {
  std::vector<VadavuvVariable> selectedMetrics{};
  bool showPlannedSessions = true;
  bool showCompletedSessions = true;
  BasicCalendarViewMode viewMode = BasicCalendarViewMode::month;
  bool startOnMonday = false;
  bool showWeekDayLabels = true;
  CalendarType calendarType = CalendarType::monthly;

  struct Changes {
    std::optional<std::vector<VadavuvVariable>> selectedMetrics = std::nullopt;
    std::optional<bool> showPlannedSessions = std::nullopt;
    std::optional<bool> showCompletedSessions = std::nullopt;
    std::optional<BasicCalendarViewMode> viewMode = std::nullopt;
    std::optional<bool> startOnMonday = std::nullopt;
  };

  // The presentation's fields; the defaults when the widget shows something else.
  static BasicCalendarConfiguration fromSpec(const VadavuvWidgetSpecV2& spec);
  Json toMap() const;
  BasicCalendarConfiguration copyWith(const Changes& changes) const;
  bool operator==(const BasicCalendarConfiguration&) const = default;
  std::size_t hash() const;
  QString toString() const;
};

// What the progress calendar draws.
struct ProgressCalendarConfiguration {
  double target = 0.0;
  QString metric{};  // always empty in the configurations built from documents
  std::optional<LimitType> limitType = LimitType::lessThan;
  CalculationType type = CalculationType::sum;
  bool startOnMonday = false;
  bool showWeekDayLabels = true;
  bool showTargetInfo = true;
  bool showYearToggle = false;
  CalendarType calendarType = CalendarType::monthly;

  // The presentation's fields; the defaults when the widget shows something else.
  static ProgressCalendarConfiguration fromSpec(const VadavuvWidgetSpecV2& spec);
  // "limitType" is always written, null when absent.
  Json toMap() const;
  QString toJson() const;
  ProgressCalendarConfiguration copyWith(std::optional<bool> newShowYearToggle) const;
  bool operator==(const ProgressCalendarConfiguration&) const = default;
  std::size_t hash() const;
  QString toString() const;
};

}  // namespace vadavuv::ui
