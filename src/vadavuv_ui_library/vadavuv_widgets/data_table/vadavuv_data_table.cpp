/*
 * Shows query rows in a QTableView and sends taps, selection toggles, row menus and header buttons
 * to the callbacks held in config_. rebuildColumns turns the configured keys into typed columns
 * for the model, and applyWidths then sizes every header section from them. The header class keeps
 * no column data of its own: it asks the table for columns and config and hands button presses
 * back through clickHeaderAction. Column numbers are positions in the current list, so the stored
 * sort column has meaning only together with userSorted_. Callbacks may change the table while
 * they run, which is why several methods work on copies.
 */
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_delegate.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_model.h"

#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include "utils/util.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace vadavuv::ui {

// Column headers with their chart and remove buttons.
class DataTableHeader : public QHeaderView {
 public:
  // A header created by hand is not clickable by default; without setSectionsClickable the
  // sectionClicked signal that drives sorting would not come.
  explicit DataTableHeader(VadavuvDataTable* table) : QHeaderView(Qt::Horizontal, table), table_(table) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setFixedHeight(data_table_parts::kHeaderHeight);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

  // Button rectangles of a section, in header coordinates; empty when it has none.
  QRect removeRect(int logical) const {
    if (!hasRemove(logical)) return {};
    // The button ends 6 px before the section's right edge. A section at 100 that is 130 wide puts
    // that edge at 224. sectionViewportPosition already includes the horizontal scroll, so the
    // result can be compared directly with mouse positions.
    const int right = sectionViewportPosition(logical) + sectionSize(logical) - 6;
    return QRect(right - data_table_parts::kHeaderIconSize, (height() - data_table_parts::kHeaderIconSize) / 2, data_table_parts::kHeaderIconSize, data_table_parts::kHeaderIconSize);
  }
  QRect chartRect(int logical) const {
    if (!hasChart(logical)) return {};
    // The chart button sits 4 px left of the remove button, or takes its place when the column has
    // none.
    const int right = sectionViewportPosition(logical) + sectionSize(logical) - 6 -
                      (hasRemove(logical) ? data_table_parts::kHeaderIconSize + 4 : 0);
    return QRect(right - data_table_parts::kHeaderIconSize, (height() - data_table_parts::kHeaderIconSize) / 2, data_table_parts::kHeaderIconSize, data_table_parts::kHeaderIconSize);
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    // The base leaves an empty clip behind when there was none: keep ours.
    painter->save();
    QHeaderView::paintSection(painter, rect, logical);
    painter->restore();
    const QColor color = currentTheme().colorScheme.onSurfaceVariant;
    if (hasChart(logical)) {
      const QRect r = chartRect(logical);
      // chartRect is in header coordinates while painting happens inside the given rect, so only
      // the icon's offset within its section is carried over.
      paintLucideIcon(*painter, QRectF(rect.left() + (r.left() - sectionViewportPosition(logical)), r.top(), r.width(), r.height()),
                      LucideIcon::chartLine, color, data_table_parts::kHeaderIconSize - 2);
    }
    if (hasRemove(logical)) {
      const QRect r = removeRect(logical);
      paintLucideIcon(*painter, QRectF(rect.left() + (r.left() - sectionViewportPosition(logical)), r.top(), r.width(), r.height()),
                      LucideIcon::x, color, data_table_parts::kHeaderIconSize - 2);
    }
  }

  // A press on a button returns before the base class sees it, so it does not also count as a
  // click on the section and change the sort. Nothing is touched after clickHeaderAction, because
  // its callback may replace the columns. logicalIndexAt gives -1 beyond the last section, which
  // goes straight to the base.
  void mousePressEvent(QMouseEvent* event) override {
    const int logical = logicalIndexAt(event->position().toPoint());
    if (logical >= 0) {
      if (removeRect(logical).contains(event->position().toPoint())) {
        table_->clickHeaderAction(logical, true);
        return;
      }
      if (chartRect(logical).contains(event->position().toPoint())) {
        table_->clickHeaderAction(logical, false);
        return;
      }
    }
    QHeaderView::mousePressEvent(event);
  }

 private:
  // Null for an index outside the list, which makes hasRemove and hasChart answer false. The
  // pointer leads into the list that columns() returns, so it must not be kept across a column
  // change.
  const VadavuvDataTable::Column* column(int logical) const {
    const auto& cols = table_->columns();
    if (logical < 0 || logical >= static_cast<int>(cols.size())) return nullptr;
    return &cols[static_cast<std::size_t>(logical)];
  }
  // The same conditions are tested again in clickHeaderAction; change both together, or a button
  // could be drawn that does nothing when pressed.
  bool hasRemove(int logical) const {
    const auto* c = column(logical);
    return c && c->kind == VadavuvDataTable::ColumnKind::metric && table_->config().onRemoveColumn &&
           table_->config().removableColumns.contains(c->key);
  }
  bool hasChart(int logical) const {
    const auto* c = column(logical);
    return c && c->kind == VadavuvDataTable::ColumnKind::metric && table_->config().onShowChart;
  }

  VadavuvDataTable* table_;
};

VadavuvDataTable::VadavuvDataTable(VadavuvDataTableConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("vadavuvDataTable"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("dataTableView"));
  // Row colours come from the table, since the highlight, the selection and their colours are kept
  // here.
  model_ = new DataTableModel(config_, [this](int row) { return rowColor(row); }, this);
  model_->setTags(config_.tags);
  header_ = new DataTableHeader(this);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  view_->setItemDelegate(newDataTableDelegate(this, model_));
  view_->verticalHeader()->setVisible(false);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(data_table_parts::kRowHeight);
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setFocusPolicy(Qt::NoFocus);
  view_->setShowGrid(true);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setWordWrap(false);
  view_->setTextElideMode(Qt::ElideRight);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setMouseTracking(true);
  // Mouse, resize and context menu events arrive at the viewport, not at the view itself, so the
  // filter has to sit there.
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_);

  connect(header_, &QHeaderView::sectionClicked, this, [this](int section) { clickHeader(section); });
  // The clicked signal carries an index but no position. The menu opens at lastPointer_, which
  // eventFilter stored when the button went down, converted from viewport to window coordinates.
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    const auto& c = columns()[static_cast<std::size_t>(index.column())];
    if (c.kind == ColumnKind::menu) {
      openRowMenu(index.row(), view_->viewport()->mapTo(window(), lastPointer_));
      return;
    }
    tapRow(index.row());
  });
  connect(&ThemeController::instance(), &ThemeController::changed, view_->viewport(), [this] { view_->viewport()->update(); });
  // The menu column and the column widths depend on the window's width.
  new WindowWidthWatcher(this, [this] {
    const bool phone = isPhoneSize();
    // rebuildColumns stores the size class it built for, so this runs once per crossing of the
    // phone limit. Other width changes reach applyWidths through the viewport's resize event.
    if (phone != builtForPhone_) rebuildColumns();
  });
  // Has to come after the model and header are in place, because it fills the one and sizes the
  // other.
  rebuildColumns();
}

VadavuvDataTable::~VadavuvDataTable() = default;

QAbstractItemModel* VadavuvDataTable::model() const { return model_; }

const std::vector<VadavuvDataTable::Column>& VadavuvDataTable::columns() const { return model_->columns(); }

bool VadavuvDataTable::isPhoneSize() const { return isMobileSize(static_cast<const QWidget*>(this)); }

// Builds the list in display order. With selection on, a large window and the keys a, tags, b, the
// result is check, menu, date, a, b, tags; on a phone the menu column is left out and the later
// columns move up by one.
void VadavuvDataTable::rebuildColumns() {
  builtForPhone_ = isPhoneSize();
  std::vector<Column> cols;
  if (config_.selectable) cols.push_back({ColumnKind::check, {}});
  // The row's "…" leads the row: at the end it went off screen whenever the columns outgrew the
  // table (a laptop with both sidebars open), and a menu must never need a sideways scroll.
  if (!isPhoneSize()) cols.push_back({ColumnKind::menu, {}});
  cols.push_back({ColumnKind::date, {}});
  for (const auto& key : config_.columns) {
    // Tags are skipped here and added last, wherever the caller placed the key.
    if (key != QLatin1String("tags")) cols.push_back({ColumnKind::metric, key});
  }
  if (config_.columns.contains(QStringLiteral("tags"))) cols.push_back({ColumnKind::tags, {}});
  // The model takes the columns first: applyWidths reads them back from it and needs a header
  // section for each.
  model_->setColumns(std::move(cols));
  header_->setSortIndicatorShown(userSorted_ && !config_.columns.isEmpty());
  applyWidths();
}

// With a 1000 px viewport, a menu of 60 and a date column of 88, 852 px are left. Two metrics and
// tags weigh 4, so a share is 213: each metric gets 213 and tags 426. At 400 px the share is only
// 63, so the least widths 96, 96 and 150 apply and the total of 490 scrolls.
void VadavuvDataTable::applyWidths() {
  const bool phone = isPhoneSize();
  const auto& cols = columns();
  // Fixed columns take their width; the others share what is left by weight (tags twice a
  // metric's share), never going below their least width, so a narrow table scrolls instead of
  // squeezing.
  int fixedSum = 0;
  std::vector<int> flexible;
  // A width still 0 after the switch marks a flexible column.
  std::vector<int> widths(cols.size(), 0);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    switch (cols[i].kind) {
      case ColumnKind::check:
        widths[i] = 48;
        break;
      case ColumnKind::date: {
        // Never narrower than its dates: a phone's 70 px cut "2026-12-03" to "2026-12...".
        const QString widest = DateFormatter(dateOnlyPattern(config_.datePattern)).format(QDate(2088, 12, 28));
        // Measured in the view's font with a sample date in the current pattern, plus 24 px; 70 or
        // 88 is only the lower limit.
        widths[i] = std::max(phone ? 70 : 88, view_->fontMetrics().horizontalAdvance(widest) + 24);
        break;
      }
      case ColumnKind::menu:
        widths[i] = 60;
        break;
      case ColumnKind::metric:
        // On a phone metrics are fixed, which leaves tags as the only flexible column.
        if (phone) widths[i] = 130;
        break;
      case ColumnKind::tags:
        break;
    }
    if (widths[i] > 0) {
      fixedSum += widths[i];
    } else {
      flexible.push_back(static_cast<int>(i));
    }
  }
  if (!flexible.empty()) {
    const auto isTags = [&](int i) { return cols[static_cast<std::size_t>(i)].kind == ColumnKind::tags; };
    int weights = 0;
    for (int i : flexible) weights += isTags(i) ? 2 : 1;
    // The fixed columns alone may be wider than the viewport; zero then leaves every flexible
    // column at its least width.
    const int available = std::max(0, view_->viewport()->width() - fixedSum);
    const int share = available / std::max(1, weights);
    for (int i : flexible) {
      const int least = isTags(i) ? 150 : 96;
      widths[static_cast<std::size_t>(i)] = std::max(least, share * (isTags(i) ? 2 : 1));
    }
  }
  header_->setMinimumSectionSize(20);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    // Fixed mode stops the user and the header from changing a width, while resizeSection still
    // works from code.
    header_->setSectionResizeMode(static_cast<int>(i), QHeaderView::Fixed);
    header_->resizeSection(static_cast<int>(i), widths[i]);
  }
}

void VadavuvDataTable::setRows(std::vector<Json> rows) {
  // Compared before the model takes the rows, since afterwards its old size is gone and the vector
  // has been moved from.
  const bool sameCount = rows.size() == model_->size();
  model_->setRows(std::move(rows));
  // A model reset gives the header fresh sections.
  applyWidths();
  if (userSorted_ && sameCount) {
    // The new rows come in the caller's order, so the user's sort has to be run again on them.
    sortByColumn(sortColumn_, sortAscending_);
  } else if (!sameCount) {
    userSorted_ = false;
    header_->setSortIndicatorShown(false);
  }
}

void VadavuvDataTable::setColumns(const QStringList& columns) {
  if (columns == config_.columns) return;
  config_.columns = columns;
  // sortColumn_ is a position in the old list and could now mean another column. Cleared before
  // rebuildColumns, which reads the flag to decide on the sort arrow.
  userSorted_ = false;
  rebuildColumns();
}

void VadavuvDataTable::setRemovableColumns(const QSet<QString>& keys) {
  config_.removableColumns = keys;
  // A repaint is enough: the header looks up the removable keys each time it paints or handles a
  // press.
  header_->viewport()->update();
}

void VadavuvDataTable::setTags(std::vector<VadavuvDataTableTag> tags) {
  config_.tags = tags;
  model_->setTags(std::move(tags));
}

void VadavuvDataTable::setDatePattern(const QString& pattern) {
  if (pattern == config_.datePattern) return;
  config_.datePattern = pattern;
  model_->refreshAll();
  // The date column is measured from the pattern, so a longer format needs new widths.
  applyWidths();
}

void VadavuvDataTable::setSelectedRowIds(const QSet<QString>& ids) {
  if (ids == config_.selectedRowIds) return;
  config_.selectedRowIds = ids;
  model_->refreshAll();
}

void VadavuvDataTable::setSelectionColors(const QHash<QString, QColor>& colors) {
  if (colors == config_.selectionColors) return;
  config_.selectionColors = colors;
  model_->refreshAll();
}

int VadavuvDataTable::rowCount() const { return model_->rowCount({}); }

const Json& VadavuvDataTable::rowAt(int row) const { return model_->rowAt(row); }

QString VadavuvDataTable::cellText(int row, int column) const { return model_->text(row, column); }

// The first match wins: open menu, then selection, then the stripe on odd rows. Other rows get an
// invalid QColor, meaning no colour of their own. Stripes follow the shown position, so they stay
// regular after sorting.
QColor VadavuvDataTable::rowColor(int row) const {
  const auto id = dataTableRowId(model_->rowAt(row));
  const auto selectionColor = [&] {
    const auto it = id ? config_.selectionColors.find(*id) : config_.selectionColors.end();
    return it != config_.selectionColors.end() ? it.value() : currentTheme().colorScheme.primary;
  };
  // The test of id comes first because two empty optionals compare equal; without it, rows that
  // have no id would light up whenever no menu is open.
  if (id && highlightedRowId_ == id) return withOpacity(selectionColor(), 0.18);
  if (id && config_.selectedRowIds.contains(*id)) return withOpacity(selectionColor(), 0.12);
  if (row % 2 == 1) return currentTheme().isDark() ? QColor(0x21, 0x21, 0x21) : QColor(0xEE, 0xEE, 0xEE);
  return {};
}

// The checks come before any state changes, so a request for a column that cannot be sorted leaves
// the previous order and arrow as they were.
void VadavuvDataTable::sortByColumn(int column, bool ascending) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return;
  const Column c = columns()[static_cast<std::size_t>(column)];
  if (c.kind == ColumnKind::check || c.kind == ColumnKind::menu) return;
  if (c.kind == ColumnKind::metric && c.key == QLatin1String("position_samples")) return;
  model_->sort(c, ascending);
  sortColumn_ = column;
  sortAscending_ = ascending;
  userSorted_ = true;
  header_->setSortIndicatorShown(!config_.columns.isEmpty());
  header_->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void VadavuvDataTable::clickHeader(int column) {
  // Repeated clicks on one column give ascending, descending, ascending; another column, or a sort
  // that has been dropped, starts ascending again.
  const bool ascending = (userSorted_ && column == sortColumn_) ? !sortAscending_ : true;
  sortByColumn(column, ascending);
}

// In a selectable table a tap only toggles the selection, and a row without an id does nothing;
// onRowTap is for tables without selection.
void VadavuvDataTable::tapRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  const Json& r = model_->rowAt(row);
  const auto id = dataTableRowId(r);
  if (config_.selectable && id) {
    if (config_.onToggleRowSelection) config_.onToggleRowSelection(*id);
    return;
  }
  if (config_.selectable) return;
  if (config_.onRowTap) config_.onRowTap(r);
}

void VadavuvDataTable::openRowMenu(int row, std::optional<QPoint> windowPosition) {
  if (row < 0 || row >= rowCount() || !config_.menuItemsBuilder) return;
  // A copy, because the rows may be replaced or sorted while the builder or the menu runs.
  const Json r = model_->rowAt(row);
  const auto id = dataTableRowId(r);
  // Becomes null when the table is destroyed. It is checked after the builder and after the menu,
  // since outside code runs in both and the lines that follow use members.
  QPointer<VadavuvDataTable> alive(this);
  if (id) {
    highlightedRowId_ = id;
    model_->refreshAll();
    Q_EMIT rowMenuOpened(*id);
  }
  const std::vector<VadavuvMenuItem> items = config_.menuItemsBuilder(r);
  if (!alive) return;
  if (!items.empty()) {
    // A given position becomes a 1 by 1 px anchor; without one the menu receives no rectangle.
    const auto rect = windowPosition ? std::optional<QRect>(QRect(*windowPosition, QSize(1, 1))) : std::nullopt;
    (void)showVadavuvContextMenu(this, items, rect, true);
  }
  if (!alive) return;
  // Cleared only while the highlight still belongs to this row, so a menu opened for another row
  // in the meantime keeps its own.
  if (id && highlightedRowId_ == id) {
    highlightedRowId_.reset();
    model_->refreshAll();
  }
}

void VadavuvDataTable::clickHeaderAction(int column, bool removeButton) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return;
  // Copied because onRemoveColumn may lead to setColumns, which replaces the list while the
  // callback still holds the key by way of c.
  const Column c = columns()[static_cast<std::size_t>(column)];
  if (c.kind != ColumnKind::metric) return;
  if (removeButton) {
    if (config_.onRemoveColumn && config_.removableColumns.contains(c.key)) config_.onRemoveColumn(c.key);
  } else if (config_.onShowChart) {
    config_.onShowChart(c.key);
  }
}

bool VadavuvDataTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->viewport()) {
    // The flexible columns depend on the viewport's width, which also changes when a scroll bar
    // takes up room.
    if (event->type() == QEvent::Resize) applyWidths();
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      lastPointer_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    }
    if (event->type() == QEvent::ContextMenu) {
      auto* e = static_cast<QContextMenuEvent*>(event);
      const QModelIndex index = view_->indexAt(e->pos());
      if (index.isValid()) openRowMenu(index.row(), view_->viewport()->mapTo(window(), e->pos()));
      // Consumed even off the rows, so the view does not handle it as well. Resize and mouse
      // events are only observed here and go on to the view.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_data_table.cpp"
