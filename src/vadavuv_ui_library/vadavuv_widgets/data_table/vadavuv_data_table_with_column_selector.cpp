/*
 * Wraps the data table and decides which metric columns it shows. The choice is kept in selected_,
 * and every change to it or to the tags switch goes through pushColumns, which hands the table its
 * new list. The columns on offer come from the configured metrics or, without any, from the keys
 * of the latest first row.
 */
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include "l10n/texts/common_texts.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::ui {

VadavuvDataTableWithColumnSelector::VadavuvDataTableWithColumnSelector(
    VadavuvDataTableWithColumnSelectorConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  // Set before updateAvailableColumns, which fills selected_ only when it is empty.
  selected_ = config_.selectedColumns;
  showTags_ = config_.showTags;
  updateAvailableColumns();
  VadavuvDataTableConfig tableConfig = config_.table;
  // Dates as the user chose them in Settings, as every other screen writes them.
  tableConfig.datePattern = DateFormatHelper::activePattern(this);
  // Replaces any remove callback in the caller's table config; removals are reported through
  // onColumnsChanged.
  tableConfig.onRemoveColumn = [this](const QString& key) { removeColumn(key); };
  table_ = new VadavuvDataTable(std::move(tableConfig), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_);
  pushColumns();
  connect(&VadavuvThemeProvider::instance(), &VadavuvThemeProvider::changed, this,
          [this] { table_->setDatePattern(DateFormatHelper::activePattern(this)); });
}

// Given metrics win over row keys. Only they supply a default choice: of eight metrics the first
// five are selected. Columns found in a row are offered but not selected.
void VadavuvDataTableWithColumnSelector::updateAvailableColumns() {
  if (!config_.availableMetrics.empty()) {
    available_ = config_.availableMetrics;
    if (selected_.isEmpty()) {
      for (std::size_t i = 0; i < available_.size() && i < 5; ++i) selected_ << available_[i].variable;
    }
    return;
  }
  available_.clear();
  QStringList keys;
  if (firstRow_.is_object()) {
    for (auto it = firstRow_.begin(); it != firstRow_.end(); ++it) keys << QString::fromStdString(it.key());
  }
  // Without row keys nothing is offered, not even the route preview.
  if (keys.isEmpty()) return;
  if (config_.trainingDomain) keys << QStringLiteral("position_samples");
  for (const auto& key : keys) {
    VadavuvQueryableMetric m;
    m.variable = key;
    m.description = key;
    if (key == QLatin1String("position_samples")) {
      m.description = l10n::uiText(l10n::CommonText::tableRoutePreview);
      m.isIntraDay = true;
      m.kind = MetricKind::sample;
    }
    available_.push_back(std::move(m));
  }
}

void VadavuvDataTableWithColumnSelector::pushColumns() {
  QStringList columns = selected_;
  if (showTags_) columns << QStringLiteral("tags");
  // Built from selected_ alone, so the tags column gets no remove button.
  table_->setRemovableColumns(QSet<QString>(selected_.begin(), selected_.end()));
  table_->setColumns(columns);
}

void VadavuvDataTableWithColumnSelector::setRows(std::vector<Json> rows) {
  // An empty result keeps the current columns. An unchanged list makes the table's setColumns
  // return early, so the user's sort is not lost here.
  if (!rows.empty()) {
    firstRow_ = rows.front();
    updateAvailableColumns();
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                                   [this](const QString& key) {
                                     return std::none_of(available_.begin(), available_.end(),
                                                         [&](const auto& m) { return m.variable == key; });
                                   }),
                    selected_.end());
    pushColumns();
  }
  table_->setRows(std::move(rows));
}

void VadavuvDataTableWithColumnSelector::setSelectedColumns(const QStringList& columns) {
  // Compared with the caller's last list, not with selected_. If the caller passed a, b and the
  // user removed b, passing a, b again does not bring b back.
  if (columns == config_.selectedColumns) return;
  config_.selectedColumns = columns;
  selected_ = columns;
  pushColumns();
}

void VadavuvDataTableWithColumnSelector::setAvailableMetrics(std::vector<VadavuvQueryableMetric> metrics) {
  config_.availableMetrics = std::move(metrics);
  updateAvailableColumns();
  pushColumns();
}

void VadavuvDataTableWithColumnSelector::setShowTags(bool showTags) {
  if (showTags == showTags_) return;
  showTags_ = showTags;
  pushColumns();
}

void VadavuvDataTableWithColumnSelector::removeColumn(const QString& key) {
  if (!selected_.removeOne(key)) return;
  pushColumns();
  // Reported after the table is up to date, and as a copy, so the callback may change selected_
  // through setSelectedColumns.
  if (config_.onColumnsChanged) config_.onColumnsChanged(QStringList(selected_));
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_data_table_with_column_selector.cpp"
