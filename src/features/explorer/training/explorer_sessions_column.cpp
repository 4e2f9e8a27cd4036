/*
 * Shows the session table with its title, result count and a hint about older sessions, and passes
 * what the user does there on to the page state and the selection. Column edits and the all-time
 * button go to the state, row toggles to the selection. In the other direction refresh() copies
 * rows, columns, tags, selection and colours into the table. It is not connected to a signal here,
 * so it has to be called after a change. State and selection are used without a check and must
 * stay alive as long as the column does.
 */
#include "features/explorer/training/explorer_sessions_column.h"

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/explorer_rows.h"
#include "features/explorer/training/workbench_selection.h"
#include "l10n/texts/explorer_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::explorer {
namespace {

// "training.distance" gives "distance"; a name without a point is returned whole.
QString lastPart(const QString& name) { return name.section(QLatin1Char('.'), -1); }

}  // namespace

ExplorerSessionsColumn::ExplorerSessionsColumn(SessionExplorerState* state, SessionContextMenuServices menuServices,
                                               WorkbenchSelection* selection, QWidget* parent)
    : QWidget(parent), state_(state), menuServices_(std::move(menuServices)), selection_(selection) {
  auto* ml = new QVBoxLayout(this);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(4);
  auto* title = new QLabel(l10n::uiText(l10n::ExplorerText::explorerSessions), this);
  QFont tf = title->font();
  tf.setPixelSize(20);
  tf.setWeight(QFont::DemiBold);
  title->setFont(tf);
  results_ = new QLabel(this);
  results_->setTextFormat(Qt::PlainText);
  results_->setObjectName(QStringLiteral("explorerResults"));
  QFont rf = results_->font();
  rf.setPixelSize(12);
  results_->setFont(rf);
  // The palette keeps a copy of the theme's colour, so this runs once now and again after each
  // theme change.
  const auto subdueResults = [this] {
    QPalette palette = results_->palette();
    palette.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.onSurfaceVariant);
    results_->setPalette(palette);
  };
  subdueResults();
  // With the label as context the connection ends when the label is destroyed, so the handler does
  // not outlive what it paints.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, results_, subdueResults);
  ml->addWidget(title);
  ml->addWidget(results_);
  // The range hides older sessions: say so, with the way to see them all.
  olderHint_ = new QWidget(this);
  olderHint_->setObjectName(QStringLiteral("explorerOlderSessions"));
  auto* older = new QHBoxLayout(olderHint_);
  older->setContentsMargins(0, 0, 0, 0);
  auto* olderText = new QLabel(l10n::uiText(l10n::ExplorerText::explorerOlderSessionsHint), olderHint_);
  olderText->setWordWrap(true);
  olderText->setFont(rf);
  auto* allTime = new ui::VadavuvTextButton(l10n::uiText(l10n::ExplorerText::explorerShowAllTime), olderHint_);
  allTime->setObjectName(QStringLiteral("explorerShowAllTime"));
  // This takes the path of any range edit: the all-time range is saved, if the page keeps ranges,
  // and the table loads again.
  allTime->setOnPressed([this] { state_->showAllTime(); });
  older->addWidget(olderText, 1);
  older->addWidget(allTime);
  // Hidden until refresh() learns from the table that older sessions exist.
  olderHint_->hide();
  ml->addWidget(olderHint_);
  // Sets table_, so it has to come before the table is added to the layout.
  buildTable();
  ml->addWidget(table_, 1);
}

void ExplorerSessionsColumn::buildTable() {
  ui::VadavuvDataTableWithColumnSelectorConfig config;
  config.trainingDomain = true;
  // Columns and tag display are only starting values here; refreshTable sets them again from the
  // state each time.
  config.selectedColumns = state_->selectedColumns();
  config.showTags = state_->showTags();
  config.onColumnsChanged = [this](const QStringList& columns) { state_->updateSelectedColumns(columns); };
  config.table.selectable = true;
  config.table.values = queryRowValueReader();
  config.table.onToggleRowSelection = [this](const QString& id) { selection_->toggle(id); };
  if (menuServices_.showMetricGraph) config.table.onShowChart = [this](const QString& column) { showColumnGraph(column); };
  // The items are built from the row when the table asks for them, so they go by the state of that
  // moment.
  config.table.menuItemsBuilder = [this](const Json& row) {
    return getSessionContextMenuItems(this, row, *state_, menuServices_);
  };
  table_ = new ui::VadavuvDataTableWithColumnSelector(std::move(config), this);
  table_->setObjectName(QStringLiteral("explorerTable"));
}

void ExplorerSessionsColumn::refresh() {
  results_->setText(QString::number(state_->table().rows().size()) +
                    l10n::uiText(l10n::ExplorerText::explorerResultsSuffix));
  // A load in progress hides the hint, whatever the table last knew about older sessions.
  olderHint_->setVisible(state_->table().hasOlderSessions() && !state_->table().isLoading());
  refreshTable();
}

void ExplorerSessionsColumn::refreshTable() {
  // The table offers the training metrics under the names its rows carry (without the domain).
  std::vector<ui::VadavuvQueryableMetric> offered;
  for (auto m : state_->getAvailableTrainingMetrics()) {
    // Cutting without a check is right here, because getAvailableTrainingMetrics returns only
    // names that start with "training.".
    m.variable = m.variable.mid(QStringLiteral("training.").size());
    offered.push_back(std::move(m));
  }
  // Shown columns the catalogue does not list are offered under their own name, for example one of
  // another domain, or any chosen column while the catalogue is not loaded. Both sides of the
  // comparison are without "training.", so a listed column is not added twice.
  for (const auto& column : state_->selectedColumns()) {
    if (std::none_of(offered.begin(), offered.end(), [&](const auto& m) { return m.variable == column; })) {
      ui::VadavuvQueryableMetric m;
      m.variable = column;
      m.description = column;
      offered.push_back(std::move(m));
    }
  }
  table_->setAvailableMetrics(std::move(offered));
  table_->setSelectedColumns(state_->selectedColumns());
  table_->setShowTags(state_->showTags());
  // Rows and the tags read from them are handed over together, and only when the table's version
  // has moved on. A refresh for a new selection or the tag switch so leaves them alone.
  if (state_->table().rowsVersion() != shownRowsVersion_) {
    shownRowsVersion_ = state_->table().rowsVersion();
    table_->table()->setTags(tableTagsOf(state_->table().rows()));
    table_->setRows(state_->table().rows());
  }
  const QStringList& picked = selection_->ids();
  table_->table()->setSelectedRowIds(QSet<QString>(picked.begin(), picked.end()));
  // A local copy, so the colours added below do not reach the workbench. A colour the workbench
  // has given wins; a picked session without one gets a colour seeded by its id.
  QHash<QString, QColor> colors = state_->workbench().colors();
  for (const auto& id : picked) {
    if (!colors.contains(id)) colors.insert(id, ui::generateSeededColor(id));
  }
  table_->table()->setSelectionColors(colors);
}

void ExplorerSessionsColumn::showColumnGraph(const QString& column) {
  // "distance" is graphed as "training.distance" and labelled "distance"; a name with a point,
  // such as "sleep.score", is passed on unchanged and labelled "score".
  const QString metric = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
  // The plain column has to be tested as well as the metric, because "tags" has become
  // "training.tags" by now and would not match the bare name.
  const bool noGraph = column == QLatin1String("tags") || column == QLatin1String("position_samples") ||
                       metric == QLatin1String("tags") || metric == QLatin1String("position_samples") ||
                       metric == QLatin1String("training.position_samples");
  if (noGraph || !menuServices_.showMetricGraph) {
    ui::showVadavuvInfoSnackbar(this, l10n::uiText(l10n::ExplorerText::explorerNotAvailable),
                                l10n::uiText(l10n::ExplorerText::explorerNoColumnGraph));
    return;
  }
  // The graph is asked for with the page's own time range and filters, so it follows the same
  // limits as the table.
  menuServices_.showMetricGraph(metric, lastPart(column), state_->timeRange().toDateTimeRange(), state_->filters());
}

}  // namespace vadavuv::explorer

#include "moc_explorer_sessions_column.cpp"
