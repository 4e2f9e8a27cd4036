#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

#include "vadavuv_ui_library/vadavuv_widgets/crumb_trail_map/crumb_trail_map.h"

#include "utils/util.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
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

namespace {

constexpr int kRowHeight = 34;
constexpr int kHeaderHeight = 38;
constexpr int kHeaderIconSize = 16;
constexpr int kTagsRole = Qt::UserRole + 1;

QVariant toVariant(const Json& v, const DataTableValueReader& reader) {
  if (v.is_null()) return {};
  if (reader.dateTime) {
    if (auto dt = reader.dateTime(v)) return *dt;
  }
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return QVariant::fromValue<qlonglong>(v.get<qint64>());
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return jsonValueText(v);
}

const Json& nullJson() {
  static const Json null;
  return null;
}

const Json& field(const Json& row, const QString& key) {
  if (!row.is_object()) return nullJson();
  const auto it = row.find(key.toStdString());
  return it == row.end() ? nullJson() : *it;
}

}  // namespace

// The rows in the table's order: `order_` maps shown rows to the stored copy.
class DataTableModel : public QAbstractTableModel {
 public:
  explicit DataTableModel(VadavuvDataTable* table) : QAbstractTableModel(table), table_(table) {}

  void setRows(std::vector<Json> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    rebuildTagIndex();
    endResetModel();
  }
  void setColumns(std::vector<VadavuvDataTable::Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
  }
  void setTags(std::vector<VadavuvDataTableTag> tags) {
    tags_ = std::move(tags);
    rebuildTagIndex();
    refreshAll();
  }
  void refreshAll() {
    if (rowCount({}) > 0 && columnCount({}) > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
  }

  const std::vector<VadavuvDataTable::Column>& columns() const { return columns_; }
  const Json& rowAt(int row) const { return rows_[order_[static_cast<std::size_t>(row)]]; }
  std::size_t size() const { return rows_.size(); }

  std::vector<const VadavuvDataTableTag*> tagsOf(const Json& row) const {
    std::vector<const VadavuvDataTableTag*> out;
    const auto id = dataTableRowId(row);
    if (!id) return out;
    const auto it = tagIndex_.find(*id);
    if (it == tagIndex_.end()) return out;
    for (int i : it.value()) out.push_back(&tags_[static_cast<std::size_t>(i)]);
    return out;
  }

  void sort(const VadavuvDataTable::Column& column, bool ascending) {
    const DataTableValueReader& reader = table_->config().values;
    Q_EMIT layoutAboutToBeChanged();
    std::vector<int> previous = order_;
    auto byKey = [&](auto keyOf) {
      using Key = decltype(keyOf(rows_[0]));
      std::vector<Key> keys;
      keys.reserve(rows_.size());
      for (const auto& r : rows_) keys.push_back(keyOf(r));
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return ascending ? keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]
                         : keys[static_cast<std::size_t>(b)] < keys[static_cast<std::size_t>(a)];
      });
    };
    if (!rows_.empty()) {
      switch (column.kind) {
        case VadavuvDataTable::ColumnKind::date: {
          const qint64 now = QDateTime::currentMSecsSinceEpoch();
          byKey([&](const Json& r) {
            std::optional<QDateTime> d;
            if (reader.rowDate) d = reader.rowDate(r);
            return d ? d->toMSecsSinceEpoch() : now;
          });
          break;
        }
        case VadavuvDataTable::ColumnKind::tags:
          byKey([](const Json& r) {
            const Json& tags = field(r, QStringLiteral("tags"));
            return tags.is_array() ? static_cast<qint64>(tags.size()) : qint64{0};
          });
          break;
        case VadavuvDataTable::ColumnKind::metric: {
          const std::string key = column.key.toStdString();
          std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const Json& ra = rows_[static_cast<std::size_t>(a)];
            const Json& rb = rows_[static_cast<std::size_t>(b)];
            const auto ia = ra.is_object() ? ra.find(key) : ra.end();
            const auto ib = rb.is_object() ? rb.find(key) : rb.end();
            const Json& va = (ra.is_object() && ia != ra.end()) ? *ia : nullJson();
            const Json& vb = (rb.is_object() && ib != rb.end()) ? *ib : nullJson();
            const int c = compareVadavuvDataTableCellValues(va, vb, reader);
            return ascending ? c < 0 : c > 0;
          });
          break;
        }
        default:
          break;
      }
    }
    // Keep the persistent indexes (current cell, selection) on their rows.
    std::vector<int> position(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) position[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const auto& idx : from) {
      const int stored = previous[static_cast<std::size_t>(idx.row())];
      to.push_back(index(position[static_cast<std::size_t>(stored)], idx.column()));
    }
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged();
  }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const auto& c = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
      switch (c.kind) {
        case VadavuvDataTable::ColumnKind::date:
          return QStringLiteral("Date");
        case VadavuvDataTable::ColumnKind::tags:
          return QStringLiteral("Tags");
        case VadavuvDataTable::ColumnKind::metric:
          return c.key == QLatin1String("position_samples") ? QStringLiteral("Route Preview")
                                                            : getVariableFieldName(c.key);
        default:
          return QString();
      }
    }
    if (role == Qt::ToolTipRole && c.kind == VadavuvDataTable::ColumnKind::metric) return c.key;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& idx) const override {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (columns_[static_cast<std::size_t>(idx.column())].kind == VadavuvDataTable::ColumnKind::check &&
        dataTableRowId(rowAt(idx.row())))
      f |= Qt::ItemIsUserCheckable;
    return f;
  }

  QString text(int row, int column) const {
    const Json& r = rowAt(row);
    const auto& c = columns_[static_cast<std::size_t>(column)];
    const DataTableValueReader& reader = table_->config().values;
    switch (c.kind) {
      case VadavuvDataTable::ColumnKind::date: {
        std::optional<QDateTime> d;
        if (reader.rowDate) d = reader.rowDate(r);
        return d ? d->toString(dateOnlyPattern(table_->config().datePattern)) : QStringLiteral("-");
      }
      case VadavuvDataTable::ColumnKind::metric: {
        const Json& v = field(r, c.key);
        if (c.key == QLatin1String("position_samples")) {
          const Json& trail = field(r, QStringLiteral("crumbTrailLocations"));
          return trail.is_array() && !trail.empty() ? QStringLiteral("Route") : QStringLiteral("-");
        }
        if (v.is_null()) return QStringLiteral("-");
        return attemptToFormatVariableData(c.key, toVariant(v, reader));
      }
      case VadavuvDataTable::ColumnKind::tags: {
        const auto tags = tagsOf(r);
        if (tags.empty()) return QStringLiteral("-");
        if (tags.size() == 1) return tags.front()->name;
        return QString::number(tags.size()) + QStringLiteral(" tags");
      }
      default:
        return QString();
    }
  }

  QVariant data(const QModelIndex& idx, int role) const override {
    if (!idx.isValid()) return {};
    const auto& c = columns_[static_cast<std::size_t>(idx.column())];
    switch (role) {
      case Qt::DisplayRole:
        return text(idx.row(), idx.column());
      case Qt::CheckStateRole: {
        if (c.kind != VadavuvDataTable::ColumnKind::check) return {};
        const auto id = dataTableRowId(rowAt(idx.row()));
        return static_cast<int>(id && table_->config().selectedRowIds.contains(*id) ? Qt::Checked : Qt::Unchecked);
      }
      case Qt::BackgroundRole: {
        const QColor color = table_->rowColor(idx.row());
        return color.isValid() ? QVariant(color) : QVariant();
      }
      case Qt::ToolTipRole: {
        if (c.kind != VadavuvDataTable::ColumnKind::tags) return {};
        const auto tags = tagsOf(rowAt(idx.row()));
        if (tags.size() < 2) return {};
        QStringList names;
        for (const auto* t : tags) names << t->name;
        return names.join(QLatin1Char('\n'));
      }
      default:
        return {};
    }
  }

 private:
  void rebuildTagIndex() {
    tagIndex_.clear();
    for (std::size_t i = 0; i < tags_.size(); ++i) tagIndex_[tags_[i].rowId].push_back(static_cast<int>(i));
  }

  VadavuvDataTable* table_;
  std::vector<Json> rows_;
  std::vector<int> order_;
  std::vector<VadavuvDataTable::Column> columns_;
  std::vector<VadavuvDataTableTag> tags_;
  QHash<QString, std::vector<int>> tagIndex_;
};

// Column headers with their chart and remove buttons.
class DataTableHeader : public QHeaderView {
 public:
  explicit DataTableHeader(VadavuvDataTable* table) : QHeaderView(Qt::Horizontal, table), table_(table) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setFixedHeight(kHeaderHeight);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

  // Button rectangles of a section, in header coordinates; empty when it has none.
  QRect removeRect(int logical) const {
    if (!hasRemove(logical)) return {};
    const int right = sectionViewportPosition(logical) + sectionSize(logical) - 6;
    return QRect(right - kHeaderIconSize, (height() - kHeaderIconSize) / 2, kHeaderIconSize, kHeaderIconSize);
  }
  QRect chartRect(int logical) const {
    if (!hasChart(logical)) return {};
    const int right = sectionViewportPosition(logical) + sectionSize(logical) - 6 -
                      (hasRemove(logical) ? kHeaderIconSize + 4 : 0);
    return QRect(right - kHeaderIconSize, (height() - kHeaderIconSize) / 2, kHeaderIconSize, kHeaderIconSize);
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
      paintLucideIcon(*painter, QRectF(rect.left() + (r.left() - sectionViewportPosition(logical)), r.top(), r.width(), r.height()),
                      LucideIcon::chartLine, color, kHeaderIconSize - 2);
    }
    if (hasRemove(logical)) {
      const QRect r = removeRect(logical);
      paintLucideIcon(*painter, QRectF(rect.left() + (r.left() - sectionViewportPosition(logical)), r.top(), r.width(), r.height()),
                      LucideIcon::x, color, kHeaderIconSize - 2);
    }
  }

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
  const VadavuvDataTable::Column* column(int logical) const {
    const auto& cols = table_->columns();
    if (logical < 0 || logical >= static_cast<int>(cols.size())) return nullptr;
    return &cols[static_cast<std::size_t>(logical)];
  }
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

namespace {

// Tag chips and the menu button; everything else draws as plain text.
class DataTableDelegate : public QStyledItemDelegate {
 public:
  DataTableDelegate(VadavuvDataTable* table, DataTableModel* model)
      : QStyledItemDelegate(table), table_(table), model_(model) {
    // Any change of the rows, their order or the columns may change what a cell shows.
    const auto forget = [this] { shown_.clear(); };
    connect(model_, &QAbstractItemModel::modelReset, this, forget);
    connect(model_, &QAbstractItemModel::layoutChanged, this, forget);
    connect(model_, &QAbstractItemModel::dataChanged, this, forget);
    connect(model_, &QAbstractItemModel::rowsInserted, this, forget);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(model_, &QAbstractItemModel::columnsInserted, this, forget);
    connect(model_, &QAbstractItemModel::columnsRemoved, this, forget);
    connect(&ThemeController::instance(), &ThemeController::changed, this, forget);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto& c = model_->columns()[static_cast<std::size_t>(index.column())];
    if (c.kind == VadavuvDataTable::ColumnKind::tags) {
      paintBackground(painter, option, index);
      paintTags(painter, option.rect, model_->tagsOf(model_->rowAt(index.row())));
      return;
    }
    if (c.kind == VadavuvDataTable::ColumnKind::check) {
      paintBackground(painter, option, index);
      paintCheckBox(painter, option.rect, index);
      return;
    }
    if (c.kind == VadavuvDataTable::ColumnKind::menu) {
      paintBackground(painter, option, index);
      const QRectF icon(option.rect.right() - 28, option.rect.center().y() - 8, 16, 16);
      paintLucideIcon(*painter, icon, LucideIcon::ellipsis, currentTheme().colorScheme.onSurfaceVariant, 16);
      return;
    }
    if (c.kind == VadavuvDataTable::ColumnKind::metric && c.key == QLatin1String("position_samples")) {
      const Json& trail = field(model_->rowAt(index.row()), QStringLiteral("crumbTrailLocations"));
      if (trail.is_array() && !trail.empty()) {
        paintBackground(painter, option, index);
        paintRoutePreview(painter, option.rect, trail);
        return;
      }
    }
    paintText(painter, option, index);
  }

 private:
  // As the style draws an item of plain text (its panel, then the text within its margins, cut
  // with the view's elide mode), with the cut text kept per cell until its width or the rows
  // change: formatting and laying out every visible cell on each repaint (a row coming in, a
  // scroll, the pointer moving over a row) was most of the table's paint.
  void paintText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setClipRect(option.rect);
    QStyleOptionViewItem panel(option);
    panel.state &= ~QStyle::State_HasFocus;
    const QColor background = table_->rowColor(index.row());
    if (background.isValid()) panel.backgroundBrush = background;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(textRect, QStyle::visualAlignment(option.direction, option.displayAlignment),
                      shownText(index, option, textRect.width()));
    painter->restore();
  }

  const QString& shownText(const QModelIndex& index, const QStyleOptionViewItem& option, int width) const {
    const quint64 key = (quint64(quint32(index.row())) << 32) | quint32(index.column());
    auto it = shown_.find(key);
    if (it != shown_.end() && it->width == width) return it->text;
    // A screenful is a few hundred cells; a long scroll through thousands of rows starts over.
    if (it == shown_.end() && shown_.size() >= kMaxShownCells) {
      shown_.clear();
      it = shown_.end();
    }
    QString text = model_->text(index.row(), index.column());
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text = QFontMetrics(option.font).elidedText(text, option.textElideMode, width);
    if (it == shown_.end()) it = shown_.insert(key, ShownText{});
    it->width = width;
    it->text = std::move(text);
    return it->text;
  }

  struct ShownText {
    int width = -1;
    QString text;
  };
  static constexpr qsizetype kMaxShownCells = 4096;

  // The track as a 100 x 50 line drawing in the primary colour.
  static void paintRoutePreview(QPainter* painter, const QRect& cell, const Json& trail) {
    std::vector<CrumbTrailLocation> points;
    points.reserve(trail.size());
    for (const Json& p : trail) {
      if (!p.is_object()) continue;
      const auto lat = p.find("latitude");
      const auto lng = p.find("longitude");
      if (lat == p.end() || lng == p.end() || !lat->is_number() || !lng->is_number()) continue;
      points.push_back({lat->get<double>(), lng->get<double>(), {}});
    }
    if (points.empty()) return;
    const QRectF box(cell.left() + 4, cell.center().y() - 25, std::min(100, cell.width() - 8), 50);
    const CrumbTrailProjection projection(points, box.size());
    QPolygonF line;
    line.reserve(static_cast<int>(points.size()));
    for (const auto& p : points) line << projection.toCanvas(p) + box.topLeft();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(cell);
    painter->setPen(QPen(currentTheme().colorScheme.primary, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPolyline(line);
    painter->restore();
  }

  static void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant bg = index.data(Qt::BackgroundRole);
    if (bg.canConvert<QColor>()) painter->fillRect(option.rect, bg.value<QColor>());
  }

  static void paintCheckBox(QPainter* painter, const QRect& rect, const QModelIndex& index) {
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid()) return;
    const bool enabled = index.flags().testFlag(Qt::ItemIsUserCheckable);
    const bool checked = state.toInt() == Qt::Checked;
    const auto& scheme = currentTheme().colorScheme;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect.center().x() - 8, rect.center().y() - 8, 16, 16);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    if (checked) {
      painter->fillPath(path, scheme.primary);
      paintLucideIcon(*painter, box, LucideIcon::check, scheme.onPrimary, 12);
    } else {
      painter->setPen(QPen(enabled ? scheme.outline : withOpacity(scheme.outline, 0.4), 1.2));
      painter->drawPath(path);
    }
    painter->restore();
  }

  void paintTags(QPainter* painter, const QRect& rect, const std::vector<const VadavuvDataTableTag*>& tags) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = table_->font();
    font.setPixelSize(12);
    painter->setFont(font);
    const QFontMetrics fm(font);
    const auto& scheme = currentTheme().colorScheme;
    if (tags.empty()) {
      painter->setPen(scheme.onSurface);
      painter->drawText(rect.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-"));
    } else if (tags.size() == 1) {
      const QColor color = tags.front()->color.isValid() ? tags.front()->color : QColor(0x9E, 0x9E, 0x9E);
      const QString name = fm.elidedText(tags.front()->name, Qt::ElideRight, rect.width() - 24);
      const QRectF chip(rect.left() + 6, rect.center().y() - 11, fm.horizontalAdvance(name) + 14, 22);
      QPainterPath path;
      path.addRoundedRect(chip, 4, 4);
      painter->fillPath(path, withOpacity(color, 0.2));
      painter->setPen(QPen(color, 1));
      painter->drawPath(path);
      painter->setPen(scheme.onSurface);
      painter->drawText(chip, Qt::AlignCenter, name);
    } else {
      const QString text = QString::number(tags.size()) + QStringLiteral(" tags");
      const QRectF pill(rect.left() + 6, rect.center().y() - 11, fm.horizontalAdvance(text) + 18, 22);
      QPainterPath path;
      path.addRoundedRect(pill, 12, 12);
      painter->fillPath(path, QColor(0x42, 0x42, 0x42));
      painter->setPen(Qt::white);
      painter->drawText(pill, Qt::AlignCenter, text);
    }
    painter->restore();
  }

  VadavuvDataTable* table_;
  DataTableModel* model_;
  mutable QHash<quint64, ShownText> shown_;
};

}  // namespace

VadavuvDataTable::VadavuvDataTable(VadavuvDataTableConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("vadavuvDataTable"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("dataTableView"));
  model_ = new DataTableModel(this);
  model_->setTags(config_.tags);
  header_ = new DataTableHeader(this);
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  view_->setItemDelegate(new DataTableDelegate(this, model_));
  view_->verticalHeader()->setVisible(false);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(kRowHeight);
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
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_);

  connect(header_, &QHeaderView::sectionClicked, this, [this](int section) { clickHeader(section); });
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
    if (phone != builtForPhone_) rebuildColumns();
  });
  rebuildColumns();
}

VadavuvDataTable::~VadavuvDataTable() = default;

QAbstractItemModel* VadavuvDataTable::model() const { return model_; }

const std::vector<VadavuvDataTable::Column>& VadavuvDataTable::columns() const { return model_->columns(); }

bool VadavuvDataTable::isPhoneSize() const { return isMobileSize(static_cast<const QWidget*>(this)); }

void VadavuvDataTable::rebuildColumns() {
  builtForPhone_ = isPhoneSize();
  std::vector<Column> cols;
  if (config_.selectable) cols.push_back({ColumnKind::check, {}});
  cols.push_back({ColumnKind::date, {}});
  for (const auto& key : config_.columns) {
    if (key != QLatin1String("tags")) cols.push_back({ColumnKind::metric, key});
  }
  if (config_.columns.contains(QStringLiteral("tags"))) cols.push_back({ColumnKind::tags, {}});
  if (!isPhoneSize()) cols.push_back({ColumnKind::menu, {}});
  model_->setColumns(std::move(cols));
  header_->setSortIndicatorShown(userSorted_ && !config_.columns.isEmpty());
  applyWidths();
}

void VadavuvDataTable::applyWidths() {
  const bool phone = isPhoneSize();
  const bool hasTags = config_.columns.contains(QStringLiteral("tags"));
  const auto& cols = columns();
  // Fixed columns take their width; the others share what is left, never going below their
  // slot of the least width, so a narrow table scrolls instead of squeezing.
  int fixedSum = 0;
  std::vector<int> flexible;
  std::vector<int> widths(cols.size(), 0);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    switch (cols[i].kind) {
      case ColumnKind::check:
        widths[i] = 48;
        break;
      case ColumnKind::date: {
        // Never narrower than its dates: a phone's 70 px cut "2026-12-03" to "2026-12...".
        const QString widest = QDate(2088, 12, 28).toString(dateOnlyPattern(config_.datePattern));
        widths[i] = std::max(phone ? 70 : 88, view_->fontMetrics().horizontalAdvance(widest) + 24);
        break;
      }
      case ColumnKind::menu:
        widths[i] = 60;
        break;
      case ColumnKind::metric:
        if (phone || hasTags) widths[i] = phone ? 130 : 120;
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
    const int available = std::max(0, view_->viewport()->width() - fixedSum);
    const int share = available / static_cast<int>(flexible.size());
    for (int i : flexible) {
      const int least = cols[static_cast<std::size_t>(i)].kind == ColumnKind::tags ? 270 : 120;
      widths[static_cast<std::size_t>(i)] = std::max(least, share);
    }
  }
  header_->setMinimumSectionSize(20);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    header_->setSectionResizeMode(static_cast<int>(i), QHeaderView::Fixed);
    header_->resizeSection(static_cast<int>(i), widths[i]);
  }
}

void VadavuvDataTable::setRows(std::vector<Json> rows) {
  const bool sameCount = rows.size() == model_->size();
  model_->setRows(std::move(rows));
  // A model reset gives the header fresh sections.
  applyWidths();
  if (userSorted_ && sameCount) {
    sortByColumn(sortColumn_, sortAscending_);
  } else if (!sameCount) {
    userSorted_ = false;
    header_->setSortIndicatorShown(false);
  }
}

void VadavuvDataTable::setColumns(const QStringList& columns) {
  if (columns == config_.columns) return;
  config_.columns = columns;
  userSorted_ = false;
  rebuildColumns();
}

void VadavuvDataTable::setRemovableColumns(const QSet<QString>& keys) {
  config_.removableColumns = keys;
  header_->viewport()->update();
}

void VadavuvDataTable::setTags(std::vector<VadavuvDataTableTag> tags) {
  config_.tags = tags;
  model_->setTags(std::move(tags));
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

QString VadavuvDataTable::headerText(int column) const {
  return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString VadavuvDataTable::cellText(int row, int column) const { return model_->text(row, column); }

QString VadavuvDataTable::cellToolTip(int row, int column) const {
  return model_->data(model_->index(row, column), Qt::ToolTipRole).toString();
}

QColor VadavuvDataTable::rowColor(int row) const {
  const auto id = dataTableRowId(model_->rowAt(row));
  const auto selectionColor = [&] {
    const auto it = id ? config_.selectionColors.find(*id) : config_.selectionColors.end();
    return it != config_.selectionColors.end() ? it.value() : currentTheme().colorScheme.primary;
  };
  if (id && highlightedRowId_ == id) return withOpacity(selectionColor(), 0.18);
  if (id && config_.selectedRowIds.contains(*id)) return withOpacity(selectionColor(), 0.12);
  if (row % 2 == 1) return currentTheme().isDark() ? QColor(0x21, 0x21, 0x21) : QColor(0xEE, 0xEE, 0xEE);
  return {};
}

int VadavuvDataTable::minimumTableWidth() const {
  return dataTableMinimumWidth(config_.columns, config_.selectable, isPhoneSize());
}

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
  const bool ascending = (userSorted_ && column == sortColumn_) ? !sortAscending_ : true;
  sortByColumn(column, ascending);
}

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

void VadavuvDataTable::toggleRowSelection(int row) {
  if (row < 0 || row >= rowCount() || !config_.selectable) return;
  const auto id = dataTableRowId(model_->rowAt(row));
  if (id && config_.onToggleRowSelection) config_.onToggleRowSelection(*id);
}

void VadavuvDataTable::openRowMenu(int row, std::optional<QPoint> windowPosition) {
  if (row < 0 || row >= rowCount() || !config_.menuItemsBuilder) return;
  const Json r = model_->rowAt(row);
  const auto id = dataTableRowId(r);
  QPointer<VadavuvDataTable> alive(this);
  if (id) {
    highlightedRowId_ = id;
    model_->refreshAll();
    Q_EMIT rowMenuOpened(*id);
  }
  const std::vector<VadavuvMenuItem> items = config_.menuItemsBuilder(r);
  if (!alive) return;
  if (!items.empty()) {
    const auto rect = windowPosition ? std::optional<QRect>(QRect(*windowPosition, QSize(1, 1))) : std::nullopt;
    (void)showVadavuvContextMenu(this, items, rect, true);
  }
  if (!alive) return;
  if (id && highlightedRowId_ == id) {
    highlightedRowId_.reset();
    model_->refreshAll();
  }
}

void VadavuvDataTable::clickHeaderAction(int column, bool removeButton) {
  if (column < 0 || column >= static_cast<int>(columns().size())) return;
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
    if (event->type() == QEvent::Resize) applyWidths();
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
      lastPointer_ = static_cast<QMouseEvent*>(event)->position().toPoint();
    }
    if (event->type() == QEvent::ContextMenu) {
      auto* e = static_cast<QContextMenuEvent*>(event);
      const QModelIndex index = view_->indexAt(e->pos());
      if (index.isValid()) openRowMenu(index.row(), view_->viewport()->mapTo(window(), e->pos()));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::ui
