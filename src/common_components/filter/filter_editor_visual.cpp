/*
 * Lets the user put together one filter condition: a metric from the picker, a comparison from the
 * box and a value typed or taken from the suggestion panel. Choosing a metric starts a lookup of
 * its values, typing narrows them, and Enter or the check button validates the input and passes
 * the condition to the callback. The handlers change the fields first and then call refresh(),
 * which brings the comparison box, labels, check button and panel in line with them. Text set by
 * code is wrapped in settingText_, so that the text handler reacts to typing alone.
 */
#include "common_components/filter/filter_editor_visual.h"

#include "common_components/editor_services/editor_services.h"
#include "common_components/filter/filter_suggestion_panel.h"
#include "common_components/filter/filter_text.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "core/canonical_metrics.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/session_texts.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/field_editor.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace vadavuv::ui::components {
namespace {

using C = QueryableItemFilterComparison;

// The box works with positions in this list: its labels are built in this order, and the index it
// reports is looked up here again.
const std::vector<C> kComparisons = {C::lessThan,  C::moreThan,        C::equal,
                                     C::notEqual,  C::lessThanOrEqual, C::moreThanOrEqual};

// Equal and notEqual take several values separated by commas; the other four comparisons take a
// single one.
bool isList(C c) { return c == C::equal || c == C::notEqual; }

// The reverse of the lookup in the box's handler; -1 when the comparison is not in the list.
int indexOf(C c) {
  for (std::size_t i = 0; i < kComparisons.size(); ++i)
    if (kComparisons[i] == c) return static_cast<int>(i);
  return -1;
}

// Matches the whole name, case included, and gives the first entry found.
std::optional<VadavuvQueryableMetric> catalogueEntry(const QString& name) {
  for (const auto& m : core::canonicalMetrics())
    if (m.variable == name) return m;
  return std::nullopt;
}

}  // namespace

// Applied to the ordering comparisons alone; values for equal and notEqual are accepted as plain
// text.
bool isValidComparisonValue(const QString& text) {
  if (isDecimalNumberText(text)) return true;
  return isRealFilterDate(text);
}

FilterEditorVisual::FilterEditorVisual(std::function<void(const VadavuvFilter&)> onFilterCreated,
                                       std::optional<VadavuvFilter> filter, int width, QWidget* parent)
    : QWidget(parent), onFilterCreated_(std::move(onFilterCreated)), filter_(std::move(filter)), width_(width) {
  setObjectName(QStringLiteral("filterEditorVisual"));
  // The parent is asked when there is one, because the editor itself has not been laid out at this
  // point.
  phone_ = app_layout::isMobileSize(static_cast<const QWidget*>(parent ? parent : this));
  // The widgets must exist before the form is filled, since filling writes straight into them.
  build();
  populateFromFilter(filter_);
}

void FilterEditorVisual::build() {
  QueryableMetricsDropdownOptions pickerOptions;
  pickerOptions.label = l10n::uiText(l10n::GraphText::graphMetric);
  pickerOptions.showLabelAbove = phone_;
  // The picker takes a third of the width but at least 120: a width of 600 gives 200, a width of
  // 300 gives 120 rather than 100.
  pickerOptions.width = phone_ ? std::numeric_limits<double>::infinity() : std::max(120, width_ / 3);
  pickerOptions.onChanged = [this](const VadavuvQueryableMetric& m) { handleMetricSelected(m); };
  picker_ = new QueryableMetricsDropdown(pickerOptions, this);

  QStringList labels;
  for (C c : kComparisons) labels << getQueryableItemFilterComparisonString(c);
  comparisonBox_ = new VadavuvDropdownButton(labels, indexOf(comparison_), QString(), std::nullopt, phone_ ? 120 : 70, this);
  comparisonBox_->setObjectName(QStringLiteral("filterComparison"));
  comparisonBox_->setOnChanged([this](int index) {
    // The index goes straight into kComparisons, so one outside the list is dropped, as is a
    // choice made before there is a metric.
    if (!metric_ || index < 0 || index >= static_cast<int>(kComparisons.size())) return;
    handleComparisonSelected(kComparisons[static_cast<std::size_t>(index)]);
  });

  TextFieldOptions valueOptions;
  valueOptions.label = l10n::uiText(l10n::GraphText::graphValue);
  valueOptions.hint = l10n::uiText(l10n::SessionText::thresholdEnterValue);
  valueOptions.maxLines = phone_ ? 6 : 2;
  value_ = new VadavuvDenseTextField(valueOptions, this);
  value_->setObjectName(QStringLiteral("filterValue"));
  // Puts eventFilter() in front of the inner widget that receives the keys, so that arrows and
  // Enter work the suggestions.
  value_->editor()->focusTarget()->installEventFilter(this);
  connect(value_, &OutlinedTextFieldBase::textChanged, this, [this](const QString& text) {
    // Without this, filling in a suggestion or a stored condition would filter the panel by that
    // text.
    if (settingText_) return;
    highlighted_ = -1;
    error_.clear();
    value_->setErrorText(QString());
    filterSuggestions(text);
    refresh();
  });

  commit_ = new VadavuvIconButton(LucideIcon::check, 16, true, this);
  commit_->setObjectName(QStringLiteral("filterCommit"));
  commit_->setOnPressed([this] { validateAndCreateFilter(); });

  panel_ = new FilterSuggestionPanel(this);
  panel_->setOnTapped([this](const QString& v) { selectSuggestion(v); });
  panel_->setOnLoadMore([this] { loadMoreSuggestions(); });

  auto* valueColumn = new QVBoxLayout;
  valueColumn->setSpacing(4);
  valueColumn->addWidget(value_);
  valueColumn->addWidget(panel_);
  if (phone_) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(picker_);
    column->addWidget(comparisonBox_, 0, Qt::AlignLeft);
    column->addLayout(valueColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(commit_);
    column->addLayout(buttons);
  } else {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(picker_, 0, Qt::AlignTop);
    row->addWidget(comparisonBox_, 0, Qt::AlignTop);
    row->addLayout(valueColumn, 1);
    row->addWidget(commit_, 0, Qt::AlignTop);
  }
  setMaximumWidth(std::max(width_, 200));
}

QString FilterEditorVisual::valueText() const { return value_->text(); }

// Acts only when the condition goes away or its id changes. The same id arriving again leaves the
// form alone, so input not yet committed survives.
void FilterEditorVisual::setFilter(std::optional<VadavuvFilter> filter) {
  const auto old = filter_;
  filter_ = std::move(filter);
  if (old && !filter_) {
    clearForm();
  } else if (filter_ && (!old || old->id != filter_->id)) {
    populateFromFilter(filter_);
  }
}

void FilterEditorVisual::populateFromFilter(const std::optional<VadavuvFilter>& filter) {
  if (!filter) {
    clearForm();
    return;
  }
  metric_ = catalogueEntry(filter->metric);
  comparison_ = filter->comparison;
  const QStringList values = filterValueTexts(*filter);
  QString text;
  // Values 1, 2, 3 become "1, 2, 3" for equal or notEqual; an ordering comparison shows just the
  // first one, "1".
  if (!values.isEmpty()) text = isList(comparison_) ? values.join(QStringLiteral(", ")) : values.first();
  settingText_ = true;
  value_->setText(text);
  settingText_ = false;
  error_.clear();
  value_->setErrorText(QString());
  picker_->setSelectedMetric(metric_);
  refresh();
  if (metric_) loadSuggestions(metric_->variable);
}

// Empties the form and goes back to moreThan. It leaves filter_ as it is; setFilter() has already
// replaced it before calling here.
void FilterEditorVisual::clearForm() {
  metric_.reset();
  comparison_ = C::moreThan;
  settingText_ = true;
  value_->setText(QString());
  settingText_ = false;
  allValues_.clear();
  filteredValues_.clear();
  shownValues_.clear();
  moreAvailable_ = false;
  page_ = 0;
  highlighted_ = -1;
  error_.clear();
  value_->setErrorText(QString());
  picker_->setSelectedMetric(std::nullopt);
  refresh();
}

void FilterEditorVisual::loadSuggestions(const QString& metric) {
  // Drawn before the lookup starts, so that the panel shows the loading state while the answer is
  // on its way.
  loading_ = true;
  refresh();
  const auto source = EditorServicesScope::of(this).valueSuggestions;
  if (!source) {
    loading_ = false;
    allValues_.clear();
    filteredValues_.clear();
    shownValues_.clear();
    moreAvailable_ = false;
    refresh();
    return;
  }
  source->distinctValues(metric, this, [this](std::optional<QStringList> values) {
    loading_ = false;
    // No list means the lookup failed; it is treated like a metric without suggestions.
    if (!values) {
      allValues_.clear();
      filteredValues_.clear();
      shownValues_.clear();
      moreAvailable_ = false;
      refresh();
      return;
    }
    QStringList distinct;
    QSet<QString> seen;
    // Repeated values are dropped and the order of first appearance is kept: b, a, b gives b, a.
    for (const QString& v : *values) {
      if (!seen.contains(v)) {
        seen.insert(v);
        distinct << v;
      }
    }
    allValues_ = distinct;
    filteredValues_ = allValues_;
    page_ = 0;
    // With 120 values the first 50 are shown and more are available; with exactly 50 there is
    // nothing more to load.
    moreAvailable_ = filteredValues_.size() > kPageSize;
    shownValues_ = filteredValues_.mid(0, kPageSize);
    refresh();
  });
}

// Keeps the values that contain the text anywhere, whatever the case: "ab" finds "Cable". The
// paging starts over and the highlight is dropped, because positions in the old list no longer fit
// the new one.
void FilterEditorVisual::filterSuggestions(const QString& text) {
  if (text.isEmpty()) {
    filteredValues_ = allValues_;
  } else {
    filteredValues_.clear();
    const QString needle = text.toLower();
    for (const QString& v : allValues_)
      if (v.toLower().contains(needle)) filteredValues_ << v;
  }
  page_ = 0;
  moreAvailable_ = filteredValues_.size() > kPageSize;
  shownValues_ = filteredValues_.mid(0, kPageSize);
  highlighted_ = -1;
}

void FilterEditorVisual::loadMoreSuggestions() {
  if (!moreAvailable_) return;
  ++page_;
  // The shown part grows from the start of the list, so a highlighted index stays valid. With 120
  // matches the first call shows 100 and the second min(150, 120) = 120, which ends the paging.
  const auto count = std::min<qsizetype>((page_ + 1) * kPageSize, filteredValues_.size());
  shownValues_ = filteredValues_.mid(0, count);
  moreAvailable_ = shownValues_.size() < filteredValues_.size();
  refresh();
}

void FilterEditorVisual::selectSuggestion(const QString& value) {
  const QString current = value_->text().trimmed();
  // For equal and notEqual the value is added to those present: "5" and then 7 gives "5, 7". An
  // ordering comparison has its text replaced.
  const QString next = isList(comparison_) && !current.isEmpty() ? current + QStringLiteral(", ") + value : value;
  settingText_ = true;
  value_->setText(next);
  settingText_ = false;
  highlighted_ = -1;
  error_.clear();
  value_->setErrorText(QString());
  // A tap on the panel may have taken the focus; giving it back lets the user type on or press
  // Enter.
  value_->editor()->focusEditor();
  refresh();
}

// A new metric starts a new condition: the comparison returns to moreThan and the old value is
// removed, as it belonged to the other metric.
void FilterEditorVisual::handleMetricSelected(const VadavuvQueryableMetric& metric) {
  metric_ = metric;
  comparison_ = C::moreThan;
  settingText_ = true;
  value_->setText(QString());
  settingText_ = false;
  error_.clear();
  value_->setErrorText(QString());
  picker_->setSelectedMetric(metric_);
  refresh();
  loadSuggestions(metric.variable);
}

// The typed text stays; whether it suits the new comparison is checked at the commit.
void FilterEditorVisual::handleComparisonSelected(C comparison) {
  comparison_ = comparison;
  error_.clear();
  value_->setErrorText(QString());
  refresh();
}

// An error hides the check button until typing or another choice clears it. Enter does not ask
// this method and goes to validateAndCreateFilter() directly.
bool FilterEditorVisual::canAddFilter() const {
  return metric_.has_value() && !value_->text().trimmed().isEmpty() && error_.isEmpty();
}

void FilterEditorVisual::setError(const QString& error) {
  error_ = error;
  value_->setErrorText(error);
  refresh();
}

void FilterEditorVisual::validateAndCreateFilter() {
  if (!metric_) return;
  const QString text = value_->text().trimmed();
  if (text.isEmpty()) {
    setError(l10n::uiText(l10n::ExplorerText::filterValueRequired));
    return;
  }
  std::vector<Json> values;
  if (isList(comparison_)) {
    // Empty elements are skipped: "5, ,7," yields 5 and 7, while a lone comma yields nothing and
    // is reported as an error.
    for (const QString& element : text.split(QLatin1Char(','))) {
      const QString v = element.trimmed();
      if (!v.isEmpty()) values.push_back(Json(v.toStdString()));
    }
    if (values.empty()) {
      setError(l10n::uiText(l10n::ExplorerText::filterAtLeastOneValue));
      return;
    }
  } else {
    if (!isValidComparisonValue(text)) {
      setError(l10n::uiText(l10n::ExplorerText::filterValueNumberOrDate));
      return;
    }
    values.push_back(Json(text.toStdString()));
  }
  // An edited condition keeps its id, by which the receiver finds the entry to replace; a new one
  // gets a fresh id.
  VadavuvFilter created{metric_->variable, comparison_, std::move(values), filter_ ? filter_->id : Uuid().v1()};
  // Noted before the callback, which may call setFilter() and so change filter_.
  const bool isNew = !filter_;
  QPointer<FilterEditorVisual> self(this);
  if (onFilterCreated_) onFilterCreated_(created);
  // The callback may have destroyed this editor, hence the guarded pointer. After an edit the form
  // is left to the owner, who empties it through setFilter().
  if (self && isNew) clearForm();
}

void FilterEditorVisual::refresh() {
  comparisonBox_->setCurrentIndex(indexOf(comparison_));
  comparisonBox_->setEnabledInput(metric_.has_value());
  const bool list = isList(comparison_);
  value_->setLabel(list ? l10n::uiText(l10n::ExplorerText::filterValuesCommaSeparated) : l10n::uiText(l10n::GraphText::graphValue));
  value_->setHint(list ? l10n::uiText(l10n::ExplorerText::filterValuesExample) : l10n::uiText(l10n::SessionText::thresholdEnterValue));
  commit_->setVisible(canAddFilter());
  commit_->setTooltipText(filter_ ? l10n::uiText(l10n::ExplorerText::filterUpdate) : l10n::uiText(l10n::ExplorerText::filterAdd));
  // Copied into the function given to the panel, so that it doesn't depend on metric_ changing
  // later.
  const QString metric = metric_ ? metric_->variable : QString();
  panel_->show(shownValues_, highlighted_, loading_, moreAvailable_, [metric](const QString&) { return metric; });
}

bool FilterEditorVisual::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Holding a key down counts as one press here; the repeats are passed on.
    if (key->isAutoRepeat()) return QWidget::eventFilter(watched, event);
    const int n = static_cast<int>(shownValues_.size());
    switch (key->key()) {
      case Qt::Key_Down:
        if (n > 0) {
          // From no highlight (-1) this goes to 0, and from the last entry back to the first.
          highlighted_ = (highlighted_ + 1) % n;
          refresh();
        }
        // Taken even when there are no suggestions, so this press does not also move the cursor in
        // the field.
        return true;
      case Qt::Key_Up:
        if (n > 0) {
          // Both no highlight and the first entry lead to the last one: with three entries, -1 and
          // 0 give 2.
          highlighted_ = highlighted_ <= 0 ? n - 1 : highlighted_ - 1;
          refresh();
        }
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Enter takes the highlighted suggestion if there is one; only without a highlight does it
        // commit the condition.
        if (highlighted_ >= 0 && highlighted_ < n) {
          selectSuggestion(shownValues_[highlighted_]);
        } else {
          validateAndCreateFilter();
        }
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui::components

#include "moc_filter_editor_visual.cpp"
