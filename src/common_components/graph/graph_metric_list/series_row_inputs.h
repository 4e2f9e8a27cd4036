#pragma once

#include "widget_spec/vadavuv_queryable_metric.h"
#include "widget_spec/vadavuv_variable.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class VadavuvDropdownButton;
class VadavuvIconButton;
enum class LucideIcon : char16_t;
}

namespace vadavuv::ui::components {

class QueryableMetricsDropdown;

enum class VariableSelectorLayoutType { compact, desktop };

// What a series row edits and whom it tells. The row never changes the series: each edit
// reports a new one through onChanged.
struct SeriesRowInputs {
  VadavuvVariable series;
  XAxisType xAxisType = XAxisType::date;
  CoordinatesType coordinatesType = CoordinatesType::box;
  bool isSubRow = false;
  std::optional<VadavuvTimeRange> graphTimeRange;
  std::function<void(const VadavuvVariable&)> onChanged;
  std::function<void(const VadavuvVariable&)> onRemoved;
  std::function<void(const VadavuvVariable&)> onCopy;
  std::function<void()> onMoveUp;
  std::function<void()> onMoveDown;
  std::function<void()> onClearTimeRange;

  bool isCompositeParent() const { return series.isComposite() && !isSubRow; }
  bool shouldHideParentNameField() const { return isCompositeParent() && !series.children.empty(); }
  bool overlaysSupported() const { return !series.isComposite(); }
  void report(const VadavuvVariable& next) const {
    if (onChanged) onChanged(next);
  }
};

bool isIntradayAxis(XAxisType type);
std::vector<CalculationType> availableCalculationTypes(XAxisType type);
QString graphTypeLabel(GraphType type);
const std::vector<GraphType>& allGraphTypes();

// The metrics a series row offers: the provider's available metrics (else its catalogue) once
// loaded, only intraday ones on an intraday axis. A provider that has not loaded is started.
std::vector<VadavuvQueryableMetric> seriesMetricChoices(const QWidget* context, XAxisType axis);
// A colour with alpha exactly 0 made opaque; any other as it is.
QRgb ensureColorNotTransparent(QRgb color);
// The series measuring `metric` instead: a name that only echoed the old metric ("Distance" for
// training.distance, or its key) follows to the new one, so the legend does not keep calling
// steps "Distance"; a name of the user's own stays.
VadavuvVariable seriesWithMetric(const VadavuvVariable& series, const QString& metric, QRgb color);

// Controls shared by both layouts of a row; each reports through the inputs.
QueryableMetricsDropdown* makeSeriesMetricPicker(const SeriesRowInputs& in, bool takeThemeColor, bool labelAbove,
                                                 double width, QWidget* parent);
VadavuvDropdownButton* makeCalculationDropdown(const SeriesRowInputs& in, const QString& placeholder,
                                               const QString& label, std::optional<int> width, QWidget* parent);
VadavuvDropdownButton* makeGraphTypeDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent);
VadavuvDropdownButton* makeYAxisDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent);
VadavuvDropdownButton* makeXAxisDropdown(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent);
// The overlay check boxes that apply to the series and the chart's coordinates.
std::vector<QWidget*> makeVisualizationChecks(const SeriesRowInputs& in, QWidget* parent);
int visualizationCount(const SeriesRowInputs& in);
// "Select a color": Save reports the series in the picked colour (made opaque).
void openSeriesColorDialog(QWidget* context, const SeriesRowInputs& in);
// An icon button named and tooltipped by `tooltip`.
VadavuvIconButton* makeSeriesIconButton(LucideIcon icon, const QString& tooltip, std::function<void()> action,
                                        QWidget* parent);
// The rounded swatch of the series colour, tooltip "Change color"; a tap runs `onTap`.
QWidget* makeSeriesColorSwatch(QRgb color, QSize size, double radius, std::function<void()> onTap, QWidget* parent);
// "Display Name" (hint "Use custom name"); a saved text reports the series with that name.
QWidget* makeSeriesNameField(const SeriesRowInputs& in, std::optional<int> width, QWidget* parent);
// Move up, move down, copy and remove, each through the inputs' callbacks.
VadavuvIconButton* makeMoveUpButton(const SeriesRowInputs& in, QWidget* parent);
VadavuvIconButton* makeMoveDownButton(const SeriesRowInputs& in, QWidget* parent);
VadavuvIconButton* makeCopyButton(const SeriesRowInputs& in, QWidget* parent);
VadavuvIconButton* makeRemoveButton(const SeriesRowInputs& in, QWidget* parent);
// The series' filter chips; a removal reports the series without that filter.
QWidget* makeSeriesFilterChips(const SeriesRowInputs& in, QWidget* parent);
// The range a "set metric-specific time range" gives: the graph's, else the last 30 days.
VadavuvTimeRange timeRangeToSet(const SeriesRowInputs& in);
// The series' own time-range picker.
QWidget* makeSeriesTimeRangePicker(const SeriesRowInputs& in, QWidget* parent);

}  // namespace vadavuv::ui::components
