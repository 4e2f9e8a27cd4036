/*
 * Shows a controller's query rows in a table and keeps the two in step. The constructor builds the
 * table with its value readers, then subscribes to the controller's loading flag, rows, failed
 * domains, tags, columns and tag switch, and a change in one of them runs the same refresh.
 * Refresh reads the controller's present state anew and picks between the spinner, the empty text
 * and the table. The readers turn engine dates, sports and integration keys into what the cells
 * show.
 */
#include "common_components/data_table/data_table_with_data_query.h"

#include "common_components/data_display/attempt_to_format_data.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "core/data/row_date.h"
#include "core/query_row.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

namespace vadavuv::ui::components {

ui::DataTableValueReader queryRowDateReader() {
  ui::DataTableValueReader reader;
  reader.dateTime = [](const Json& value) -> std::optional<QDateTime> {
    if (const auto dt = core::dateTimeOf(value)) return dt->toQDateTime();
    return std::nullopt;
  };
  reader.rowDate = [](const Json& row) -> std::optional<QDateTime> {
    try {
      if (const auto dt = core::getSuitableDateTimeFromDataPoint(row)) return dt->toQDateTime();
    } catch (const std::exception&) {
      // An unreadable date key leaves the row undated; the table shows "-".
    }
    return std::nullopt;
  };
  // The sport and the integration read as in the sessions explorer.
  reader.cellText = queryNameCellText;
  return reader;
}

// The sport gets the first say. After it, only a text value whose key ends in a part that is
// exactly "integration" counts: "training.integration" matches, "training.integration_id" does
// not.
std::optional<QString> queryNameCellText(const QString& key, const Json& value) {
  if (auto sport = ui::sportCellText(key, value)) return sport;
  if (!value.is_string() || key.section(QLatin1Char('.'), -1) != QLatin1String("integration")) return std::nullopt;
  return getIntegrationDisplayName(QString::fromStdString(value.get<std::string>()));
}

std::vector<ui::VadavuvDataTableTag> dataTableTagsOf(const std::vector<core::QueryTag>& tags) {
  std::vector<ui::VadavuvDataTableTag> out;
  out.reserve(tags.size());
  for (const auto& t : tags) {
    const auto color = ui::parseColor(t.color);
    out.push_back({t.name(), color ? *color : QColor(0x9E, 0x9E, 0x9E), t.sessionId.value_or(QString())});
  }
  return out;
}

DataTableWithDataQuery::DataTableWithDataQuery(std::shared_ptr<DataTableWithDataQueryController> controller,
                                               MenuBuilder menuBuilder, QWidget* parent,
                                               std::function<void(const Json& row)> onRowTap)
    : WidgetStateView(parent), controller_(std::move(controller)) {
  ui::VadavuvDataTableConfig config;
  config.values = queryRowDateReader();
  config.menuItemsBuilder = std::move(menuBuilder);
  config.onRowTap = std::move(onRowTap);
  config.columns = shownColumns();
  table_ = new ui::VadavuvDataTable(std::move(config), this);
  setContent(table_);
  auto& c = *controller_;
  // The generic parameter lets one lambda serve observables of different value types; the value
  // passed in is ignored because refresh reads the controller itself.
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(c.isLoading.listen(again));
  subscriptions_.push_back(c.rows.listen(again));
  subscriptions_.push_back(c.failedDomains.listen(again));
  subscriptions_.push_back(c.tags.listen(again));
  subscriptions_.push_back(c.columns.listen(again));
  subscriptions_.push_back(c.showTags.listen(again));
  // The controller may already hold rows, so its present state is drawn here and not only at the
  // next change.
  refresh();
}

DataTableWithDataQuery::~DataTableWithDataQuery() = default;

// The switch decides over the list: with tags on, {"a"} becomes {"a", "tags"}, and a "tags"
// already listed keeps its place; with tags off, {"a", "tags"} becomes {"a"}.
QStringList DataTableWithDataQuery::shownColumns() const {
  QStringList cols = controller_->columns();
  if (controller_->showTags() && !cols.contains(QLatin1String("tags"))) cols << QStringLiteral("tags");
  if (!controller_->showTags()) cols.removeAll(QStringLiteral("tags"));
  return cols;
}

void DataTableWithDataQuery::refresh() {
  const auto& c = *controller_;
  setNotice(failedDomainsNotice(c.failedDomains()));
  // Once a refresh has seen loading off, later fetches leave the table in view instead of
  // replacing it with the spinner.
  if (c.isLoading() && !loadedOnce_) {
    showLoading();
    return;
  }
  if (!c.isLoading()) loadedOnce_ = true;
  const QStringList cols = shownColumns();
  if (table_->config().columns != cols) table_->setColumns(cols);
  table_->setTags(dataTableTagsOf(c.tags()));
  table_->setRows(c.rows());
  // No rows during a later fetch is not yet an empty result, so the empty text waits until loading
  // is off.
  if (c.rows().empty() && !c.isLoading()) {
    showEmpty(c.domain == db::DomainType::sleep ? l10n::uiText(l10n::HomeText::tableNoSleepRecords)
                                                : l10n::uiText(l10n::HomeText::tableNoTrainingSessions));
    return;
  }
  showData();
}

}  // namespace vadavuv::ui::components

#include "moc_data_table_with_data_query.cpp"
