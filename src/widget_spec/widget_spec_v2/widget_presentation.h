#pragma once

#include "utils/json.h"
#include "widget_spec/widget_spec_v2/chart_presentation.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"

#include <variant>

namespace vadavuv::ui {

// How a widget's data is shown: exactly one presentation kind per view.
class WidgetPresentation {
 public:
  using Kind = std::variant<ChartPresentation, StatCardPresentation, ProgressBarPresentation,
                            ProgressCalendarPresentation, TablePresentation, BasicCalendarPresentation,
                            ClockGraphPresentation, SessionMapPresentation, TrainingSessionSamplesPresentation,
                            TrainingSessionTemplatePresentation, RecentTrainingPresentation, RecentSleepPresentation,
                            NotePresentation, MarkdownPresentation, PerformanceManagementPresentation,
                            ReadinessPresentation>;

  WidgetPresentation() : kind_(NotePresentation{}) {}
  template <class P, class = std::enable_if_t<std::is_constructible_v<Kind, P>>>
  WidgetPresentation(P presentation) : kind_(std::move(presentation)) {}  // NOLINT: implicit by design

  // Picks the kind by "view": a missing or non-text view throws JsonTypeError, an unknown one
  // std::invalid_argument ("Unknown WidgetView: pie").
  static WidgetPresentation fromMap(const Json& map);
  // A view-only presentation of `view` or the defaults of its kind.
  static WidgetPresentation defaultFor(WidgetView view);
  Json toMap() const;
  WidgetView view() const;

  template <class P>
  const P* as() const {
    return std::get_if<P>(&kind_);
  }
  const Kind& kind() const { return kind_; }

  bool operator==(const WidgetPresentation&) const = default;
  std::size_t hash() const;

 private:
  Kind kind_;
};

}  // namespace vadavuv::ui
