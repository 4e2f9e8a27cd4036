/*
 * Edits a progress calendar's document through controls for filters, metric, target, limit type
 * and calendar type. The save methods build a changed copy of spec_ and pass it to emitChange(),
 * which stores it, brings the controls in line and then tells the owner. setSpec() takes a
 * document from outside and refreshes the controls without calling the owner back. Changing the
 * calendar type also moves the preview's controller to the current period.
 */
#include "common_components/progress_calendar/progress_calendar_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/progress_calendar/progress_calendar_with_query_controller.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/query/widget_query_scope.h"
#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <cmath>
#include <limits>

namespace vadavuv::ui::components {

namespace {
// Up to 15 significant digits, with ".0" added to whole numbers: 10000 gives "10000.0", 2.5 stays
// "2.5", and 1e15 stays in exponent form. Localizing comes last because the test looks for a plain
// '.'.
QString calendarTargetText(double target) {
  QString text = QString::number(target, 'g', 15);
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return l10n::localizeNumberText(text);
}
// Must match the order of the limit dropdown's entries: 0 is "more than", and every other value
// shows as 1.
int calendarLimitIndex(const ui::ProgressCalendarPresentation& p) { return p.limitType == LimitType::moreThan ? 0 : 1; }
}  // namespace

// An empty today falls back to the system date, so today_ can be called without a check. spec_ has
// to be set before the body runs, since the controls take their first values from it.
ProgressCalendarEditor::ProgressCalendarEditor(ui::VadavuvWidgetSpecV2 spec, OnWidgetChanged onChanged,
                                               PreviewLookup preview, std::function<QDate()> today, QWidget* parent)
    : WidgetEditorFrame(true, parent),
      spec_(std::move(spec)),
      onChanged_(std::move(onChanged)),
      preview_(std::move(preview)),
      today_(today ? std::move(today) : std::function<QDate()>([] { return QDate::currentDate(); })) {
  setObjectName(QStringLiteral("progressCalendarEditor"));
  filters_ = new FilterInput(resolveWidgetQueryScope(spec_).filters,
                             [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filters_});

  QueryableMetricsDropdownOptions options;
  options.selectedMetric = catalogueMetric(firstQueryMetric(spec_));
  // The save is queued because it comes back to this dropdown through refreshControls(); the
  // dropdown's own handler returns first. The metric is captured by value, as the reference may be
  // gone by then, and a destroyed editor drops the call.
  options.onChanged = [this](const ui::VadavuvQueryableMetric& m) {
    QMetaObject::invokeMethod(this, [this, m] { saveQueryVariable(m); }, Qt::QueuedConnection);
  };
  options.label = l10n::uiText(l10n::GraphText::graphMetric);
  options.width = std::numeric_limits<double>::infinity();
  metric_ = new QueryableMetricsDropdown(options, content());
  metric_->setObjectName(QStringLiteral("progressCalendarMetric"));
  ui::VadavuvTextFieldWithSave::Options targetOptions;
  targetOptions.initialValue = calendarTargetText(presentation().target);
  targetOptions.label = l10n::uiText(l10n::GraphText::editorTarget);
  targetOptions.hint = l10n::uiText(l10n::GraphText::editorTargetValue);
  targetOptions.type = ui::VadavuvTextFieldType::number;
  target_ = new ui::VadavuvTextFieldWithSave(targetOptions, [this](const QString& t) { saveTarget(t); }, content());
  target_->setObjectName(QStringLiteral("progressCalendarTarget"));
  limit_ = new ui::VadavuvDropdownButton({l10n::uiText(l10n::GraphText::editorMoreThan), l10n::uiText(l10n::GraphText::editorLessThan)}, calendarLimitIndex(presentation()),
                                         l10n::uiText(l10n::GraphText::graphTypeLabel), l10n::uiText(l10n::GraphText::graphTypeLabel), {}, content());
  limit_->setObjectName(QStringLiteral("progressCalendarLimitType"));
  // Index 0 is "more than" here as in calendarLimitIndex(); reordering the entries means changing
  // both.
  limit_->setOnChanged([this](int i) { saveLimitType(i == 0 ? LimitType::moreThan : LimitType::lessThan); });
  addSection(l10n::uiText(l10n::GraphText::editorTarget), {metric_, target_, limit_});

  // Monthly is 0 and yearly is 1. The handler below and refreshControls() use the same numbers.
  calendarType_ = new ui::VadavuvDropdownButton({l10n::uiText(l10n::GraphText::editorMonthly), l10n::uiText(l10n::GraphText::editorYearly)},
                                                presentation().calendarType == CalendarType::yearly ? 1 : 0,
                                                l10n::uiText(l10n::GraphText::editorCalendarType), l10n::uiText(l10n::GraphText::editorCalendarType), {},
                                                content());
  calendarType_->setObjectName(QStringLiteral("progressCalendarType"));
  calendarType_->setOnChanged([this](int i) { saveCalendarType(i == 1 ? CalendarType::yearly : CalendarType::monthly); });
  addSection(l10n::uiText(l10n::GraphText::editorCalendarType), {calendarType_});
}

// A document with another kind of presentation yields the defaults, so saving a target, for
// example, then writes a progress calendar presentation into it.
ui::ProgressCalendarPresentation ProgressCalendarEditor::presentation() const {
  if (const auto* p = spec_.presentation.as<ui::ProgressCalendarPresentation>()) return *p;
  return ui::ProgressCalendarPresentation{};
}

void ProgressCalendarEditor::refreshControls() {
  metric_->setSelectedMetric(catalogueMetric(firstQueryMetric(spec_)));
  const QString text = calendarTargetText(presentation().target);
  // Leaves the field alone when the target's text is unchanged, so a save of the filters, for
  // example, does not touch it.
  if (target_->initialValue() != text) target_->setInitialValue(text);
  limit_->setCurrentIndex(calendarLimitIndex(presentation()));
  calendarType_->setCurrentIndex(presentation().calendarType == CalendarType::yearly ? 1 : 0);
}

// A document equal to the current one stops here, so an owner may hand back what it was just given
// at no cost.
void ProgressCalendarEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  if (spec == spec_) return;
  spec_ = spec;
  refreshControls();
}

void ProgressCalendarEditor::emitChange(const ui::VadavuvWidgetSpecV2& spec) {
  // Stored before the callback runs, so an owner that calls spec() from it reads the new document.
  spec_ = spec;
  refreshControls();
  if (onChanged_) onChanged_(spec);
}

void ProgressCalendarEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  emitChange(applyWidgetQueryScope(spec_, {.filters = filters}));
}

void ProgressCalendarEditor::saveQueryVariable(const ui::VadavuvQueryableMetric& metric) {
  // The query takes its calculation type from the presentation, so that the two agree after the
  // metric changes.
  auto next = withSingleQueryMetric(spec_, QStringLiteral("pc_metric"), metric.variable, presentation().calculationType);
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith({.calculationType = presentation().calculationType}));
  // Built on next rather than spec_, which still holds the old metric.
  emitChange(next.copyWith(changes));
}

void ProgressCalendarEditor::saveTarget(const QString& text) {
  double target = 0;
  const QString trimmed = text.trimmed();
  if (!trimmed.isEmpty()) {
    bool ok = false;
    target = l10n::typedNumberText(trimmed).toDouble(&ok);
    if (!ok || !std::isfinite(target)) return;
  }
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith({.target = target}));
  emitChange(spec_.copyWith(changes));
}

void ProgressCalendarEditor::saveLimitType(LimitType type) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith({.limitType = type}));
  emitChange(spec_.copyWith(changes));
}

void ProgressCalendarEditor::saveCalendarType(CalendarType type) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentation().copyWith({.calendarType = type}));
  emitChange(spec_.copyWith(changes));
  // Only the preview moves to the current period; the document keeps its range.
  const QDate today = today_();
  const DateTimeRange period = normalizeDateRangeForCalendarType({QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(0, 0))}, type);
  // The controller is looked up only after emitChange(), because the owner may have made a new one
  // for the changed document. On 2025-03-07 the period is 2025-03-01 00:00:00 to 2025-03-31
  // 23:59:59 for monthly, and the whole of 2025 for yearly.
  if (auto controller = preview_ ? preview_() : nullptr) controller->updateTimeRange(customTimeRange(period));
}

}  // namespace vadavuv::ui::components

#include "moc_progress_calendar_editor.cpp"
