#pragma once

#include "widget_spec/vadavuv_variable_with_data.h"
#include "widget_spec/widget_enums.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/correlation_display_data.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace vadavuv::ui {

class CorrelationDisplayWidget;

namespace rich_legend {

// One legend item: a drawn series (a composite's children each their own) with its statistics.
struct LegendEntry {
  VadavuvVariable variable;
  MetricStatistics statistics;
};

// The items of the series in order: composites replaced by their children, statistics taken
// from the series (or the parent's child map) or computed over the series rows.
std::vector<LegendEntry> legendEntries(const std::vector<VadavuvVariableWithData>& series);
// How wide one item may be in a row `available` wide (infinite or unknown: 320).
double legendItemMaxWidth(double available);
// The series' name, or its metric when the name is empty.
QString legendDisplayName(const VadavuvVariable& variable);
// "max", "avg" and "min" texts of an entry, formatted for its metric, in that order.
QStringList legendStatTexts(const LegendEntry& entry);
// What stands before those texts in `style`: "max: " or a pill's "max ", in the language in effect.
QStringList legendStatPrefixes(GraphLegendStyle style);

}  // namespace rich_legend

// The legend under a chart: per series a swatch, its name and its maximum, average and minimum
// in one of four looks, and under it the correlations when the chart shows them.
class RichLegendWidget : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    GraphLegendStyle legendStyle = GraphLegendStyle::compactPills;
    bool showCorrelations = false;
    CorrelationMode correlationMode = CorrelationMode::none;
    std::vector<QString> selectedCorrelationMetrics;
    std::optional<CorrelationDisplayData> correlations;
  };

  explicit RichLegendWidget(QWidget* parent = nullptr);

  void setSeries(const std::vector<VadavuvVariableWithData>& series, Options options);

  const std::vector<rich_legend::LegendEntry>& entries() const { return entries_; }
  // Each item's name and stat texts, one item per line.
  QString text() const;
  const QList<QWidget*>& items() const { return items_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildItem(const rich_legend::LegendEntry& entry, GraphLegendStyle style);
  void clear();
  void rebuild();

  std::vector<VadavuvVariableWithData> series_;
  Options options_;
  int maxItemWidth_ = 320;
  std::vector<rich_legend::LegendEntry> entries_;
  QWidget* flowBox_ = nullptr;
  QList<QWidget*> items_;
  CorrelationDisplayWidget* correlations_ = nullptr;
};

}  // namespace vadavuv::ui
