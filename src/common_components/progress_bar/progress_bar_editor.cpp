/*
 * Lets the user edit a progress bar's spec, with spec_ as the single source for what the controls
 * show. Each save method builds a changed copy of spec_ and passes it to emitChange, which stores
 * it, validates it, refreshes the controls and then tells the owner. setSpec takes the same steps
 * for a spec from outside but does not call the owner back. Errors only mark the editor: a spec
 * that has them is still stored and reported.
 */
#include "common_components/progress_bar/progress_bar_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/query/widget_query_scope.h"
#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "widget_spec/enum_json.h"

#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vadavuv::ui::components {

namespace {

const QColor kErrorBorder(0xF4, 0x43, 0x36);
const QColor kGreyBorder(0x9E, 0x9E, 0x9E);

// 60 becomes "60.0" and 42.5 stays "42.5"; a text with an exponent, such as "1e+20", gets no ".0",
// which would spoil it.
QString targetText(double target) {
  // Always with a decimal part, as the stored number reads ("0.0", "42.5").
  QString text = QString::number(target, 'g', 15);
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return l10n::localizeNumberText(text);
}

}  // namespace

ProgressBarEditor::ProgressBarEditor(QString widgetId, QString widgetTitle, ui::VadavuvWidgetSpecV2 spec,
                                     OnWidgetChanged onChanged, QWidget* parent)
    : WidgetEditorFrame(true, parent),
      widgetId_(std::move(widgetId)),
      widgetTitle_(std::move(widgetTitle)),
      spec_(std::move(spec)),
      onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("progressBarEditor"));
  // Must come before rebuildMetricPicker, which reads errors_ for the border.
  errors_ = validateWidget(spec_);
  // A fixed holder for the metric picker: the picker can be replaced inside it while the section
  // keeps the same widget.
  metricBox_ = new QWidget(content());
  auto* box = new QVBoxLayout(metricBox_);
  box->setContentsMargins(0, 0, 0, 0);
  rebuildMetricPicker();
  type_ = new ui::VadavuvDropdownButton(calculationTypeTexts(), ui::enumChoiceIndex(presentation().calculationType),
                                        l10n::uiText(l10n::GraphText::graphTypeLabel), l10n::uiText(l10n::GraphText::graphTypeLabel),
                                        {}, content());
  type_->setDecoration(kGreyBorder, 1, 8);
  type_->setOnChanged([this](int i) {
    // An index that stands for no calculation type is ignored.
    if (const auto type = ui::enumChoiceAt<ui::CalculationType>(i)) saveType(*type);
  });
  ui::VadavuvTextFieldWithSave::Options targetOptions;
  targetOptions.initialValue = targetText(presentation().target);
  targetOptions.label = l10n::uiText(l10n::GraphText::editorTarget);
  targetOptions.hint = QStringLiteral("60");
  targetOptions.type = ui::VadavuvTextFieldType::number;
  target_ = new ui::VadavuvTextFieldWithSave(targetOptions, [this](const QString& t) { saveTarget(t); }, content());
  target_->setObjectName(QStringLiteral("progressBarTarget"));
  addSection(l10n::uiText(l10n::GraphText::editorTarget), {metricBox_, type_, target_});

  const WidgetQueryScope scope = resolveWidgetQueryScope(spec_);
  filters_ = new FilterInput(scope.filters, [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filters_});
  timeRange_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(scope.timeRange, true, content());
  timeRange_->setOnChanged([this](const ui::VadavuvTimeRange& r) { saveTimeRange(r); });
  addSection(l10n::uiText(l10n::GraphText::queryTimeRange), {timeRange_});
  // Has to stay last, since it uses type_, target_ and timeRange_. The picker's border width was
  // recorded just above, so this call updates the picker and does not rebuild it.
  refreshControls();
}

// The picker takes its frame at construction: a new one when the error state flips.
void ProgressBarEditor::rebuildMetricPicker() {
  QueryableMetricsDropdownOptions options;
  options.selectedMetric = catalogueMetric(firstQueryMetric(spec_));
  options.onChanged = [this](const ui::VadavuvQueryableMetric& m) {
    // The pick may replace this very picker; leave its handler first.
    QMetaObject::invokeMethod(this, [this, m] { saveVariable(m); }, Qt::QueuedConnection);
  };
  options.label = l10n::uiText(l10n::GraphText::graphMetric);
  options.width = std::numeric_limits<double>::infinity();
  options.decoration = MetricFieldDecoration{metricBorderColor(), metricBorderWidth(), 8};
  // Remembered so that refreshControls can tell whether the picker on show still has the right
  // frame.
  shownBorderWidth_ = metricBorderWidth();
  if (metric_) {
    // deleteLater removes the old picker only once control is back in the event loop; hiding it
    // keeps the two from showing together until then.
    metric_->hide();
    metric_->deleteLater();
  }
  metric_ = new QueryableMetricsDropdown(options, metricBox_);
  metricBox_->layout()->addWidget(metric_);
}

QSet<QString> ProgressBarEditor::validateWidget(const ui::VadavuvWidgetSpecV2& spec) {
  QSet<QString> errors;
  const auto* q = spec.data.analyticsQuery();
  if (!q || q->metrics.empty() || q->metrics.front().metric.isEmpty()) errors.insert(QStringLiteral("variable"));
  const auto* p = spec.presentation.as<ui::ProgressBarPresentation>();
  // Written as a negated comparison so that NaN, which is not above 0, is an error too.
  if (!p || !(p->target > 0)) errors.insert(QStringLiteral("target"));
  return errors;
}

// Falls back to a default presentation when the spec holds another kind, so the controls have
// something to show and the next saved type or target writes a progress bar presentation.
ui::ProgressBarPresentation ProgressBarEditor::presentation() const {
  if (const auto* p = spec_.presentation.as<ui::ProgressBarPresentation>()) return *p;
  return ui::ProgressBarPresentation{};
}

QColor ProgressBarEditor::metricBorderColor() const {
  return errors_.contains(QStringLiteral("variable")) ? kErrorBorder : kGreyBorder;
}
// The width doubles as the mark of the error state: 2 with the metric missing, 1 otherwise.
// refreshControls compares it, so the two values must stay different.
double ProgressBarEditor::metricBorderWidth() const { return errors_.contains(QStringLiteral("variable")) ? 2 : 1; }

void ProgressBarEditor::refreshControls() {
  // Picking a first metric takes the width from 2 to 1 and builds a new picker; going from one
  // metric to another leaves it at 1 and only moves the selection.
  if (shownBorderWidth_ != metricBorderWidth()) {
    rebuildMetricPicker();
  } else {
    metric_->setSelectedMetric(catalogueMetric(firstQueryMetric(spec_)));
  }
  type_->setCurrentIndex(ui::enumChoiceIndex(presentation().calculationType));
  const QString text = targetText(presentation().target);
  // Compared as text, so a refresh that leaves the target unchanged does not touch the field.
  if (target_->initialValue() != text) target_->setInitialValue(text);
  timeRange_->setTimeRange(resolveWidgetQueryScope(spec_).timeRange);
}

void ProgressBarEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  // An equal spec changes nothing. This also ends the round trip when an owner answers onChanged_
  // by handing the same spec back.
  if (spec == spec_) return;
  spec_ = spec;
  errors_ = validateWidget(spec_);
  refreshControls();
}

// The owner is called last, when spec_, errors_ and the controls already agree, so it may read
// them or call setSpec from its handler.
void ProgressBarEditor::emitChange(const ui::VadavuvWidgetSpecV2& spec) {
  spec_ = spec;
  errors_ = validateWidget(spec_);
  refreshControls();
  if (onChanged_) onChanged_(spec);
}

void ProgressBarEditor::saveVariable(const ui::VadavuvQueryableMetric& metric) {
  // Passes on the calculation type in force, so picking another metric does not reset it.
  emitChange(withSingleQueryMetric(spec_, QStringLiteral("pb_metric"), metric.variable, presentation().calculationType));
}

void ProgressBarEditor::saveType(ui::CalculationType type) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith(type));
  emitChange(spec_.copyWith(changes));
}

void ProgressBarEditor::saveTarget(const QString& text) {
  double target = 0;
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) {
    bool ok = false;
    target = l10n::typedNumberText(trimmed).toDouble(&ok);
    // A lone point or the like: the target stays as it was.
    if (!ok || !std::isfinite(target)) return;
  }
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith(std::nullopt, target));
  emitChange(spec_.copyWith(changes));
}

void ProgressBarEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  // Names only the filters, as saveTimeRange names only the range, so each edit hands over just
  // its own part of the scope.
  emitChange(applyWidgetQueryScope(spec_, {.filters = filters}));
}

void ProgressBarEditor::saveTimeRange(const ui::VadavuvTimeRange& range) {
  emitChange(applyWidgetQueryScope(spec_, {.timeRange = range}));
}

}  // namespace vadavuv::ui::components

#include "moc_progress_bar_editor.cpp"
