#pragma once

#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/graph/session_graph_bands.h"

#include <QColor>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

class GraphSettingsNotifier;

// What every chart of one session graph is drawn from; the x vector is shared by all series.
struct SessionChartData {
  std::vector<ChartRow> rows;
  std::shared_ptr<const std::vector<double>> x;  // ms since the epoch, one per row
  qint64 originMsecs = 0;
  bool utc = true;
  // The session's stored UTC offset: clock texts show its wall clock.
  qint64 sessionUtcOffset = 0;
  // The user reads miles: the charts plot mph, min/mi, miles and feet (rows keep the stored units).
  bool imperial = false;

  // `imperial` follows the user's unit system at the time.
  static SessionChartData fromRows(std::vector<ChartRow> rows, qint64 sessionUtcOffset);
  // A variable's values as plotted: in the user's units.
  std::vector<double> column(std::size_t variable) const;
  // The row the trackball stands on: the first with exactly that time.
  const ChartRow* rowAt(double x) const;
};

struct SessionChartStyle {
  bool mobile = false;
  std::vector<QColor> lapColors;
  std::map<QString, YAxisSide> axisSides;
  std::optional<athlete::AthleteSettings> athlete;
  std::optional<OptimalZone> optimal;
};

// The chart of every visible variable over one time axis, speed and the like on the right
// when their side says so.
ui::ChartView* buildSingleChart(const SessionChartData& data, const QStringList& variables,
                                const GraphSettingsNotifier& settings, const SessionChartStyle& style,
                                QWidget* parent);
// One stacked chart of one variable.
ui::ChartView* buildStackedChart(const SessionChartData& data, const QString& key, const QStringList& visibleVariables,
                                 const GraphSettingsNotifier& settings, const SessionChartStyle& style,
                                 QWidget* parent);
// The titles of a snapshot's value axes: each after the first variable drawn on it. The right
// axis stands whenever some variable is put on it, drawn or not.
struct SampleValueAxisTitles {
  QString left;
  QString right;
  bool rightShown = false;
};
SampleValueAxisTitles sampleValueAxisTitles(const QStringList& shownVariables,
                                            const std::map<QString, YAxisSide>& axisSides, bool imperial);

// The small chart of a selection: no time axis, one line per variable. With titles, the value
// axes carry them and the right axis stands as they say.
ui::ChartView* buildMiniChart(const SessionChartData& data, const QStringList& variables,
                              const std::map<QString, YAxisSide>& axisSides, QWidget* parent,
                              const std::optional<SampleValueAxisTitles>& titles = std::nullopt);

// A stored sample value (km/h, min/km, m) in the units the charts plot, and that unit's name.
double plottedSampleValue(const QString& key, double stored, bool imperial);
QString plottedSampleUnit(const QString& key, bool imperial);

// Tooltip texts (rich text), by the chart kinds.
QString singleChartTooltip(const SessionChartData& data, double x, const QStringList& shownVariables,
                           const std::vector<QColor>& lapColors);
QString stackedChartTooltip(const SessionChartData& data, double x, const QString& key, double value,
                            const std::vector<QColor>& lapColors);
QString miniChartTooltip(const SessionChartData& data, double x, const QStringList& variables,
                         const std::vector<double>& values);

// The time axis of the session charts, labelled as elapsed time and clock time.
void configureTimeAxis(ui::ChartView* chart, const SessionChartData& data, bool mobile);

}  // namespace vadavuv::training
