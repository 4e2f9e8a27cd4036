/*
 * Shows one section of a route: its figures, a trend of its efforts when there are at least two,
 * and a table of them all. The constructor reads the efforts from the database once and then
 * builds the widgets from them, or from the error text if reading failed. Chart and table use the
 * same list in the same order, so effort number 1 in the chart is the first row of the table.
 * Leaving the page is left to the callback given by whoever opened it.
 */
#include "features/routes/screens/section_detail_page.h"

#include "features/routes/data/route_storage.h"
#include "features/routes/screens/components/route_texts.h"
#include "features/routes/screens/components/route_widgets.h"
#include "features/training/screens/components/details_text.h"
#include "l10n/texts/route_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace vadavuv::routes {

namespace {

// Shared by the chart line and its legend entry, so that the two match.
const QColor kHeartRateRed = QColor::fromRgba(0xFFEF4444);
// Stands for a missing value in several columns: duration, heart rate, power and cadence.
const QString kNoHeartRateDash = QStringLiteral("—");

QLabel* sectionSmallLabel(const QString& text, QWidget* parent, const QColor& color = QColor()) {
  return training::styledLabel(text, ui::currentTheme().bodySmall, parent, color);
}

// A label in small muted text over its value.
QWidget* statCard(const QString& label, const QString& value, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("statCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(sectionSmallLabel(label, card, mutedTextColor()));
  auto* v = training::styledLabel(value, ui::currentTheme().titleMedium.withWeight(600), card);
  v->setObjectName(QStringLiteral("statValue"));
  column->addWidget(v);
  return card;
}

// A short bar in the series colour beside its name; it replaces the chart's own legend, which
// `trendChart` turns off.
QWidget* legendItem(const QColor& color, const QString& label, QWidget* parent) {
  auto* item = new QWidget(parent);
  item->setObjectName(QStringLiteral("legendItem"));
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* bar = new QWidget(item);
  bar->setFixedSize(16, 3);
  // A plain widget does not paint its palette's window colour by itself; without this the bar
  // would be invisible.
  bar->setAutoFillBackground(true);
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, color);
  bar->setPalette(palette);
  row->addWidget(bar, 0, Qt::AlignVCenter);
  row->addWidget(sectionSmallLabel(label, item));
  return item;
}

// Small bold black text on a rounded box in the badge colour.
class BadgeLabel : public QLabel {
 public:
  BadgeLabel(const PrBadge& badge, QWidget* parent) : QLabel(badge.text, parent), color_(badge.color) {
    setObjectName(QStringLiteral("prBadge"));
    setFont(ui::currentTheme().labelSmall.withWeight(700).font());
    setAlignment(Qt::AlignCenter);
    // The margins are part of the label's size hint, so the box drawn over the whole `rect()`
    // leaves room around the text.
    setContentsMargins(6, 2, 6, 2);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawRoundedRect(rect(), 4, 4);
    // The box is painted first and the text over it. This painter must end before the base class
    // runs, because `QLabel` opens its own and a widget takes only one active painter at a time.
    p.end();
    QLabel::paintEvent(event);
  }

 private:
  QColor color_;
};

// Only a missing value gives the dash; a stored 0 is shown as "0 bpm".
QString heartRateText(std::optional<qint64> bpm) {
  return bpm ? QString::number(*bpm) + QStringLiteral(" bpm") : kNoHeartRateDash;
}
// Rounds to a whole number: 182.6 with " W" gives "183 W". Infinite and NaN values get the dash as
// well, since `llround` has no meaningful result for them.
QString roundedText(std::optional<double> v, const QString& unit) {
  return v && std::isfinite(*v) ? QString::number(std::llround(*v)) + unit : kNoHeartRateDash;
}

QWidget* effortRow(const SectionEffort& effort, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("effortRow"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(8);
  // The cell keeps its 40 pixels without a badge too, so the dates of all rows start at the same
  // place.
  auto* badgeCell = new QWidget(row);
  badgeCell->setFixedWidth(40);
  auto* badgeLayout = new QHBoxLayout(badgeCell);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  if (auto badge = prBadge(effort.prRank)) badgeLayout->addWidget(new BadgeLabel(*badge, badgeCell), 0, Qt::AlignLeft);
  layout->addWidget(badgeCell);
  // Adds one column. The date has stretch 3 and the five others 1 each; as each row is a layout of
  // its own, equal stretches are what keeps the columns of different rows in line.
  auto cell = [&](QLabel* label, int stretch, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label, stretch);
  };
  cell(sectionSmallLabel(effortDateText(effort.startTime), row), 3, "effortDate");
  cell(training::styledLabel(effort.durationSeconds ? minutesSecondsText(*effort.durationSeconds) : kNoHeartRateDash,
                             ui::currentTheme().bodyMedium.withWeight(500), row),
       1, "effortDuration");
  cell(sectionSmallLabel(effortPaceText(effort.paceAverage), row), 1, "effortPace");
  cell(sectionSmallLabel(heartRateText(effort.hrAverage), row), 1, "effortHeartRate");
  cell(sectionSmallLabel(roundedText(effort.powerAverage, QStringLiteral(" W")), row), 1, "effortPower");
  cell(sectionSmallLabel(roundedText(effort.cadenceAverage, QStringLiteral(" spm")), row), 1, "effortCadence");
  return row;
}

// Returned as a shared pointer because the duration and heart rate series use the same list of x
// values.
std::shared_ptr<const std::vector<double>> xsOf(const std::vector<ChartData>& data) {
  auto xs = std::make_shared<std::vector<double>>();
  for (const auto& d : data) xs->push_back(d.effortNumber);
  return xs;
}
std::vector<double> ysOf(const std::vector<ChartData>& data) {
  std::vector<double> ys;
  for (const auto& d : data) ys.push_back(d.value);
  return ys;
}

// Draws durations on the left axis and, if given, heart rates on a second one at the right.
// `heartRates` must have one entry for each duration in the same order, because both series are
// plotted over the x values taken from `durations`.
QWidget* trendChart(const std::vector<ChartData>& durations, const std::optional<std::vector<ChartData>>& heartRates,
                    const QColor& color, QWidget* parent) {
  auto* chart = new ui::ChartView(parent);
  chart->setObjectName(QStringLiteral("sectionTrendChart"));
  chart->setFixedHeight(200);
  chart->setXAxisKind(ui::ChartXAxisKind::numeric);
  chart->setXAxisTitle(l10n::uiText(l10n::RouteText::sectionEffortNumber));
  chart->setXGrid(false);
  // Effort numbers are whole, so ticks between them would mean nothing.
  chart->setXTickStep(1);
  chart->setXPlotOffset(12);
  ui::ChartValueAxisSpec primary;
  primary.title = l10n::uiText(l10n::RouteText::sectionDurationSeconds);
  chart->configureValueAxis(ui::kPrimaryValueAxis, primary);
  chart->setLegendVisible(false);
  // Its own opaque ground: over a transparent one the previous paint showed through.
  chart->setBackground(ui::currentTheme().pageBackground);
  const auto xs = xsOf(durations);
  ui::ChartLineSeriesSpec duration;
  duration.name = l10n::uiText(l10n::RouteText::sectionDuration);
  duration.color = color;
  duration.width = 2;
  duration.markerSize = 4;
  chart->setSeriesData(chart->addLineSeries(duration), {xs, ysOf(durations)});
  // Without heart rates there is neither a second line nor a right axis.
  if (heartRates) {
    ui::ChartValueAxisSpec hrAxis;
    hrAxis.side = ui::ChartAxisSide::right;
    hrAxis.title = l10n::uiText(l10n::RouteText::sectionHrBpm);
    hrAxis.grid = false;
    ui::ChartLineSeriesSpec hr;
    hr.name = l10n::uiText(l10n::RouteText::sectionHr);
    hr.color = kHeartRateRed;
    hr.markerSize = 4;
    // The axis has to be added before the series, which refers to it by the returned value.
    hr.axis = chart->addValueAxis(hrAxis);
    chart->setSeriesData(chart->addLineSeries(hr), {xs, ysOf(*heartRates)});
  }
  chart->setTrackballEnabled(true);
  // One tooltip covers the points of both series at an effort, which is why the text below loops
  // over the values.
  chart->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  chart->setTrackballTooltip([](const ui::ChartTrackballInfo& info) {
    // For effort 3 with 125 seconds and 151 bpm this gives the effort label with 3, then a line
    // ending in 125 and one ending in 151. Values are rounded to whole numbers, and the line
    // breaks are markup.
    QString text = l10n::uiText(l10n::RouteText::sectionEffortNumber) + QString::number(std::llround(info.x));
    for (const auto& v : info.values)
      text += QStringLiteral("<br>") + v.name + QStringLiteral(": ") + QString::number(std::llround(v.y));
    return text;
  });
  return chart;
}

}  // namespace

// Numbers the efforts from 1 in list order. A missing duration becomes 0 and is not left out, so
// positions stay the same as in `heartRateData`: durations of 95, none and 88 give (1, 95), (2, 0)
// and (3, 88).
std::vector<ChartData> trendData(const std::vector<SectionEffort>& efforts) {
  std::vector<ChartData> out;
  for (std::size_t i = 0; i < efforts.size(); ++i)
    out.push_back({static_cast<int>(i) + 1, static_cast<double>(efforts[i].durationSeconds.value_or(0))});
  return out;
}

// Keeps one entry per effort for the x values shared in `trendChart`; an effort without a heart
// rate is entered as 0.
std::vector<ChartData> heartRateData(const std::vector<SectionEffort>& efforts) {
  std::vector<ChartData> out;
  for (std::size_t i = 0; i < efforts.size(); ++i)
    out.push_back({static_cast<int>(i) + 1, static_cast<double>(efforts[i].hrAverage.value_or(0))});
  return out;
}

SectionDetailPage::SectionDetailPage(RouteSection section, QString routeName, QColor color,
                                     std::shared_ptr<db::Database> database, std::function<void()> onBack,
                                     QWidget* parent)
    : QWidget(parent),
      section_(std::move(section)),
      routeName_(std::move(routeName)),
      color_(color),
      database_(std::move(database)),
      onBack_(std::move(onBack)) {
  setObjectName(QStringLiteral("sectionDetailPage"));
  stack_ = new QStackedLayout(this);
  stack_->addWidget(centredLoader(this));
  // `build` reads `efforts_` and `error_`, so loading has to come first. Both run inside the
  // constructor, on the calling thread.
  load();
  build();
}

// A missing database and a failed query end the same way: the message is kept in `error_`, and
// `build` shows it in place of the figures.
void SectionDetailPage::load() {
  try {
    if (!database_) throw std::runtime_error("the database is not open");
    efforts_ = getEffortsForSection(*database_, section_.id);
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
  }
}

void SectionDetailPage::build() {
  QWidget* content = nullptr;
  if (error_) {
    content = centredText(l10n::uiText(l10n::RouteText::routesErrorPrefix) + *error_, this, QStringLiteral("sectionError"));
  } else {
    content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar is outside the scroll area, so the back button and the titles stay in view while the
    // body scrolls.
    column->addWidget(buildTopBar(content));
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the area, which goes with the horizontal bar being switched
    // off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildBody(scroll));
    column->addWidget(scroll, 1);
  }
  stack_->addWidget(content);
  stack_->setCurrentWidget(content);
}

QWidget* SectionDetailPage::buildTopBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("sectionTopBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 8, 16, 8);
  row->setSpacing(8);
  auto* back = new ui::VadavuvIconButton(ui::LucideIcon::arrowLeft, 18, true, bar);
  back->setObjectName(QStringLiteral("sectionBackButton"));
  back->setTooltipText(l10n::uiText(l10n::RouteText::sectionBack));
  // The page does not close itself. The callback from the route page either closes it over the
  // window or queues its removal from the stack, so this click handler is not cut off by a
  // deletion there.
  back->setOnPressed([this] {
    if (onBack_) onBack_();
  });
  row->addWidget(back);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  auto* title = training::styledLabel(section_.name, ui::currentTheme().titleMedium, bar);
  title->setObjectName(QStringLiteral("sectionTitle"));
  titles->addWidget(title);
  auto* subtitle = sectionSmallLabel(routeName_, bar, mutedTextColor());
  subtitle->setObjectName(QStringLiteral("sectionRouteName"));
  titles->addWidget(subtitle);
  row->addLayout(titles, 1);
  row->addWidget(new ColorDot(color_, 12, bar), 0, Qt::AlignVCenter);
  return bar;
}

QWidget* SectionDetailPage::buildBody(QWidget* parent) {
  auto* body = new QWidget(parent);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 16, 24, 24);
  column->setSpacing(0);
  // The resizable scroll area stretches a short body to the full height; aligned to the top, its
  // parts stay together there.
  column->setAlignment(Qt::AlignTop);

  auto* stats = new QHBoxLayout;
  stats->setSpacing(24);
  stats->addWidget(statCard(l10n::uiText(l10n::RouteText::routeDistance), detailDistanceText(section_.distance), body));
  stats->addWidget(statCard(l10n::uiText(l10n::RouteText::routeElevationGain), elevationGainText(section_.elevationGain), body));
  stats->addWidget(statCard(l10n::uiText(l10n::RouteText::sectionEfforts), QString::number(efforts_.size()), body));
  stats->addStretch(1);
  column->addLayout(stats);
  column->addSpacing(24);

  // A single effort would be one point and no trend, so chart and legend are left out together.
  if (efforts_.size() >= 2) {
    // One effort with a heart rate is enough for the second line. The same flag decides on the
    // legend entry, so chart and legend agree.
    const bool anyHeartRate =
        std::any_of(efforts_.begin(), efforts_.end(), [](const SectionEffort& e) { return e.hrAverage.has_value(); });
    column->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::sectionPerformanceTrend), body));
    column->addSpacing(8);
    column->addWidget(trendChart(trendData(efforts_),
                                 anyHeartRate ? std::optional(heartRateData(efforts_)) : std::nullopt, color_, body));
    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(legendItem(color_, l10n::uiText(l10n::RouteText::sectionDurationSeconds), body));
    if (anyHeartRate) legend->addWidget(legendItem(kHeartRateRed, l10n::uiText(l10n::RouteText::sectionAverageHr), body));
    legend->addStretch(1);
    column->addSpacing(8);
    column->addLayout(legend);
    column->addSpacing(24);
  }

  column->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::sectionAllEfforts), body));
  column->addSpacing(8);
  // With no efforts a wrapped text takes the table's place; the figures above then show a count of
  // 0.
  if (efforts_.empty()) {
    auto* none = sectionSmallLabel(
        l10n::uiText(l10n::RouteText::sectionNoEfforts), body,
        mutedTextColor());
    none->setObjectName(QStringLiteral("noEffortsText"));
    none->setWordWrap(true);
    column->addWidget(none);
  } else {
    auto* table = new FramedRows(body);
    table->setObjectName(QStringLiteral("effortsTable"));
    for (const auto& e : efforts_) table->addRow(effortRow(e, table));
    column->addWidget(table);
  }
  return body;
}

}  // namespace vadavuv::routes

#include "moc_section_detail_page.cpp"
