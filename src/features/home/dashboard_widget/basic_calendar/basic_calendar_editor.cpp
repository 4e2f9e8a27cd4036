/*
 * Edits a calendar widget's spec through controls that turn each user action into a whole new
 * spec. A callback derives a changed configuration or filter list, saveConfiguration or
 * saveFilters builds the spec from it, and emitChange stores the spec, refreshes the controls and
 * then tells the owner. spec_ is the one source of truth: the configuration is parsed from it
 * whenever it is needed. Since a refresh replaces the metric cards, actions that start in a card
 * must survive the removal of that card.
 */
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/query/widget_query_scope.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <limits>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

namespace {
// The enum's numeric value doubles as the dropdown index, so the order of the items in the
// constructor has to follow the enumerators.
int viewModeIndex(ui::BasicCalendarViewMode m) { return static_cast<int>(m); }
// Copies field by field: a setting added to the configuration is lost on saving unless it is
// copied here as well.
ui::BasicCalendarPresentation presentationOf(const ui::BasicCalendarConfiguration& c) {
  ui::BasicCalendarPresentation p;
  p.selectedMetrics = c.selectedMetrics;
  p.showPlannedSessions = c.showPlannedSessions;
  p.showCompletedSessions = c.showCompletedSessions;
  p.viewMode = c.viewMode;
  p.startOnMonday = c.startOnMonday;
  p.showWeekDayLabels = c.showWeekDayLabels;
  p.calendarType = c.calendarType;
  return p;
}
}  // namespace

BasicCalendarEditor::BasicCalendarEditor(ui::VadavuvWidgetSpecV2 spec, ui::components::OnWidgetChanged onChanged,
                                         std::function<QString()> newId, QWidget* parent)
    : WidgetEditorFrame(true, parent), spec_(std::move(spec)), onChanged_(std::move(onChanged)), newId_(std::move(newId)) {
  setObjectName(QStringLiteral("basicCalendarEditor"));
  filters_ = new ui::components::FilterInput(ui::components::resolveWidgetQueryScope(spec_).filters,
                                             [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filters_});

  completed_ = new ui::VadavuvCheckbox(configuration().showCompletedSessions, l10n::uiText(l10n::HomeText::homeCalShowCompleted), content());
  completed_->setObjectName(QStringLiteral("basicCalendarShowCompleted"));
  // The configuration is read when the callback runs, so a toggle builds on the latest spec and
  // not on the one the editor was opened with.
  completed_->setOnChanged([this](bool on) { saveConfiguration(configuration().copyWith({.showCompletedSessions = on})); });
  planned_ = new ui::VadavuvCheckbox(configuration().showPlannedSessions, l10n::uiText(l10n::HomeText::homeCalShowPlanned), content());
  planned_->setObjectName(QStringLiteral("basicCalendarShowPlanned"));
  planned_->setOnChanged([this](bool on) { saveConfiguration(configuration().copyWith({.showPlannedSessions = on})); });
  addSection(l10n::uiText(l10n::HomeText::homeCalSessionDisplay), {completed_, planned_});

  ui::components::QueryableMetricsDropdownOptions options;
  options.onChanged = [this](const ui::VadavuvQueryableMetric& m) {
    // Queued so that the dropdown's callback has returned before addMetric refreshes the controls.
    // With the editor as context object, the call is dropped if the editor is destroyed first.
    QMetaObject::invokeMethod(this, [this, m] { addMetric(m); }, Qt::QueuedConnection);
  };
  options.label = l10n::uiText(l10n::GraphText::graphMetric);
  options.width = std::numeric_limits<double>::infinity();
  metric_ = new ui::components::QueryableMetricsDropdown(options, content());
  metric_->setObjectName(QStringLiteral("basicCalendarMetric"));
  cards_ = new QWidget(content());
  auto* cardsLayout = new QVBoxLayout(cards_);
  cardsLayout->setContentsMargins(0, 0, 0, 0);
  addSection(l10n::uiText(l10n::HomeText::homeCalDisplayedMetrics), {metric_, cards_});

  viewMode_ = new ui::VadavuvDropdownButton({l10n::uiText(l10n::HomeText::homeCalMonthUpper), l10n::uiText(l10n::HomeText::homeCalWeekUpper), l10n::uiText(l10n::HomeText::homeCalDayUpper)},
                                            viewModeIndex(configuration().viewMode), l10n::uiText(l10n::HomeText::homeCalSelectViewMode), {}, {},
                                            content());
  viewMode_->setObjectName(QStringLiteral("basicCalendarViewMode"));
  viewMode_->setOnChanged([this](int i) {
    // Keeps an index without a matching item, such as -1, from being cast to a view mode.
    if (i >= 0 && i <= 2) saveConfiguration(configuration().copyWith({.viewMode = static_cast<ui::BasicCalendarViewMode>(i)}));
  });
  addSection(l10n::uiText(l10n::HomeText::homeCalDisplayType), {viewMode_});

  monday_ = new ui::VadavuvCheckbox(configuration().startOnMonday, l10n::uiText(l10n::HomeText::homeCalStartMonday), content());
  monday_->setObjectName(QStringLiteral("basicCalendarStartOnMonday"));
  monday_->setOnChanged([this](bool on) { saveConfiguration(configuration().copyWith({.startOnMonday = on})); });
  addSection(l10n::uiText(l10n::HomeText::homeCalLayoutOptions), {monday_});
  rebuildMetricCards();
}

// Replaces all cards with one per selected metric, in list order. cards_ and its layout must
// exist, so the constructor calls this after making both.
void BasicCalendarEditor::rebuildMetricCards() {
  auto* layout = cards_->layout();
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deletion has to wait for the event loop: the reset button calls renameMetric directly, which
    // leads here while that button is still handling its press. The layout item is separate from
    // its widget and is deleted at once.
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  for (const auto& v : configuration().selectedMetrics) {
    auto* card = new QFrame(cards_);
    card->setObjectName(QStringLiteral("basicCalendarMetricCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* col = new QVBoxLayout(card);
    auto* row = new QHBoxLayout;
    auto* key = new QLabel(v.metric, card);
    key->setEnabled(false);
    row->addWidget(key, 1);
    // v refers into a configuration that lives only as long as this loop, so the callbacks hold
    // their own copy of the key.
    const QString id = v.key;
    // Reset writes the metric's variable back as the name, so the button is left out when the two
    // are equal. A metric added with a description is named after it and usually has the button
    // from the start.
    if (v.name != v.metric) {
      auto* reset = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 14, true, card);
      reset->setTooltipText(l10n::uiText(l10n::HomeText::homeCalResetName));
      reset->setOnPressed([this, id, metric = v.metric] { renameMetric(id, metric); });
      row->addWidget(reset);
    }
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 14, true, card);
    remove->setObjectName(QStringLiteral("basicCalendarRemoveMetric"));
    remove->setTooltipText(l10n::uiText(l10n::GraphText::graphRemoveMetric));
    remove->setOnPressed([this, id] { QMetaObject::invokeMethod(this, [this, id] { removeMetric(id); }, Qt::QueuedConnection); });
    row->addWidget(remove);
    col->addLayout(row);
    ui::VadavuvTextFieldWithSave::Options nameOptions;
    nameOptions.initialValue = v.name;
    nameOptions.label = l10n::uiText(l10n::GraphText::graphDisplayName);
    nameOptions.hint = l10n::uiText(l10n::HomeText::homeCalCustomDisplayName);
    auto* name = new ui::VadavuvTextFieldWithSave(
        nameOptions, [this, id](const QString& text) {
          // The name field belongs to a card that the rename will replace, so the rename runs
          // after the field's callback has returned.
          QMetaObject::invokeMethod(this, [this, id, text] { renameMetric(id, text); }, Qt::QueuedConnection);
        },
        card);
    name->setObjectName(QStringLiteral("basicCalendarMetricName"));
    col->addWidget(name);
    layout->addWidget(card);
  }
}

void BasicCalendarEditor::refreshControls() {
  const auto c = configuration();
  completed_->setValue(c.showCompletedSessions);
  planned_->setValue(c.showPlannedSessions);
  viewMode_->setCurrentIndex(viewModeIndex(c.viewMode));
  monday_->setValue(c.startOnMonday);
  rebuildMetricCards();
}

// An equal spec is ignored: an owner that hands back the spec it was just given causes no rebuild,
// which would discard a name being typed. onChanged_ is not called here, so a spec from outside is
// not echoed.
void BasicCalendarEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  if (spec == spec_) return;
  spec_ = spec;
  refreshControls();
}

// The order matters: refreshControls reads spec_, so it must be stored first, and by the time the
// owner is told, a setSpec with the same spec already compares equal.
void BasicCalendarEditor::emitChange(const ui::VadavuvWidgetSpecV2& spec) {
  spec_ = spec;
  refreshControls();
  if (onChanged_) onChanged_(spec);
}

void BasicCalendarEditor::saveConfiguration(const ui::BasicCalendarConfiguration& configuration) {
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(presentationOf(configuration));
  emitChange(spec_.copyWith(changes));
}

void BasicCalendarEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  emitChange(ui::components::applyWidgetQueryScope(spec_, {.filters = filters}));
}

// Appends the metric even if it is already in the list; entries for the same metric are told apart
// by their keys. Without a description the variable serves as the name.
void BasicCalendarEditor::addMetric(const ui::VadavuvQueryableMetric& metric) {
  auto list = configuration().selectedMetrics;
  ui::VadavuvVariable v;
  v.key = newId_ ? newId_() : QString();
  v.metric = metric.variable;
  v.name = metric.description.isEmpty() ? metric.variable : metric.description;
  v.color = 0xFF2196F3;
  // Taken before the append, so with two metrics in the list the new one gets position 2.
  v.position = static_cast<qint64>(list.size());
  v.showAverage = v.showMin = v.showMax = true;
  list.push_back(std::move(v));
  saveConfiguration(configuration().copyWith({.selectedMetrics = std::move(list)}));
}

// Finds the entry by key, not by metric. An unknown key changes no name, but a spec is still
// emitted.
void BasicCalendarEditor::renameMetric(const QString& key, const QString& name) {
  auto list = configuration().selectedMetrics;
  for (auto& v : list)
    if (v.key == key) v.name = name;
  saveConfiguration(configuration().copyWith({.selectedMetrics = std::move(list)}));
}

// Works on a copy of the list and erases every entry with this key; the new list takes effect
// through saveConfiguration.
void BasicCalendarEditor::removeMetric(const QString& key) {
  auto list = configuration().selectedMetrics;
  std::erase_if(list, [&key](const ui::VadavuvVariable& v) { return v.key == key; });
  saveConfiguration(configuration().copyWith({.selectedMetrics = std::move(list)}));
}

}  // namespace vadavuv::home

#include "moc_basic_calendar_editor.cpp"
