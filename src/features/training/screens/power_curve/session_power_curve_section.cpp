/*
 * Shows one session's power curve beside its comparison curves, with summary pills and a unit
 * switch. The constructor calls the source at once on the calling thread and keeps the result in
 * data_, then picks a view: nothing without a source or session points, a heading and message when
 * the source throws, otherwise the full section. The switch calls rebuildChart, which replaces the
 * chart from data_ without asking the source again.
 */
#include "features/training/screens/power_curve/session_power_curve_section.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/power_curve/power_curve_chart.h"
#include "features/training/screens/power_curve/power_unit_switch.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

// Above 0, so PowerCurveChart fixes its height instead of filling the layout.
constexpr int kChartHeight = 340;

QString wholeOrDash(const std::optional<double>& value, const QString& unit) {
  // The finite check must come before llround, whose result is unspecified for NaN and infinity.
  // 249.6 with "W" gives "250 W".
  if (!value || !std::isfinite(*value)) return QStringLiteral("—");
  return QString::number(std::llround(*value)) + QLatin1Char(' ') + unit;
}

}  // namespace

MetricPill::MetricPill(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("metricPill"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(0);
  const ui::TextStyle style = ui::currentTheme().bodySmall;
  label_ = styledLabel(label + QStringLiteral(": "), style, this);
  value_ = styledLabel(value, style.withWeight(700), this);
  row->addWidget(label_);
  row->addWidget(value_);
  // Maximum keeps the pill no wider than its text needs; spare room goes to the stretch at the end
  // of the row.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Joins both labels as they read on screen, such as "CP: 250 W".
QString MetricPill::text() const { return label_->text() + value_->text(); }

void MetricPill::paintEvent(QPaintEvent*) {
  const auto& scheme = ui::currentTheme().colorScheme;
  const QColor fill = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

// The order here is also the order of the tooltip's blocks. Curves without points are passed on
// too, as the chart drops them. QColor ignores the top byte of a plain integer, so these colours
// are opaque.
std::vector<PowerCurveSeriesData> sessionPowerCurveSeries(const SessionPowerCurveData& data) {
  return {
      {l10n::uiText(l10n::GraphText::samplesWidgetSession), QColor(0xFF3B82F6), data.session.points},
      {l10n::uiText(l10n::SessionText::powerCurveAllTime), QColor(0xFFF59E0B), data.comparison.allTime.points},
      {l10n::uiText(l10n::SessionText::powerCurveLast90Days), QColor(0xFF22C55E), data.comparison.last90Days.points},
      {l10n::uiText(l10n::SessionText::powerCurvePreviousSeason), QColor(0xFF8B5CF6), data.comparison.previousSeason.points},
  };
}

SessionPowerCurveSection::SessionPowerCurveSection(const QString& sessionId, const QString& sportType,
                                                   double weightKg, const SessionPowerCurveSource& source,
                                                   QWidget* parent)
    : QWidget(parent), weightKg_(weightKg) {
  setObjectName(QStringLiteral("sessionPowerCurveSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!source) return;
  try {
    data_ = source(sessionId, sportType);
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("Failed to load the power curve of session ") + sessionId, error_);
  }

  // Comparison curves alone do not bring the section up; the session needs points of its own. A
  // failure goes on, so that its message is shown.
  if (error_.isEmpty() && data_.session.points.empty()) return;
  hasContent_ = true;

  auto* header = new QHBoxLayout;
  header->setContentsMargins(0, 0, 0, 0);
  header->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::powerCurveHeading), this));
  header->addStretch(1);
  column->addLayout(header);
  column->addSpacing(16);
  if (!error_.isEmpty()) {
    auto* label = styledLabel(l10n::uiText(l10n::SessionText::detailsErrorPrefix) + error_, ui::currentTheme().bodyMedium, this,
                              ui::currentTheme().colorScheme.error);
    label->setObjectName(QStringLiteral("powerCurveError"));
    label->setWordWrap(true);
    column->addWidget(label);
    return;
  }
  auto* unitSwitch = new PowerUnitSwitch([this](bool perKilogram) { rebuildChart(perKilogram); }, this);
  unitSwitch->setObjectName(QStringLiteral("powerUnitSwitch"));
  // Added after the stretch, which puts it at the far end of the heading row, and only past the
  // error return, so a failure shows no switch.
  header->addWidget(unitSwitch);

  auto* pills = new QHBoxLayout;
  pills->setContentsMargins(0, 0, 0, 0);
  pills->setSpacing(8);
  const auto& summary = data_.session;
  // CP and W' come from the same optional model, so without it both show a dash, while eFTP may
  // still have a value.
  const std::optional<double> cp = summary.model ? std::optional(summary.model->criticalPower) : std::nullopt;
  const std::optional<double> wPrime = summary.model ? std::optional(summary.model->wPrime) : std::nullopt;
  pills_.push_back(new MetricPill(QStringLiteral("eFTP"), wholeOrDash(summary.eftp, QStringLiteral("W")), this));
  pills_.push_back(new MetricPill(QStringLiteral("CP"), wholeOrDash(cp, QStringLiteral("W")), this));
  pills_.push_back(new MetricPill(QStringLiteral("W'"), wholeOrDash(wPrime, QStringLiteral("J")), this));
  for (auto* pill : pills_) pills->addWidget(pill);
  pills->addStretch(1);
  column->addLayout(pills);
  column->addSpacing(16);

  chartSlot_ = new QVBoxLayout;
  chartSlot_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(chartSlot_);
  // Watts, to match the switch's initial state, which its callback does not report.
  rebuildChart(false);
}

QStringList SessionPowerCurveSection::metricTexts() const {
  QStringList out;
  for (const auto* pill : pills_) out << pill->text();
  return out;
}

void SessionPowerCurveSection::rebuildChart(bool perKilogram) {
  if (!chartSlot_) return;
  if (chart_) {
    // The old chart leaves the layout first so that the slot holds one chart; deleteLater then
    // frees it from the event loop, after the click that led here has been handled.
    chartSlot_->removeWidget(chart_);
    chart_->deleteLater();
  }
  // The chart gets its own copy of the curves to sort, so data_ stays unchanged for the next
  // switch.
  chart_ = new PowerCurveChart(sessionPowerCurveSeries(data_), perKilogram, weightKg_, kChartHeight, this);
  chartSlot_->addWidget(chart_);
}

}  // namespace vadavuv::training

#include "moc_session_power_curve_section.cpp"
