/*
 * Declares an editor panel that holds one widget spec, shows it in controls and hands each edit to
 * a callback as a complete new spec. setSpec takes in a spec from outside without calling back,
 * while the save and metric methods store their result and then call back.
 */
#pragma once

#include "common_components/widget_editor/widget_editor_frame.h"
#include "widget_spec/vadavuv_queryable_metric.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include <functional>

class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvCheckbox;
class VadavuvDropdownButton;
}
namespace vadavuv::ui::components {
class FilterInput;
class QueryableMetricsDropdown;
}

namespace vadavuv::home {

// The basic calendar's settings: filters, which sessions show, the daily metrics and their
// names, the view mode and the week start. Every change is a new document at once.
class BasicCalendarEditor : public ui::components::WidgetEditorFrame {
  Q_OBJECT

 public:
  BasicCalendarEditor(ui::VadavuvWidgetSpecV2 spec, ui::components::OnWidgetChanged onChanged,
                      std::function<QString()> newId, QWidget* parent = nullptr);

  void setSpec(const ui::VadavuvWidgetSpecV2& spec);
  const ui::VadavuvWidgetSpecV2& spec() const { return spec_; }
  // Parsed anew on each call and returned by value, so changes to the result count only once
  // passed to saveConfiguration.
  ui::BasicCalendarConfiguration configuration() const { return ui::BasicCalendarConfiguration::fromSpec(spec_); }

  void saveConfiguration(const ui::BasicCalendarConfiguration& configuration);
  void saveFilters(const std::vector<ui::VadavuvFilter>& filters);
  void addMetric(const ui::VadavuvQueryableMetric& metric);
  void renameMetric(const QString& key, const QString& name);
  void removeMetric(const QString& key);

 private:
  void emitChange(const ui::VadavuvWidgetSpecV2& spec);
  void refreshControls();
  void rebuildMetricCards();

  ui::VadavuvWidgetSpecV2 spec_;
  // May be empty; edits are then kept in spec_ alone.
  ui::components::OnWidgetChanged onChanged_;
  // Makes the key by which renameMetric and removeMetric later find an added metric.
  std::function<QString()> newId_;
  ui::components::FilterInput* filters_ = nullptr;
  ui::VadavuvCheckbox* completed_ = nullptr;
  ui::VadavuvCheckbox* planned_ = nullptr;
  ui::components::QueryableMetricsDropdown* metric_ = nullptr;
  // Holds the metric cards, which are replaced on every refresh, so keep no pointer to a card.
  QWidget* cards_ = nullptr;
  ui::VadavuvDropdownButton* viewMode_ = nullptr;
  ui::VadavuvCheckbox* monday_ = nullptr;
};

}  // namespace vadavuv::home
