/*
 * Fills a dashboard tile with one of two panes, the training load figures or the power curves, and
 * a segmented switch chooses between them. Switching discards the current pane and builds the
 * other from the shared services, so a pane's data and choices live no longer than the pane. Both
 * panes work alike: a load step stores its result in members, then a present step builds a fresh
 * view from those members and retires the one before it. Loading is synchronous on the GUI thread.
 * The load pane defers it to the event loop and does it once, while the power pane loads while
 * being constructed and again for each sport chosen.
 */
#include "features/home/dashboard_widget/performance/performance_widget_content.h"

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/load/training_load_data.h"
#include "features/training/load/training_load_repository.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/screens/power_curve/power_curve_chart.h"
#include "features/training/power_curve/power_curve_model.h"
#include "features/training/screens/power_curve/power_unit_switch.h"
#include "utils/date_time.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/dashboard/dashboard_widget_with_action_buttons.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/contrast.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

// The box belongs to the given parent but sits in no layout yet; the caller's present step adds
// it. Both panes use it as their waiting view, so the object name is the same in either.
QWidget* centredBike(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("performanceLoading"));
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, box), 0, Qt::AlignCenter);
  return box;
}

// A view replaced by another leaves its layout and the screen at once: until its deletion is
// delivered it would keep half of the pane's height and be drawn under the new one.
void retire(QWidget* view, QLayout* layout) {
  // The first view of a pane has no predecessor, so null is let through here and callers need no
  // check of their own.
  if (!view) return;
  layout->removeWidget(view);
  view->hide();
  view->deleteLater();
}

// The opacity replaces the colour's own alpha and is not multiplied with it: a colour already at
// 0.5 faded to 0.2 comes out at 0.2, not 0.1.
QColor faded(const QColor& c, double opacity) {
  QColor out = c;
  out.setAlphaF(static_cast<float>(opacity));
  return out;
}

// A rounded box filled and bordered in one colour at two opacities.
class TintedBox : public QWidget {
 public:
  // The colour is fixed when the box is built. After a theme change the box has to be built anew
  // to take another one.
  TintedBox(const QColor& color, double fill, double border, double radius, QWidget* parent)
      : QWidget(parent), color_(color), fill_(fill), border_(border), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel pen inside the widget; on the bare rectangle the
    // outer half of the border would be clipped away.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(path, faded(color_, fill_));
    p.setPen(QPen(faded(color_, border_), 1));
    p.drawPath(path);
  }

 private:
  QColor color_;
  double fill_, border_, radius_;
};

// A small line of the form's history at a fixed 80 by 40 pixels. The points are worked out from
// the values at each paint, in the widget's own coordinates, so nothing derived has to be kept in
// step.
class Sparkline : public QWidget {
 public:
  Sparkline(std::vector<double> values, const QColor& color, QWidget* parent)
      : QWidget(parent), values_(std::move(values)), color_(color) {
    setObjectName(QStringLiteral("formSparkline"));
    setFixedSize(80, 40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const SparklineGeometry geometry = sparklineGeometry(values_, width(), height());
    if (geometry.points.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The zero line is present just when the geometry gives a height for it. It is drawn first,
    // thin and faint, so that the curve lies over it.
    if (geometry.zeroLineY) {
      p.setPen(QPen(faded(color_, 0.3), 0.5));
      p.drawLine(QPointF(0, *geometry.zeroLineY), QPointF(width(), *geometry.zeroLineY));
    }
    QPen pen(color_, 1.5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawPolyline(geometry.points.data(), static_cast<int>(geometry.points.size()));
  }

 private:
  std::vector<double> values_;
  QColor color_;
};

// A text colour as it reads on the tile's ground in the theme in effect: a data colour (green,
// orange, the form's) is darkened on the light theme until it has a body text's contrast.
QColor ink(const QColor& color) {
  const auto& theme = ui::currentTheme();
  return theme.isDark() ? color : ui::readableOn(color, theme.colorScheme.surfaceContainerLow);
}

// One colour serves three ways: at 8% for the fill, at 20% for the border, and through ink() for
// the value, which as text needs more contrast than the tint does.
QWidget* metricTile(const QString& label, const QString& value, const QColor& color, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* tile = new TintedBox(color, 0.08, 0.2, 8, parent);
  auto* layout = new QVBoxLayout(tile);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(2);
  layout->addWidget(training::styledLabel(label, theme.labelSmall, tile, ink(faded(theme.colorScheme.onSurface, 0.6))));
  auto* valueLabel = training::styledLabel(value, theme.titleLarge.withWeight(700), tile, ink(color));
  valueLabel->setObjectName(QStringLiteral("metricTileValue"));
  layout->addWidget(valueLabel);
  return tile;
}

// Adds an icon and an empty label to the row and returns the label for the caller to fill. The
// parent has to be the widget whose layout later takes the row. The closing stretch keeps both at
// the left edge.
QLabel* smallIconLine(QWidget* parent, QHBoxLayout* row, ui::LucideIcon glyph, const QColor& iconColor) {
  auto* icon = new ui::VadavuvIcon(glyph, 14, parent);
  icon->setColor(iconColor);
  row->addWidget(icon);
  row->addSpacing(4);
  auto* text = new QLabel(parent);
  text->setFont(ui::currentTheme().labelSmall.font());
  row->addWidget(text);
  row->addStretch();
  return text;
}

}  // namespace

PmcWidgetContent::PmcWidgetContent(std::shared_ptr<duck::DuckDBService> service, QWidget* parent)
    : QWidget(parent), service_(std::move(service)) {
  setObjectName(QStringLiteral("pmcWidgetContent"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  present(State::loading, centredBike(this));
  // Run from the event loop, so the constructor returns with the loading view in place before the
  // queries block the thread. With this pane as context, the call is dropped if the pane is
  // deleted first.
  QTimer::singleShot(0, this, [this] { load(); });
  // Drawn again in the theme in effect: colours taken from the other one vanished on this one.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] {
    // While loading there is neither data nor error, and showResult() would put up the no-data
    // text too early. Later the kept result is drawn again without a new query.
    if (state_ != State::loading) showResult();
  });
}

void PmcWidgetContent::load() {
  // The flag is set before the outcome is known, so a failed load is not tried again by this
  // object; a newly built pane starts afresh.
  if (loaded_) return;
  loaded_ = true;
  if (!service_) {
    error_ = l10n::uiText(l10n::HomeText::homePmcDatabaseNotAvailable);
  } else if (!duck::isInitialized(service_.get())) {
    error_ = l10n::uiText(l10n::HomeText::homePmcDatabaseNotInitialized);
  } else {
    // The repository takes the service by reference, so the null and initialisation checks above
    // must come first. An exception's own text goes to the log, while the tile shows a general
    // localised message.
    try {
      training::TrainingLoadRepository repository(*service_);
      const DateTime now = DateTime::now();
      const training::TrainingLoadSnapshot today = repository.getLatestTrainingLoad(now);
      // 31,536,000 seconds are 365 days of 86,400, not a calendar year: from 1 February 2025 the
      // series starts on 2 February 2024, because 29 February lies between.
      const DateTime yearAgo = DateTime::fromQDateTime(now.toQDateTime().addSecs(-31'536'000));
      const training::TrainingLoadData series = repository.getTrainingLoadData(yearAgo, now);
      data_ = computePmcData(today, series);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("PMC widget failed to load"), QString::fromUtf8(e.what()));
      error_ = l10n::uiText(l10n::HomeText::homePmcLoadFailed);
    }
  }
  showResult();
}

// Stored data wins, then the stored error, then the general no-data text. It reads members and
// queries nothing, so it may be called as often as the theme changes.
void PmcWidgetContent::showResult() {
  if (data_) {
    present(State::data, buildDataView(*data_));
    return;
  }
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch();
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::activity, 40, box);
  icon->setColor(theme.colorScheme.onSurfaceVariant);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addSpacing(8);
  auto* text = training::styledLabel(error_.value_or(l10n::uiText(l10n::HomeText::homeNoTrainingLoadData)), theme.bodySmall, box,
                                     theme.colorScheme.onSurfaceVariant);
  text->setObjectName(QStringLiteral("pmcNoData"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  column->addStretch();
  present(State::noData, box);
}

// Takes a newly built view, never the one already shown, since that one is retired here and
// deleted soon after.
void PmcWidgetContent::present(State state, QWidget* view) {
  state_ = state;
  retire(view_, layout_);
  view_ = view;
  layout_->addWidget(view_);
}

QWidget* PmcWidgetContent::buildDataView(const PmcData& data) {
  const auto& theme = ui::currentTheme();
  const QColor onSurface = theme.colorScheme.onSurface;
  auto* view = new QWidget(this);
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  // Shown as whole numbers, so 54.6 reads 55. The equal stretch gives both tiles the same width.
  tiles->addWidget(metricTile(l10n::uiText(l10n::HomeText::homePmcFitness), QString::number(data.fitness, 'f', 0),
                              QColor(0xFF4CAF50), view), 1);
  tiles->addWidget(metricTile(l10n::uiText(l10n::HomeText::homePmcFatigue), QString::number(data.fatigue, 'f', 0),
                              QColor(0xFFFF9800), view), 1);
  column->addLayout(tiles);

  // The category of the current form decides the colour of the whole box. The tint and the
  // sparkline take it as it is; the value and the category's name take it through ink().
  const training::FormCategory category = training::formCategoryOf(data.form);
  const QColor c = formCategoryQColor(category);
  auto* formBox = new TintedBox(c, 0.10, 0.25, 10, view);
  formBox->setObjectName(QStringLiteral("formBox"));
  auto* formRow = new QHBoxLayout(formBox);
  formRow->setContentsMargins(12, 10, 12, 10);
  auto* formColumn = new QVBoxLayout;
  formColumn->setSpacing(0);
  formColumn->addWidget(training::styledLabel(l10n::uiText(l10n::HomeText::homePmcForm), theme.labelSmall, formBox, ink(faded(onSurface, 0.6))));
  auto* formValue = training::styledLabel(formatFormValue(data.form), theme.titleLarge.withWeight(700), formBox, ink(c));
  formValue->setObjectName(QStringLiteral("formValue"));
  formColumn->addWidget(formValue);
  auto* formLabel = training::styledLabel(formCategoryLabel(category), theme.labelMedium, formBox, ink(c));
  formLabel->setObjectName(QStringLiteral("formCategory"));
  formColumn->addWidget(formLabel);
  formRow->addLayout(formColumn, 1);
  // Without history no sparkline is added, and the text column takes the full width.
  if (!data.formHistory.empty()) formRow->addWidget(new Sparkline(data.formHistory, c, formBox));
  column->addWidget(formBox);

  auto* projectionRow = new QHBoxLayout;
  auto* projection = smallIconLine(view, projectionRow, ui::LucideIcon::trendingUp, faded(onSurface, 0.5));
  projection->setObjectName(QStringLiteral("formProjection"));
  // Each projection is coloured by its own category, so the 7-day and 14-day figures can differ in
  // colour from one another and from the form box.
  const auto coloured = [](double tsb) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(ink(formCategoryQColor(training::formCategoryOf(tsb))).name(), formatProjection(tsb).toHtmlEscaped());
  };
  projection->setTextFormat(Qt::RichText);
  // Localised texts are escaped because the label renders rich text. All five values go into a
  // single arg() call, which fills the markers in one pass, so a percent marker inside an inserted
  // text is not replaced again. HexArgb keeps the fading that plain name() would lose.
  projection->setText(QStringLiteral("<span style=\"color:%1\">%2</span>%3<span style=\"color:%1\">"
                                     "&nbsp;&nbsp;&nbsp;%4</span>%5")
                          .arg(ink(faded(onSurface, 0.7)).name(QColor::HexArgb), projectionDaysText(7).toHtmlEscaped(),
                               coloured(data.projectedForm7d), projectionDaysText(14).toHtmlEscaped(),
                               coloured(data.projectedForm14d)));
  column->addLayout(projectionRow);

  // A peak of zero or less means there is nothing to compare with, and the whole row is left out.
  if (data.peakFitness > 0) {
    const QColor peakColor = ink(isAtPeak(data) ? QColor(0xFFFFC107) : faded(onSurface, 0.5));
    auto* peakRow = new QHBoxLayout;
    auto* peak = smallIconLine(view, peakRow, ui::LucideIcon::target, peakColor);
    peak->setObjectName(QStringLiteral("peakFitness"));
    peak->setText(peakFitnessText(data, QDate::currentDate()));
    // This label holds no colour markup, so its text colour is set through the palette to match
    // the icon.
    QPalette palette = peak->palette();
    palette.setColor(QPalette::WindowText, peakColor);
    peak->setPalette(palette);
    column->addLayout(peakRow);
  }
  column->addStretch();
  return view;
}

struct PowerCurveDashboardPane::Curves {
  training::PowerCurveComparisonResult result;
  // Empty means that all three periods lack points; a single period with data is enough to draw
  // the chart.
  bool empty() const {
    return result.allTime.points.empty() && result.last90Days.points.empty() && result.previousSeason.points.empty();
  }
};

PowerCurveDashboardPane::PowerCurveDashboardPane(std::shared_ptr<db::Database> database,
                                                 std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athlete,
                                                 QWidget* parent)
    : QWidget(parent), database_(std::move(database)), athlete_(std::move(athlete)) {
  setObjectName(QStringLiteral("powerCurveDashboardPane"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  present();
  load();
}

void PowerCurveDashboardPane::load() {
  try {
    // The 70 kg stand when there is no settings repository. Otherwise the weight is read anew at
    // each load, and a failure there ends the load before any curve is read.
    weight_ = 70;
    if (athlete_) weight_ = athlete_->loadAthleteSettings().weightKg;
    // Thrown to reach the handler below, so a missing database ends like a failed query.
    if (!database_) throw std::runtime_error("no database");
    training::PowerCurveRepository repository(*database_);
    // The sport with data is looked up while none has been set; afterwards the user's choice is
    // kept.
    if (sport_.isEmpty()) sport_ = repository.getPrimarySportWithData().value_or(QStringLiteral("cycling"));
    // These three must match the keys in present(), where the drop-down finds its selection by
    // position; another sport would give index -1.
    if (sport_ != QLatin1String("cycling") && sport_ != QLatin1String("running") && sport_ != QLatin1String("rowing"))
      sport_ = QStringLiteral("cycling");
    // Filled apart and assigned after the query has succeeded, so an exception halfway leaves
    // curves_ untouched.
    auto curves = std::make_shared<Curves>();
    curves->result = repository.getComparisonCurves(sport_);
    curves_ = std::move(curves);
    loaded_ = true;
  } catch (const std::exception&) {
    // The animated icon stays; the previous curves, if any, are kept.
  }
  present();
}

void PowerCurveDashboardPane::reloadForSport(const QString& sport) {
  sport_ = sport;
  load();
}

// Changing the unit redraws the curves already held and reads nothing from the database.
void PowerCurveDashboardPane::setPerKg(bool perKg) {
  if (perKg_ == perKg) return;
  perKg_ = perKg;
  present();
}

void PowerCurveDashboardPane::present() {
  QWidget* next = nullptr;
  if (!curves_) {
    next = centredBike(this);
  } else if (curves_->empty()) {
    auto* text = training::styledLabel(l10n::uiText(l10n::HomeText::homeNoPowerCurveData), ui::currentTheme().bodySmall, this);
    text->setAlignment(Qt::AlignCenter);
    next = text;
    next->setObjectName(QStringLiteral("powerCurveNoData"));
  } else {
    next = new QWidget(this);
    next->setObjectName(QStringLiteral("powerCurveView"));
    auto* column = new QVBoxLayout(next);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    // The order must match the labels below, because the drop-down reports a position: index 1 is
    // the second label and reloads "running". Being static, the list outlives this call and is
    // there when the callback runs.
    static const QStringList keys = {QStringLiteral("cycling"), QStringLiteral("running"), QStringLiteral("rowing")};
    auto* sports = new ui::VadavuvDropdownButton({l10n::uiText(l10n::HomeText::homePmcCycling), l10n::uiText(l10n::HomeText::homePmcRunning), l10n::uiText(l10n::HomeText::homePmcRowing)},
                                                 static_cast<int>(keys.indexOf(sport_)), l10n::uiText(l10n::HomeText::homePmcSport), {}, 140,
                                                 next);
    sports->setObjectName(QStringLiteral("powerCurveSport"));
    // The callbacks and their queued calls hold a guarded pointer, which turns null if the pane is
    // deleted before they run, as when the user switches to the load view.
    QPointer<PowerCurveDashboardPane> self(this);
    sports->setOnChanged([self](int index) {
      // Rebuilding replaces the drop-down that reports the choice; finish its report first.
      if (index >= 0 && index < keys.size())
        QTimer::singleShot(0, self, [self, index] { if (self) self->reloadForSport(keys[index]); });
    });
    row->addWidget(sports);
    row->addStretch();
    auto* unit = new training::PowerUnitSwitch([self](bool perKg) {
      // Deferred for the same reason as the sport: setPerKg() rebuilds the view that contains this
      // very switch.
      if (self) QTimer::singleShot(0, self, [self, perKg] { if (self) self->setPerKg(perKg); });
    }, next);
    unit->setObjectName(QStringLiteral("powerCurveUnit"));
    // The switch is new at each rebuild and has to be told the unit in effect, or it would
    // disagree with the chart.
    if (perKg_) unit->setPerKilogram(true);
    row->addWidget(unit);
    column->addLayout(row);
    const auto& theme = ui::currentTheme();
    std::vector<training::PowerCurveSeriesData> series = {
        {l10n::uiText(l10n::HomeText::homePmcAllTime), theme.colorScheme.primary, curves_->result.allTime.points},
        {l10n::uiText(l10n::HomeText::homePmcLast90), QColor(0xFFFF9800), curves_->result.last90Days.points},
        {l10n::uiText(l10n::HomeText::homePmcPrevSeason), QColor(0xFF4CAF50), curves_->result.previousSeason.points},
    };
    column->addWidget(new training::PowerCurveChart(std::move(series), perKg_, weight_, 0, next), 1);
  }
  retire(view_, layout_);
  view_ = next;
  layout_->addWidget(view_);
}

PerformanceWidgetContent::PerformanceWidgetContent(PerformanceWidgetServices services, ui::VadavuvWidgetSpecV2, bool,
                                                   QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("performanceWidgetContent"));
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(8);
  // Index 0 is the load view and index 1 the power view. The starting index has to agree with
  // showPower_, which buildPane() goes by.
  switch_ = new SegmentedChoice({l10n::uiText(l10n::HomeText::premadeMetricNameLoad), l10n::uiText(l10n::HomeText::homePmcPower)}, 0,
                                [this](int index) { setShowPower(index == 1); }, this);
  // Right-aligned, clear of the tile's actions button ("…"), which edit mode always shows.
  auto* switchRow = new QHBoxLayout;
  switchRow->setContentsMargins(0, 0, ui::DashboardWidgetWithActionButtons::kActionsRoom, 0);
  switchRow->addStretch(1);
  switchRow->addWidget(switch_);
  layout_->addLayout(switchRow);
  buildPane();
}

void PerformanceWidgetContent::setShowPower(bool showPower) {
  if (showPower_ == showPower) return;
  // Set before the switch is moved, so that if the switch reports the move, the nested call finds
  // the value unchanged and returns without building a second pane.
  showPower_ = showPower;
  switch_->setSelectedIndex(showPower ? 1 : 0);
  buildPane();
}

// The old pane is not kept for later: coming back to the load view queries again, and coming back
// to the power view starts with the sport and unit unchosen.
void PerformanceWidgetContent::buildPane() {
  retire(pane_, layout_);
  if (showPower_) {
    pane_ = new PowerCurveDashboardPane(services_.database, services_.athleteSettings, this);
  } else {
    pane_ = new PmcWidgetContent(services_.analyticalStore, this);
  }
  layout_->addWidget(pane_, 1);
}

}  // namespace vadavuv::home

#include "moc_performance_widget_content.cpp"
