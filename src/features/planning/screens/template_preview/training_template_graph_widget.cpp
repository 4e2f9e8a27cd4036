/*
 * Draws a template's planned intensity over time, together with the controls that choose what the
 * chart shows. The constructor builds a fixed frame of an empty notice and a content area, and
 * later changes of steps, unit, zone switch or athlete settings end in rebuild(). That method
 * computes data_ once, replaces the controls, then lets draw() push data_ into the chart and
 * buildLegend() refill the legend. The setters for the unit and the zones return early when
 * nothing changes; setSteps() rebuilds each time.
 */
#include "features/planning/screens/template_preview/training_template_graph_widget.h"

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/planning/usecases/phase_colors.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::planning {

TrainingTemplateGraphWidget::TrainingTemplateGraphWidget(std::vector<WorkoutStep> steps, int height,
                                                         athlete::AthleteSettingsNotifier* athlete, QWidget* parent)
    : QWidget(parent), steps_(std::move(steps)), height_(height), athlete_(athlete) {
  setObjectName(QStringLiteral("templatePreviewGraph"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  empty_ = new QWidget(this);
  empty_->setFixedHeight(height_);
  auto* emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->addStretch(1);
  auto* emptyText = new QLabel(l10n::uiText(l10n::PlanningText::previewNoStructure), empty_);
  emptyText->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(emptyText);
  emptyColumn->addStretch(1);
  column->addWidget(empty_);

  content_ = new QWidget(this);
  auto* contentColumn = new QVBoxLayout(content_);
  contentColumn->setContentsMargins(0, 0, 0, 0);
  contentColumn->setSpacing(8);
  controls_ = new QHBoxLayout();
  controls_->setSpacing(12);
  contentColumn->addLayout(controls_);
  chart_ = new ui::ChartView(content_);
  chart_->setObjectName(QStringLiteral("templatePreviewChart"));
  chart_->setFixedHeight(height_);
  chart_->setXAxisKind(ui::ChartXAxisKind::numeric);
  chart_->setXAxisTitle(l10n::uiText(l10n::PlanningText::previewTimeMinutes));
  chart_->setLegendVisible(false);
  chart_->setTrackballEnabled(true);
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  {
    ui::ChartZoomPanOptions zoom;
    zoom.enabled = false;
    chart_->setZoomPan(zoom);
  }
  // Set once, because the callback reads data_ and unit_ when it runs and so follows each rebuild.
  // A gap in a series arrives as NaN and is passed on as no value instead of a number. The lines
  // can hold step names, so each is escaped before it joins the HTML: a step named "<5 min" shows
  // as typed.
  chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
    std::vector<std::pair<QString, std::optional<double>>> values;
    for (const auto& v : info.values)
      values.emplace_back(v.name, std::isfinite(v.y) ? std::optional<double>(v.y) : std::nullopt);
    const QStringList lines = previewTooltipLines(data_.points, info.x, unit_, values);
    QString html = QStringLiteral("<b>") + lines.value(0).toHtmlEscaped() + QStringLiteral("</b>");
    for (int i = 1; i < lines.size(); ++i) html += QStringLiteral("<br>") + lines[i].toHtmlEscaped();
    return html;
  });
  contentColumn->addWidget(chart_);
  // The hint is a child of the chart but in no layout, so it overlays the plot and needs the event
  // filter to follow the chart's size. It lets mouse events through, otherwise it would keep the
  // tooltip from following the pointer.
  hint_ = new QLabel(l10n::uiText(l10n::PlanningText::previewAddTargetsHint), chart_);
  hint_->setTextFormat(Qt::PlainText);
  hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hint_->setAlignment(Qt::AlignCenter);
  chart_->installEventFilter(this);
  legend_ = new QWidget(content_);
  legend_->setObjectName(QStringLiteral("templatePreviewLegend"));
  new ui::FlowLayout(legend_, 16, 4);
  contentColumn->addWidget(legend_);
  column->addWidget(content_);

  if (athlete_) {
    connect(athlete_, &athlete::AthleteSettingsNotifier::changed, this, [this] {
      const auto& now = athlete_->settings();
      // The signal may come without a real difference, so the new settings are compared with the
      // copy used for the last drawing.
      if (lastSettings_ && *lastSettings_ == now) return;
      lastSettings_ = std::make_unique<athlete::AthleteSettings>(now);
      rebuild();
    });
    // Must be filled before the first rebuild(), which reads the settings through this copy.
    // Without a notifier it stays null and the preview is built without athlete settings.
    lastSettings_ = std::make_unique<athlete::AthleteSettings>(athlete_->settings());
  }
  unit_ = preferredPreviewUnit(steps_);
  rebuild();
}

TrainingTemplateGraphWidget::~TrainingTemplateGraphWidget() = default;

bool TrainingTemplateGraphWidget::eventFilter(QObject* watched, QEvent* event) {
  // The hint lies centred over the chart whatever its size.
  if (watched == chart_ && event->type() == QEvent::Resize) hint_->setGeometry(0, 0, chart_->width(), chart_->height());
  // The resize is passed on, so the chart still handles it itself.
  return QWidget::eventFilter(watched, event);
}

// Null when the widget was made without a notifier; callers hand the pointer on as it is.
const athlete::AthleteSettings* TrainingTemplateGraphWidget::settings() const { return lastSettings_.get(); }

void TrainingTemplateGraphWidget::setSteps(std::vector<WorkoutStep> steps) {
  steps_ = std::move(steps);
  // A unit picked for the old steps is not kept, even if the new steps have targets in it too.
  unit_ = preferredPreviewUnit(steps_);
  rebuild();
}

void TrainingTemplateGraphWidget::selectUnit(const QString& key) {
  // A key outside the current steps' units is ignored, so unit_ keeps matching an entry of the
  // dropdown.
  if (key == unit_ || !available_.contains(key)) return;
  unit_ = key;
  rebuild();
}

// Heart rate and pace each have their own flag, so a choice made for one unit is still there after
// switching to the other and back.
void TrainingTemplateGraphWidget::setShowHeartRateZones(bool show) {
  if (show == showHeartRateZones_) return;
  showHeartRateZones_ = show;
  rebuild();
}

void TrainingTemplateGraphWidget::setShowPaceZones(bool show) {
  if (show == showPaceZones_) return;
  showPaceZones_ = show;
  rebuild();
}

// The order matters: the units come first, then a valid unit_, then data_, which draw() reads.
// With no steps only the notice is shown; the chart, the controls and the build count stay as they
// were.
void TrainingTemplateGraphWidget::rebuild() {
  empty_->setVisible(steps_.empty());
  content_->setVisible(!steps_.empty());
  if (steps_.empty()) return;
  available_ = availablePreviewUnits(steps_);
  if (!available_.contains(unit_)) unit_ = available_.front();
  ++builds_;
  data_ = buildPreviewChartData(steps_, unit_, settings(), showHeartRateZones_, showPaceZones_);
  // Controls: the unit choice and, for heart rate and pace, the zones switch.
  while (QLayoutItem* item = controls_->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  QStringList labels;
  for (const auto& k : available_) labels << previewUnitDisplayName(k, settings());
  unitSelect_ = new ui::VadavuvDropdownButton(labels, static_cast<int>(available_.indexOf(unit_)), l10n::uiText(l10n::PlanningText::previewUnit),
                                              {}, 300, content_);
  unitSelect_->setObjectName(QStringLiteral("previewUnitSelect"));
  unitSelect_->setOnChanged([this](int i) {
    if (i >= 0 && i < available_.size()) {
      const QString key = available_[i];
      // Queued, because selectUnit() leads to rebuild(), which discards this very dropdown; its
      // handler has to return first. The key is copied now, since available_ may be replaced
      // before the call runs.
      QMetaObject::invokeMethod(this, [this, key] { selectUnit(key); }, Qt::QueuedConnection);
    }
  });
  controls_->addWidget(unitSelect_);
  // The old box is already due for deletion, and power or rpe gets no new one, so the pointer must
  // not keep the old address.
  zonesBox_ = nullptr;
  if (unit_ == QLatin1String("heartRate") || unit_ == QLatin1String("pace")) {
    const bool hr = unit_ == QLatin1String("heartRate");
    zonesBox_ = new ui::VadavuvCheckbox(hr ? showHeartRateZones_ : showPaceZones_,
                                        hr ? l10n::uiText(l10n::PlanningText::previewHrZones) : l10n::uiText(l10n::PlanningText::previewPaceZones), content_);
    zonesBox_->setOnChanged([this, hr](bool on) {
      QMetaObject::invokeMethod(this, [this, hr, on] { hr ? setShowHeartRateZones(on) : setShowPaceZones(on); },
                                Qt::QueuedConnection);
    });
    controls_->addWidget(zonesBox_);
  }
  controls_->addStretch(1);
  draw();
  buildLegend();
}

void TrainingTemplateGraphWidget::draw() {
  chart_->clearSeries();
  const QString name = previewUnitDisplayName(unit_, settings());
  const QColor color = previewUnitColor(unit_);
  // The series share one vector of times, while each has its own values. A missing intensity
  // becomes NaN instead of being dropped, so the value at index i still belongs to time i.
  auto x = std::make_shared<std::vector<double>>();
  std::vector<double> y, lo, hi;
  x->reserve(data_.points.size());
  for (const auto& p : data_.points) {
    x->push_back(p.timeMinutes);
    y.push_back(p.intensity.value_or(NAN));
    lo.push_back(p.intensityMin.value_or(NAN));
    hi.push_back(p.intensityMax.value_or(NAN));
  }
  ui::ChartLineSeriesSpec target;
  target.name = l10n::uiText(l10n::PlanningText::previewTargetOf).arg(name);
  target.color = color;
  target.width = 3;
  target.markerSize = 6;
  target.stepLeft = true;
  chart_->setSeriesData(chart_->addLineSeries(target), {x, std::move(y)});
  const auto bound = [&](l10n::TextKey form, std::vector<double> values) {
    ui::ChartLineSeriesSpec s;
    s.name = l10n::uiText(form).arg(name);
    s.color = color;
    s.opacity = 0.5;
    s.width = 2;
    s.dashPattern = {3, 3};
    s.stepLeft = true;
    chart_->setSeriesData(chart_->addLineSeries(s), {x, std::move(values)});
  };
  // Each bound is drawn only if some point has it, and its vector is moved away, so lo and hi are
  // empty afterwards.
  if (data_.anyMin) bound(l10n::PlanningText::previewMinOf, std::move(lo));
  if (data_.anyMax) bound(l10n::PlanningText::previewMaxOf, std::move(hi));
  ui::ChartValueAxisSpec axis;
  axis.title = name;
  // Pace is time per distance, so a smaller figure is faster: turning the axis puts 4:00 above
  // 5:00.
  axis.inverted = unit_ == QLatin1String("pace");
  if (data_.range) {
    axis.minimum = data_.range->minimum;
    axis.maximum = data_.range->maximum;
  }
  if (unit_ == QLatin1String("pace")) axis.labelFormatter = [](double v) { return formatPreviewPace(v); };
  chart_->configureValueAxis(ui::kPrimaryValueAxis, axis);
  chart_->setValueBands(ui::kPrimaryValueAxis, QStringLiteral("zones"), data_.zoneBands);
  chart_->setXBands(QStringLiteral("phases"), data_.phaseBands);
  chart_->setAnnotations(data_.annotations);
  // Steps without a target in this unit still give points and phase bands, so the hint lies over a
  // chart that is not blank.
  hint_->setVisible(!data_.anyIntensity);
  hint_->setGeometry(0, 0, chart_->width(), chart_->height());
  hint_->raise();
}

void TrainingTemplateGraphWidget::buildLegend() {
  auto* flow = legend_->layout();
  while (QLayoutItem* item = flow->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  for (const auto& entry : previewLegendEntries(steps_)) {
    auto* item = new QWidget(legend_);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* swatch = new QLabel(item);
    swatch->setFixedSize(12, 12);
    // The colour is written with its alpha, which the plain name() would drop: an alpha of 0.6
    // becomes 99 at the front, as in #99rrggbb.
    swatch->setStyleSheet(QStringLiteral("background-color: %1;")
                              .arg(getPhaseIntensityClassColor(entry.intensityClass, 0.6).name(QColor::HexArgb)));
    row->addWidget(swatch);
    auto* name = new QLabel(entry.name, item);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    flow->addWidget(item);
  }
}

}  // namespace vadavuv::planning

#include "moc_training_template_graph_widget.cpp"
