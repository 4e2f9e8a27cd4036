/*
 * Shows how far heart rate and power drift apart over a session, from a result that was computed
 * beforehand. The constructor builds the widget from top to bottom: two final percentages, a drift
 * row coloured by driftColor, then a chart of both series. The points pass through
 * downsampleDriftPoints before they are plotted, and formatDriftDuration supplies the time text
 * for both the axis and the tooltip. Nothing is updated after construction; a new result needs a
 * new widget.
 */
#include "features/training/screens/efficiency/relative_drift_decoupling_widget.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/efficiency/efficiency_charts.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Serves as both the limit below which a list stays untouched and the divisor for the step. It is
// a target, not a hard cap, because the final point may be added on top.
constexpr std::size_t kChartPoints = 100;
// Used for the power figure and the power line alike, so the number can be matched to its curve;
// heart rate shares kEfficiencyBad in the same way.
const QColor kPowerColor = QColor::fromRgba(0xFFFF9800);

// A small dot in the drift's colour.
class Dot : public QWidget {
 public:
  Dot(const QColor& color, QWidget* parent) : QWidget(parent), color_(color) { setFixedSize(8, 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
  }

 private:
  QColor color_;
};

// The value is already a percentage and gets no scaling: 85.24 reads 85.2%, with the decimal sign
// of the language. The object name goes to the value label, not to the returned box.
QWidget* metricBox(const QString& label, double value, const QColor& color, const QString& name, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(styledLabel(label, theme.labelSmall, box, ui::withOpacity(theme.colorScheme.onSurface, 0.6)));
  QLabel* v = styledLabel(l10n::formatFixed(value, 1) + QStringLiteral("%"), theme.titleMedium.withWeight(700), box,
                          color);
  v->setObjectName(name);
  column->addWidget(v);
  return box;
}

}  // namespace

// Walks the list in fractional steps and rounds each position down to an index. With 250 points
// the step is 2.5, so indexes 0, 2, 5, 7 and so on up to 247 are taken, and 249 is then appended,
// giving 101 points. Values are picked, not averaged.
std::vector<RelativeDriftDataPoint> downsampleDriftPoints(const std::vector<RelativeDriftDataPoint>& points) {
  if (points.size() <= kChartPoints) return points;
  std::vector<RelativeDriftDataPoint> out;
  const double step = static_cast<double>(points.size()) / static_cast<double>(kChartPoints);
  std::size_t last = points.size();
  for (double x = 0.0; x < static_cast<double>(points.size()); x += step) {
    last = static_cast<std::size_t>(std::floor(x));
    out.push_back(points[last]);
  }
  // Keeps the curve running to the true end of the session. The test avoids a duplicate when
  // rounding errors summed up in x allow one more pass that already lands on the last index.
  if (last != points.size() - 1) out.push_back(points.back());
  return out;
}

QString formatDriftDuration(const QString& secondsText) {
  bool ok = false;
  const double v = secondsText.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return {};
  const auto minutes = static_cast<qint64>(std::floor(v / 60.0));
  const auto seconds = static_cast<qint64>(std::floor(std::fmod(v, 60.0)));
  return QString::number(minutes) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

// The limits are exclusive: exactly 5.0 is still orange and exactly 2.0 still green.
QColor driftColor(double drift) {
  if (drift > 5.0) return kEfficiencyBad;
  if (drift > 2.0) return kEfficiencyWarning;
  return kEfficiencyGood;
}

RelativeDriftDecouplingWidget::RelativeDriftDecouplingWidget(const RelativeDriftDecouplingResult& result, int height,
                                                             QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("relativeDriftDecoupling"));
  const auto& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(styledLabel(l10n::uiText(l10n::SessionText::efficiencyRelativeDrift), theme.titleSmall.withWeight(600), this));

  auto* metrics = new QHBoxLayout;
  metrics->setSpacing(24);
  metrics->addWidget(metricBox(l10n::uiText(l10n::SessionText::efficiencyPowerPercentFtp), result.finalPowerPercent, kPowerColor,
                            QStringLiteral("finalPowerPercent"), this));
  metrics->addWidget(metricBox(l10n::uiText(l10n::SessionText::efficiencyHrPercentMax), result.finalHrPercent, kEfficiencyBad,
                            QStringLiteral("finalHrPercent"), this));
  metrics->addStretch(1);
  column->addLayout(metrics);

  const QColor color = driftColor(result.drift);
  auto* driftRow = new QHBoxLayout;
  driftRow->setSpacing(6);
  auto* dot = new Dot(color, this);
  dot->setObjectName(QStringLiteral("driftDot"));
  // Makes the colour readable from outside. Painting uses the dot's own color_, so changing this
  // property does not recolour it.
  dot->setProperty("color", color);
  driftRow->addWidget(dot);
  QLabel* text = styledLabel(l10n::uiText(l10n::SessionText::efficiencyDriftPrefix) + l10n::formatFixed(std::abs(result.drift), 1) +
                                 l10n::uiText(l10n::SessionText::efficiencyPercentagePoints),
                             theme.bodySmall.withWeight(600), this, color);
  text->setObjectName(QStringLiteral("driftText"));
  driftRow->addWidget(text);
  // The same limit as red in driftColor; change both together, or the note and the colour will
  // disagree.
  if (result.drift > 5.0) {
    QLabel* note = styledLabel(l10n::uiText(l10n::SessionText::efficiencySignificantDrift), theme.bodySmall, this,
                               ui::withOpacity(theme.colorScheme.onSurface, 0.6));
    note->setObjectName(QStringLiteral("driftNote"));
    driftRow->addWidget(note);
  }
  driftRow->addStretch(1);
  column->addLayout(driftRow);

  // Both percentages as two lines over elapsed time.
  const auto points = downsampleDriftPoints(result.points);
  chart_ = new ui::ChartView(this);
  chart_->setFixedHeight(height);
  ui::ChartZoomPanOptions still;
  still.enabled = false;
  chart_->setZoomPan(still);
  chart_->setXLabelFormatter([](double s) { return formatDriftDuration(QString::number(s)); });
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  // One shared time axis serves both series. The loop adds one entry to each of the three vectors
  // per point, which keeps them equally long and matched by index.
  auto x = std::make_shared<std::vector<double>>();
  std::vector<double> power, hr;
  for (const auto& p : points) {
    x->push_back(p.elapsedSeconds);
    power.push_back(p.powerPercentFtp);
    hr.push_back(p.hrPercentMax);
  }
  ui::ChartLineSeriesSpec powerSpec;
  powerSpec.name = l10n::uiText(l10n::SessionText::efficiencyPowerPercentFtp);
  powerSpec.color = kPowerColor;
  ui::ChartLineSeriesSpec hrSpec;
  hrSpec.name = l10n::uiText(l10n::SessionText::efficiencyHrPercentMax);
  hrSpec.color = kEfficiencyBad;
  chart_->setSeriesData(chart_->addLineSeries(powerSpec), {x, power});
  chart_->setSeriesData(chart_->addLineSeries(hrSpec), {x, hr});
  chart_->setLegendVisible(true);
  // The text is built as rich text, one line per series under the time. NaN marks a value that
  // cannot be shown, so its line is left out instead of printing "nan".
  chart_->setTrackballTooltip([](const ui::ChartTrackballInfo& info) {
    QString text = formatDriftDuration(QString::number(info.x));
    for (const auto& v : info.values) {
      if (!std::isnan(v.y)) text += QStringLiteral("<br>") + v.name + QStringLiteral(": ") + l10n::formatFixed(v.y, 1);
    }
    return text;
  });
  column->addWidget(chart_);
}

}  // namespace vadavuv::training

#include "moc_relative_drift_decoupling_widget.cpp"
