#pragma once

#include "utils/date_time_range.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace vadavuv::ui {
struct VadavuvQueryableMetric;
}

namespace vadavuv::ui::components {

// What every editor reports: a whole new widget document, never the one it was given changed.
using OnWidgetChanged = std::function<void(const ui::VadavuvWidgetSpecV2&)>;

// The column of an editor's titled sections, 16 px apart (and after the last); optionally at most
// 600 px wide inside a vertical scroll view.
class WidgetEditorFrame : public QWidget {
  Q_OBJECT

 public:
  explicit WidgetEditorFrame(bool scrolling, QWidget* parent = nullptr);

  // A titled settings section holding the controls, each in a form row.
  QWidget* addSection(const QString& title, const std::vector<QWidget*>& controls);
  QWidget* content() const { return content_; }

 private:
  QWidget* content_;
  QVBoxLayout* column_;
};

// The document's analytics query, or an empty one (no metrics, no filters) for other data.
ui::AnalyticsQueryData analyticsQueryOrEmpty(const ui::VadavuvWidgetSpecV2& spec);
// The metric of the first query metric; "" without one.
QString firstQueryMetric(const ui::VadavuvWidgetSpecV2& spec);
// A copy whose query holds exactly one metric (key, the metric as metric and name, the type,
// no filters or range of its own).
ui::VadavuvWidgetSpecV2 withSingleQueryMetric(const ui::VadavuvWidgetSpecV2& spec, const QString& key,
                                              const QString& metric, ui::CalculationType type);
// A resolved range shown as a custom one.
ui::VadavuvTimeRange customTimeRange(const DateTimeRange& range);
// The catalogue entry of a key, none for an empty or unknown key.
std::optional<ui::VadavuvQueryableMetric> catalogueMetric(const QString& key);

}  // namespace vadavuv::ui::components
