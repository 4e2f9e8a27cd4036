/*
 * Edits the specification of a table widget through a column of controls and reports each change
 * as a complete new specification. Filters and time range are written through the query scope,
 * while columns, limit, ordering and the tag switch share one presentation that is rebuilt on each
 * save. The editor does not change its own specification when saving; the owner passes the result
 * back through setSpec. Without that, a time range saved after a filter change would start from
 * the old specification and lose the new filters.
 */
#include "common_components/data_table/data_table_widget_editor.h"

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/filter/filter_input.h"
#include "common_components/filter/integration_aware_column_selector.h"
#include "common_components/ordering_selector/ordering_selector.h"
#include "common_components/query/widget_query_scope.h"
#include "core/canonical_metrics.h"
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

namespace vadavuv::ui::components {

// Domains without an entry return nothing, and the constructor then adds no date column for them.
std::optional<QString> tableDomainDateColumn(db::DomainType domain) {
  switch (domain) {
    case db::DomainType::sleep:
      return QStringLiteral("sleep.calendar_date");
    case db::DomainType::training:
      return QStringLiteral("training.start_time");
    default:
      return std::nullopt;
  }
}

namespace {

std::vector<ui::VadavuvQueryableMetric> domainMetrics(db::DomainType domain) {
  // The dot ends the domain part, so a prefix such as "sleep." cannot match a domain whose name
  // merely starts with the same letters.
  const QString prefix = db::domainTypeName(domain) + QLatin1Char('.');
  std::vector<ui::VadavuvQueryableMetric> out;
  for (const auto& m : core::canonicalMetrics()) {
    if (m.variable.startsWith(prefix)) out.push_back(m);
  }
  return out;
}

}  // namespace

// The members are filled before the controls are created, since each control takes its initial
// value from them. The registry is kept by reference and must outlive the editor.
DataTableWidgetEditor::DataTableWidgetEditor(ui::VadavuvWidgetSpecV2 spec, db::DomainType domain,
                                             OnWidgetChanged onChanged, WidgetControllerRegistry& controllers, QWidget* parent)
    : WidgetEditorFrame(true, parent),
      spec_(std::move(spec)),
      domain_(domain),
      onChanged_(std::move(onChanged)),
      controllers_(controllers) {
  setObjectName(QStringLiteral("dataTableWidgetEditor"));
  const WidgetQueryScope scope = resolveWidgetQueryScope(spec_);
  filters_ = scope.filters;
  timeRange_ = scope.timeRange;
  // A presentation of another kind gives null here, and the configuration keeps its defaults.
  if (const auto* t = spec_.presentation.as<ui::TablePresentation>()) {
    for (const auto& c : t->columns) configuration_.columns << c;
    configuration_.maxItems = t->maxItems;
    configuration_.orderBy = t->orderBy;
    configuration_.orderType = t->orderType;
    configuration_.showTags = t->showTags;
  }
  const auto dateColumn = tableDomainDateColumn(domain_);
  // A sleep table configured with only "sleep.duration" becomes "sleep.calendar_date",
  // "sleep.duration". A date column that is already listed keeps its position. Nothing is reported
  // at this point; the added column reaches the owner with the next presentation save.
  if (dateColumn && !configuration_.columns.contains(*dateColumn)) configuration_.columns.prepend(*dateColumn);

  filterInput_ = new FilterInput(filters_, [this](const std::vector<ui::VadavuvFilter>& f) { saveFilters(f); }, content());
  addSection(l10n::uiText(l10n::HomeText::homeCalFilters), {filterInput_});
  timeRangePicker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(timeRange_, false, content());
  timeRangePicker_->setOnChanged([this](const ui::VadavuvTimeRange& r) { saveTimeRange(r); });
  addSection(l10n::uiText(l10n::GraphText::queryTimeRange), {timeRangePicker_});
  ordering_ = new OrderingSelector(
      configuration_.maxItems ? std::optional<int>(static_cast<int>(*configuration_.maxItems)) : std::nullopt,
      configuration_.orderBy, domainMetrics(domain_), configuration_.orderType, content());
  ordering_->setOnMaxItemsChanged([this](std::optional<qint64> n) { saveMaxItems(n); });
  ordering_->setOnOrderByChanged([this](const QString& key) { saveOrderBy(key); });
  ordering_->setOnOrderTypeChanged([this](ui::OrderType t) { saveOrderType(t); });
  addSection(l10n::uiText(l10n::GraphText::editorOrderAndSort), {ordering_});
  columns_ = new IntegrationAwareColumnSelector(
      domain_, configuration_.columns, [this](const QStringList& c) { saveColumns(c); },
      dateColumn ? QStringList{*dateColumn} : QStringList{}, content());
  addSection(l10n::uiText(l10n::ExplorerText::explorerColumns), {columns_});
  showTags_ = new ui::VadavuvCheckbox(configuration_.showTags, l10n::uiText(l10n::GraphText::graphShowTags), content());
  showTags_->setOnChanged([this](bool v) { saveShowTags(v); });
  addSection(l10n::uiText(l10n::GraphText::graphDisplayOptions), {showTags_});
}

void DataTableWidgetEditor::saveFilters(const std::vector<ui::VadavuvFilter>& filters) {
  filters_ = filters;
  // Names only the filters, because the time range has its own save path; both start from the
  // specification last received.
  if (onChanged_) onChanged_(applyWidgetQueryScope(spec_, {.filters = filters}));
}

void DataTableWidgetEditor::saveTimeRange(const ui::VadavuvTimeRange& range) {
  timeRange_ = range;
  if (onChanged_) onChanged_(applyWidgetQueryScope(spec_, {.timeRange = range}));
}

void DataTableWidgetEditor::saveMaxItems(std::optional<qint64> maxItems) {
  // A missing number is ignored: the previous limit stays and no change is reported.
  if (!maxItems) return;
  configuration_.maxItems = maxItems;
  saveOrdering();
}

void DataTableWidgetEditor::saveOrderBy(const QString& key) {
  configuration_.orderBy = key;
  saveOrdering();
}

void DataTableWidgetEditor::saveOrderType(ui::OrderType type) {
  configuration_.orderType = type;
  saveOrdering();
}

void DataTableWidgetEditor::saveColumns(const QStringList& columns) {
  configuration_.columns = columns;
  saveOrdering();
}

void DataTableWidgetEditor::saveShowTags(bool show) {
  configuration_.showTags = show;
  saveOrdering();
}

// Every field is copied from the configuration, not only the one that changed. Switching the sort
// order of a table with two columns and a limit of 10 therefore reports those columns and that
// limit again. A new presentation field must be copied here as well, or each save resets it to its
// default.
void DataTableWidgetEditor::saveOrdering() {
  ui::TablePresentation t;
  for (const auto& c : configuration_.columns) t.columns.push_back(c);
  t.maxItems = configuration_.maxItems;
  t.orderBy = configuration_.orderBy;
  t.orderType = configuration_.orderType;
  t.showTags = configuration_.showTags;
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(t);
  if (onChanged_) onChanged_(spec_.copyWith(changes));
}

void DataTableWidgetEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  // An identical specification returns early, which spares the controls a needless redraw, for
  // example when the owner echoes one back unchanged.
  if (spec.id == spec_.id && spec == spec_) return;
  // The order matters: the lookup in the resync uses the new id, and the controls are refreshed
  // from the members that the resync has filled.
  spec_ = spec;
  resyncFromController();
  refreshControls();
}

// Takes the values from the widget's live controller instead of from the specification. If the
// lookup throws, the members keep their former values and the controls are refreshed with those.
void DataTableWidgetEditor::resyncFromController() {
  std::shared_ptr<DataTableWithDataQueryController> controller;
  try {
    controller = getWidgetController<DataTableWithDataQueryController>(controllers_, spec_.id);
  } catch (const std::exception& e) {
    getLogger().debug(QStringLiteral("No table controller for the editor"), QString::fromUtf8(e.what()));
    return;
  }
  filters_ = controller->filters();
  configuration_.columns = controller->columns();
  // Ordering and limit are taken over only where the controller has a value: if it has no limit,
  // an earlier 20 stays. Filters, columns and the tag switch are replaced unconditionally.
  if (controller->orderBy()) configuration_.orderBy = controller->orderBy();
  if (controller->orderType()) configuration_.orderType = controller->orderType();
  if (controller->maxItems()) configuration_.maxItems = controller->maxItems();
  configuration_.showTags = controller->showTags();
  // The controller holds a date range, which is converted to the time range type that the picker
  // takes.
  timeRange_ = customTimeRange(controller->dateRange());
}

void DataTableWidgetEditor::refreshControls() {
  // The picker starts from the given range on every redraw.
  timeRangePicker_->setTimeRange(timeRange_);
  columns_->setSelectedColumns(configuration_.columns);
  showTags_->setValue(configuration_.showTags);
}

}  // namespace vadavuv::ui::components

#include "moc_data_table_widget_editor.cpp"
